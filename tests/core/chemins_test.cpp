// Path pieces, existence tests, the trash and the timed wait.
#include "core/model/chemins.h"

#include "platform/core/clock.h"
#include "platform/core/dialogs.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <limits>

namespace {

// One path and the three pieces expected of it, in UTF-8 so that accented names can be checked.
struct PathCase
{
    const char *path;
    const char *name;
    const char *extension;
    const char *folder;
};

// The cases pin these rules: the folder runs up to and including the last "/", the name is the
// rest, and the extension follows the name's last dot with its case kept. A path without any "/"
// gives three empty pieces, even "aile.dat". A dot in a folder's name does not count, as
// "/a.b/profil" shows.
TEST(Chemins, PiecesOfAPath)
{
    const PathCase cases[] = {
        {"/home/u/Profils/aile.dat", "aile.dat", "dat", "/home/u/Profils/"},
        {"/home/u/Profils/", "", "", "/home/u/Profils/"},
        {"aile.dat", "", "", ""},
        {"", "", "", ""},
        {"/", "", "", "/"},
        {"/a.b/profil", "profil", "", "/a.b/"},
        {"/x/Profil.DXF", "Profil.DXF", "DXF", "/x/"},
        {"/x/archive.tar.gz", "archive.tar.gz", "gz", "/x/"},
        {"/x/point.", "point.", "", "/x/"},
        {"/x/.cache", ".cache", "cache", "/x/"},
        // "\" is an ordinary character of a Linux file name, not a separator.
        {"/x/C:\\Profils\\aile.dat", "C:\\Profils\\aile.dat", "dat", "/x/"},
        {"/Bibliotheque/Mes Decoupes/Aile été.zpj", "Aile été.zpj", "zpj",
         "/Bibliotheque/Mes Decoupes/"},
    };
    for (const PathCase &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(NomFichierDuChemin(path), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(ExtensionDuFichier(path), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(RepertoireDuChemin(path), QString::fromUtf8(c.folder)) << c.path;
    }
}

TEST(Chemins, Existence)
{
    TempHome home;
    const QString file = home.file(QStringLiteral("cercle.dxf"));
    QFile out(file);
    // Opening for writing is enough to create the file, which stays empty.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();
    EXPECT_TRUE(DossierExiste(home.path()));
    EXPECT_FALSE(FichierExiste(home.path()));
    EXPECT_TRUE(FichierExiste(file));
    EXPECT_FALSE(DossierExiste(file));
    // An empty path is neither a folder nor a file.
    EXPECT_FALSE(DossierExiste(QString()));
    EXPECT_FALSE(FichierExiste(QString()));
    EXPECT_FALSE(FichierExiste(home.file(QStringLiteral("absent"))));
}

TEST(Chemins, CorbeilleAfterConfirmation)
{
    TempHome home;
    platform::ScriptedDialogService dialogs;
    platform::ScopedDialogs installed(dialogs);
    const QString file = home.file(QStringLiteral("Documents/cercle.dxf"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.close();

    // The answer is queued before the call, which asks its question while it runs.
    dialogs.queueAnswer(platform::MessageAnswer::No);
    EXPECT_FALSE(EnvoyerFichierDansCorbeille(file));
    EXPECT_TRUE(FichierExiste(file));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(file));

    dialogs.queueAnswer(platform::MessageAnswer::Yes);
    EXPECT_TRUE(EnvoyerFichierDansCorbeille(file));
    EXPECT_FALSE(FichierExiste(file));
    // Finding the file in the trash folder under the temporary home shows it was moved there, not
    // deleted.
    EXPECT_TRUE(QDir(home.file(QStringLiteral(".local/share/Trash/files")))
                    .entryList(QDir::Files)
                    .contains(QStringLiteral("cercle.dxf")));
}

// The clock starts at 5 s, not 0, so a wait that compared the time with the duration alone would
// end at once and fail. The clock and pump are declared before the object that installs them, so
// they outlive it.
class AttendreTest : public ::testing::Test
{
protected:
    platform::ManualClock clock_{5'000'000};
    platform::ScriptedPump pump_;
    platform::ScopedTime installed_{clock_, pump_};
};

TEST_F(AttendreTest, ReturnsOnceTheTimeHasPassedHandlingEvents)
{
    Attendre(2.5f, false);
    const qint64 waited = clock_.microseconds() - 5'000'000;
    EXPECT_GE(waited, 2'500'000);
    // The wait may overshoot by less than 10 ms.
    EXPECT_LT(waited, 2'510'000);
    // Events were handled all along the wait, not only once.
    EXPECT_GT(pump_.polls(), 100);
}

TEST_F(AttendreTest, WithoutEventsStillEnds)
{
    Attendre(0.5f, true);
    EXPECT_EQ(pump_.polls(), 0);
    EXPECT_GE(clock_.microseconds() - 5'000'000, 500'000);
}

TEST_F(AttendreTest, HandlersRunDuringTheWait)
{
    // The splash window's Pause button pressed while start-up waits.
    bool pause = false;
    // The handler runs at the second poll, so even a wait of 0.1 s has to poll at least twice.
    pump_.at(2, [&] { pause = true; });
    Attendre(0.1f, false);
    EXPECT_TRUE(pause);
}

TEST_F(AttendreTest, NothingToWaitFor)
{
    // Not-a-number compares false with everything and infinity is never reached, so a plain loop
    // on the elapsed time could misjudge both.
    const float nothing[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()};
    for (const float seconds : nothing) {
        Attendre(seconds, false);
        // The clock is shared by all four rounds and must not move at all: a single short pause
        // would fail the test.
        EXPECT_EQ(clock_.microseconds(), 5'000'000) << seconds;
    }
}

} // namespace
