#include "core/model/demarrage.h"
#include "core/model/gestion_ini.h"
#include "core/model/type_machine.h"
#include "platform/core/dialogs.h"
#include "platform/core/single_instance.h"
#include "texts/model/textes.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray Lire(const QString &chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Demarrage : public ::testing::Test
{
protected:
    void SetUp() override { TableMachineCourante = TableMachine{}; }

    QString racine() const { return home.file(QStringLiteral("Documents/Tarvelo")); }
    QString ini() const { return racine() + QStringLiteral("/Datas/Tarvelo.ini"); }
    QString bibliotheque() const { return racine() + QStringLiteral("/Bibliotheque"); }

    ResultatDemarrage demarrer()
    {
        platform::SingleInstance instance(QStringLiteral("tarvelo-test.lock"), home.path());
        return DemarrerServices(instance);
    }

    TempHome home;
    platform::ScriptedDialogService dialogues;
    platform::ScopedDialogs installe{dialogues};
};

TEST_F(Demarrage, FirstRunCreatesFoldersSamplesAndSettingsFile)
{
    const ResultatDemarrage r = demarrer();
    ASSERT_TRUE(r.Continuer);
    EXPECT_TRUE(dialogues.shown().isEmpty());

    EXPECT_EQ(DossierRacine, racine());
    EXPECT_EQ(DossierBibliotheque, bibliotheque());
    EXPECT_EQ(DossierDatas, racine() + QStringLiteral("/Datas"));
    EXPECT_EQ(CheminFichierIni, ini());
    EXPECT_TRUE(QDir(bibliotheque() + QStringLiteral("/Mes Decoupes")).exists());

    EXPECT_EQ(
        Lire(bibliotheque() + QStringLiteral("/cercle.dxf")),
        QByteArray("0\r\nSection\r\n2\r\nENTITIES\r\n0\r\nCIRCLE\r\n10\r\n0.0\r\n20\r\n0.0\r\n"
                   "30\r\n0.0\r\n40\r\n50.0\r\n0\r\nENDSEC\r\n0\r\nEOF\r\n"));
    EXPECT_EQ(Lire(bibliotheque() + QStringLiteral("/rectangles.txt")),
              QByteArray("Rectangle\r\n0.0:25.0\r\n0.0:50.0\r\n100.0:50.0\r\n100.0:0.0\r\n"
                         "0.0:0.0\r\n0.0:25.0\r\nCarre\r\n0.0:25.0\r\n0.0:50.0\r\n50.0:50.0\r\n"
                         "50.0:0.0\r\n0.0:0.0\r\n0.0:25.0\r\n"));
    EXPECT_EQ(Lire(ini()), QByteArray("[Matiere_Par defaut]\r\nChauffeDecoupe=65\r\n"
                                      "VitesseDecoupeExpert=4.0\r\nSaigneeExpert=1.0\r\n"
                                      "[Fichiers]\r\nDernierRepertoire=") +
                               bibliotheque().toUtf8() +
                               QByteArray("/Mes Decoupes/\r\n[Parametres]\r\n"
                                          "MatiereUtilisee=Par defaut\r\n"
                                          "MachineUtilisee=(Defaut)\r\nLangue=francais\r\n"
                                          "ModeNormalExpert=Normal\r\nCoeffNett=3000\r\n"));

    // What the first run leaves in memory.
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("(Defaut)"));
    EXPECT_EQ(MatiereCourante.Nom, QStringLiteral("Par defaut"));
    EXPECT_EQ(ModeNormalExpert, QStringLiteral("Normal"));
    EXPECT_EQ(Langue, QStringLiteral("francais"));
    EXPECT_FLOAT_EQ(CoeffNett, 3000.0f);
    EXPECT_EQ(NomsMachines.size(), 4);
    ASSERT_EQ(Matieres.size(), 1u);
    EXPECT_FLOAT_EQ(Matieres[0].ChauffeDecoupe, 65.0f);
    EXPECT_FALSE(MessagesLangue.Texte(1).isEmpty()) << "the French texts are loaded";
    EXPECT_FLOAT_EQ(r.Bloc.X, 770.0f);
    EXPECT_FLOAT_EQ(r.Bloc.Y, 390.0f);
}

TEST_F(Demarrage, AnExistingLibraryIsNeverTouchedAndTheSettingsFileIsRewritten)
{
    ASSERT_TRUE(demarrer().Continuer);
    ASSERT_TRUE(QFile::remove(bibliotheque() + QStringLiteral("/cercle.dxf")));
    ASSERT_TRUE(QFile::remove(ini()));
    ASSERT_TRUE(demarrer().Continuer);
    EXPECT_FALSE(QFile::exists(bibliotheque() + QStringLiteral("/cercle.dxf")));
    EXPECT_TRUE(Lire(ini()).startsWith("[Matiere_Par defaut]\r\nChauffeDecoupe=65\r\n"));
}

TEST_F(Demarrage, LastFolderIsRepairedOnlyWhenItNoLongerExists)
{
    ASSERT_TRUE(demarrer().Continuer);
    const QString attendu = bibliotheque() + QStringLiteral("/");
    struct Cas
    {
        QString valeur, apres;
    };
    const QString existant = home.path() + QStringLiteral("/");
    const Cas cas[] = {
        {QStringLiteral("/nulle/part/"), attendu}, {QString(), attendu}, {existant, existant}};
    for (const Cas &c : cas) {
        EcrireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierRepertoire"), c.valeur);
        CreerDossiersEtFichierIni();
        EXPECT_EQ(LireCleIni(QStringLiteral("Fichiers"), QStringLiteral("DernierRepertoire"), {}),
                  c.apres)
            << c.valeur.toStdString();
    }
}

TEST_F(Demarrage, CleaningCoefficientFallsBackTo3000WhenUnusable)
{
    ASSERT_TRUE(demarrer().Continuer);
    const std::pair<const char *, float> cas[] = {
        {"2500", 2500}, {"", 3000}, {"abc", 3000}, {"0", 3000}, {"-5", 3000}};
    for (const auto &[valeur, attendu] : cas) {
        EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("CoeffNett"),
                     QString::fromLatin1(valeur));
        LireParametresIni();
        EXPECT_FLOAT_EQ(CoeffNett, attendu) << valeur;
    }
    // Too large for a float.
    EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("CoeffNett"),
                 QString(60, QLatin1Char('9')));
    LireParametresIni();
    EXPECT_FLOAT_EQ(CoeffNett, 3000.0f);
}

TEST_F(Demarrage, UnknownLanguageIsReportedAndReplacedByFrench)
{
    ASSERT_TRUE(demarrer().Continuer);
    EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("Langue"), QStringLiteral("English"));
    dialogues.clear();
    ASSERT_TRUE(demarrer().Continuer);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].text,
              QStringLiteral("Erreur sur la définition de la langue du logiciel, le français sera "
                             "utilisé"));
    EXPECT_EQ(dialogues.messages()[0].title, QStringLiteral("Tarvelo"));
    EXPECT_EQ(Langue, QStringLiteral("francais"));
    EXPECT_EQ(LireCleIni(QStringLiteral("Parametres"), QStringLiteral("Langue"), {}),
              QStringLiteral("francais"));
}

TEST_F(Demarrage, TableThatCannotBeLoadedIsNamedAndReplacedByTheDefaultOne)
{
    ASSERT_TRUE(demarrer().Continuer);
    EcrireMachineUtiliseeIni(QStringLiteral("Bad[1"));
    dialogues.clear();
    ASSERT_TRUE(demarrer().Continuer);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_TRUE(dialogues.messages()[0].text.contains(QStringLiteral("Bad[1")));
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("(Defaut)"));
    EXPECT_EQ(TableMachineCourante.CourseX, 980);
    EXPECT_EQ(LireCleIni(QStringLiteral("Parametres"), QStringLiteral("MachineUtilisee"), {}),
              QStringLiteral("(Defaut)"));
}

TEST_F(Demarrage, NameWithoutASectionGivesTheTableOfZeros)
{
    ASSERT_TRUE(demarrer().Continuer);
    EcrireMachineUtiliseeIni(QStringLiteral("  Inconnue "));
    dialogues.clear();
    const ResultatDemarrage r = demarrer();
    ASSERT_TRUE(r.Continuer);
    EXPECT_TRUE(dialogues.shown().isEmpty());
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("Inconnue")) << "blanks are trimmed";
    EXPECT_EQ(TableMachineCourante.CourseX, 0);
    EXPECT_FLOAT_EQ(r.Bloc.X, 0.0f);
}

TEST_F(Demarrage, DefaultBlockFollowsTravelAndMargin)
{
    struct Cas
    {
        int32_t courseX, courseY;
        float marge, x, y;
    };
    const Cas cas[] = {{980, 510, 15, 770, 390}, {304, 256, 2, 240, 200}, {100, 100, 0, 80, 80}};
    for (const Cas &c : cas) {
        TableMachineCourante.CourseX = c.courseX;
        TableMachineCourante.CourseY = c.courseY;
        TableMachineCourante.MargeFilBloc = c.marge;
        const TailleBloc bloc = CalculerBlocParDefaut();
        EXPECT_FLOAT_EQ(bloc.X, c.x) << c.courseX;
        EXPECT_FLOAT_EQ(bloc.Y, c.y) << c.courseY;
    }
}

TEST_F(Demarrage, SecondCopyIsRefusedWithItsMessage)
{
    platform::SingleInstance premiere(QStringLiteral("tarvelo-test.lock"), home.path());
    ASSERT_TRUE(premiere.acquire());
    platform::SingleInstance seconde(QStringLiteral("tarvelo-test.lock"), home.path());
    EXPECT_FALSE(DemarrerServices(seconde).Continuer);
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].text,
              QStringLiteral("Tarvelo ne peut avoir qu'une seule instance, désolé."));
    EXPECT_EQ(dialogues.messages()[0].icon, platform::MessageIcon::Exclamation);
    EXPECT_FALSE(QDir(racine()).exists()) << "nothing else runs";
}

TEST_F(Demarrage, BoardLibraryCheckCanEndTheStartUp)
{
    platform::SingleInstance instance(QStringLiteral("tarvelo-test.lock"), home.path());
    EXPECT_FALSE(DemarrerServices(instance, [] { return false; }).Continuer);
}

} // namespace
