/*
 * Carries out one move of the four axes with the interpolation board and returns once its outcome
 * is known. The step counts become a salvo, the salvo is loaded and started, and a loop then polls
 * the report until it shows the end of the move. Replies are read from TamponInterpolateur, so
 * each test in the loop follows its own exchange directly. Failed exchanges leave through
 * EchecMouvement.
 */
#include "core/model/deplacements.h"

#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/format.h"
#include "core/model/image_table.h"
#include "core/model/salves.h"
#include "platform/core/clock.h"
#include "platform/core/dialogs.h"

#include <array>
#include <optional>

namespace {

const QString ProcedureMouvement = QStringLiteral("MouvementUnique");

// The status comes by value, so the box still shows the failure of the move if the make-safe step
// changes StatutEnvoi meanwhile.
FinMouvement EchecMouvement(int32_t statut)
{
    // Safe first, box after: a box halts everything until it is closed.
    MettreMachineEnSecurite();
    ViderTamponEnvoi();
    AfficherEchecEnvoi(statut, ProcedureMouvement);
    return FinMouvement::Echouee;
}

bool SalveAcceptee()
{
    return TamponInterpolateur[OctetAcquittement] == 1;
}

} // namespace

FinMouvement MouvementUnique(float PasX1, float PasY1, float PasX2, float PasY2, float Vitesse,
                             int32_t &NBRt)
{
    // Held until the function returns, so it also covers the polling loop, where pumped events
    // could ask for another machine action.
    GardeActionMachine garde;
    if (!garde.Accordee()) {
        return FinMouvement::Refusee;
    }
    if (!VerifierTablePilotable(TableMachineCourante)) {
        return FinMouvement::Refusee;
    }
    // Speed at both ends of the move. With a limit of 10, a Vitesse of 25 gives 10, 25, 10 in the
    // salvo call below, and a Vitesse of 6 gives 6, 6, 6.
    const float v =
        Vitesse > TableInterpolateur.VmaxSansAccXY ? TableInterpolateur.VmaxSansAccXY : Vitesse;
    PomperEvenements();
    if (ArretDemande || FermetureDemandee) {
        return FinMouvement::NonLancee;
    }

    std::array<int32_t, 4> pas{};
    const std::array<float, 4> demandes = {PasX1, PasY1, PasX2, PasY2};
    SalveDataPas salve;
    salve.Statut = SalveReussie;
    for (std::size_t k = 0; k < 4; ++k) {
        // CLng rounds half to even, so 2.5 steps become 2 and 3.5 become 4. One value that is not
        // finite or leaves the 32-bit range gives up the whole move.
        const std::optional<int32_t> p = CLng(demandes[k]);
        if (!p) {
            salve.Statut = SalveEchecCalcul;
            break;
        }
        pas[k] = *p;
    }
    if (salve.Statut == SalveReussie) {
        salve = CalculSalveDataPas(v, Vitesse, v, pas[0], pas[1], pas[2], pas[3]);
    }
    if (salve.Statut != SalveReussie) {
        // Statuses 100 to 102 have shown their own box.
        if (salve.Statut == SalveEchecCalcul) {
            platform::dialogs().message(
                QStringLiteral("Le mouvement ne peut pas être calculé (erreur -400).\r\nAucune "
                               "commande n'a été envoyée à l'interpolateur."),
                QString(), platform::MessageIcon::Critical);
        }
        return FinMouvement::Echouee;
    }

    if (EnvoyerCommande(PilotageProgramme, ProgrammeEffacer, 0) != StatutEnvoiReussi ||
        EnvoyerCommande(PilotageProgramme, ProgrammeCharger, 0) != StatutEnvoiReussi) {
        return EchecMouvement(StatutEnvoi);
    }
    // A salvo the board does not accept now is sent again.
    const ResultatBoucle chargement = RepeterJusquAcquittement(
        [&] {
            NBRt = PreparerEnvoiSalveMouvement(salve);
            return EnvoyerTampon();
        },
        SalveAcceptee);
    if (!chargement.Reussi) {
        return EchecMouvement(chargement.Statut);
    }
    const ResultatBoucle fin = EnvoyerJusquAcquittement(SalveData, FlagSalveFin, 0, SalveAcceptee);
    if (!fin.Reussi) {
        return EchecMouvement(fin.Statut);
    }
    if (EnvoyerCommande(PilotageProgramme, ProgrammeDemarrer, 0) != StatutEnvoiReussi) {
        return EchecMouvement(StatutEnvoi);
    }

    const BornesBoucle bornes;
    GardeScrutation scrutation(bornes);
    std::optional<qint64> debutArret;
    bool chauffeCoupee = false;
    while (true) {
        PomperEvenements();
        if (FermetureDemandee) {
            return FinMouvement::Interrompue;
        }
        // Keeps a failed STOP exchange on record: a status request that succeeds afterwards does
        // not reset it, so the round still counts as failed unless the move is reported finished.
        int32_t statutTour = StatutEnvoiReussi;
        if (ArretOuAnnulationDemande()) {
            // A board that keeps answering but never carries the STOP out would otherwise be
            // polled until its move ends on its own, heat on.
            const qint64 maintenant = platform::clock().microseconds();
            // Set once and not cleared, so the delay runs from the first round that saw the
            // request, not from the latest STOP command.
            if (!debutArret) {
                debutArret = maintenant;
            } else if (maintenant - *debutArret > bornes.DelaiArretUs) {
                return EchecMouvement(StatutSansAcquittement);
            }
            if (EnvoyerCommande(ArretMouvement, 0, 0) != StatutEnvoiReussi) {
                statutTour = StatutEnvoi;
            } else if (ArretDemande && !chauffeCoupee &&
                       (TamponInterpolateur[OctetAcquittement] & BitArretFait) != 0) {
                // STOP carried out: the heat goes off before anything else is asked (a slow
                // board takes seconds per exchange). The homing cancel alone keeps the heat.
                const ResultatBoucle chauffe = CouperChauffeAcquittee(bornes);
                if (!chauffe.Reussi) {
                    return EchecMouvement(chauffe.Statut);
                }
                chauffeCoupee = true;
            }
        }
        if (EnvoyerCommande(DemandeInformation, 0, 0) != StatutEnvoiReussi) {
            statutTour = StatutEnvoi;
        } else if ((TamponInterpolateur[OctetFinMouvement] & MouvementTermine) != 0) {
            // Also the normal way out after a STOP, since the loop goes on polling until the board
            // reports the end.
            return FinMouvement::Signalee;
        }
        if (!scrutation.Continuer(statutTour)) {
            return EchecMouvement(scrutation.StatutEchec());
        }
        PauseBoucle(bornes);
    }
}
