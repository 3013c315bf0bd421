// The board check behind the splash window and the link refresh of the main window.
#include "core/gui/carte_en_memoire.h"
#include "core/windows/ecran_accueil.h"
#include "core/windows/verification_carte.h"
#include "platform/core/stop_signals.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <csignal>

namespace {

// Adds the two displays of the board check to the simulated board: the splash window, a single
// object built on demand, and the status strip, here three plain labels. Both are reached through
// globals, so they are reset before and after each test.
class VerificationCarteTest : public CarteEnMemoireTest
{
protected:
    void SetUp() override
    {
        CarteEnMemoireTest::SetUp();
        // Destroying the splash makes the next EcranAccueil call build a new one, with nothing
        // left from an earlier check.
        DetruireEcranAccueil();
        DefinirBandeauEtatCarte({&info, &correspondance, &nom});
    }
    void TearDown() override
    {
        // The strip holds pointers to labels owned by this fixture, so it must let go of them
        // before they are destroyed.
        DefinirBandeauEtatCarte({});
        DetruireEcranAccueil();
        CarteEnMemoireTest::TearDown();
    }

    static QString Verdict() { return EcranAccueil().lblPasDeCorrespondance->text(); }
    static QColor CouleurVerdict()
    {
        return EcranAccueil().lblPasDeCorrespondance->palette().color(QPalette::WindowText);
    }
    static bool Croix(int i)
    {
        return EcranAccueil().lineRouge[2 * i]->isVisibleTo(&EcranAccueil()) &&
               EcranAccueil().lineRouge[2 * i + 1]->isVisibleTo(&EcranAccueil());
    }
    static bool LigneVerte(int i)
    {
        return EcranAccueil().lineCorrespondance[i]->isVisibleTo(&EcranAccueil());
    }
    static bool Coche(int i) { return EcranAccueil().chkMemoiresVexlor[i]->isChecked(); }

    QLabel info, correspondance, nom;
};

// The verdicts as the splash shows them in French; only the first one says that cutting is
// enabled.
const QString VerdictVert =
    QStringLiteral("Même nom et même définition des sorties actives, découpe activée!");
const QString VerdictAutresChamps =
    QStringLiteral("Même nom mais paramètres différents, découpe désactivée");
const QString VerdictAucuneTable = QStringLiteral("Aucune table du même nom, découpe désactivée");
const QString VerdictSansCarte = QStringLiteral("Pas d'interface détectée, découpe désactivée");

TEST_F(VerificationCarteTest, LoadHidesLinesMemoriesAndVerdict)
{
    frmSplashScreen &splash = EcranAccueil();
    EXPECT_FALSE(splash.lblPasDeCorrespondance->isVisibleTo(&splash));
    EXPECT_FALSE(splash.lblNomMachinesMemoire->isVisibleTo(&splash));
    EXPECT_FALSE(splash.imgPandricv10->isVisibleTo(&splash));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(splash.chkMemoiresVexlor[i]->isVisibleTo(&splash));
        EXPECT_FALSE(LigneVerte(i));
        EXPECT_FALSE(Croix(i));
    }
    EXPECT_EQ(splash.width(), 731);
    EXPECT_EQ(splash.height(), 568);
}

// The four verdicts of the start-up check, each with its strip colours and result.
TEST_F(VerificationCarteTest, SplashVerdicts)
{
    struct Cas
    {
        const char *nom;
        // Changes the board after its reset and just before the check. The first case does
        // nothing, as a board just reset already holds the "(Defaut)" table in memory 0.
        std::function<void(VerificationCarteTest &)> preparer;
        bool resultat;
        QString verdict;
        QRgb couleurVerdict;
        QRgb couleurInterface;
        QRgb couleurCorrespondance;
    };
    const std::vector<Cas> cas = {
        {"memory 0 holds the table", [](VerificationCarteTest &) {}, true, VerdictVert,
         frmSplashScreen::VertVerdict, CouleurVertClair, CouleurVertClair},
        {"same name, other board fields",
         [](VerificationCarteTest &t) {
             // The name is the same but the acceleration slope is one higher, so the memory is
             // found by name and then refused on its fields.
             t.EcrireMemoire(0, TableAutresChamps(), QStringLiteral("(Defaut)"));
         },
         false, VerdictAutresChamps, frmSplashScreen::RougeVerdict, CouleurVertClair,
         CouleurRougeClair},
        {"no memory of that name",
         [](VerificationCarteTest &t) {
             t.EcrireMemoire(0, TableMachineCourante, QStringLiteral("Atelier"));
         },
         false, VerdictAucuneTable, frmSplashScreen::RougeVerdict, CouleurVertClair,
         CouleurRougeClair},
        {"no board", [](VerificationCarteTest &t) { t.carte.setConnected(false); }, false,
         VerdictSansCarte, frmSplashScreen::RougeVerdict, CouleurRougeClair, CouleurRougeClair},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Undoes what the previous case did to the board, the splash and the label palettes, so
        // that the colours read below come from this check.
        carte.reset();
        DetruireEcranAccueil();
        info.setPalette(QPalette());
        correspondance.setPalette(QPalette());
        c.preparer(*this);

        EXPECT_EQ(AffichageSplashEtTestsVexlor(), c.resultat);
        EXPECT_EQ(CorrespondanceTable, c.resultat);
        EXPECT_TRUE(EcranAccueil().isVisible());
        EXPECT_EQ(EcranAccueil().chkDerniereMachine->text(), QStringLiteral("(Defaut)"));
        EXPECT_EQ(Verdict(), c.verdict);
        EXPECT_EQ(CouleurVerdict(), QColor(c.couleurVerdict));
        EXPECT_EQ(CouleurFondEtiquette(&info), QColor(c.couleurInterface));
        // A colour of 0 in a case leaves this label unchecked.
        if (c.couleurCorrespondance) {
            EXPECT_EQ(CouleurFondEtiquette(&correspondance), QColor(c.couleurCorrespondance));
        }
        // A mismatch or an absent board is an ordinary result, told by the splash and the strip
        // without a message box.
        EXPECT_EQ(dialogues.messages().size(), 0);
    }
}

TEST_F(VerificationCarteTest, MatchingMemoryIsActivatedAndNamesAreShown)
{
    EXPECT_TRUE(AffichageSplashEtTestsVexlor());
    EXPECT_TRUE(InterfaceDetectee);
    // Three memories at two exchanges each make six, and the activation is the seventh.
    EXPECT_EQ(Lettres(), "TTTTTTT") << "three reads of two exchanges, then one activation";
    EXPECT_EQ(carte.log().back().arg1, ActiverTable);
    EXPECT_EQ(carte.log().back().arg2, 0);
    EXPECT_EQ(EcranAccueil().chkMemoiresVexlor[0]->text(), QStringLiteral("(Defaut)"));
    EXPECT_TRUE(EcranAccueil().chkMemoiresVexlor[1]->isVisibleTo(&EcranAccueil()));
    EXPECT_EQ(EcranAccueil().lblDetectionInterface->text(),
              QStringLiteral("Interface compatible détectée"));
    EXPECT_TRUE(Coche(0) && LigneVerte(0) && !Croix(0));
    // Memory 1 is listed by name but neither ticked nor linked, as its name is not that of the
    // table in force.
    EXPECT_FALSE(Coche(1) || LigneVerte(1));
}

TEST_F(VerificationCarteTest, FirstMemoryWithEqualFieldsWinsAfterAMismatch)
{
    // Memory 0 has the right name but other fields, so it gets its tick and line, and a cross as
    // well. The search goes on to memory 1, which matches. Memory 2 has equal fields under another
    // name and is not ticked.
    EcrireMemoire(0, TableAutresChamps(), QStringLiteral("(Defaut)"));
    EcrireMemoire(1, TableMachineCourante, QStringLiteral("(Defaut)"));
    EcrireMemoire(2, TableMachineCourante, QStringLiteral("Autre"));

    EXPECT_TRUE(AffichageSplashEtTestsVexlor());
    EXPECT_TRUE(Coche(0) && LigneVerte(0) && Croix(0));
    EXPECT_TRUE(Coche(1) && LigneVerte(1) && !Croix(1));
    EXPECT_FALSE(Coche(2));
    EXPECT_EQ(Verdict(), VerdictVert);
    EXPECT_EQ(carte.state().activeMemory, 1);
    // The number of the memory found is also kept in the table in force, where it agrees with the
    // one active on the board.
    EXPECT_EQ(TableMachineCourante.NumeroMemoire, 1);
}

// A name shorter than the board's 8-character field is stored padded with blanks; read back
// without them, it still names the table in force. Accented letters and the signs of bytes
// 0x80..0x9F are one Windows-1252 byte each on the board and are shown and matched as written.
TEST_F(VerificationCarteTest, ShortNamePaddedByTheBoardMatches)
{
    // In a field of 8, "Mini" gets four blanks and "Œuvre €" one. The blank inside the latter must
    // survive when the padding is removed.
    for (const char *nomTable : {"Mini", "Façade", "Œuvre €"}) {
        SCOPED_TRACE(nomTable);
        carte.reset();
        DetruireEcranAccueil();
        TableMachineCourante.Nom = QString::fromUtf8(nomTable);
        // Memory 2 is used so that the match cannot come from the default table in memory 0.
        EcrireMemoire(2, TableMachineCourante, TableMachineCourante.Nom);
        EXPECT_TRUE(AffichageSplashEtTestsVexlor());
        EXPECT_EQ(EcranAccueil().chkMemoiresVexlor[2]->text(), TableMachineCourante.Nom);
        EXPECT_EQ(carte.state().activeMemory, 2);
        EXPECT_EQ(Verdict(), VerdictVert);
    }
}

TEST_F(VerificationCarteTest, NoMemoryOfThatNameStillShowsTheNames)
{
    EcrireMemoire(0, TableMachineCourante, QStringLiteral("Atelier"));
    // EcrireMemoire also sends to the board; clearing the log leaves only the exchanges of the
    // check to count.
    carte.clearLog();
    EXPECT_FALSE(AffichageSplashEtTestsVexlor());
    EXPECT_EQ(EcranAccueil().chkMemoiresVexlor[0]->text(), QStringLiteral("Atelier"));
    EXPECT_TRUE(EcranAccueil().chkMemoiresVexlor[2]->isVisibleTo(&EcranAccueil()));
    EXPECT_EQ(Lettres(), "TTTTTT") << "nothing activated";
}

// Regression guard: a read that fails left the previous contents in the memory record, which
// then matched; and a failed activation still let the board run. Both now end the check with
// no match, after one box.
TEST_F(VerificationCarteTest, FailedExchangesLeaveNoMatchAndOneBox)
{
    struct Cas
    {
        const char *nom;
        // The check makes calls 1 and 2 for memory 0, 3 and 4 for memory 1, 5 and 6 for memory 2,
        // and 7 to activate. So 0 fails the first read, 3 fails the second call for memory 1, and
        // 6 fails the activation.
        int appelsAvantPanne; // successful calls before the board fails
        const char *procedure;
    };
    const Cas cas[] = {
        {"read of memory 0 fails", 0, "LireMemoireVexlor"},
        {"end of read of memory 1 fails", 3, "LireMemoireVexlor"},
        {"activation fails", 6, "AffichageSplashEtTestsVexlor"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        carte.reset();
        dialogues.clear();
        // Memory 0 first read as matching, so stale contents would match again.
        MemoiresInterpolateur[0] = MemoiresInterpolateur[1] = TableMachineCourante;
        carte.failAfter(c.appelsAvantPanne);

        EXPECT_FALSE(AffichageSplashEtTestsVexlor());
        EXPECT_FALSE(CorrespondanceTable);
        EXPECT_EQ(BoitesEchec(), 1);
        // The box text ends with the name of the procedure that failed, which shows at which step
        // the check stopped.
        EXPECT_TRUE(dialogues.messages().back().text.endsWith(QLatin1String(c.procedure)));
        EXPECT_EQ(CouleurFondEtiquette(&correspondance), QColor(CouleurRougeClair));
    }
    // The working twin: the same board without a fault matches.
    carte.reset();
    // The reset lifts the fault, so the refusals above came from it and not from the set-up.
    EXPECT_TRUE(AffichageSplashEtTestsVexlor());
}

// A stop signal during the board check (a logout while the splash shows, on a board that takes
// seconds per exchange): the exchange in flight ends the check, no other starts, and no box
// waits for nobody.
TEST_F(VerificationCarteTest, AStopSignalEndsTheCheckAfterTheExchangeInFlight)
{
    // Must be in place before the signal is raised: by default SIGTERM would end the test program.
    platform::StopSignals signaux([](int) {});
    ASSERT_TRUE(signaux.installed());
    bibliotheque.avantEnvoi = [](uint8_t) {
        // Raises the signal once, just before the first exchange goes out; should the check
        // wrongly go on, later exchanges would not raise it again.
        if (!platform::StopSignals::received()) {
            ASSERT_EQ(::raise(SIGTERM), 0);
        }
    };
    EXPECT_FALSE(AffichageSplashEtTestsVexlor());
    bibliotheque.avantEnvoi = {};
    EXPECT_EQ(Lettres(), "T") << "only the exchange in flight";
    EXPECT_TRUE(dialogues.messages().isEmpty());
    EXPECT_FALSE(CorrespondanceTable);
    // Handles what is still pending in the event loop while signaux exists.
    QCoreApplication::processEvents();
}

TEST_F(VerificationCarteTest, PauseButtonHoldsAndReleases)
{
    frmSplashScreen &splash = EcranAccueil();
    splash.cmdPause->click();
    EXPECT_TRUE(PauseSplash);
    // The caption names what the next click will do, so it reads "Reprise" during the pause.
    EXPECT_EQ(splash.cmdPause->text(), QStringLiteral("Reprise"));
    splash.cmdPause->click();
    EXPECT_FALSE(PauseSplash);
    EXPECT_EQ(splash.cmdPause->text(), QStringLiteral("Pause"));
}

TEST_F(VerificationCarteTest, RefreshSetsFlagsAndStripColours)
{
    RafraichirLienCarte();
    EXPECT_TRUE(InterfaceDetectee);
    EXPECT_TRUE(CorrespondanceTable);
    EXPECT_EQ(nom.text(), QStringLiteral("(Defaut)"));
    EXPECT_EQ(CouleurFondEtiquette(&info), QColor(CouleurVertClair));
    EXPECT_EQ(CouleurFondEtiquette(&correspondance), QColor(CouleurVertClair));
    EXPECT_FALSE(EcranAccueilCharge()) << "the refresh shows nothing";

    carte.setConnected(false);
    // The first refresh left both flags true and both labels green; without a board, this one must
    // take all of that back.
    RafraichirLienCarte();
    EXPECT_FALSE(InterfaceDetectee);
    EXPECT_FALSE(CorrespondanceTable);
    EXPECT_EQ(CouleurFondEtiquette(&info), QColor(CouleurRougeClair));
    EXPECT_EQ(CouleurFondEtiquette(&correspondance), QColor(CouleurRougeClair));
    EXPECT_EQ(dialogues.messages().size(), 0);
}

TEST_F(VerificationCarteTest, RefreshPicksTheMemoryOfANewTable)
{
    // Another table chosen in the parameters window, written into memory 2.
    TableMachineCourante.Nom = QStringLiteral("Quol v10");
    QString nomTable = TableMachineCourante.Nom;
    // "Quol v10" is one of the built-in tables, so no settings section has to be written for it.
    ASSERT_EQ(ChargerTypeMachine(nomTable, QStringLiteral("test")), ChargementReussi);
    EcrireMemoire(2, TableMachineCourante, QStringLiteral("Quol v10"));

    RafraichirLienCarte();
    EXPECT_TRUE(CorrespondanceTable);
    // Memory 0 still holds "(Defaut)", so the refresh has to search by the new name, and it
    // activates the memory that it finds.
    EXPECT_EQ(TableMachineCourante.NumeroMemoire, 2);
    EXPECT_EQ(carte.state().activeMemory, 2);
    EXPECT_EQ(nom.text(), QStringLiteral("Quol v10"));
}

TEST_F(VerificationCarteTest, RefreshWithFailedActivationKeepsMachineActionsRefused)
{
    // The six reads succeed and the activation, the seventh call, fails.
    carte.failAfter(6);
    RafraichirLienCarte();
    EXPECT_TRUE(InterfaceDetectee);
    // The reads have proved that a board is there, but its table was not activated, so the match
    // must stay false even though memory 0 has equal fields.
    EXPECT_FALSE(CorrespondanceTable);
    EXPECT_EQ(BoitesEchec(), 1);
    EXPECT_TRUE(
        dialogues.messages().back().text.endsWith(QStringLiteral("cmdRafraichirUsb_Click")));
    EXPECT_EQ(CouleurFondEtiquette(&correspondance), QColor(CouleurRougeClair));
}

TEST_F(VerificationCarteTest, RefreshFallsBackToTheDefaultTable)
{
    // No built-in table or section has this name. The refresh says so in one box, loads
    // "(Defaut)", and then matches it in memory 0.
    TableMachineCourante.Nom = QStringLiteral("Disparue");
    RafraichirLienCarte();
    ASSERT_EQ(dialogues.messages().size(), 1);
    EXPECT_EQ(dialogues.messages()[0].text,
              QStringLiteral("La machine par défaut va être chargée."));
    EXPECT_EQ(TableMachineCourante.Nom, QStringLiteral("(Defaut)"));
    EXPECT_TRUE(CorrespondanceTable);
}

TEST_F(VerificationCarteTest, StripSaysTheMachineCouldNotBeMadeSafeUntilItIs)
{
    // Too narrow for the whole warning, so the label shows a shortened text and the tool tip
    // carries all of it.
    nom.resize(120, 20);
    AfficherNomMachineIni(CouleurVertClair);
    // The heat is switched on first, so that there is something to make safe once the board is
    // gone.
    ASSERT_EQ(EnvoyerCommande(ConsigneChauffe, 1, 90), 1);
    carte.setConnected(false);
    ASSERT_FALSE(MettreMachineEnSecurite().Reussi);
    const QString attention = MessagesLangue.Texte(40);
    // chopped(1) drops the mark that ends a shortened text; what is left must be the beginning of
    // the full message.
    EXPECT_TRUE(attention.startsWith(nom.text().chopped(1))) << nom.text().toStdString();
    EXPECT_EQ(nom.toolTip(), MessagesLangue.Titre(40) + QStringLiteral("\n") + attention);
    EXPECT_EQ(CouleurFondEtiquette(&nom), QColor(CouleurRougeClair));
    RafraichirLienCarte();
    EXPECT_EQ(CouleurFondEtiquette(&nom), QColor(CouleurRougeClair)) << "a refresh keeps it";

    // Plugged back: the timer makes the machine safe while the event loop runs.
    carte.setConnected(true);
    QElapsedTimer attente;
    attente.start();
    // The retry comes from a timer, which fires only while events are processed, here in slices of
    // at most 50 ms. After 10 seconds the loop gives up, and the next check fails instead of the
    // test hanging.
    while (MiseEnSecuriteEnAttente() && attente.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_FALSE(MiseEnSecuriteEnAttente());
    EXPECT_FALSE(carte.state().heatOn);
    // With the heat off, the strip drops the warning by itself: the machine name and the green
    // given to AfficherNomMachineIni come back, and the tool tip is empty.
    EXPECT_EQ(nom.text(), TableMachineCourante.Nom);
    EXPECT_TRUE(nom.toolTip().isEmpty());
    EXPECT_EQ(CouleurFondEtiquette(&nom), QColor(CouleurVertClair));
}

} // namespace
