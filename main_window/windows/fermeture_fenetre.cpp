// The close of the main window: it stops the machine before it asks whether to quit.
//
//   close requested ─ a machine loop runs? ─ yes: raise the stop flags (the loop winds down
//   │                                         through its own stop path after the close)
//   ├─ unload the vectoriser
//   ├─ board present (or the machine perhaps active, MachinePeutEtreActive: a board that
//   │                 reports itself absent may be back in a moment): wire panel
//   │                 open → jog STOP, manual heating OFF
//   │                 (their own handlers); the make-safe of every machine procedure ("S", "P" 0,
//   │                 "B" 0, retried for its delay, then pending); one box if it still fails. A
//   │                 loop running below keeps its program until the answer (No: its stop path
//   │                 needs it to offer the resume; Yes: cleared)
//   ├─ heating during the cut on → off (its own handler)
//   └─ message 9, Yes / No (not asked when a stop signal arrived meanwhile: it asks the end)
//        No   the window stays open, the machine stays stopped, the interrupted loop goes on
//        Yes  the end begins: the material in use is stored, the program of an interrupted loop
//             is cleared (a machine perhaps still active gets the make-safe again), the
//             shutdown flag is raised (no loop exchanges again), the program ends
//
// Ends asked from outside (stop signals) take the same steps without the question, as answered
// Yes (the interrupted loop's program cleared in the same make-safe), and show no box: nobody
// may be there to answer it, and a logout waits for the end. A make-safe that still fails at the
// end stays pending: the application's quit and the exit hook try it once more. From the start
// of the end all of it shares the make-safe's delay, so a board that stops answering cannot hold
// the end; a machine that may be active still gets one whole pass once the exchange in flight
// returns, however late (see CommencerFinProgramme).
// Ends nobody asked for (Qt's own exit when the display connection breaks) unwind nothing: a
// hook run at the process's exit makes the machine safe (a machine loop, the manual or the test
// heating may have been running, or a make-safe may still be pending).
#include "main_window/windows/fenetre_principale.h"

#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/gestion_ini.h"
#include "core/model/interpolateur.h"
#include "core/windows/verification_carte.h"
#include "cutting/model/execution_decoupe.h"
#include "platform/core/clock.h"
#include "platform/core/dialogs.h"
#include "platform/core/stop_signals.h"
#include "texts/model/textes.h"
#include "ui_kit/stacked_pair.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>

#include <cstdio>

namespace {

constexpr int MessageConfirmationFermeture = 9;

// Selects the button with index 1 (STOP, OFF) of a stacked pair when the one with index 0 (GO,
// ON) is selected, running the pair's handler.
void ArreterPaire(uikit::StackedPair *paire)
{
    if (paire->selected() == 0)
        paire->select(1);
}

} // namespace

bool frmTarvelo::ArreterMachinePourFermeture(bool questionAVenir)
{
    // A machine loop pumping events below this handler: it must wind down through its stop path.
    const bool boucleEnCours = GardeActionMachine::ActionEnCours();
    if (boucleEnCours)
        LeverDrapeauxArret();

    if (CrochetsFenetre().DechargerVectorisation)
        CrochetsFenetre().DechargerVectorisation();

    // The board's program of a loop running below stays until the answer: if the user stays,
    // the loop's stop path reads where the board stopped (to offer the resume) and clears it.
    // Without a question (an end asked from outside) it goes with the rest, in the same pass.
    const bool garder = boucleEnCours && questionAVenir;
    bool efface = false;
    // A board that reports itself absent is not a cold one (MachinePeutEtreActive): it may be
    // back in a moment, heated and running its queue.
    if (Interpolateur().Vexlor_IsConnected() == 1 || MachinePeutEtreActive()) {
        if (pctFil->isVisible()) {
            ArreterPaire(optGoManuel);
            ArreterPaire(optChauffe);
        }
        // An outage whose make-safe is already pending (the wire panel's OFF just now, or
        // earlier) had its box.
        efface =
            MettreEnSecuriteAvantBoite(QStringLiteral("EnvoiBytes"),
                                       garder ? ProgrammeCarte::Garder : ProgrammeCarte::Effacer) &&
            !garder;
    }
    ArreterPaire(optChauffePendantDecoupe);
    return boucleEnCours && !efface;
}

void frmTarvelo::TerminerFermeture(bool programmeBoucleAEffacer)
{
    CommencerFinProgramme();
    const int ligne = comboMatieres->currentIndex();
    if (ligne >= 0 && ligne < int(Matieres.size())) {
        MatiereCourante.Nom = Matieres[std::size_t(ligne)].Nom;
        EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("MatiereUtilisee"),
                     MatiereCourante.Nom);
    }
    // The interrupted loop exchanges no more: a program it kept is cleared here. A machine that
    // may still be active (a make-safe pending included), or a clear that fails, gets the
    // make-safe; one that still fails stays pending for the quit and the exit hook. A board
    // that reports itself absent is tried all the same: it may be back in a moment.
    if (MachinePeutEtreActive() || (programmeBoucleAEffacer && !EffacerProgrammeCarte().Reussi))
        MettreMachineEnSecurite();
    FermetureDemandee = true;
    TerminerProgramme();
}

bool frmTarvelo::QueryUnload()
{
    const bool programmeBoucleAEffacer = ArreterMachinePourFermeture(true);
    // A stop signal that arrived meanwhile (the close's make-safe lets no event through) asks
    // for the end itself: nobody is asked.
    if (!platform::StopSignals::received()) {
        const platform::MessageAnswer reponse = platform::dialogs().message(
            MessagesLangue.Texte(MessageConfirmationFermeture),
            MessagesLangue.Titre(MessageConfirmationFermeture), platform::MessageIcon::Exclamation,
            platform::MessageButtons::YesNo, MessageConfirmationFermeture);
        // A stop signal while the question was open has run the end already.
        if (FermetureDemandee)
            return true;
        if (reponse != platform::MessageAnswer::Yes)
            return false;
    }
    TerminerFermeture(programmeBoucleAEffacer);
    return true;
}

void frmTarvelo::FermetureDemandeeDeLExterieur()
{
    // The end begins before the machine is stopped: the whole of it shares one delay. Nobody
    // may be there to answer a box: after a stop signal each goes to the error output
    // (platform::dialogs).
    CommencerFinProgramme();
    TerminerFermeture(ArreterMachinePourFermeture(false));
}

void FinDemandeeParSignal(int)
{
    // A second signal, or one during a confirmed close: the end is already under way.
    static bool enCours = false;
    if (FermetureDemandee || enCours)
        return;
    if (FenetrePrincipaleChargee()) {
        enCours = true;
        FenetrePrincipale().FermetureDemandeeDeLExterieur();
        enCours = false;
        return;
    }
    // Before the main window is loaded no machine action can run; start-up stops at its end.
    TerminerProgramme();
}

// At the process's exit. A machine loop still on the stack was never unwound; a make-safe that
// never went through gets its last try; and an end nobody confirmed may leave the manual or the
// test heating on with no loop running, so the board gets one bounded pass then too.
void SecuriteALaSortie()
{
    // The windows and the application object may be gone: nothing may reach them now.
    DefinirSignalementMiseEnSecurite({});
    if (!MachinePeutEtreActive() &&
        (FermetureDemandee || Interpolateur().Vexlor_IsConnected() != 1))
        return;
    // Only an interrupted loop gets the whole retry delay; otherwise one pass (a pending
    // make-safe takes one pass by itself).
    BornesBoucle bornes;
    if (!GardeActionMachine::ActionEnCours())
        bornes.DelaiMiseEnSecuriteUs = 0;
    const ResultatBoucle securite = MettreMachineEnSecurite(bornes);
    if (securite.Reussi)
        return;
    // The board's own failure, or none at all when the end's time left no exchange.
    if (securite.Statut == StatutDelaiFinEcoule)
        std::fprintf(stderr, "Machine non mise en sécurité à la sortie : aucun échange n'a pu "
                             "être tenté, le temps laissé à la fin du programme est écoulé\n");
    else
        std::fprintf(stderr, "Machine non mise en sécurité à la sortie (statut %d)\n",
                     int(securite.Statut));
}

bool SecuriserSortiesImprevues()
{
    // What the hook uses is built before it is registered, so that it is destroyed after the
    // hook has run: the board library (bound at its first call) and the clock.
    Interpolateur().Vexlor_IsConnected();
    platform::clock();
    return platform::runAtProcessExit(SecuriteALaSortie);
}
