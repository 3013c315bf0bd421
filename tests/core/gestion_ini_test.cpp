/*
 * Runs the settings-file functions on a file in a temporary home and compares the bytes left on
 * disk or the lists loaded from it. The fixture aims the global CheminFichierIni at a path there
 * before each test, but writes no file: a test that leaves out Ecrire works on a missing file. The
 * loaders put their results in the globals Matieres, NomsMachines and TableMachineCourante, which
 * the fixture does not reset, so a test has to call its loader before it looks at them.
 */
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

#include <QFile>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so tests that care
// about its existence ask QFile::exists.
QByteArray Lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opened without QIODevice::Text, so each "\r\n" or "\n" of a test reaches the disk as written. A
// failed ASSERT_TRUE leaves this helper only; the calling test goes on.
void Ecrire(const QString &chemin, const QByteArray &octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(octets);
}

class GestionIni : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CheminFichierIni = home.file(QStringLiteral("Tarvelo.ini"));
        InitialiserAccesIni();
    }
    // The path is global and would otherwise go on naming a file of this test's home in later
    // tests.
    void TearDown() override { CheminFichierIni.clear(); }

    TempHome home;
};

TEST_F(GestionIni, MaterialListPutsParDefautFirstAndKeepsFileOrder)
{
    // LF line ends: a settings file edited on Linux still lists its materials.
    Ecrire(CheminFichierIni, "[Matiere_A]\nChauffeDecoupe=50\nVitesseDecoupeExpert=3,5\n"
                             "SaigneeExpert=0.8\n[Matiere_Par defaut]\nChauffeDecoupe=65\n"
                             "VitesseDecoupeExpert=4.0\nSaigneeExpert=1.0\n[Matiere_B]\n"
                             "ChauffeDecoupe=70\nVitesseDecoupeExpert=5\n");
    // "Par defaut" is the second section of the file yet takes row 0; A and B follow in rows 1 and
    // 2.
    ChargerMatieresDuIni();
    ASSERT_EQ(Matieres.size(), 3u);
    EXPECT_EQ(Matieres[0].Nom, QStringLiteral("Par defaut"));
    EXPECT_FLOAT_EQ(Matieres[0].ChauffeDecoupe, 65.0f);
    EXPECT_EQ(Matieres[1].Nom, QStringLiteral("A"));
    EXPECT_FLOAT_EQ(Matieres[1].VitesseDecoupeExpert, 3.5f) << "a decimal comma still reads";
    EXPECT_EQ(Matieres[2].Nom, QStringLiteral("B"));
    EXPECT_FLOAT_EQ(Matieres[2].SaigneeExpert, 0.0f) << "a missing kerf reads as 0";
}

// Row 0 is reserved for "Par defaut": one other section gives two rows, the first with an empty
// name and zero values.
TEST_F(GestionIni, MaterialListWithoutParDefautKeepsAnEmptyRowZero)
{
    Ecrire(CheminFichierIni, "[Matiere_PS]\r\nChauffeDecoupe=40\r\n");
    ChargerMatieresDuIni();
    ASSERT_EQ(Matieres.size(), 2u);
    EXPECT_TRUE(Matieres[0].Nom.isEmpty());
    EXPECT_FLOAT_EQ(Matieres[0].ChauffeDecoupe, 0.0f);
    EXPECT_EQ(Matieres[1].Nom, QStringLiteral("PS"));

    // A missing file gives the empty row only.
    QFile::remove(CheminFichierIni);
    // Loading replaces the list instead of adding to it: two rows before, one now.
    ChargerMatieresDuIni();
    EXPECT_EQ(Matieres.size(), 1u);
}

TEST_F(GestionIni, MachineListHasTheBuiltInTablesThenTheSectionsInFileOrder)
{
    Ecrire(CheminFichierIni, "[Parametres]\r\nLangue=francais\r\n[Machine_A1]\r\nCourseX=300\r\n"
                             "[Matiere_X]\r\n[Machine_B2]\r\nCourseX=400\r\n");
    // Rows 0 to 3 are built in. Only sections with the machine prefix are added, so Parametres and
    // Matiere_X are passed over.
    ChargerMachinesDuIniDansTableau();
    EXPECT_EQ(NomsMachines, QStringList({QStringLiteral("(Defaut)"), QStringLiteral("Quol v10"),
                                         QStringLiteral("Quol v12"), QStringLiteral("Zerb-m1"),
                                         QStringLiteral("A1"), QStringLiteral("B2")}));
}

// A header is listed by the name the settings reader gives it, so the listed name finds its
// section: a blank, a tab or a comment after "]" used to stay in the name ("Espace]").
TEST_F(GestionIni, SectionListsReadHeadersAsTheSettingsReaderDoes)
{
    Ecrire(CheminFichierIni, "[Machine_Espace] \r\nCourseX=300\r\n"
                             "[Machine_Note] ; atelier du haut\r\nCourseX=400\r\n"
                             "[Machine_Tab]\t\r\n  [Machine_Retrait]\r\n[Machine_LF]\n"
                             "[machine_casse]\r\n[Machine_A1]\r\n"
                             "[Matiere_PS] ; blanc\r\nChauffeDecoupe=40\r\n");
    ChargerMachinesDuIniDansTableau();
    // mid(4) skips the four built-in names. "machine_casse" is not listed: the prefix must match
    // in letter case.
    EXPECT_EQ(NomsMachines.mid(4),
              QStringList({QStringLiteral("Espace"), QStringLiteral("Note"), QStringLiteral("Tab"),
                           QStringLiteral("Retrait"), QStringLiteral("LF"), QStringLiteral("A1")}));
    // Index 5 is "Note", the header followed by a comment. Reading 400 back shows that the listed
    // name leads to its own section.
    EXPECT_EQ(LireCleIni(QStringLiteral("Machine_") + NomsMachines[5], "CourseX", QString()),
              QStringLiteral("400"));
    ChargerMatieresDuIni();
    ASSERT_EQ(Matieres.size(), 2u);
    EXPECT_EQ(Matieres[1].Nom, QStringLiteral("PS"));
    EXPECT_FLOAT_EQ(Matieres[1].ChauffeDecoupe, 40.0f);
}

// Each value is written with one decimal and a leading zero. 1.25 is exact in binary and gives
// 1.3, so a half is rounded up and not to the even digit.
TEST_F(GestionIni, MaterialKeysAreWrittenWithTheirMasksAndAPoint)
{
    struct Cas
    {
        float chauffe, vitesse, saignee;
        const char *attendu;
    };
    const Cas cas[] = {
        {65, 4, 1, "ChauffeDecoupe=65.0\r\nVitesseDecoupeExpert=4.0\r\nSaigneeExpert=1.0\r\n"},
        {1.25f, 12.55f, 0.05f,
         "ChauffeDecoupe=1.3\r\nVitesseDecoupeExpert=12.6\r\nSaigneeExpert=0.1\r\n"},
        {150, 0, 2.75f,
         "ChauffeDecoupe=150.0\r\nVitesseDecoupeExpert=0.0\r\nSaigneeExpert=2.8\r\n"},
    };
    for (const Cas &c : cas) {
        // Starting without a file lets the whole content be compared: one header and three keys.
        QFile::remove(CheminFichierIni);
        ASSERT_TRUE(
            EcrireMatiereIni(LigneMatiere{QStringLiteral("PS"), c.chauffe, c.vitesse, c.saignee}));
        EXPECT_EQ(Lire(CheminFichierIni), QByteArray("[Matiere_PS]\r\n") + c.attendu)
            << c.chauffe << " " << c.vitesse << " " << c.saignee;
    }
}

// A "]" would end the header early and a line break would split it. The refusal comes before any
// write, so the file is not even created.
TEST_F(GestionIni, MaterialNamesThatCannotBeSectionNamesAreRefused)
{
    for (const char *nom : {"a]b", "a[b", "a=b", "a\nb", "a\rb"}) {
        EXPECT_FALSE(EcrireMatiereIni(LigneMatiere{QString::fromLatin1(nom), 1, 1, 1})) << nom;
        EXPECT_FALSE(QFile::exists(CheminFichierIni)) << nom;
    }
}

TEST_F(GestionIni, DeletingASectionRemovesItsHeaderAndKeysAndNothingElse)
{
    // Last line without a line break; a section of the same name in other letter case too.
    Ecrire(CheminFichierIni, "; comment\r\n[Matiere_PS]\r\nChauffeDecoupe=40.0\r\n"
                             "[Parametres]\r\nNote=[Matiere_PS]\r\n[matiere_ps]\r\nX=1\r\n"
                             "[Fichiers]\r\nDernierProjet=a.zpj");
    // Both [Matiere_PS] and [matiere_ps] go, as letter case does not count here. The value
    // "[Matiere_PS]" after "Note=" stays because it is not a header, and the last line gains no
    // line break.
    EXPECT_TRUE(SupprimerSectionIni(QStringLiteral("Matiere_PS")));
    EXPECT_EQ(Lire(CheminFichierIni),
              QByteArray("; comment\r\n[Parametres]\r\nNote=[Matiere_PS]\r\n"
                         "[Fichiers]\r\nDernierProjet=a.zpj"));
}

TEST_F(GestionIni, DeletingFromAFileThatCannotBeReadWritesNothing)
{
    // No file was written in this test, so the deletion has nothing to read; it must report false
    // and not leave an empty file behind.
    EXPECT_FALSE(SupprimerSectionIni(QStringLiteral("Matiere_PS")));
    EXPECT_FALSE(QFile::exists(CheminFichierIni));
}

TEST_F(GestionIni, EmptyingASectionKeepsItsHeader)
{
    Ecrire(CheminFichierIni, "[Matiere_PS]\r\nChauffeDecoupe=40.0\r\n[Parametres]\r\nA=1\r\n");
    // Unlike SupprimerSectionIni, this removes the keys alone, and the section keeps its place in
    // the file.
    EXPECT_TRUE(EffacerSectionIni(QStringLiteral("Matiere_PS")));
    EXPECT_EQ(Lire(CheminFichierIni), QByteArray("[Matiere_PS]\r\n[Parametres]\r\nA=1\r\n"));
}

TEST_F(GestionIni, LongValuesAreReturnedWhole)
{
    const QString longue(300, QLatin1Char('x'));
    // A result of 0 means that the write failed.
    ASSERT_NE(EcrireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierProjet"), longue), 0);
    EXPECT_EQ(LireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierProjet"), {}), longue);
    // The section exists but the key does not, which is enough to get the default.
    EXPECT_EQ(
        LireCleIni(QStringLiteral("Fichiers"), QStringLiteral("Absente"), QStringLiteral("d")),
        QStringLiteral("d"));
}

TEST_F(GestionIni, MachineSectionsAreReadThroughTheSettingsFile)
{
    Ecrire(CheminFichierIni, "[Machine_Petite]\r\nCourseX=304\r\nCourseY=256\r\n");
    // The name goes in without its "Machine_" prefix, and the values read land in
    // TableMachineCourante.
    QString nom = QStringLiteral("Petite");
    ASSERT_EQ(ChargerTypeMachine(nom, QStringLiteral("test")), ChargementReussi);
    EXPECT_EQ(TableMachineCourante.CourseX, 304);
    EXPECT_EQ(TableMachineCourante.CourseY, 256);
}

TEST_F(GestionIni, WholeFileReadReportsAMissingFile)
{
    int16_t numero = 0;
    QString description;
    EXPECT_TRUE(
        LireFichierEntier(home.file(QStringLiteral("absent.ini")), numero, description).isEmpty());
    EXPECT_NE(numero, 0);
    EXPECT_FALSE(description.isEmpty());
    Ecrire(CheminFichierIni, "[A]\r\nB=é\r\n");
    EXPECT_EQ(LireFichierEntier(CheminFichierIni, numero, description),
              QStringLiteral("[A]\r\nB=é\r\n"));
    // The same variable held the error number of the missing file, so 0 shows that a successful
    // read clears it.
    EXPECT_EQ(numero, 0);
}

} // namespace
