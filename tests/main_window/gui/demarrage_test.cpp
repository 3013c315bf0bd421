// The start-up with its windows: what each step finds in place, the splash wait and its pause,
// the board library checks, and the first view of the main window.
#include "core/windows/informations.h"
#include "machine_parameters/windows/parametres_tables.h"
#include "main_window/gui/demarrage_fixture.h"
#include "main_window/windows/demarrage_programme.h"
#include "platform/core/single_instance.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

class DemarrageTest : public DemarrageFenetresTest
{
public:
    bool Demarrer() { return DemarrerProgramme(instance); }

    platform::SingleInstance instance{QStringLiteral("tarvelo-test.lock"), maison.path()};
};

// What each step finds: the windows are loaded by the language step, before the table; the
// board is probed with the splash in view and the main window hidden; the main window comes
// after the wait.
TEST_F(DemarrageTest, StepsRunInOrder)
{
    struct Vu
    {
        bool fenetreChargee = false, accueilCharge = false, textes = false, visible = true;
        QString titreAccueil, onglet0;
    } aVersion;
    bibliotheque.avantVersion = [&] {
        aVersion.fenetreChargee = FenetrePrincipaleChargee();
        aVersion.accueilCharge = EcranAccueilCharge();
        aVersion.textes = MessagesLangue.Nombre() > 0;
        if (aVersion.fenetreChargee) {
            aVersion.visible = FenetrePrincipale().isVisible();
            aVersion.onglet0 = FenetrePrincipale().SSTab1->tabText(0);
        }
        if (aVersion.accueilCharge)
            aVersion.titreAccueil = EcranAccueil().windowTitle();
    };
    int envois = 0;
    bool accueilVisibleAuxEnvois = true, fenetreCacheeAuxEnvois = true;
    QString tableAuxEnvois;
    bibliotheque.avantEnvoi = [&](uint8_t) {
        ++envois;
        accueilVisibleAuxEnvois = accueilVisibleAuxEnvois && EcranAccueil().isVisible();
        fenetreCacheeAuxEnvois = fenetreCacheeAuxEnvois && !FenetrePrincipale().isVisible();
        tableAuxEnvois = TableMachineCourante.Nom;
    };

    ASSERT_TRUE(Demarrer());
    EXPECT_TRUE(aVersion.fenetreChargee && aVersion.accueilCharge && aVersion.textes);
    EXPECT_FALSE(aVersion.visible);
    EXPECT_EQ(aVersion.titreAccueil, QStringLiteral("Tarvelo - Bienvenue !"));
    EXPECT_EQ(aVersion.onglet0, QStringLiteral("Création"));
    EXPECT_GT(envois, 0);
    EXPECT_TRUE(accueilVisibleAuxEnvois);
    EXPECT_TRUE(fenetreCacheeAuxEnvois);
    EXPECT_EQ(tableAuxEnvois, QStringLiteral("(Defaut)"));

    EXPECT_GE(horloge.microseconds(), 2'500'000) << "the splash stays at least 2.5 s";
    EXPECT_FALSE(EcranAccueil().isVisible());
    EXPECT_TRUE(FenetrePrincipale().isVisible());
    EXPECT_TRUE(CorrespondanceTable);
    EXPECT_EQ(CouleurFondEtiquette(FenetrePrincipale().lblInfoInterface), QColor(CouleurVertClair));
    EXPECT_EQ(CouleurFondEtiquette(FenetrePrincipale().lblCorrespondance),
              QColor(CouleurVertClair));
    EXPECT_EQ(CouleurFondEtiquette(FenetrePrincipale().lblNomMachineINI), QColor(CouleurVertClair));
    EXPECT_EQ(FenetrePrincipale().lblNomMachineINI->text(), QStringLiteral("(Defaut)"));
    EXPECT_EQ(ZoneTravailProgramme().BlocX, 770.0f);
    EXPECT_EQ(ZoneTravailProgramme().BlocY, 390.0f);
    EXPECT_EQ(ZoneTravailProgramme().EchelleProjet, 1.0f);
    EXPECT_EQ(dialogues.messages().size(), 0);
    Capture(EcranAccueil(), QStringLiteral("accueil_verdict_vert"));
}

// The toolbar's settings button opens the machine parameters window, modal, on the table in force.
TEST_F(DemarrageTest, SettingsButtonOpensTheParametersWindow)
{
    ASSERT_TRUE(Demarrer());
    bool ouverte = false;
    QTimer::singleShot(0, [&] {
        auto *f = qobject_cast<frmParametresTables *>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        ouverte = true;
        EXPECT_EQ(f->comboMachines->currentText(), QStringLiteral("(Defaut)"));
        dialogues.queueAnswer(platform::MessageAnswer::Yes);
        f->close();
    });
    QTest::mouseClick(FenetrePrincipale().cmdSettings, Qt::LeftButton);
    EXPECT_TRUE(ouverte);
    EXPECT_FALSE(FenetreParametresTables().isVisible());
    DetruireFenetreParametresTables();
}

// Regression guard: the main window's load stores the first undo snapshot before start-up sets
// the default block and the project scale, and nothing wrote them into it afterwards, so undoing
// back to the start gave the block the work area was built with (770 x 390 mm) on every
// machine. Now the snapshot holds the start-up block of the table in force.
TEST_F(DemarrageTest, FirstUndoSnapshotHoldsTheStartUpBlock)
{
    struct Cas
    {
        const char *table;
        float blocX, blocY;
    };
    for (const Cas &c : {Cas{"(Defaut)", 770, 390}, Cas{"Quol v10", 240, 200}}) {
        SCOPED_TRACE(c.table);
        DetruireFenetrePrincipale();
        DetruireEcranAccueil();
        ZoneTravailProgramme() = ZoneTravail{};
        ASSERT_TRUE(CreerDossiersEtFichierIni());
        EcrireMachineUtiliseeIni(QString::fromUtf8(c.table));
        platform::SingleInstance copie(QStringLiteral("tarvelo-%1.lock").arg(c.blocX),
                                       maison.path());
        ASSERT_TRUE(DemarrerProgramme(copie));
        ZoneTravail &zone = ZoneTravailProgramme();
        EXPECT_EQ(zone.BlocX, c.blocX);
        EXPECT_EQ(zone.BlocY, c.blocY);
        ASSERT_EQ(zone.PositionAnnulation, 1);
        EXPECT_EQ(zone.EtatsAnnulation.front().BlocX, c.blocX);
        EXPECT_EQ(zone.EtatsAnnulation.front().BlocY, c.blocY);
        EXPECT_EQ(zone.EtatsAnnulation.front().EchelleProjet, 1.0f);

        // A block typed in, then undone: back to the start-up block.
        zone.BlocX = 100;
        zone.BlocY = 50;
        zone.EchelleProjet = 2;
        zone.TraceTransf(0);
        zone.Annuler(0);
        EXPECT_EQ(zone.BlocX, c.blocX);
        EXPECT_EQ(zone.BlocY, c.blocY);
        EXPECT_EQ(zone.EchelleProjet, 1.0f);
    }
}

// A table in force that cannot be loaded (a ramp beyond a byte in its section): one notice, then
// the program starts on the built-in default table, which the settings file names from then on.
TEST_F(DemarrageTest, TableInForceThatCannotBeLoadedFallsBackToTheDefaultTable)
{
    ASSERT_TRUE(CreerDossiersEtFichierIni());
    EcrireCleIni(QStringLiteral("Machine_Casse"), QStringLiteral("PenteAcceleration"),
                 QStringLiteral("300"));
    EcrireMachineUtiliseeIni(QStringLiteral("Casse"));
    ASSERT_TRUE(Demarrer());
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_TRUE(dialogues.messages()[0].text.contains(QStringLiteral("\"Casse\"")));
    EXPECT_TRUE(dialogues.messages()[0].text.endsWith(
        QStringLiteral("La machine par défaut va être chargée.")));
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("(Defaut)"));
    EXPECT_EQ(LireCleIni(QStringLiteral("Parametres"), QStringLiteral("MachineUtilisee"), {}),
              QStringLiteral("(Defaut)"));
    EXPECT_TRUE(CorrespondanceTable);
    EXPECT_TRUE(FenetrePrincipale().isVisible());
}

TEST_F(DemarrageTest, PauseHoldsTheSplashUntilResumed)
{
    // Pause at the first poll; resume once 6 s have passed.
    pompe.at(1, [] { EcranAccueil().cmdPause->click(); });
    pompe.everyPoll([this](int) {
        if (PauseSplash && horloge.microseconds() >= 6'000'000)
            EcranAccueil().cmdPause->click();
    });
    ASSERT_TRUE(Demarrer());
    EXPECT_GE(horloge.microseconds(), 6'000'000);
    EXPECT_EQ(EcranAccueil().cmdPause->text(), QStringLiteral("Pause"));
    EXPECT_TRUE(FenetrePrincipale().isVisible());
}

TEST_F(DemarrageTest, BoardLibraryTooOldEndsTheProgram)
{
    carte.setVersion(15);
    EXPECT_FALSE(Demarrer());
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{5});
    EXPECT_FALSE(FenetrePrincipaleChargee() && FenetrePrincipale().isVisible());
    EXPECT_TRUE(carte.log().empty());
}

// Without a board (library missing, or the board saying it is disconnected) the program starts
// with the red texts and refuses machine actions.
TEST_F(DemarrageTest, NoBoardGivesRedTextsAndNoMatch)
{
    struct Cas
    {
        const char *nom;
        bool bibliothequeAbsente;
        QList<int> messages;
    };
    for (const Cas &c : {Cas{"library missing", true, {7}}, Cas{"board disconnected", false, {}}}) {
        SCOPED_TRACE(c.nom);
        DetruireFenetrePrincipale();
        DetruireEcranAccueil();
        dialogues.clear();
        bibliotheque.absente = c.bibliothequeAbsente;
        carte.setConnected(c.bibliothequeAbsente);
        platform::SingleInstance autre(QStringLiteral("tarvelo-%1.lock").arg(c.nom), maison.path());
        ASSERT_TRUE(DemarrerProgramme(autre));
        EXPECT_EQ(dialogues.messageNumbers(), c.messages);
        EXPECT_FALSE(InterfaceDetectee);
        EXPECT_FALSE(CorrespondanceTable);
        EXPECT_EQ(EcranAccueil().lblPasDeCorrespondance->text(),
                  QStringLiteral("Pas d'interface détectée, découpe désactivée"));
        EXPECT_EQ(CouleurFondEtiquette(FenetrePrincipale().lblInfoInterface),
                  QColor(CouleurRougeClair));
        EXPECT_TRUE(FenetrePrincipale().isVisible());
        // Later presence tests find no board either: the refresh keeps machine actions refused.
        FenetrePrincipale().cmdRafraichirUsb->click();
        EXPECT_FALSE(InterfaceDetectee);
        EXPECT_FALSE(CorrespondanceTable);
        EXPECT_EQ(CouleurFondEtiquette(FenetrePrincipale().lblCorrespondance),
                  QColor(CouleurRougeClair));
        EXPECT_EQ(dialogues.messageNumbers(), c.messages) << "the refresh shows nothing";
        if (!c.bibliothequeAbsente) {
            Capture(EcranAccueil(), QStringLiteral("accueil_sans_carte"));
        }
    }
}

TEST_F(DemarrageTest, SecondCopyIsRefused)
{
    platform::SingleInstance premiere(QStringLiteral("tarvelo-test.lock"), maison.path());
    ASSERT_TRUE(premiere.acquire());
    EXPECT_FALSE(Demarrer());
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].text, QString::fromUtf8(TexteInstanceUnique));
    EXPECT_FALSE(FenetrePrincipaleChargee());
}

} // namespace

namespace {

// The program's windows go while the application object exists: main holds FenetresProgramme,
// whose end destroys the machine parameters window, the main window, the settings dialog (even
// one never shown over it) and the splash window.
TEST_F(DemarrageTest, TheProgramsWindowsGoWithTheObjectMainHolds)
{
    QPointer<QWidget> parametres;
    QPointer<QWidget> informations;
    QPointer<QWidget> accueil;
    QPointer<QWidget> principale;
    {
        const FenetresProgramme fenetres;
        parametres = &FenetreParametresTables();
        informations = &FenetreInformations();
        accueil = &EcranAccueil();
        principale = &FenetrePrincipale();
    }
    EXPECT_FALSE(parametres);
    EXPECT_FALSE(principale);
    EXPECT_FALSE(informations);
    EXPECT_FALSE(accueil);
    EXPECT_FALSE(FenetrePrincipaleChargee());
    EXPECT_FALSE(EcranAccueilCharge());
}

} // namespace
