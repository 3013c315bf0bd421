// The machine side of the main window, driven by mouse clicks against the simulated board: a cut
// run with its progress, STOP and the resume panel, the return after a stop, the close during a
// cut, the wire panel's jog and manual heating.
#include "core/model/deplacements.h"
#include "core/model/salves.h"
#include "cutting/machine_decoupe.h"
#include "cutting/model/execution_decoupe.h"
#include "cutting/model/procedures_fil.h"
#include "cutting/windows/onglet_decoupe.h"
#include "cutting/windows/pilotage_machine.h"
#include "machine_parameters/model/section_machine.h"
#include "main_window/gui/fenetre_test.h"
#include "platform/core/stop_signals.h"

#include <QProgressBar>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>

namespace {

class PilotageMachineTest : public FenetreTest
{
public:
    void SetUp() override
    {
        FenetreTest::SetUp();
        InterfaceDetectee = CorrespondanceTable = true;
        ChauffeCourante = 50;
    }

    // The square of the model tests prepared as the cut tab leaves it: 10 mm sides at 5 mm/s.
    void PreparerCarre(frmTarvelo &f, float vitesse = 5)
    {
        TrajetDecoupe = TrajetCarre(vitesse);
        ASSERT_GE(PreparerDecoupe(TrajetDecoupe, 1, 50), 0.0f);
        f.Decoupe().AffichageCadreDecoupe(0);
        f.pctValidationDecoupe->show();
        f.pctValidationDecoupe->raise();
        ASSERT_TRUE(f.Decoupe().CoupeLancable());
    }

    // The square's cut stopped by a click on STOP during its third move: the resume panel shows.
    void ArreterDansLeCarre(frmTarvelo &f)
    {
        PreparerCarre(f);
        pompe.at(5500, [&] { Cliquer(f.cmdSTOP); });
        Cliquer(f.cmdLancerLaDecoupe);
        ASSERT_EQ(f.Pilotage().DerniereFin(), FinExecution::Reprise);
    }

    // A table with its switch loops wired as the machine in use, in the settings (the link
    // refresh before every machine action loads the table from there) and in board memory 0.
    void MachineAInterrupteurs()
    {
        TableMachineCourante.Nom = QStringLiteral("Fins");
        ActiverInterrupteursTable(carte);
        ASSERT_EQ(EcrireTableMachineIni(TableMachineCourante), EcritureSectionReussie);
        EcrireMachineUtiliseeIni(TableMachineCourante.Nom);
    }

    static void Cliquer(QAbstractButton *bouton)
    {
        ASSERT_TRUE(bouton->isVisible() && bouton->isEnabled())
            << bouton->objectName().toStdString();
        QTest::mouseClick(bouton, Qt::LeftButton);
    }

    void AttendreMachineSure(const char *cas)
    {
        const vexlor_sim::BoardState etat = carte.state();
        EXPECT_FALSE(etat.heatOn) << cas;
        EXPECT_EQ(etat.program, vexlor_sim::ProgramState::Idle) << cas;
    }
};

TEST_F(PilotageMachineTest, CutRunsToItsEndWithItsProgress)
{
    frmTarvelo &f = Montree(1280, 860);
    PreparerCarre(f);
    QStringList textes;
    int barreMax = 0;
    pompe.everyPoll([&](int tour) {
        if (tour % 200 == 0)
            textes << f.lblAvertissementDecoupe->text();
        barreMax = std::max(barreMax, f.progrbarChauffe->value());
        if (tour == 4000)
            Capture(f, QStringLiteral("decoupe_en_cours"));
    });
    Cliquer(f.cmdLancerLaDecoupe);
    EXPECT_EQ(f.Pilotage().DerniereFin(), FinExecution::Terminee);
    EXPECT_TRUE(dialogues.wasShown(39));
    AttendreMachineSure("end of the cut");
    EXPECT_GT(barreMax, 0) << "the heat-up bar moved";
    EXPECT_TRUE(textes.filter(Libelles(29) + QStringLiteral("2/4")).size() > 0)
        << textes.join('|').toStdString();
    EXPECT_TRUE(f.pctValidationDecoupe->isHidden()) << "a cut without homing closes its panel";
}

TEST_F(PilotageMachineTest, StopThenReturnHomeFromTheResumePanel)
{
    frmTarvelo &f = Montree(1280, 860);
    ASSERT_NO_FATAL_FAILURE(ArreterDansLeCarre(f));
    ASSERT_TRUE(f.pctRepriseDecoupe->isVisible());
    EXPECT_EQ(f.lblNumSegmentStop->text(), Libelles(25) + QStringLiteral("3"));
    AttendreMachineSure("stop inside the cut");
    Capture(f, QStringLiteral("panneau_reprise"));
    EXPECT_FALSE(f.cmdDecouper->isEnabled()) << "covered controls are disabled";

    pompe = platform::ScriptedPump();
    Cliquer(f.optTrajetRetour(1));
    Cliquer(f.cmdLancerRetourApresStop);
    EXPECT_EQ(f.Pilotage().DerniereFin(), FinExecution::Terminee);
    for (int axe = 0; axe < 4; ++axe)
        EXPECT_NEAR(carte.state().position[std::size_t(axe)], 0, 2) << "back home, axis " << axe;
    AttendreMachineSure("return after a stop");
    EXPECT_FALSE(f.pctRepriseDecoupe->isVisible());
}

// Regression guard: the window's load kept the resume panel's STOP hidden, so the panel had no
// control that cuts the heat while it waits for a choice. A click on it now raises the stop flag
// and switches the heat off, acknowledged; the return launched after it still runs (each run
// lowers the flag at its start).
TEST_F(PilotageMachineTest, ResumePanelStopSwitchesTheHeatOff)
{
    frmTarvelo &f = Montree(1280, 860);
    ASSERT_NO_FATAL_FAILURE(ArreterDansLeCarre(f));
    ASSERT_EQ(EnvoyerCommande(ConsigneChauffe, 1, 90), StatutEnvoiReussi); // a wire heated again
    ASSERT_TRUE(carte.state().heatOn);
    carte.clearLog();

    Cliquer(f.cmdStopRetourApresReprise);
    EXPECT_TRUE(ArretDemande);
    EXPECT_FALSE(carte.state().heatOn);
    EXPECT_EQ(Lettres(), "P") << "heat off only: nothing else reaches the board";
    EXPECT_TRUE(f.pctRepriseDecoupe->isVisible()) << "the panel still waits for a choice";
    EXPECT_TRUE(dialogues.messages().isEmpty());

    Cliquer(f.cmdLancerRetourApresStop);
    EXPECT_EQ(f.Pilotage().DerniereFin(), FinExecution::Terminee);
    AttendreMachineSure("return after the panel's STOP");
}

TEST_F(PilotageMachineTest, CancelAllAfterAStop)
{
    frmTarvelo &f = Montree(1280, 860);
    PreparerCarre(f);
    pompe.at(3500, [&] { carte.pressMachineStop(); });
    Cliquer(f.cmdLancerLaDecoupe);
    ASSERT_TRUE(f.pctRepriseDecoupe->isVisible());
    Cliquer(f.cmdAnnulerReprise);
    EXPECT_TRUE(dialogues.wasShown(43));
    EXPECT_FALSE(f.pctRepriseDecoupe->isVisible());
    EXPECT_FALSE(f.pctValidationDecoupe->isVisible());
    EXPECT_TRUE(SalvesDecoupe.empty());
    AttendreMachineSure("cancel all");
}

TEST_F(PilotageMachineTest, CloseDuringTheCut)
{
    for (const bool oui : {false, true}) {
        SCOPED_TRACE(oui ? "Yes" : "No");
        carte.reset();
        dialogues.clear();
        BaisserDrapeauxArret();
        frmTarvelo &f = Montree(1280, 860);
        PreparerCarre(f);
        pompe = platform::ScriptedPump();
        dialogues.queueAnswer(oui ? platform::MessageAnswer::Yes : platform::MessageAnswer::No);
        pompe.at(3500, [&] { f.close(); });
        Cliquer(f.cmdLancerLaDecoupe);
        EXPECT_TRUE(dialogues.wasShown(9));
        EXPECT_FALSE(carte.state().heatOn);
        EXPECT_NE(carte.state().program, vexlor_sim::ProgramState::Running);
        // No: the close keeps the board's program until the answer, so the stopped cut is
        // offered for resuming from where it stopped, never again from its first point.
        EXPECT_EQ(f.Pilotage().DerniereFin(),
                  oui ? FinExecution::Fermeture : FinExecution::Reprise);
        if (!oui) {
            EXPECT_FALSE(SalvesDecoupe.empty());
            EXPECT_TRUE(f.pctRepriseDecoupe->isVisible());
        }
        DetruireFenetrePrincipale();
    }
}

// A close answered No during a cut that meets an outage. The cut's stop path retries "S" and
// "P" 0 as every make-safe does, keeping the board's program: after a glitch at the answer the
// resume is still offered. A board whose program was cleared meanwhile (the close's pending
// make-safe went through while the question was open) cannot resume: the box says so, not that
// the stop position could not be computed. One box per outage.
TEST_F(PilotageMachineTest, CloseAnsweredNoAfterAnOutage)
{
    const QString ErreurPosition = TexteAvecContact("Erreur dans le calcul de la position du Stop");
    struct Cas
    {
        const char *nom;
        int absentALaFermeture; // calls answered as absent from the close on
        bool retourPendantQuestion;
        int absentALaReponse; // from the answer No on
        FinExecution fin;
        QList<int> boites; // numbered boxes; 0: the cannot-resume box
    };
    const Cas cas[] = {
        {"a glitch at the answer", 0, false, 100, FinExecution::Reprise, {9}},
        {"back while the question is open",
         1000000,
         true,
         0,
         FinExecution::ErreurPositionStop,
         {6, 9, 0}},
        {"still away after the answer", 1000000, false, 0, FinExecution::Echec, {6, 9}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        carte.reset();
        dialogues.clear();
        dialogues.setOnMessage({});
        BaisserDrapeauxArret();
        frmTarvelo &f = Montree(1280, 860);
        PreparerCarre(f);
        pompe = platform::ScriptedPump();
        if (c.absentALaFermeture)
            dialogues.queueAnswer(platform::MessageAnswer::Ok);
        dialogues.queueAnswer(platform::MessageAnswer::No);
        dialogues.setOnMessage([&](const platform::MessageRequest &m) {
            if (m.number != 9)
                return;
            if (c.retourPendantQuestion) {
                bibliotheque.absentePendant = 0;
                ReessayerMiseEnSecurite(); // a tick of the retry timer
            }
            bibliotheque.absentePendant += c.absentALaReponse;
        });
        pompe.at(3500, [&] {
            bibliotheque.absentePendant = c.absentALaFermeture;
            f.close();
        });
        Cliquer(f.cmdLancerLaDecoupe);
        EXPECT_EQ(f.Pilotage().DerniereFin(), c.fin);
        QList<int> boites;
        for (const platform::MessageRequest &m : dialogues.messages()) {
            boites << m.number;
            EXPECT_NE(m.text, ErreurPosition);
            if (m.number == 0) {
                EXPECT_TRUE(m.text.contains(QStringLiteral("ne peut pas être reprise")));
            }
        }
        EXPECT_EQ(boites, c.boites);
        EXPECT_EQ(f.pctRepriseDecoupe->isVisible(), c.fin == FinExecution::Reprise);
        bibliotheque.absentePendant = 0;
        ReessayerMiseEnSecurite();
        EXPECT_FALSE(carte.state().heatOn);
        EXPECT_NE(carte.state().program, vexlor_sim::ProgramState::Running);
        DetruireFenetrePrincipale();
    }
}

// The close answered Non during the cut's first move, the board's program gone meanwhile: the
// cut says it cannot be resumed, and offers no resume. Cleared by this program (a make-safe
// pending since the close went through while its question was open), it is known whatever the
// board reports, even a board that keeps reporting its last salvo; cleared by the board itself
// (it lost its power a moment), its report tells.
TEST_F(PilotageMachineTest, AProgramClearedDuringTheCutsFirstMoveIsNoticed)
{
    enum class Effacement
    {
        MiseEnSecurite,
        MiseEnSecuriteNumeroGarde,
        Carte
    };
    for (const Effacement e :
         {Effacement::MiseEnSecurite, Effacement::MiseEnSecuriteNumeroGarde, Effacement::Carte}) {
        const bool parLaCarte = e == Effacement::Carte;
        SCOPED_TRACE(parLaCarte                                   ? "cleared by the board"
                     : e == Effacement::MiseEnSecuriteNumeroGarde ? "cleared by a make-safe, "
                                                                    "the salvo number kept"
                                                                  : "cleared by a make-safe");
        carte.reset();
        dialogues.clear();
        BaisserDrapeauxArret();
        frmTarvelo &f = Montree(1280, 860);
        PreparerCarre(f);
        pompe = platform::ScriptedPump();
        if (!parLaCarte)
            dialogues.queueAnswer(platform::MessageAnswer::Ok); // the outage's box
        dialogues.queueAnswer(platform::MessageAnswer::No);
        dialogues.setOnMessage([&](const platform::MessageRequest &m) {
            if (m.number != 9)
                return;
            if (parLaCarte) {
                carte.powerCycle();
            } else {
                bibliotheque.absentePendant = 0;
                ReessayerMiseEnSecurite(); // a tick of the retry timer
            }
            if (e == Effacement::MiseEnSecuriteNumeroGarde) {
                bibliotheque.apresEnvoi = [](uint8_t lettre, uint8_t *reponse) {
                    if (lettre == 'I')
                        reponse[4] = 2;
                };
            }
        });
        // A few polls into the first move, so that the cut has had the board's report of it.
        int tours = 0;
        bool ferme = false;
        pompe.everyPoll([&](int) {
            if (carte.state().runningNumber == 2 && ++tours == 3) {
                ferme = true;
                if (!parLaCarte)
                    bibliotheque.absentePendant = 1000000;
                f.close();
            }
        });
        Cliquer(f.cmdLancerLaDecoupe);
        dialogues.setOnMessage({});
        bibliotheque.apresEnvoi = {};
        ASSERT_TRUE(ferme);
        EXPECT_EQ(f.Pilotage().DerniereFin(), FinExecution::ErreurPositionStop);
        ASSERT_FALSE(dialogues.messages().isEmpty());
        EXPECT_TRUE(
            dialogues.messages().last().text.contains(QStringLiteral("ne peut pas être reprise")));
        EXPECT_FALSE(f.pctRepriseDecoupe->isVisible());
        EXPECT_FALSE(carte.state().heatOn);
        EXPECT_EQ(carte.state().program, vexlor_sim::ProgramState::Idle);
        DetruireFenetrePrincipale();
    }
}

// Logout, shutdown, kill or Ctrl+C during a cut: the signal reaches the main thread inside the
// cut's event pump. The machine is made safe and the program ends as its close answered Yes
// does (the cut winds down through its close path), with no box for nobody to answer.
TEST_F(PilotageMachineTest, StopSignalDuringTheCut)
{
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        carte.reset();
        dialogues.clear();
        BaisserDrapeauxArret();
        finsProgramme = 0;
        frmTarvelo &f = Montree(1280, 860);
        PreparerCarre(f);
        platform::StopSignals signaux(FinDemandeeParSignal);
        ASSERT_TRUE(signaux.installed());
        pompe = platform::ScriptedPump();
        bool chaudAvant = false;
        std::size_t echangesAvant = 0;
        pompe.at(3500, [&] {
            chaudAvant = carte.state().heatOn;
            echangesAvant = carte.log().size();
            ASSERT_EQ(::raise(signal), 0);
            // The cut's pump is scripted here: let Qt's own loop read the signal's pipe.
            for (int i = 0; i < 100 && !FermetureDemandee; ++i)
                QCoreApplication::processEvents();
        });
        Cliquer(f.cmdLancerLaDecoupe);
        ASSERT_TRUE(chaudAvant) << "the signal came during the heated cut";
        EXPECT_EQ(f.Pilotage().DerniereFin(), FinExecution::Fermeture);
        EXPECT_TRUE(dialogues.messages().isEmpty());
        EXPECT_EQ(finsProgramme, 1);
        EXPECT_TRUE(FermetureDemandee);
        const vexlor_sim::BoardState etat = carte.state();
        EXPECT_FALSE(etat.heatOn);
        EXPECT_EQ(etat.program, vexlor_sim::ProgramState::Idle);
        EXPECT_EQ(etat.queued, 0u);
        EXPECT_EQ(Lettres().substr(echangesAvant), "SPB") << "stop, heat off, program cleared";
        DetruireFenetrePrincipale();
    }
}

// An exit nobody asked for (Qt's own exit() when the display connection breaks): the hook
// start-up registers makes the machine safe before the process ends, whether a cut runs or only
// the manual heating is on. The board's state is printed by a hook registered before it, which
// therefore runs after it.
TEST_F(PilotageMachineTest, AnExitNobodyAskedForLeavesTheMachineSafe)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    frmTarvelo &f = Montree(1280, 860);
    static vexlor_sim::VirtualBoard *laissee = nullptr;
    laissee = &carte;
    const auto sortie = [&](bool enCoupe) {
        std::atexit([] {
            const vexlor_sim::BoardState e = laissee->state();
            const bool sure =
                !e.heatOn && e.program == vexlor_sim::ProgramState::Idle && e.queued == 0;
            std::fprintf(stderr, "board left %s (heat %d, program %d, queued %zu)\n",
                         sure ? "safe" : "UNSAFE", int(e.heatOn), int(e.program), e.queued);
        });
        if (!SecuriserSortiesImprevues())
            std::_Exit(3);
        if (!enCoupe) {
            f.SSTab1->setCurrentIndex(1);
            Cliquer(f.cmdDeplacementsManuels);
            Cliquer(f.optChauffe->button(0));
            if (!laissee->state().heatOn)
                std::_Exit(5);
            std::exit(1);
        }
        PreparerCarre(f);
        pompe.at(3500, [] { std::exit(1); });
        Cliquer(f.cmdLancerLaDecoupe);
        std::_Exit(4); // the cut ended before the exit
    };
    EXPECT_EXIT(sortie(true), ::testing::ExitedWithCode(1), "board left safe") << "during a cut";
    EXPECT_EXIT(sortie(false), ::testing::ExitedWithCode(1), "board left safe")
        << "manual heating on";
}

TEST_F(PilotageMachineTest, WirePanelJogAndManualHeating)
{
    frmTarvelo &f = Montree(1280, 860);
    f.SSTab1->setCurrentIndex(1);
    Cliquer(f.cmdDeplacementsManuels);
    ASSERT_TRUE(f.pctFil->isVisible());

    // ON: the wire heats, GO waits for the heat-up count.
    Cliquer(f.optChauffe->button(0));
    EXPECT_TRUE(carte.state().heatOn);
    EXPECT_FALSE(f.optGoManuel->button(0)->isEnabled());
    const int compte = f.progrbarChauffeManu->maximum();
    for (int s = 0; s <= compte; ++s)
        Appeler(CrochetsFenetre().TimerTempoChauffeManu);
    EXPECT_EQ(f.lblAvertissementFil->text(), Libelles(19));
    EXPECT_TRUE(f.optGoManuel->button(0)->isEnabled());

    // GO right, change to up, STOP.
    Cliquer(f.optManuel(4));
    pompe.at(100, [&] { QTest::mouseClick(f.optManuel(1), Qt::LeftButton); });
    pompe.at(300, [&] { QTest::mouseClick(f.optGoManuel->button(1), Qt::LeftButton); });
    Cliquer(f.optGoManuel->button(0));
    EXPECT_GT(carte.state().position[0], 0);
    EXPECT_GT(carte.state().position[1], 0);
    EXPECT_EQ(carte.state().program, vexlor_sim::ProgramState::Idle);
    EXPECT_TRUE(carte.state().heatOn) << "the manual heating goes on after a jog STOP";

    // The quit button stops the heating and closes the panel.
    Cliquer(f.cmdAnnulerFil);
    EXPECT_FALSE(f.pctFil->isVisible());
    EXPECT_FALSE(carte.state().heatOn);
}

// Regression guard: a homing clicked while a jog ran stopped the jog and then did nothing, so
// the user had to click it a second time. The jog's move now stops, acknowledged, and the homing
// starts after it; when that stop fails, the machine is made safe with one box and no homing
// follows.
TEST_F(PilotageMachineTest, HomingClickedDuringAJogStartsOnceTheJogStopped)
{
    for (const bool arretEchoue : {false, true}) {
        SCOPED_TRACE(arretEchoue ? "the jog's stop fails" : "the jog's stop is acknowledged");
        carte.reset();
        dialogues.clear();
        BaisserDrapeauxArret();
        MachineAInterrupteurs();
        frmTarvelo &f = Montree(1280, 860);
        f.SSTab1->setCurrentIndex(1);
        Cliquer(f.cmdDeplacementsManuels);
        pompe = platform::ScriptedPump();
        int32_t xPendantJog = 0;
        pompe.at(100, [&] {
            xPendantJog = carte.state().position[0];
            if (arretEchoue)
                carte.failNext('S', 1000, -202);
            QTest::mouseClick(f.optHomeX, Qt::LeftButton);
        });
        Cliquer(f.optManuel(4)); // right
        Cliquer(f.optGoManuel->button(0));
        EXPECT_GT(xPendantJog, 0) << "the jog moved right before the homing was clicked";
        // The homing's first pass is the first salvo loaded ("B" 1, "D") after the jog's stop.
        const std::string l = Lettres();
        const std::size_t arret = l.find('S');
        ASSERT_NE(arret, std::string::npos) << l;
        const bool origine = l.find("BBDD", arret) != std::string::npos;
        EXPECT_FALSE(carte.state().heatOn);
        EXPECT_NE(carte.state().program, vexlor_sim::ProgramState::Running);
        if (arretEchoue) {
            AttendreMachineSure("a failed stop of the jog");
            EXPECT_EQ(BoitesEchec(), 1);
            EXPECT_FALSE(origine) << "no homing after a failed stop";
            EXPECT_GE(carte.state().position[0], xPendantJog);
        } else {
            EXPECT_TRUE(dialogues.messages().isEmpty());
            EXPECT_TRUE(origine) << "the homing ran after the jog's stop";
            // Homed on the X switches (100 mm behind the start), then at the rest position
            // 15 mm from them; Y untouched.
            EXPECT_LT(carte.state().position[0], -25000);
            EXPECT_GT(carte.state().position[0], -32000);
            EXPECT_EQ(carte.state().position[1], 0);
        }
        EXPECT_TRUE(f.optAnnulerHome->isChecked());
        EXPECT_TRUE(f.optHomeX->isEnabled() && f.optHomeY->isEnabled());
        EXPECT_TRUE(f.optGoManuel->button(0)->isEnabled());
        EXPECT_EQ(f.optGoManuel->selected(), 1) << "the pair back on STOP";
        DetruireFenetrePrincipale();
    }
}

// The ends of the program (a stop signal, a close answered Oui) against a board that drops out.
class FinPendantPanneTest : public PilotageMachineTest
{
public:
    struct Fin
    {
        const char *nom;
        int signal; // 0: the close, answered Oui
    };
    static constexpr Fin Fins[] = {
        {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}, {"close answered Oui", 0}};

    void Recommencer()
    {
        carte.reset();
        dialogues.clear();
        BaisserDrapeauxArret();
        finsProgramme = 0;
        pompe = platform::ScriptedPump();
    }

    // Ends the program from inside a loop's pump, as the user or the system would; the close's
    // own box, when the board cannot be made safe, is answered first.
    void Finir(frmTarvelo &f, const Fin &fin, int signaux = 1, bool boiteEchec = false)
    {
        if (fin.signal == 0) {
            if (boiteEchec)
                dialogues.queueAnswer(platform::MessageAnswer::Ok);
            dialogues.queueAnswer(platform::MessageAnswer::Yes);
            f.close();
            return;
        }
        for (int k = 0; k < signaux; ++k)
            ASSERT_EQ(::raise(fin.signal), 0);
        // The loop's pump is scripted here: let Qt's own loop read the signal's pipe.
        for (int i = 0; i < 100 && !FermetureDemandee; ++i)
            QCoreApplication::processEvents();
    }

    // The cut of the square, or a blocking move with the wire hot, ended at a poll by `finir`.
    void Lancer(frmTarvelo &f, bool enCoupe, std::function<void()> finir)
    {
        if (enCoupe) {
            PreparerCarre(f);
            pompe.at(3500, std::move(finir));
            Cliquer(f.cmdLancerLaDecoupe);
            EXPECT_EQ(f.Pilotage().DerniereFin(), FinExecution::Fermeture);
        } else {
            ASSERT_EQ(EnvoyerCommande(ConsigneChauffe, 1, 90), StatutEnvoiReussi);
            pompe.at(3, std::move(finir));
            int32_t nbrt = 0;
            EXPECT_EQ(MouvementUnique(32000, 0, 32000, 0, 10.0f, nbrt), FinMouvement::Interrompue);
        }
    }

    // The manual heating switched on from the wire panel.
    void Chauffer(frmTarvelo &f)
    {
        f.SSTab1->setCurrentIndex(1);
        Cliquer(f.cmdDeplacementsManuels);
        Cliquer(f.optChauffe->button(0));
        ASSERT_TRUE(carte.state().heatOn);
    }

    bool CarteSure()
    {
        const vexlor_sim::BoardState e = carte.state();
        return !e.heatOn && e.program == vexlor_sim::ProgramState::Idle && e.queued == 0;
    }

    // The application's quit and the exit hook run, then the end is checked: done once, and
    // within the delay, the exchange going when it began and the last one started before the
    // end's reserve ran out, counted from `debut`.
    void FinBornee(qint64 debut, qint64 echange)
    {
        MiseEnSecuriteFinProgramme();
        SecuriteALaSortie();
        ASSERT_GE(debut, 0);
        const BornesBoucle bornes;
        EXPECT_LE(horloge.microseconds() - debut,
                  bornes.DelaiMiseEnSecuriteUs + bornes.ReserveFinProgrammeUs + 2 * echange);
        EXPECT_EQ(finsProgramme, 1);
    }
};

// Regression guard: the close sent "S" and "P" 0 five calls each, once, and left nothing
// pending; the shutdown flag then kept the exit hook away, so an outage of 20 calls or more
// left the wire hot and cutting after the program had ended. The close now makes the machine
// safe as every procedure does: retried for the make-safe's delay.
TEST_F(FinPendantPanneTest, AnEndMeetingAnOutageLeavesTheMachineSafe)
{
    CalculTableDiviseursVitesse();
    platform::StopSignals signaux(FinDemandeeParSignal);
    ASSERT_TRUE(signaux.installed());
    for (const bool enCoupe : {true, false}) {
        for (const Fin &fin : Fins) {
            for (const int panne : {20, 100, 3000}) {
                SCOPED_TRACE(std::string(enCoupe ? "cut, " : "blocking move, ") + fin.nom +
                             ", outage of " + std::to_string(panne) + " calls");
                Recommencer();
                frmTarvelo &f = Montree(1280, 860);
                bool chaudAvant = false;
                Lancer(f, enCoupe, [&] {
                    chaudAvant = carte.state().heatOn;
                    carte.failNext(0, panne, -202);
                    Finir(f, fin);
                });
                EXPECT_TRUE(chaudAvant) << "the end came with the wire hot";
                EXPECT_EQ(finsProgramme, 1);
                EXPECT_TRUE(CarteSure()) << "heat off, program cleared, nothing queued";
                EXPECT_FALSE(MiseEnSecuriteEnAttente());
                EXPECT_EQ(dialogues.messageNumbers(), fin.signal ? QList<int>{} : QList<int>{9});
                DetruireFenetrePrincipale();
            }
        }
    }
}

// Unplugged for good, at the end or before it (the cut's own make-safe then went pending): the
// end leaves the make-safe pending, and the application's quit or the exit hook make the board
// safe once it answers again; still away, the exit hook says so on the error output and the
// program ends normally.
TEST_F(FinPendantPanneTest, AnEndOnAnUnpluggedBoardLeavesTheMakeSafeToTheQuitAndTheExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static vexlor_sim::VirtualBoard *laissee = nullptr;
    laissee = &carte;
    enum class Apres
    {
        RebrancheeAvantLaSortie,
        RebrancheeAvantLeQuitter,
        Absente
    };
    const auto finir = [&](const Fin &fin, bool avantLaFin, Apres apres) {
        std::atexit([] {
            std::fprintf(stderr, "board left %s\n",
                         !laissee->state().heatOn &&
                                 laissee->state().program == vexlor_sim::ProgramState::Idle
                             ? "safe"
                             : "UNSAFE");
        });
        if (!SecuriserSortiesImprevues())
            std::_Exit(3);
        frmTarvelo &f = Montree(1280, 860);
        std::optional<platform::StopSignals> signaux;
        if (fin.signal)
            signaux.emplace(FinDemandeeParSignal);
        if (avantLaFin) {
            PreparerCarre(f);
            pompe.at(3500, [] { laissee->setConnected(false); });
            Cliquer(f.cmdLancerLaDecoupe);
            if (f.Pilotage().DerniereFin() != FinExecution::Echec || !MiseEnSecuriteEnAttente())
                std::_Exit(6);
            // The outage had its box with the cut's: the close shows none of its own.
            Finir(f, fin, 1, false);
        } else {
            Lancer(f, true, [&] {
                laissee->setConnected(false);
                Finir(f, fin, 1, true);
            });
        }
        if (!MiseEnSecuriteEnAttente() || finsProgramme != 1)
            std::_Exit(4);
        if (apres != Apres::Absente)
            laissee->setConnected(true);
        if (apres == Apres::RebrancheeAvantLeQuitter && !ReessayerMiseEnSecurite())
            std::_Exit(5);
        std::exit(0);
    };
    for (const Fin &fin : {Fins[0], Fins[3]}) {
        for (const bool avant : {false, true}) {
            SCOPED_TRACE(std::string(fin.nom) + (avant ? ", unplugged before" : ", unplugged at"));
            EXPECT_EXIT(finir(fin, avant, Apres::RebrancheeAvantLaSortie),
                        ::testing::ExitedWithCode(0), "board left safe");
            EXPECT_EXIT(finir(fin, avant, Apres::RebrancheeAvantLeQuitter),
                        ::testing::ExitedWithCode(0), "board left safe");
            EXPECT_EXIT(finir(fin, avant, Apres::Absente), ::testing::ExitedWithCode(0),
                        "Machine non mise en sécurité à la sortie");
        }
    }
}

// A board that takes 2 s per exchange and never answers: two signals end the program within
// the make-safe's delay and the exchange still going at its end, whether they come while the cut
// polls or while the cut's own make-safe runs (it lets no event through: the signals wait for its
// box, which goes to the error output). Before, every step of the close took its own bounds one
// after the other (12 s here), and a signal during a make-safe waited for it whole before the end
// took as long again.
TEST_F(FinPendantPanneTest, AnEndOnASilentSlowBoardIsBounded)
{
    constexpr qint64 Echange = 2000000;
    platform::StopSignals signaux(FinDemandeeParSignal);
    ASSERT_TRUE(signaux.installed());
    for (const bool pendantSecurite : {false, true}) {
        SCOPED_TRACE(pendantSecurite ? "signals during the cut's make-safe"
                                     : "signals while polling");
        Recommencer();
        frmTarvelo &f = Montree(1280, 860);
        qint64 debut = -1;
        const auto signaler = [&] {
            debut = horloge.microseconds();
            Finir(f, Fins[0], 2);
        };
        PreparerCarre(f);
        pompe.at(3500, [&] {
            bibliotheque.avantEnvoi = [&](uint8_t lettre) {
                if (pendantSecurite && lettre == 'S' && debut < 0) {
                    debut = horloge.microseconds();
                    ASSERT_EQ(::raise(SIGTERM), 0);
                    ASSERT_EQ(::raise(SIGTERM), 0);
                }
                platform::clock().pause(Echange);
            };
            carte.failNext(0, 1000000, -202);
            if (!pendantSecurite)
                signaler();
        });
        Cliquer(f.cmdLancerLaDecoupe);
        // The cut's box is up now: its own event loop reads the signals' pipe.
        for (int i = 0; i < 100 && !FermetureDemandee; ++i)
            QCoreApplication::processEvents();
        FinBornee(debut, Echange);
        EXPECT_TRUE(dialogues.messages().isEmpty())
            << "a box after the signal goes to the error output: nobody may be there";
        EXPECT_TRUE(MiseEnSecuriteEnAttente());
        bibliotheque.avantEnvoi = {};
        DetruireFenetrePrincipale();
    }
}

// A stop signal during a cut on a slow board, while the cut loads its salvos or while it
// streams: no exchange but the make-safe's starts after the one in flight, and once that one has
// returned the make-safe goes whole, however late: the board ends stopped, cold, its program
// cleared and its queue empty. The end takes the rest of the exchange in flight and the longer of
// the delay (with one exchange started within it) and one pass. Before, a signal noticed after
// the delay sent nothing at all: the board was left heated, running its queue; and earlier still
// the load went on filling the queue, ten seconds a salvo, before the end could run.
TEST_F(FinPendantPanneTest, AStopSignalOnASlowBoardStillEndsWithTheMachineSafe)
{
    const BornesBoucle bornes;
    platform::StopSignals signaux(FinDemandeeParSignal);
    ASSERT_TRUE(signaux.installed());
    struct Cas
    {
        const char *nom;
        uint8_t lettre; // the exchange in flight when the signal comes
        int rang;
        qint64 avantSignal; // what it takes before the signal arrives
        qint64 apresSignal; // and after
        qint64 echange;     // what every other exchange takes
    };
    const Cas cas[] = {
        {"10 s an exchange, loading, back after the delay", 'D', 3, 1500000, 8500000, 10000000},
        {"10 s an exchange, streaming, back after the delay", 'I', 1, 1500000, 8500000, 10000000},
        {"10 s an exchange, streaming, back within the delay", 'I', 1, 9000000, 1000000, 10000000},
        {"one exchange of 8 s, then answers at once", 'I', 1, 1500000, 6500000, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Recommencer();
        frmTarvelo &f = Montree(1280, 860);
        PreparerCarre(f, 0.5f); // long enough not to end during the exchanges in flight
        // The cut's pump is scripted: Qt's own loop reads the signal's pipe there.
        pompe.everyPoll([](int) {
            if (platform::StopSignals::received())
                QCoreApplication::processEvents();
        });
        int vus = 0;
        std::size_t enVol = 0;
        qint64 arrivee = -1;
        bibliotheque.avantEnvoi = [&](uint8_t lettre) {
            if (arrivee < 0 && lettre == c.lettre && ++vus == c.rang) {
                platform::clock().pause(c.avantSignal);
                ASSERT_EQ(::raise(SIGTERM), 0);
                // The end counts from the arrival; the test's clock is not the one the handler
                // reads, so the program is made to see it at once.
                arrivee = horloge.microseconds();
                ReserveFinProgrammeEcoulee();
                enVol = carte.log().size();
                platform::clock().pause(c.apresSignal);
                return;
            }
            platform::clock().pause(c.echange);
        };
        Cliquer(f.cmdLancerLaDecoupe);
        bibliotheque.avantEnvoi = {};
        ASSERT_GE(arrivee, 0);
        std::string apres;
        for (std::size_t k = enVol + 1; k < carte.log().size(); ++k)
            apres += carte.log()[k].letter;
        EXPECT_EQ(f.Pilotage().DerniereFin(), FinExecution::Fermeture);
        EXPECT_EQ(finsProgramme, 1);
        EXPECT_EQ(apres, "SPB") << "one whole make-safe pass, nothing else";
        EXPECT_TRUE(CarteSure()) << "stopped, cold, program cleared, nothing queued";
        EXPECT_FALSE(MiseEnSecuriteEnAttente());
        EXPECT_LE(
            horloge.microseconds() - arrivee,
            c.apresSignal +
                std::max(bornes.DelaiMiseEnSecuriteUs + bornes.ReserveFinProgrammeUs + c.echange,
                         3 * c.echange) +
                100000);
        DetruireFenetrePrincipale();
    }
}

// A stop signal that arrives while the close's own make-safe runs (it lets no event through)
// asks for the end itself: the close's question is not asked of nobody, and the end runs at
// once, as answered Oui. Before, the question went to the error output and was answered Non.
TEST_F(FinPendantPanneTest, AStopSignalDuringTheClosesMakeSafeAsksNothing)
{
    platform::StopSignals signaux(FinDemandeeParSignal);
    ASSERT_TRUE(signaux.installed());
    Recommencer();
    frmTarvelo &f = Montree(1280, 860);
    Chauffer(f);
    bibliotheque.avantEnvoi = [&](uint8_t lettre) {
        if (lettre == 'S' && !platform::StopSignals::received()) {
            ASSERT_EQ(::raise(SIGTERM), 0);
        }
    };
    testing::internal::CaptureStderr();
    f.close();
    for (int i = 0; i < 100; ++i)
        QCoreApplication::processEvents();
    const std::string sortie = testing::internal::GetCapturedStderr();
    bibliotheque.avantEnvoi = {};
    EXPECT_EQ(sortie.find(MessagesLangue.Texte(9).toStdString()), std::string::npos) << sortie;
    EXPECT_TRUE(dialogues.messages().isEmpty());
    EXPECT_TRUE(FermetureDemandee);
    EXPECT_EQ(finsProgramme, 1);
    EXPECT_TRUE(CarteSure());
    DetruireFenetrePrincipale();
}

// The board drops out while the close's question is open, and the answer is Oui: the cut's
// program, kept for a resume until the answer, cannot be cleared; the make-safe stays pending and
// clears it once the board is back.
TEST_F(FinPendantPanneTest, ABoardLostWhileTheCloseAsksKeepsItsClearPending)
{
    Recommencer();
    frmTarvelo &f = Montree(1280, 860);
    PreparerCarre(f);
    dialogues.queueAnswer(platform::MessageAnswer::Yes);
    dialogues.setOnMessage([&](const platform::MessageRequest &m) {
        if (m.number == 9)
            bibliotheque.absentePendant = 1000000;
    });
    pompe.at(3500, [&] { f.close(); });
    Cliquer(f.cmdLancerLaDecoupe);
    dialogues.setOnMessage({});
    EXPECT_EQ(f.Pilotage().DerniereFin(), FinExecution::Fermeture);
    EXPECT_EQ(finsProgramme, 1);
    EXPECT_TRUE(MiseEnSecuriteEnAttente());
    EXPECT_FALSE(carte.state().heatOn) << "made cold before the question";
    EXPECT_NE(carte.state().program, vexlor_sim::ProgramState::Idle) << "kept for the answer";
    bibliotheque.absentePendant = 0;
    carte.clearLog();
    EXPECT_TRUE(ReessayerMiseEnSecurite()) << "a tick of the retry timer, or the quit's try";
    EXPECT_EQ(Lettres(), "SPB");
    EXPECT_TRUE(CarteSure());
    DetruireFenetrePrincipale();
}

// The exit hook of an end nobody confirmed (Qt's own exit when the display connection breaks)
// with the manual heating on: a board that reports itself absent at that moment still gets the
// make-safe, and the wire ends cold.
TEST_F(FinPendantPanneTest, TheExitHookCoolsAWireThatMayBeHeatedOnAnAbsentBoard)
{
    Recommencer();
    frmTarvelo &f = Montree(1280, 860);
    Chauffer(f);
    bibliotheque.absentePendant = 3; // a glitch: absent, then back
    SecuriteALaSortie();
    EXPECT_FALSE(carte.state().heatOn);
    EXPECT_FALSE(MiseEnSecuriteEnAttente());
    EXPECT_FALSE(FermetureDemandee);
    DetruireFenetrePrincipale();
}

// "Absent" is not "off". With the manual heating on, the board reports itself absent for a moment
// (a USB glitch, a cable pulled and put back) just when the program ends, or when OFF is
// clicked, then comes back. Before, the end and OFF took the absent board for a cold one:
// nothing was sent, nothing left pending, and the wire stayed hot after the program had ended.
TEST_F(FinPendantPanneTest, AManualHeatingMeetingAnAbsentBoardEndsCold)
{
    platform::StopSignals signaux(FinDemandeeParSignal);
    ASSERT_TRUE(signaux.installed());
    for (const Fin &fin : Fins) {
        SCOPED_TRACE(fin.nom);
        Recommencer();
        frmTarvelo &f = Montree(1280, 860);
        Chauffer(f);
        bibliotheque.absentePendant = 50; // back well within the make-safe's delay
        Finir(f, fin);
        EXPECT_EQ(finsProgramme, 1);
        EXPECT_TRUE(CarteSure()) << "the wire cold once the board is back";
        EXPECT_FALSE(MiseEnSecuriteEnAttente());
        EXPECT_EQ(dialogues.messageNumbers(), fin.signal ? QList<int>{} : QList<int>{9});
        DetruireFenetrePrincipale();
    }

    struct Cas
    {
        const char *nom;
        int absent;     // calls answered as absent from the OFF on
        bool enAttente; // the make-safe still pending after the OFF
    };
    for (const Cas &c : {Cas{"a glitch", 50, false}, Cas{"back later", 1000000, true}}) {
        SCOPED_TRACE(std::string("OFF, ") + c.nom);
        Recommencer();
        frmTarvelo &f = Montree(1280, 860);
        Chauffer(f);
        bibliotheque.absentePendant = c.absent;
        Cliquer(f.optChauffe->button(1));
        EXPECT_EQ(f.optChauffe->selected(), 1);
        EXPECT_EQ(MiseEnSecuriteEnAttente(), c.enAttente);
        EXPECT_EQ(dialogues.messages().size(), c.enAttente ? 1 : 0) << "one box for the outage";
        EXPECT_EQ(CouleurFondEtiquette(f.lblNomMachineINI) == QColor(CouleurRougeClair),
                  c.enAttente)
            << "the status strip tells the pending make-safe";
        EXPECT_EQ(carte.state().heatOn, c.enAttente);
        bibliotheque.absentePendant = 0;
        EXPECT_TRUE(ReessayerMiseEnSecurite()) << "a tick of the retry timer";
        EXPECT_TRUE(CarteSure());
        DetruireFenetrePrincipale();
    }
}

// The close answered Oui on the same silent board is bounded as a signal is, from the answer on:
// the quit and the exit hook included, the end's delay and the exchange going at its end.
TEST_F(FinPendantPanneTest, ACloseAnsweredOuiOnASilentSlowBoardIsBounded)
{
    constexpr qint64 Echange = 2000000;
    Recommencer();
    frmTarvelo &f = Montree(1280, 860);
    qint64 reponse = -1;
    dialogues.setOnMessage([&](const platform::MessageRequest &m) {
        if (m.number == 9)
            reponse = horloge.microseconds();
    });
    PreparerCarre(f);
    pompe.at(3500, [&] {
        bibliotheque.avantEnvoi = [&](uint8_t) { platform::clock().pause(Echange); };
        carte.failNext(0, 1000000, -202);
        Finir(f, Fins[3], 1, true);
    });
    Cliquer(f.cmdLancerLaDecoupe);
    FinBornee(reponse, Echange);
    bibliotheque.avantEnvoi = {};
    DetruireFenetrePrincipale();
}

// A second signal that arrives while the first one's close stops a jog (the jog's stop lets
// events through) changes nothing: the program ends once.
TEST_F(FinPendantPanneTest, ASecondSignalDuringTheSignalsCloseEndsOnce)
{
    platform::StopSignals signaux(FinDemandeeParSignal);
    ASSERT_TRUE(signaux.installed());
    Recommencer();
    frmTarvelo &f = Montree(1280, 860);
    f.SSTab1->setCurrentIndex(1);
    Cliquer(f.cmdDeplacementsManuels);
    Cliquer(f.optManuel(4));
    bool second = false;
    pompe.everyPoll([&](int tour) {
        if (tour == 50) {
            ASSERT_EQ(::raise(SIGTERM), 0);
            for (int i = 0; i < 100 && !FermetureDemandee; ++i)
                QCoreApplication::processEvents();
        }
    });
    bibliotheque.avantEnvoi = [&](uint8_t lettre) {
        // The jog's STOP, sent by the close: a second signal, read by the events it lets
        // through.
        if (lettre == 'S' && platform::StopSignals::received() && !second) {
            second = true;
            ASSERT_EQ(::raise(SIGTERM), 0);
            QCoreApplication::processEvents();
        }
    };
    Cliquer(f.optGoManuel->button(0));
    bibliotheque.avantEnvoi = {};
    EXPECT_TRUE(second);
    EXPECT_EQ(finsProgramme, 1);
    EXPECT_TRUE(CarteSure());
    DetruireFenetrePrincipale();
}

// The exit hook reaches no window: the status strip may be gone by then.
TEST_F(PilotageMachineTest, TheExitHookReachesNoWindow)
{
    int rapports = 0;
    DefinirSignalementMiseEnSecurite([&](bool) { ++rapports; });
    carte.setConnected(false);
    ASSERT_EQ(CarteBranchee::carte.isConnected(), 0);
    ASSERT_FALSE(MettreMachineEnSecurite().Reussi);
    ASSERT_EQ(rapports, 1);
    carte.setConnected(true);
    SecuriteALaSortie();
    EXPECT_FALSE(MiseEnSecuriteEnAttente()) << "made safe by the hook";
    EXPECT_EQ(rapports, 1) << "no status-strip report from the hook";
    DefinirSignalementMiseEnSecurite({});
}

// With the make-safe pending and the board still silent, GO is refused as every machine action
// is, with the warning that the heat may still be on; nothing blames the table.
TEST_F(PilotageMachineTest, GoWhileTheMakeSafeIsPendingIsRefused)
{
    frmTarvelo &f = Montree(1280, 860);
    PreparerCarre(f);
    carte.failNext(0, 1000000, -202);
    ASSERT_FALSE(MettreMachineEnSecurite().Reussi);
    ASSERT_TRUE(MiseEnSecuriteEnAttente());
    dialogues.clear();
    Cliquer(f.cmdLancerLaDecoupe);
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{40});
    EXPECT_EQ(f.Pilotage().DerniereFin(), FinExecution::Refusee);
}

// Heating ON refused while the make-safe is pending: the warning alone, not a send-failure box
// after it for the same outage.
TEST_F(PilotageMachineTest, HeatingOnWhileTheMakeSafeIsPendingGivesOneBox)
{
    frmTarvelo &f = Montree(1280, 860);
    f.SSTab1->setCurrentIndex(1);
    Cliquer(f.cmdDeplacementsManuels);
    carte.failNext(0, 1000000, -202);
    ASSERT_FALSE(MettreMachineEnSecurite().Reussi);
    dialogues.clear();
    Cliquer(f.optChauffe->button(0));
    EXPECT_EQ(dialogues.messageNumbers(), QList<int>{40});
    EXPECT_EQ(f.optChauffe->selected(), 1);
}

} // namespace
