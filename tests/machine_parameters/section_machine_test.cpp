// The machine section of the settings file: keys, order, formats, one atomic rewrite.
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"
#include "machine_parameters/model/section_machine.h"
#include "platform/core/profile_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <clocale>
#include <string>

namespace {

// Checks how a machine table becomes text in the settings file and comes back from it. The tests
// start from the built-in values under a chosen name, then either compare the key and value list
// in memory or save it and inspect the raw bytes on disk. The saving tests share the global
// settings path, which the fixture points at a fresh temporary folder before each test. A round
// trip ends by reading the keys back into a second table and comparing the two.
TableMachine TableDefautNommee(const QString &nom)
{
    TableMachine t;
    EXPECT_EQ(LireTableMachine(QStringLiteral("(Defaut)"), {}, t), ChargementReussi);
    t.Nom = nom;
    return t;
}

// The 56 keys of a table holding the built-in "(Defaut)" values, in file order.
const std::vector<std::pair<const char *, const char *>> ExempleDefaut = {
    {"SortieDirX1", "4"},
    {"InvSignalSortieDirX1", "0"},
    {"SortieStepX1", "3"},
    {"InvSignalSortieStepX1", "0"},
    {"PasParTourMoteurX1", "400"},
    {"MicroPasX1", "32"},
    {"MmParTourX1", "40.0"},
    {"SortieDirX2", "6"},
    {"InvSignalSortieDirX2", "0"},
    {"SortieStepX2", "5"},
    {"InvSignalSortieStepX2", "0"},
    {"PasParTourMoteurX2", "400"},
    {"MicroPasX2", "32"},
    {"MmParTourX2", "40.0"},
    {"SortieDirY1", "8"},
    {"InvSignalSortieDirY1", "1"},
    {"SortieStepY1", "7"},
    {"InvSignalSortieStepY1", "0"},
    {"PasParTourMoteurY1", "400"},
    {"MicroPasY1", "32"},
    {"MmParTourY1", "40.0"},
    {"SortieDirY2", "10"},
    {"InvSignalSortieDirY2", "1"},
    {"SortieStepY2", "9"},
    {"InvSignalSortieStepY2", "0"},
    {"PasParTourMoteurY2", "400"},
    {"MicroPasY2", "32"},
    {"MmParTourY2", "40.0"},
    {"InversionSignalOnOffMoteurs", "1"},
    {"VmaxSansAccXY", "6.0"},
    {"VmaxAvecAccXY", "10.0"},
    {"PenteAcceleration", "6"},
    {"FrequenceInterpolateur", "50000"},
    {"ChauffeMaxiSur100", "80"},
    {"AutoMoteursOff", "1"},
    {"DelaiAutoMoteursOff", "1"},
    {"VitesseDecoupeParDefaut", "4.0"},
    {"SaigneeParDefaut", "1.0"},
    {"VitesseRapideParDefaut", "8.0"},
    {"CourseX", "980.0"},
    {"CourseY", "510.0"},
    {"OrigineEnHaut", "0"},
    {"MargeFilBloc", "15.0"},
    {"MargeFilPlateau", "1.0"},
    {"MargeOrigineBloc", "5.0"},
    {"TempoChauffe", "2"},
    {"SwitchsActifs", "0"},
    {"OrigineAutomatique", "0"},
    {"MmToOrigineX1", "0.0"},
    {"MmToOrigineX2", "0.0"},
    {"MmToOrigineY1", "0.0"},
    {"MmToOrigineY2", "0.0"},
    {"ActiverRangementAuto", "1"},
    {"RangementSuivantX", "900.0"},
    {"RangementSuivantY", "500.0"},
    {"OrientationX", "0"},
};

// Gives each test its own folder and settings path. No file exists at first, so a test that needs
// earlier content calls Ecrire before saving.
class SectionMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        // The profile cache outlives a single test, so it is emptied before the path changes.
        platform::profileCacheClear();
        CheminFichierIni = dossier.filePath(QStringLiteral("Tarvelo.ini"));
    }
    void TearDown() override { CheminFichierIni.clear(); }

    // A failed ASSERT here leaves only this helper, not the calling test. The file closes when f
    // goes out of scope, so the bytes are on disk before the next call.
    void Ecrire(const QByteArray &contenu)
    {
        QFile f(CheminFichierIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
    }
    // Opened without text mode, so line endings stay visible as \r\n. A file that cannot be opened
    // gives an empty array, the same as an empty file.
    QByteArray Lire() const
    {
        QFile f(CheminFichierIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dossier;
};

TEST(SectionMachineValeurs, DefaultTableGivesTheExampleKeysInOrder)
{
    const ClesSectionMachine cles = ValeursSectionMachine(TableDefautNommee("Atelier"));
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(cles.size(), ExempleDefaut.size());
    for (std::size_t i = 0; i < cles.size(); ++i) {
        EXPECT_EQ(cles[i].first, QString::fromUtf8(ExempleDefaut[i].first)) << "key " << i + 1;
        EXPECT_EQ(cles[i].second, QString::fromUtf8(ExempleDefaut[i].second))
            << ExempleDefaut[i].first;
    }
}

TEST(SectionMachineValeurs, PatternedNumbers)
{
    TableMachine t = TableDefautNommee("Atelier");
    t.Frequence = 10000;
    t.PenteAcceleration = 12;
    t.MmParTour[AxeX1] = 1.25f;
    // Rounded to three decimals, 1.2346 gives 1.235, while 1.25 and 2.5 below gain no trailing
    // zeros. A whole number keeps one decimal, as 40.0 in the default list.
    t.MmParTour[AxeX2] = 1.2346f;
    t.MargeFilBloc = 2.5f;
    const ClesSectionMachine cles = ValeursSectionMachine(t);
    const auto valeur = [&cles](const char *cle) {
        for (const auto &[c, v] : cles)
            if (c == QLatin1String(cle))
                return v;
        // A marker no real value equals, so an absent key fails the comparison and shows up in the
        // message.
        return QStringLiteral("<missing>");
    };
    EXPECT_EQ(valeur("FrequenceInterpolateur"), "10000");
    EXPECT_EQ(valeur("PenteAcceleration"), "12");
    EXPECT_EQ(valeur("MmParTourX1"), "1.25");
    EXPECT_EQ(valeur("MmParTourX2"), "1.235");
    EXPECT_EQ(valeur("MargeFilBloc"), "2.5");
}

// Under a "," locale the file still holds points, and the table reads back equal.
TEST_F(SectionMachineTest, CommaLocaleWritesPointsAndReadsBackEqual)
{
    const QLocale avant;
    // Copied into a string because a later setlocale call may overwrite the buffer it returned.
    const std::string cAvant = std::setlocale(LC_NUMERIC, nullptr);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    TableMachine t = TableDefautNommee("Atelier");
    // These values are exact in binary and need at most three decimals, so writing them as text
    // loses nothing and the final equality can be strict.
    t.MmParTour[AxeY1] = 1.25f;
    t.MargeOrigineBloc = 7.5f;
    t.MmToOrigine[AxeX2] = 2.25f;
    // EXPECT rather than ASSERT: an early return would skip the two restoring lines and leave the
    // French locale to later tests.
    EXPECT_EQ(EcrireTableMachineIni(t), EcritureSectionReussie);
    QLocale::setDefault(avant);
    std::setlocale(LC_NUMERIC, cAvant.c_str());

    const QByteArray contenu = Lire();
    EXPECT_TRUE(contenu.startsWith("[Machine_Atelier]\r\nSortieDirX1=4\r\n")) << contenu.data();
    EXPECT_FALSE(contenu.contains(',')) << contenu.data();
    // One section header plus 56 keys, each ending in \r\n.
    EXPECT_EQ(contenu.count("\r\n"), 57);

    TableMachine relue;
    // Adapts the settings reader to the two-argument form the table loader takes; a missing key
    // comes back as an empty string.
    const LecteurCleIni lire = [](const QString &s, const QString &c) {
        return LireCleIni(s, c, QString());
    };
    ASSERT_EQ(LireTableMachine(QStringLiteral("Atelier"), lire, relue), ChargementReussi);
    relue.Nom = t.Nom;
    EXPECT_EQ(relue, t);
}

// One atomic rewrite: other sections byte for byte, keys of the section not in the list kept,
// a second save replacing the values in place.
TEST_F(SectionMachineTest, RewriteKeepsEveryOtherByte)
{
    // The section sits between two others and already holds an unlisted key and an old CourseX, so
    // the save has to merge instead of appending a new section.
    const QByteArray avant = "; notes\r\n[Parametres]\r\nMachineUtilisee=Atelier\r\n"
                             "[Machine_Atelier]\r\nCommentaire=garage\r\nCourseX=12.0\r\n"
                             "[Matiere_Par defaut]\r\nChauffeDecoupe=50.0\r\n";
    Ecrire(avant);
    TableMachine t = TableDefautNommee("Atelier");
    ASSERT_EQ(EcrireTableMachineIni(t), EcritureSectionReussie);
    // Only this value differs in the second save. CourseX is 40th in the key list, yet it must
    // stay right after Commentaire, where the file had it.
    t.CourseX = 1200;
    ASSERT_EQ(EcrireTableMachineIni(t), EcritureSectionReussie);
    const QByteArray apres = Lire();
    EXPECT_TRUE(apres.startsWith("; notes\r\n[Parametres]\r\nMachineUtilisee=Atelier\r\n"
                                 "[Machine_Atelier]\r\nCommentaire=garage\r\nCourseX=1200.0\r\n"));
    // OrientationX is the last listed key, so keys the section lacked were added at its end,
    // directly before the next header.
    EXPECT_TRUE(apres.endsWith("OrientationX=0\r\n[Matiere_Par defaut]\r\nChauffeDecoupe=50.0\r\n"))
        << apres.data();
    EXPECT_EQ(apres.count("[Machine_Atelier]"), 1);
    EXPECT_EQ(apres.count("CourseX="), 1);
}

// Built-in tables are not stored: saving one reports success and leaves the file alone. The
// "(defaut)" spelling shows that case does not matter for that name.
TEST_F(SectionMachineTest, BuiltInNamesWriteNothingAndSucceed)
{
    Ecrire("[Parametres]\r\nMachineUtilisee=(Defaut)\r\n");
    const QByteArray avant = Lire();
    for (const char *nom : {"(Defaut)", "(defaut)", "Zerb-M1", "QUOL V12"}) {
        EXPECT_EQ(EcrireTableMachineIni(TableDefautNommee(QString::fromUtf8(nom))),
                  EcritureSectionReussie)
            << nom;
    }
    EXPECT_EQ(Lire(), avant);
}

// Covers two separate failures: a name holding "]", the character that closes a section header,
// and a path where no file can be created.
TEST_F(SectionMachineTest, RefusedNameOrUnwritableFileFailsAndChangesNothing)
{
    Ecrire("[Parametres]\r\nMachineUtilisee=(Defaut)\r\n");
    const QByteArray avant = Lire();
    EXPECT_EQ(EcrireTableMachineIni(TableDefautNommee("a]b")), EcritureSectionEchouee);
    EXPECT_EQ(Lire(), avant);
    // The "absent" folder is never created, so opening a file inside it for writing fails.
    CheminFichierIni = dossier.filePath(QStringLiteral("absent/Tarvelo.ini"));
    EXPECT_EQ(EcrireTableMachineIni(TableDefautNommee("Atelier")), EcritureSectionEchouee);
}

} // namespace
