/*
 * Exercises the list of cutting materials: how a row is displayed, which names are accepted and
 * found, how a row maps to slider positions, and how edits reach the settings file. The text and
 * slider tests pass plain values in and compare what comes back. The search test and the fixture
 * tests work on the shared list Matieres. The fixture writes a small settings file and loads it
 * before each test, so that list and file start out in agreement.
 */
#include "cutting/model/materiaux.h"

#include "core/model/type_machine.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

#include <QDir>
#include <QFile>

namespace {

// Returns the raw bytes, line endings included, since the file is opened without text translation.
// A file that cannot be opened reads as empty.
QByteArray Lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(MateriauxTextes, ItemTextFollowsTheMode)
{
    const LigneMatiere parDefaut{QStringLiteral("Par defaut"), 65.0f, 4.0f, 1.0f};
    const LigneMatiere polystyrene{QStringLiteral("Polystyrène"), 70.0f, 3.5f, 1.2f};
    const LigneMatiere depron{QStringLiteral("Depron"), 42.5f, 4.3f, 0.0f};
    const QString point = QStringLiteral(".");
    const QString virgule = QStringLiteral(",");
    EXPECT_EQ(TexteItemMatiere(parDefaut, false, point), QStringLiteral("Par defaut - 65%"));
    EXPECT_EQ(TexteItemMatiere(parDefaut, true, point),
              QStringLiteral("Par defaut - 65% - 4mm/s - 1mm"));
    EXPECT_EQ(TexteItemMatiere(polystyrene, true, virgule),
              QStringLiteral("Polystyrène - 70% - 3,5mm/s - 1,2mm"));
    // A kerf of zero is still printed, as 0mm, rather than left out.
    EXPECT_EQ(TexteItemMatiere(depron, true, point),
              QStringLiteral("Depron - 42.5% - 4.3mm/s - 0mm"))
        << "a float shows its short decimal form, not 4.30000019";
    EXPECT_TRUE(EstModeExpert(QStringLiteral("Expert")));
    EXPECT_FALSE(EstModeExpert(QStringLiteral("expert"))) << "the mode is compared exactly";
    EXPECT_FALSE(EstModeExpert(QStringLiteral("Normal")));
}

TEST(MateriauxNoms, SectionBreakingCharactersAreRefused)
{
    for (const char *bon : {"Styro", "Polystyrène 30 kg/m3", "PS (bleu)", "Par defaut"}) {
        EXPECT_TRUE(NomMatiereAcceptable(QString::fromUtf8(bon))) << bon;
    }
    // Names end up in headers such as [Matiere_Styro], so a bracket or a line break would corrupt
    // the section.
    for (const char *mauvais : {"a[b", "Styro]", "a=b", "a\tb", "a\rb", "a\nb", "a\x01"}) {
        EXPECT_FALSE(NomMatiereAcceptable(QString::fromUtf8(mauvais))) << mauvais;
    }
    EXPECT_EQ(NettoyerNomMatiere(QStringLiteral("  Styro  ")), QStringLiteral("Styro"));
    EXPECT_TRUE(NettoyerNomMatiere(QStringLiteral("   ")).isEmpty());
}

TEST(MateriauxNoms, SearchIgnoresLetterCaseAsTheSettingsFileDoes)
{
    // Replaces the shared list, so the indexes expected below are positions in this literal.
    Matieres = {{QStringLiteral("Par defaut"), 65, 4, 1}, {QStringLiteral("Styro"), 60, 3, 1}};
    EXPECT_EQ(ChercherMatiere(QStringLiteral("Styro")), 1);
    EXPECT_EQ(ChercherMatiere(QStringLiteral("styro")), 1)
        << "'styro' and 'Styro' are one section of the file: the existing row must be found";
    EXPECT_EQ(ChercherMatiere(QStringLiteral("PAR DEFAUT")), 0);
    EXPECT_EQ(ChercherMatiere(QStringLiteral("Depron")), -1);
    EXPECT_TRUE(EstMatiereParDefaut(QStringLiteral("par Defaut")));
    EXPECT_FALSE(EstMatiereParDefaut(QStringLiteral("Styro")));
}

TEST(MateriauxCurseurs, NormalModeSetsOnlyTheHeat)
{
    const LigneMatiere ligne{QStringLiteral("P"), 70.0f, 3.5f, 1.2f};
    const MaximaCurseurs maxima{200, 600, 60};
    const ReglageMatiere normal = CurseursPourMatiere(ligne, false, maxima);
    // Heat scales with the slider's range: 70% of 200 gives 140. Speed and kerf count in tenths:
    // 3.5 gives 35 and 1.2 gives 12.
    EXPECT_EQ(normal.Chauffe.Valeur, 140);
    // Outside Expert mode the optional is empty, which is not the same as position 0.
    EXPECT_FALSE(normal.Vitesse.has_value());
    EXPECT_FALSE(normal.Saignee.has_value());
    const ReglageMatiere expert = CurseursPourMatiere(ligne, true, maxima);
    ASSERT_TRUE(expert.Vitesse && expert.Saignee);
    EXPECT_EQ(expert.Vitesse->Valeur, 35);
    EXPECT_EQ(expert.Saignee->Valeur, 12);

    TableMachine table;
    table.VitesseDecoupeParDefaut = 4.0f;
    table.SaigneeParDefaut = 1.0f;
    // Both calls pass speed 7 and kerf 2, so the mode flag alone decides whether these or the
    // table's 4 and 1 are stored.
    const LigneMatiere n = ValeursPourMatiere(QStringLiteral("S"), 60.0f, 7.0f, 2.0f, false, table);
    EXPECT_FLOAT_EQ(n.VitesseDecoupeExpert, 4.0f) << "Normal mode stores the table's defaults";
    EXPECT_FLOAT_EQ(n.SaigneeExpert, 1.0f);
    const LigneMatiere e = ValeursPourMatiere(QStringLiteral("S"), 60.0f, 7.0f, 2.0f, true, table);
    EXPECT_FLOAT_EQ(e.VitesseDecoupeExpert, 7.0f);
    EXPECT_FLOAT_EQ(e.SaigneeExpert, 2.0f);
}

class MateriauxFichier : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CheminFichierIni = home.file(QStringLiteral("Tarvelo.ini"));
        QFile f(CheminFichierIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Initial);
        // Closing flushes the bytes, so that the load below reads the complete file.
        f.close();
        ChargerMatieresDuIni();
        // Row 1 is Styro, as the rows follow the order of the sections.
        MatiereCourante = Matieres[1];
    }
    void TearDown() override { CheminFichierIni.clear(); }

    // Neither section has speed or kerf keys, which lets the replacement test see them being
    // added.
    static constexpr char Initial[] = "[Parametres]\r\nMatiereUtilisee=Styro\r\n"
                                      "[Matiere_Par defaut]\r\nChauffeDecoupe=65\r\n"
                                      "[Matiere_Styro]\r\nChauffeDecoupe=60.0\r\n";
    TempHome home;
};

TEST_F(MateriauxFichier, ParDefautIsNeverRemovedWhateverItsCase)
{
    // Sections are matched without regard to case: deleting "par defaut" would take the
    // fallback material out of the file.
    EXPECT_FALSE(SupprimerMatiere(QStringLiteral("par defaut")));
    EXPECT_EQ(Lire(CheminFichierIni), QByteArray(Initial));
    EXPECT_EQ(MatiereCourante.Nom, QStringLiteral("Styro"));
}

TEST_F(MateriauxFichier, FailedWritesLeaveTheListAsTheFileIs)
{
    ASSERT_EQ(Matieres.size(), 2u);
    // This test does not create the folder, so the writes below are expected to fail.
    CheminFichierIni = home.file(QStringLiteral("absent/Tarvelo.ini"));
    EXPECT_FALSE(AjouterMatiere({QStringLiteral("Depron"), 50, 4, 1}));
    EXPECT_FALSE(RemplacerValeursMatiere(1, {QStringLiteral("x"), 10, 1, 1}));
    EXPECT_FALSE(SupprimerMatiere(QStringLiteral("Styro")));
    ASSERT_EQ(Matieres.size(), 2u);
    EXPECT_FLOAT_EQ(Matieres[1].ChauffeDecoupe, 60.0f);
    EXPECT_EQ(MatiereCourante.Nom, QStringLiteral("Styro"));
    EXPECT_FALSE(RemplacerValeursMatiere(7, {})) << "no such row";
}

TEST_F(MateriauxFichier, ReplacingKeepsTheNameAsTheFileSpellsIt)
{
    ASSERT_TRUE(RemplacerValeursMatiere(1, {QStringLiteral("STYRO"), 62.5f, 3.0f, 0.5f}));
    EXPECT_EQ(Matieres[1].Nom, QStringLiteral("Styro"));
    // The existing heat key is rewritten in place, the two absent keys are appended to the
    // section, and a whole speed is written with one decimal, 3.0. The other sections stay byte
    // for byte.
    EXPECT_EQ(Lire(CheminFichierIni),
              QByteArray("[Parametres]\r\nMatiereUtilisee=Styro\r\n"
                         "[Matiere_Par defaut]\r\nChauffeDecoupe=65\r\n"
                         "[Matiere_Styro]\r\nChauffeDecoupe=62.5\r\nVitesseDecoupeExpert=3.0\r\n"
                         "SaigneeExpert=0.5\r\n"));
}

} // namespace
