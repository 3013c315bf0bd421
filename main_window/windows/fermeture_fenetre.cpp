// The close of the main window: it stops the machine before it asks whether to quit.
//
//   close requested ─ a machine loop runs? ─ yes: raise the stop flags (the loop winds down
//   │                                         through its own stop path after the close)
//   ├─ unload the vectoriser
//   ├─ board present: wire panel open → jog STOP, manual heating OFF (their own handlers);
//   │                 "S" until stopped, "P" 0 until off, "B" 0 (program cleared), each bounded;
//   │                 one box if any gives up. A loop running below keeps its program until
//   │                 the answer (No: its stop path needs it to offer the resume; Yes: cleared)
//   ├─ heating during the cut on → off (its own handler)
//   └─ message 9, Yes / No
//        No   the window stays open, the machine stays stopped, the interrupted loop goes on
//        Yes  the material in use is stored, the shutdown flag is raised (no loop exchanges
//             again), the program ends
//
// Ends asked from outside (stop signals) take the same steps without the question, as answered
// Yes, and show no box: nobody may be there to answer it, and a logout waits for the end.
// Ends nobody asked for (Qt's own exit when the display connection breaks) unwind nothing: a
// hook run at the process's exit makes the machine safe (a machine loop, the manual or the test
// heating may have been running, or a make-safe may still be pending).
#include "main_window/windows/fenetre_principale.h"

#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/gestion_ini.h"
#include "core/model/interpolateur.h"
#include "core/windows/verification_carte.h"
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

ResultatBoucle EffacerProgrammeCarte()
{
    return EnvoyerJusquAcquittement(PilotageProgramme, ProgrammeEffacer, 0, [] { return true; });
}

constexpr int MessageConfirmationFermeture = 9;

// Selects the button with index 1 (STOP, OFF) of a stacked pair when the one with index 0 (GO,
// ON) is selected, running the pair's handler.
void ArreterPaire(uikit::StackedPair *paire)
{
    if (paire->selected() == 0)
        paire->select(1);
}

} // namespace

bool frmTarvelo::ArreterMachinePourFermeture(bool boiteSiEchec)
{
    // A machine loop pumping events below this handler: it must wind down through its stop path.
    const bool boucleEnCours = GardeActionMachine::ActionEnCours();
    if (boucleEnCours)
        LeverDrapeauxArret();

    if (CrochetsFenetre().DechargerVectorisation)
        CrochetsFenetre().DechargerVectorisation();

    if (Interpolateur().Vexlor_IsConnected() == 1) {
        if (pctFil->isVisible()) {
            ArreterPaire(optGoManuel);
            ArreterPaire(optChauffe);
        }
        // The board's program of a loop running below stays until the answer: if the user stays,
        // the loop's stop path reads where the board stopped (to offer the resume) and clears it.
        ResultatBoucle securite = ArreterMouvementAcquitte();
        const ResultatBoucle chauffe = CouperChauffeAcquittee();
        const ResultatBoucle effacement =
            boucleEnCours ? ResultatBoucle{true, 1, 0} : EffacerProgrammeCarte();
        if (securite.Reussi)
            securite = chauffe.Reussi ? effacement : chauffe;
        if (!securite.Reussi) {
            if (boiteSiEchec)
                AfficherEchecEnvoi(securite.Statut, QStringLiteral("EnvoiBytes"));
            else
                qWarning("%s", qPrintable(TexteErreurInterpolateur(securite.Statut)));
        }
    }
    ArreterPaire(optChauffePendantDecoupe);
    return boucleEnCours;
}

void frmTarvelo::TerminerFermeture(bool boucleEnCours)
{
    const int ligne = comboMatieres->currentIndex();
    if (ligne >= 0 && ligne < int(Matieres.size())) {
        MatiereCourante.Nom = Matieres[std::size_t(ligne)].Nom;
        EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("MatiereUtilisee"),
                     MatiereCourante.Nom);
    }
    // The interrupted loop exchanges no more: its program is cleared here.
    if (boucleEnCours && Interpolateur().Vexlor_IsConnected() == 1)
        EffacerProgrammeCarte();
    FermetureDemandee = true;
    TerminerProgramme();
}

bool frmTarvelo::QueryUnload()
{
    const bool boucleEnCours = ArreterMachinePourFermeture(true);
    const platform::MessageAnswer reponse = platform::dialogs().message(
        MessagesLangue.Texte(MessageConfirmationFermeture),
        MessagesLangue.Titre(MessageConfirmationFermeture), platform::MessageIcon::Exclamation,
        platform::MessageButtons::YesNo, MessageConfirmationFermeture);
    if (reponse != platform::MessageAnswer::Yes)
        return false;
    TerminerFermeture(boucleEnCours);
    return true;
}

void frmTarvelo::FermetureDemandeeDeLExterieur()
{
    TerminerFermeture(ArreterMachinePourFermeture(false));
}

void FinDemandeeParSignal(int)
{
    // A second signal, or one during a confirmed close: the end is already under way.
    if (FermetureDemandee)
        return;
    if (FenetrePrincipaleChargee()) {
        FenetrePrincipale().FermetureDemandeeDeLExterieur();
        return;
    }
    // Before the main window is loaded no machine action can run; start-up stops at its end.
    TerminerProgramme();
}

namespace {

// At the process's exit. A machine loop still on the stack was never unwound; a make-safe that
// never went through gets its last try; and an end nobody confirmed may leave the manual or the
// test heating on with no loop running, so the board gets one bounded pass then too.
void SecuriteALaSortie()
{
    const bool boucleEnCours = GardeActionMachine::ActionEnCours();
    if (!boucleEnCours && !MiseEnSecuriteEnAttente() &&
        (FermetureDemandee || Interpolateur().Vexlor_IsConnected() != 1))
        return;
    // Only an interrupted loop gets the whole retry delay; otherwise one pass (a pending
    // make-safe takes one pass by itself).
    BornesBoucle bornes;
    if (!boucleEnCours)
        bornes.DelaiMiseEnSecuriteUs = 0;
    const ResultatBoucle securite = MettreMachineEnSecurite(bornes);
    if (!securite.Reussi)
        std::fprintf(stderr, "Machine non mise en sécurité à la sortie (statut %d)\n",
                     int(securite.Statut));
}

} // namespace

bool SecuriserSortiesImprevues()
{
    // What the hook uses is built before it is registered, so that it is destroyed after the
    // hook has run: the board library (bound at its first call) and the clock.
    Interpolateur().Vexlor_IsConnected();
    platform::clock();
    return platform::runAtProcessExit(SecuriteALaSortie);
}
