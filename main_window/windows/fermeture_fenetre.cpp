// The close of the main window: it stops the machine before it asks whether to quit.
//
//   close requested ─ a machine loop runs? ─ yes: raise the stop flags (the loop winds down
//   │                                         through its own stop path after the close)
//   ├─ unload the vectoriser
//   ├─ board present: wire panel open → jog STOP, manual heating OFF (their own handlers);
//   │                 "S" until stopped, "P" 0 until off, "B" 0 (program cleared), each bounded;
//   │                 one box if any gives up
//   ├─ heating during the cut on → off (its own handler)
//   └─ message 9, Yes / No
//        No   the window stays open, the machine stays stopped, the interrupted loop goes on
//        Yes  the material in use is stored, the shutdown flag is raised (no loop exchanges
//             again), the program ends
#include "main_window/windows/fenetre_principale.h"

#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/gestion_ini.h"
#include "core/model/interpolateur.h"
#include "core/windows/verification_carte.h"
#include "platform/core/dialogs.h"
#include "texts/model/textes.h"
#include "ui_kit/stacked_pair.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>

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

bool frmTarvelo::QueryUnload()
{
    // A machine loop pumping events below this handler: it must wind down through its stop path.
    if (GardeActionMachine::ActionEnCours())
        LeverDrapeauxArret();

    if (CrochetsFenetre().DechargerVectorisation)
        CrochetsFenetre().DechargerVectorisation();

    if (Interpolateur().Vexlor_IsConnected() == 1) {
        if (pctFil->isVisible()) {
            ArreterPaire(optGoManuel);
            ArreterPaire(optChauffe);
        }
        const ResultatBoucle securite = MettreMachineEnSecurite();
        if (!securite.Reussi)
            AfficherEchecEnvoi(securite.Statut, QStringLiteral("EnvoiBytes"));
    }
    ArreterPaire(optChauffePendantDecoupe);

    const platform::MessageAnswer reponse = platform::dialogs().message(
        MessagesLangue.Texte(MessageConfirmationFermeture),
        MessagesLangue.Titre(MessageConfirmationFermeture), platform::MessageIcon::Exclamation,
        platform::MessageButtons::YesNo, MessageConfirmationFermeture);
    if (reponse != platform::MessageAnswer::Yes)
        return false;

    const int ligne = comboMatieres->currentIndex();
    if (ligne >= 0 && ligne < int(Matieres.size())) {
        MatiereCourante.Nom = Matieres[std::size_t(ligne)].Nom;
        EcrireCleIni(QStringLiteral("Parametres"), QStringLiteral("MatiereUtilisee"),
                     MatiereCourante.Nom);
    }
    FermetureDemandee = true;
    TerminerProgramme();
    return true;
}
