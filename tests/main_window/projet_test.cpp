// Project files: writing, reading, checking, the preview of a project, opening it into the work
// area, and the DXF export of the chain.
#include "main_window/model/ouverture.h"
#include "main_window/model/projet.h"

#include "aide_fichiers.h"
#include "support/file_size_limit.h"

#include "core/model/type_machine.h"

#include <QLocale>

#include <cmath>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs project files through EcritureProjet, LireProjet and OuvrirProjet and compares bytes,
// points, work area, settings and message numbers with values worked out by hand. Many cases start
// from one valid text, swap a fragment of it with Remplacer, put the result on disk with Fichier
// and hand the path to the function under test. The opening and preview cases share global state
// (the program's work area, SequencesSource, ProjetEnregistre, the settings file), so they set
// what they later compare. The last cases pass chains built the same way to the DXF export, which
// reports by number and message box.
PointSequence Point(float x, float y, int16_t bord = 0)
{
    PointSequence p;
    p.X = x;
    p.Y = y;
    p.CodeBord = bord;
    return p;
}

// The box is computed from the points just moved in, so the two steps cannot be swapped. The round
// trip test relies on it when it compares Xmax with the box of the sequence read back from the
// file.
Sequence ProfilCodes(std::vector<PointSequence> points)
{
    Sequence s;
    s.Points = std::move(points);
    CalculerEncombrementSequence(s);
    return s;
}

// A valid project of two profiles, written by hand; the cases below break one line of it.
const QByteArray kProjetValide = "[ParametresSequences]\r\nNombreSequences=2\r\n"
                                 "[Sequence1]\r\nNombrePoints=2\r\n1=0.000000:0.000000:0\r\n"
                                 "2=10.000000:5.000000:1\r\n"
                                 "[Sequence2]\r\nNombrePoints=1\r\n1=20.000000:5.000000:0\r\n"
                                 "[Bloc]\r\nBlocX=300.000000\r\nBlocY=200.000000\r\n"
                                 "[Decoupe]\r\nTypeEntree=1\r\nTypeSortie=2\r\n";

// QByteArray::replace changes each occurrence, so avant must be long enough to match only the
// intended line: "NombrePoints=2" occurs once, in [Sequence1]. The check that avant is present
// matters too: a fragment that no longer matched would leave a valid text and the case would test
// nothing.
QByteArray Remplacer(const char *avant, const QByteArray &apres)
{
    QByteArray texte = kProjetValide;
    EXPECT_TRUE(texte.contains(avant)) << avant;
    return texte.replace(avant, apres);
}

class Projets : public FichiersTest
{
protected:
    void SetUp() override
    {
        FichiersTest::SetUp();
        // Set after the base SetUp, so that nothing it does to this shared table can override the
        // values. The 300 x 200 block of kProjetValide fits the resulting limits of 960 x 495, so
        // a case that opens it unchanged sees no clamping.
        TableMachineCourante.CourseX = 980;
        TableMachineCourante.CourseY = 510;
        TableMachineCourante.MargeFilBloc = 15;
        TableMachineCourante.MargeOrigineBloc = 5;
    }
};

TEST_F(Projets, SmallProjectFileText)
{
    // These values are exact in binary, so no rounding can blur the expected text. The comparison
    // covers the whole file and so fixes the order of the sections, the CRLF line ends, the six
    // decimals, and the numbering of sections and points from 1.
    const std::vector<Sequence> chaine = {
        ProfilCodes({Point(1.5f, 2), Point(-3.25f, 4, 2)}),
        ProfilCodes({Point(10, 20)}),
    };
    const QString chemin = home.file("petit.zpj");
    ASSERT_TRUE(EcritureProjet(chemin, chaine, 300.5f, 200, 1, 2));
    EXPECT_EQ(LireOctets(chemin), QByteArray("[ParametresSequences]\r\nNombreSequences=2\r\n"
                                             "[Sequence1]\r\nNombrePoints=2\r\n"
                                             "1=1.500000:2.000000:0\r\n2=-3.250000:4.000000:2\r\n"
                                             "[Sequence2]\r\nNombrePoints=1\r\n"
                                             "1=10.000000:20.000000:0\r\n"
                                             "[Bloc]\r\nBlocX=300.500000\r\nBlocY=200.000000\r\n"
                                             "[Decoupe]\r\nTypeEntree=1\r\nTypeSortie=2\r\n"));
}

TEST_F(Projets, EmptyChainAndNoSelectedOptionStillWriteBlockAndBothStyles)
{
    const QString chemin = home.file("vide.zpj");
    // AucuneOptionDecoupe must reach the file as 0. The reader refuses styles such as -1 or 3, as
    // the table of invalid files shows, so a marker written as it stands outside the accepted
    // range would make a saved project impossible to open.
    ASSERT_TRUE(EcritureProjet(chemin, {}, 100, 50, AucuneOptionDecoupe, AucuneOptionDecoupe));
    EXPECT_EQ(LireOctets(chemin), QByteArray("[ParametresSequences]\r\nNombreSequences=0\r\n"
                                             "[Bloc]\r\nBlocX=100.000000\r\nBlocY=50.000000\r\n"
                                             "[Decoupe]\r\nTypeEntree=0\r\nTypeSortie=0\r\n"));
    const std::optional<ProjetLu> lu = LireProjet(chemin);
    ASSERT_TRUE(lu) << "a project saved without an option selected opens again";
    EXPECT_TRUE(lu->Sequences.empty());
    EXPECT_EQ(lu->TypeEntree, 0);
}

TEST_F(Projets, RoundTripKeepsCoordinatesCodesBlockAndStyles)
{
    // Coordinates come back to six decimals (bit for bit from 100 mm up, where six decimals hold
    // every float). Speeds and rapid flags are not stored.
    Sequence a = ProfilCodes(
        {Point(123.456789f, -0.1f, 1), Point(0.3f, 987.654321f, 4), Point(-45.000001f, 12.5f, 3)});
    // A speed and a rapid flag are given to the source so that the checks for 0 and false further
    // down mean something: with default values they could pass even if the file stored both.
    a.Points[0].Vitesse = 5;
    a.Points[1].Rapide = true;
    const Sequence b = ProfilCodes({Point(1.0f / 3.0f, 2.0f / 3.0f, 0)});
    const QString chemin = home.file("aller-retour.zpj");
    ASSERT_TRUE(EcritureProjet(chemin, {a, b}, 777.125f, 333.3f, 2, 0));
    const std::optional<ProjetLu> lu = LireProjet(chemin);
    ASSERT_TRUE(lu);
    ASSERT_EQ(lu->Sequences.size(), 2u);
    const std::vector<Sequence> attendus = {a, b};
    for (std::size_t i = 0; i < 2; ++i) {
        const Sequence &s = lu->Sequences[i];
        ASSERT_EQ(s.Points.size(), attendus[i].Points.size());
        for (std::size_t j = 0; j < s.Points.size(); ++j) {
            // Printing six decimals moves a value by at most 5e-7, and the rest of the tolerance
            // covers the conversion back to float. For example 1/3 is written 0.333333, about
            // 3.3e-7 away from the source.
            EXPECT_NEAR(s.Points[j].X, attendus[i].Points[j].X, 6e-7);
            EXPECT_NEAR(s.Points[j].Y, attendus[i].Points[j].Y, 6e-7);
            // From 64 to 128 neighbouring floats are about 7.6e-6 apart, and further apart above
            // that. An error of 5e-7 in the text therefore cannot reach the next float, and
            // 123.456789f must come back identical.
            if (std::fabs(attendus[i].Points[j].X) >= 100.0f) {
                EXPECT_EQ(s.Points[j].X, attendus[i].Points[j].X);
            }
            EXPECT_EQ(s.Points[j].CodeBord, attendus[i].Points[j].CodeBord);
            EXPECT_EQ(s.Points[j].Vitesse, 0.0f);
            EXPECT_FALSE(s.Points[j].Rapide);
        }
        EXPECT_NEAR(s.Xmax, attendus[i].Xmax, 6e-7) << "boxes are computed";
    }
    EXPECT_EQ(lu->BlocX, 777.125f);
    EXPECT_EQ(lu->BlocY, 333.3f);
    EXPECT_EQ(lu->TypeEntree, 2);
    EXPECT_EQ(lu->TypeSortie, 0);
}

TEST_F(Projets, DecimalPointWhateverTheLocaleAndCommaReadsTheSame)
{
    const QLocale avant;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString chemin = home.file("locale.zpj");
    // The result is kept in a variable so that the default locale is put back before the first
    // ASSERT, which may leave the function. Otherwise a failed write would leave the following
    // tests running in French.
    const bool ecrit = EcritureProjet(chemin, {ProfilCodes({Point(12.5f, 0)})}, 12.5f, 3, 0, 0);
    QLocale::setDefault(avant);
    ASSERT_TRUE(ecrit);
    EXPECT_TRUE(LireOctets(chemin).contains("1=12.500000:0.000000:0\r\n"));
    EXPECT_TRUE(LireOctets(chemin).contains("BlocX=12.500000\r\n"));

    // A colon separates the fields of a point, which leaves the comma free to be a decimal mark:
    // the second point becomes 10,5:5.000000:1 and its X reads as 10.5. This read runs under the
    // restored locale, so it does not depend on the French setting.
    const std::optional<ProjetLu> lu = LireProjet(Fichier(
        "virgules.zpj",
        QByteArray(kProjetValide).replace("10.000000", "10,5").replace("300.000000", "300,25")));
    ASSERT_TRUE(lu);
    EXPECT_FLOAT_EQ(lu->Sequences[0].Points[1].X, 10.5f);
    EXPECT_FLOAT_EQ(lu->BlocX, 300.25f);
}

TEST_F(Projets, SavingOverAnOldProjectLeavesNothingOfIt)
{
    // The old file declares three profiles and holds a section that the writer does not produce. A
    // save that only updated keys in place would leave both [Sequence3] and [Autre] behind.
    const QString chemin = Fichier("ancien.zpj", "[ParametresSequences]\r\nNombreSequences=3\r\n"
                                                 "[Sequence3]\r\nNombrePoints=1\r\n1=1:1:0\r\n"
                                                 "[Autre]\r\nCle=1\r\n");
    ASSERT_TRUE(EcritureProjet(chemin, {ProfilCodes({Point(1, 1)})}, 10, 10, 0, 0));
    const QByteArray octets = LireOctets(chemin);
    EXPECT_FALSE(octets.contains("Sequence3"));
    EXPECT_FALSE(octets.contains("Autre"));
    EXPECT_TRUE(octets.startsWith("[ParametresSequences]\r\nNombreSequences=1\r\n"));
}

TEST_F(Projets, ASaveRemovesWhatAKilledSaveOfTheSameProjectLeftAndNothingElse)
{
    const QString chemin = Fichier("aile.zpj", kProjetValide);
    // The leftover and the files to keep get the same time, one minute back, and the same content.
    // Only the name can then tell them apart.
    const QDateTime avant = QDateTime::currentDateTimeUtc().addSecs(-60);
    // The leftover is named with a dot, the full name of the project file, ".tarvelo-save." and a
    // suffix of six characters. The first entry of the next list has the same form but belongs to
    // autre.zpj, so saving aile.zpj must not touch it.
    const QString reste = home.file(".aile.zpj.tarvelo-save.kQzRtW");
    QStringList autres = {home.file(".autre.zpj.tarvelo-save.kQzRtW"),
                          chemin + QStringLiteral(".bak")};
    // The user's own copies, named as the program's old temporaries were.
    for (const char *copie : {".backup", ".ancien", ".Backup", ".kQzRtW"})
        autres << chemin + QLatin1String(copie);
    for (const QString &c : autres)
        ASSERT_TRUE(writeFileModifiedAt(c, kProjetValide, avant));
    ASSERT_TRUE(writeFileModifiedAt(reste, kProjetValide, avant));
    ASSERT_TRUE(EcritureProjet(chemin, {ProfilCodes({Point(1, 1)})}, 10, 10, 0, 0));
    EXPECT_FALSE(QFile::exists(reste));
    for (const QString &c : autres)
        EXPECT_EQ(LireOctets(c), kProjetValide) << c.toStdString();
}

TEST_F(Projets, FailedWriteLeavesTheOldFileAndReportsIt)
{
    const QString chemin = Fichier("garde.zpj", kProjetValide);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A coordinate that is not a number and an infinite block width each make the save return
    // false. The bytes compared afterwards show that the old project is neither truncated nor
    // partly rewritten when that happens.
    EXPECT_FALSE(EcritureProjet(chemin, {ProfilCodes({Point(nan, 1)})}, 10, 10, 0, 0));
    EXPECT_FALSE(EcritureProjet(chemin, {}, std::numeric_limits<float>::infinity(), 10, 0, 0));
    EXPECT_EQ(LireOctets(chemin), kProjetValide);
    // A folder that does not exist: nothing is created, failure is reported.
    const QString ailleurs = home.file("absent/projet.zpj");
    EXPECT_FALSE(EcritureProjet(ailleurs, {}, 10, 10, 0, 0));
    EXPECT_FALSE(QFile::exists(ailleurs));
}

TEST(BornerBlocProjet, EachSideIsLimitedByItsOwnTravel)
{
    // Usable width 1020 - 15 - 5 = 1000 mm, usable height 615 - 15 = 600 mm: the two sides have
    // different limits, so a width checked against the height (or the reverse) shows.
    TableMachine table;
    table.CourseX = 1020;
    table.CourseY = 615;
    table.MargeFilBloc = 15;
    table.MargeOrigineBloc = 5;
    // Each of the first two rows catches one mix-up. If the width used the height's limit, 900 x
    // 100 would come back 600 wide; if the height used the width's limit, 100 x 900 would keep its
    // 900.
    const struct
    {
        float x, y, attenduX, attenduY;
    } cas[] = {
        {900, 100, 900, 100},   // wider than the height limit: kept
        {100, 900, 100, 600},   // taller than the height limit: clamped
        {1200, 700, 1000, 600}, // both over
        {1000, 600, 1000, 600}, // exactly at the limits
        {0, 0, 0, 0},
    };
    for (const auto &c : cas) {
        // BornerBlocProjet changes its arguments in place, so each row works on copies and the
        // original values stay available for the failure message.
        float x = c.x;
        float y = c.y;
        BornerBlocProjet(x, y, table);
        EXPECT_FLOAT_EQ(x, c.attenduX) << c.x << " x " << c.y;
        EXPECT_FLOAT_EQ(y, c.attenduY) << c.x << " x " << c.y;
    }
}

// A full disk: the project's bytes fit in the write buffer, so only the final flush fails. The
// save used to rename the empty temporary over the project and report success. A child process
// with a tiny file-size limit (SIGXFSZ ignored) gives that failed flush without root.
TEST_F(Projets, ASaveOnAFullDiskFailsAndKeepsTheOldProject)
{
    const QString chemin = Fichier("plein.zpj", kProjetValide);
    // The lambda runs in the child process, so its outcome comes back as an exit status: 0 stands
    // for a save that returned false, 1 for one that claimed success. A child ended by a signal
    // would not match the expected 0 either.
    const int statut = runUnderFileSizeLimit(BeyondTheLimit::WriteFails, [&] {
        return EcritureProjet(chemin, {ProfilCodes({Point(1, 2), Point(3, 4)})}, 200, 100, 0, 0)
                   ? 1
                   : 0;
    });
    EXPECT_TRUE(exitedWith(statut, 0)) << "the failure is reported";
    EXPECT_EQ(LireOctets(chemin), kProjetValide) << "the old project is whole";
    // The temporary's name begins with a dot, so the listing needs QDir::Hidden and a pattern with
    // a leading star. Without them a leftover would go unseen and the check would pass wrongly.
    EXPECT_EQ(
        QDir(home.path()).entryList({QStringLiteral("*plein.zpj*")}, QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("plein.zpj")})
        << "no temporary file left";
}

TEST_F(Projets, ProfilesWithoutPointsAreNotWritten)
{
    const QString chemin = home.file("trous.zpj");
    // The writer drops the two empty profiles and counts what remains, so three sequences give
    // NombreSequences=1. Writing them with NombrePoints=0 would produce a file that LireProjet
    // refuses.
    ASSERT_TRUE(
        EcritureProjet(chemin, {Sequence{}, ProfilCodes({Point(1, 2)}), Sequence{}}, 10, 10, 0, 0));
    const std::optional<ProjetLu> lu = LireProjet(chemin);
    ASSERT_TRUE(lu) << "the file can be opened again";
    ASSERT_EQ(lu->Sequences.size(), 1u);
    EXPECT_EQ(lu->Sequences[0].Points[0].Y, 2.0f);
}

TEST_F(Projets, MissingStylesReadAsZero)
{
    // The whole [Decoupe] section may be absent, and both styles then read as 0. The block is
    // treated differently: a missing BlocX or BlocY makes the file invalid.
    const std::optional<ProjetLu> lu = LireProjet(Fichier(
        "sans-decoupe.zpj", Remplacer("[Decoupe]\r\nTypeEntree=1\r\nTypeSortie=2\r\n", "")));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->TypeEntree, 0);
    EXPECT_EQ(lu->TypeSortie, 0);
}

// One way to break kProjetValide: avant is looked up in the valid text and apres takes its place,
// while nom identifies the row when a check fails. apres is a QByteArray because some rows build a
// long number at run time.
struct CasInvalide
{
    const char *nom;
    const char *avant;
    QByteArray apres;
};

// The counts must agree with the sections and keys present: NombrePoints=3 fails because
// [Sequence1] has no key 3, and the huge counts fail for the same reason or because they do not
// fit an int. Border codes run from 0 to 4 and styles from 0 to 2. A 1 followed by 60 zeros is
// 1e60, far above the largest float, about 3.4e38, so it is refused instead of being read as
// infinity.
const CasInvalide kInvalides[] = {
    {"missing NombreSequences", "NombreSequences=2\r\n", ""},
    {"negative NombreSequences", "NombreSequences=2", "NombreSequences=-1"},
    {"more profiles than sections", "NombreSequences=2", "NombreSequences=3"},
    {"huge NombreSequences", "NombreSequences=2", "NombreSequences=2000000000"},
    {"NombreSequences beyond 32 bits", "NombreSequences=2", "NombreSequences=99999999999"},
    {"missing NombrePoints", "[Sequence2]\r\nNombrePoints=1\r\n", "[Sequence2]\r\n"},
    {"zero points", "[Sequence2]\r\nNombrePoints=1", "[Sequence2]\r\nNombrePoints=0"},
    {"more points than keys", "NombrePoints=2", "NombrePoints=3"},
    {"huge NombrePoints", "NombrePoints=2", "NombrePoints=2147483647"},
    {"missing point key", "2=10.000000:5.000000:1\r\n", ""},
    {"point without border code", "2=10.000000:5.000000:1", "2=10.000000:5.000000"},
    {"point without Y", "2=10.000000:5.000000:1", "2=10.000000"},
    {"border code above 4", "5.000000:1", "5.000000:5"},
    {"border code below 0", "5.000000:1", "5.000000:-1"},
    {"border code beyond 16 bits", "5.000000:1", "5.000000:70000"},
    {"X beyond a float", "2=10.000000", "2=1" + QByteArray(60, '0')},
    {"missing BlocX", "BlocX=300.000000\r\n", ""},
    {"missing BlocY", "BlocY=200.000000\r\n", ""},
    {"BlocY beyond a float", "BlocY=200.000000", "BlocY=1" + QByteArray(60, '0')},
    {"entry style 3", "TypeEntree=1", "TypeEntree=3"},
    {"exit style -1", "TypeSortie=2", "TypeSortie=-1"},
};

TEST_F(Projets, InvalidFilesAreRefused)
{
    // The unbroken text must be accepted first. Otherwise the refusals below could come from a
    // fault common to all the rows rather than from the fragment each one changes.
    ASSERT_TRUE(LireProjet(Fichier("valide.zpj", kProjetValide)));
    for (const CasInvalide &c : kInvalides) {
        EXPECT_FALSE(LireProjet(Fichier("invalide.zpj", Remplacer(c.avant, c.apres)))) << c.nom;
    }
    EXPECT_FALSE(LireProjet(home.file("absent.zpj")));
}

TEST_F(Projets, OpeningAnInvalidProjectChangesNothingAndAsksNothing)
{
    ZoneTravail &zone = ZoneTravailProgramme();
    zone.SequencesTransf = {ProfilCodes({Point(1, 1), Point(2, 2)})};
    zone.BlocX = 400;
    zone.BlocY = 100;
    // A full copy of the work area, taken before the loop, serves as reference for the chain after
    // each refused file. The same zone goes through all the rows, so a change made by one of them
    // would also show in the next.
    const ZoneTravail avant = zone;
    EcrireCleIni("Fichiers", "DernierProjet", "ancien.zpj");
    for (const CasInvalide &c : kInvalides) {
        SCOPED_TRACE(c.nom);
        // Cleared for each row, so that the list compared below holds the single message 10 of
        // this row and not those of the rows before it.
        boites.clear();
        // The callback would agree if it were asked, so a refusal cannot be mistaken for a user
        // who cancelled. The flag tells whether it was called at all.
        bool nouveauProjetDemande = false;
        const OuvertureProjet r =
            OuvrirProjet(Fichier("invalide.zpj", Remplacer(c.avant, c.apres)), zone, [&] {
                nouveauProjetDemande = true;
                return true;
            });
        EXPECT_EQ(r.Resultat, ResultatOuvertureProjet::Echec);
        EXPECT_FALSE(nouveauProjetDemande) << "the file is checked before the chain is emptied";
        EXPECT_EQ(boites.messageNumbers(), QList<int>{10});
        EXPECT_EQ(boites.messages().value(0).icon, platform::MessageIcon::Critical);
        EXPECT_EQ(zone.SequencesTransf, avant.SequencesTransf);
        EXPECT_EQ(zone.BlocX, 400.0f);
        EXPECT_EQ(zone.BlocY, 100.0f);
        EXPECT_FALSE(ProjetEnregistre);
        EXPECT_EQ(LireCleIni("Fichiers", "DernierProjet", ""), QStringLiteral("ancien.zpj"));
    }
}

TEST_F(Projets, OpeningReplacesChainBlockAndStylesOnceTheUserAgrees)
{
    ZoneTravail &zone = ZoneTravailProgramme();
    zone.SequencesTransf = {ProfilCodes({Point(1, 1)})};
    // The scale starts away from 1, the value expected after opening, so that the reset can be
    // seen.
    zone.EchelleProjet = 2;
    SequencesSource = {Profil({{0, 0}, {5, 0}})};
    // The block is limited to the travel: 980 - 15 - 5 wide, 510 - 15 high.
    const QString chemin = Fichier(
        "grand.zpj", Remplacer("BlocX=300.000000\r\nBlocY=200.000000", "BlocX=2000\r\nBlocY=600"));
    // Counts the calls, because the user must be asked exactly once for a valid file: zero would
    // empty the chain without consent, two would ask again.
    int appels = 0;
    const OuvertureProjet r = OuvrirProjet(chemin, zone, [&] {
        ++appels;
        return true;
    });
    ASSERT_EQ(r.Resultat, ResultatOuvertureProjet::Ouvert);
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(r.TypeEntree, 1);
    EXPECT_EQ(r.TypeSortie, 2);
    ASSERT_EQ(zone.SequencesTransf.size(), 2u);
    EXPECT_EQ(zone.SequencesTransf[0].Points[1].CodeBord, 1);
    EXPECT_EQ(zone.SequencesTransf[1].Points[0].X, 20.0f);
    // The file asks for 2000 x 600, and both sides are over: the width is cut to 960 and the
    // height to 495.
    EXPECT_EQ(zone.BlocX, 960.0f);
    EXPECT_EQ(zone.BlocY, 495.0f);
    // The text fields are in the reverse order of the block's name: index 0 shows the height and
    // index 1 the width. They must show the clamped values, not those of the file.
    EXPECT_EQ(zone.txtBloc[0], QStringLiteral("495"));
    EXPECT_EQ(zone.txtBloc[1], QStringLiteral("960"));
    EXPECT_TRUE(ProjetEnregistre);
    EXPECT_EQ(LireCleIni("Fichiers", "DernierProjet", ""), chemin);
    EXPECT_EQ(LireCleIni("Fichiers", "DernierRepertoire", ""), home.path() + "/");
    EXPECT_EQ(zone.EchelleProjet, 1.0f);
    // The preview is not read from the project.
    ASSERT_EQ(SequencesSource.size(), 1u);
    EXPECT_EQ(SequencesSource[0].Points.size(), 2u);
    EXPECT_TRUE(boites.messages().isEmpty());
}

// Regression: the scale of the program's work area was reset instead of the one the project
// was opened into.
TEST_F(Projets, OpeningResetsTheScaleOfTheWorkAreaItFills)
{
    // A local work area, distinct from the one ZoneTravailProgramme returns. A reset applied to
    // the global one would leave the 2 set here.
    ZoneTravail zone;
    zone.EchelleProjet = 2;
    ASSERT_EQ(OuvrirProjet(Fichier("p.zpj", kProjetValide), zone, [] { return true; }).Resultat,
              ResultatOuvertureProjet::Ouvert);
    EXPECT_EQ(zone.EchelleProjet, 1.0f);
    ASSERT_EQ(zone.SequencesTransf.size(), 2u);
}

TEST_F(Projets, CancelledNewProjectLeavesEverythingAsItWas)
{
    ZoneTravail &zone = ZoneTravailProgramme();
    zone.SequencesTransf = {ProfilCodes({Point(1, 1)})};
    zone.BlocX = 400;
    // The file is valid, so the callback's false is the only reason to stop. The result is Annule
    // and not Echec, which lets a caller tell a user's choice from an unreadable file.
    const OuvertureProjet r =
        OuvrirProjet(Fichier("p.zpj", kProjetValide), zone, [] { return false; });
    EXPECT_EQ(r.Resultat, ResultatOuvertureProjet::Annule);
    EXPECT_EQ(zone.SequencesTransf.size(), 1u);
    EXPECT_EQ(zone.BlocX, 400.0f);
    EXPECT_FALSE(ProjetEnregistre);
    // Getting the default "rien" back shows that the key was not written, so a cancelled opening
    // does not become the last project.
    EXPECT_EQ(LireCleIni("Fichiers", "DernierProjet", "rien"), QStringLiteral("rien"));
}

TEST_F(Projets, TreeShowsAProjectAsItsProfilesPlusTheWholeProject)
{
    const QString chemin = Fichier("apercu.zpj", kProjetValide);
    ZoneTravailProgramme().BlocX = 400;
    ASSERT_EQ(ChargerFichierSource(chemin, OrigineChargement::Arbre), ResultatChargement::Charge);
    ASSERT_EQ(SequencesSource.size(), 3u);
    // Each profile is moved to start at the origin of the group: the first one already goes from
    // 0,0 to 10,5 and keeps its coordinates. The file gives its second point border code 1, which
    // makes the 0 checked next meaningful.
    EXPECT_EQ(Coordonnees(SequencesSource[0]), (Coordonnees(Profil({{0, 0}, {10, 5}}))));
    EXPECT_EQ(SequencesSource[0].Points[1].CodeBord, 0) << "the preview keeps X and Y only";
    // Width of the project 20 mm: the whole project stands 22 mm to the right.
    EXPECT_EQ(Coordonnees(SequencesSource[2]), (Coordonnees(Profil({{22, 0}, {32, 5}, {42, 5}}))));
    EXPECT_EQ(SequencesAffichage.size(), 3u);
    EXPECT_EQ(CheminFichierArbre, chemin);
    // The chain, the block and the settings are untouched.
    EXPECT_TRUE(ZoneTravailProgramme().SequencesTransf.empty());
    EXPECT_EQ(ZoneTravailProgramme().BlocX, 400.0f);
    EXPECT_FALSE(QFile::exists(CheminFichierIni));
}

TEST_F(Projets, ProjectWithoutProfilesCannotBePreviewed)
{
    SequencesSource = {Profil({{0, 0}, {5, 0}})};
    // Only the count changes; the sections [Sequence1] and [Sequence2] are still in the text. The
    // project is nevertheless empty, so the count decides and not the sections found.
    const QString chemin = Fichier("zero.zpj", Remplacer("NombreSequences=2", "NombreSequences=0"));
    EXPECT_EQ(ChargerFichierSource(chemin, OrigineChargement::Arbre), ResultatChargement::Echec);
    EXPECT_EQ(boites.messageNumbers(), QList<int>{10});
    ASSERT_EQ(SequencesSource.size(), 1u);
    EXPECT_EQ(SequencesSource[0].Points.size(), 2u);
    // The same file opens as an empty chain.
    EXPECT_TRUE(LireProjet(chemin));
}

TEST_F(Projets, OpenButtonLeavesAProjectToTheProjectOpen)
{
    SequencesSource = {Profil({{0, 0}, {5, 0}})};
    // The origin decides what happens to a project: from the tree it is loaded as a preview, from
    // the Open button the function only answers ProjetAOuvrir. The preview already there stays and
    // no box is shown.
    EXPECT_EQ(
        ChargerFichierSource(Fichier("b.zpj", kProjetValide), OrigineChargement::BoutonOuvrir),
        ResultatChargement::ProjetAOuvrir);
    EXPECT_EQ(SequencesSource.size(), 1u);
    EXPECT_TRUE(boites.messages().isEmpty());
}

TEST_F(Projets, DxfExportArrayIsOnePolylineOfEveryPointInChainOrder)
{
    const std::vector<Sequence> chaine = {
        ProfilCodes({Point(0, 0, 1), Point(10, 0)}),
        ProfilCodes({Point(20, 5)}),
        ProfilCodes({Point(30, 5), Point(30, 15), Point(40, 15)}),
    };
    const std::vector<PointFichier> tableau = TableauExportDxf(chaine);
    ASSERT_EQ(tableau.size(), 6u);
    // The profiles hold 2, 1 and 3 points, so index 2 is the only point of the second profile and
    // index 5 the last point of the third. Checking both shows that the profiles are joined in
    // order.
    EXPECT_EQ(tableau[2].X, 20.0f);
    EXPECT_EQ(tableau[5].Y, 15.0f);
    for (const PointFichier &p : tableau) {
        // The OR of the four fields is 0 only when each of them is 0. The first point of the chain
        // has border code 1, so this also shows that the code does not pass into the array.
        EXPECT_EQ(p.Commande[0] | p.Commande[1] | p.CodeSequence[0] | p.CodeSequence[1], 0);
    }

    const QString chemin = home.file("export.dxf");
    ASSERT_EQ(ExporterChaineDxf(chemin, chaine), 0);
    const QByteArray dxf = LireOctets(chemin);
    EXPECT_EQ(dxf.count("POLYLINE"), 1);
    EXPECT_EQ(dxf.count("VERTEX"), 6);
    EXPECT_TRUE(boites.messages().isEmpty());
}

// An export killed before its rename (by the file-size limit's signal here, in an earlier
// session) left its temporary beside the file: the next export of that file removes it.
TEST_F(Projets, DxfExportRemovesWhatAKilledExportOfTheFileLeft)
{
    const std::vector<Sequence> chaine = {ProfilCodes({Point(0, 0), Point(10, 0)})};
    const QString chemin = Fichier("logo.dxf", "ancien");
    // The child must die from the signal, not return an error: only a process killed in the middle
    // of the write has no chance to remove its temporary file.
    ASSERT_TRUE(killedByTheLimit(runUnderFileSizeLimit(
        BeyondTheLimit::Killed, [&] { return ExporterChaineDxf(chemin, chaine); })));
    const QStringList restes =
        QDir(home.path())
            .entryList({QStringLiteral(".logo.dxf.tarvelo-save.*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(restes.size(), 1);
    const QString reste = home.file(restes[0]);
    // Dates the leftover one day back (86400 s), access time first and modification time second as
    // utimensat expects, so that it passes for a file of an earlier session.
    const timespec hier[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(reste).constData(), hier, 0), 0);

    ASSERT_EQ(ExporterChaineDxf(chemin, chaine), 0);
    EXPECT_FALSE(QFileInfo::exists(reste));
    EXPECT_TRUE(LireOctets(chemin).contains("POLYLINE"));
}

TEST_F(Projets, DxfExportFailures)
{
    const std::vector<Sequence> chaine = {ProfilCodes({Point(0, 0), Point(10, 0)})};
    // An empty chain is refused with 53 before a file is created. The number returned is also that
    // of the message shown, which the list at the end of the test confirms.
    EXPECT_EQ(ExporterChaineDxf(home.file("vide.dxf"), {}), 53);
    EXPECT_FALSE(QFile::exists(home.file("vide.dxf")));
    // A name the library does not write.
    EXPECT_EQ(ExporterChaineDxf(home.file("export.txt"), chaine), 54);
    // Points the library folder at a path that was not created. The chain and the .dxf name are
    // otherwise acceptable, so this 54 comes from the absent library and not from the name.
    DefinirDossierMordrix(home.file("sans-bibliotheque"));
    EXPECT_EQ(ExporterChaineDxf(home.file("export.dxf"), chaine), 54);
    EXPECT_FALSE(QFile::exists(home.file("export.dxf")));
    EXPECT_EQ(boites.messageNumbers(), (QList<int>{53, 54, 54}));
    for (const platform::MessageRequest &m : boites.messages()) {
        EXPECT_EQ(m.icon, platform::MessageIcon::Critical);
        EXPECT_EQ(m.text, MessagesLangue.Texte(m.number));
    }
}

} // namespace
