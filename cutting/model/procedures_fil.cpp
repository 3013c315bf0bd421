/*
 * Runs the machine's guided actions over the link to the interpolator board: pre-checks, homing,
 * moves to the rest and parking positions, manual jog and manual heating. RechercheOrigine is the
 * first stage of the procedures that need a known position; they then move off the switches by
 * PasVersPositionRepos and pass the result to IssueDeplacement, which makes the machine safe
 * before an error box. Stop, cancel and direction requests arrive through global flags while
 * events are pumped, so stale ones must be cleared at the right moment. Answers are read from
 * TamponInterpolateur right after the command or move that fills it.
 */
#include "cutting/model/procedures_fil.h"

#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/demarrage.h"
#include "core/model/deplacements.h"
#include "core/model/format.h"
#include "core/model/image_table.h"
#include "core/model/interpolateur.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"
#include "cutting/model/curseurs.h"
#include "cutting/model/decoupe.h"
#include "texts/model/textes.h"

#include <algorithm>
#include <cmath>
#include <tuple>

// Asks a running jog to stop. BoucleJog reads it without clearing it, so a jog started while it is
// still true ends at its first poll.
bool ArretManuel = false;
// Tells BoucleJog that the direction has changed: it stops the current move and starts another
// one. The loop clears the flag at the start of each move.
bool ChangementDirectionManuel = false;

namespace {

constexpr int MessageArretOperation = 25;
constexpr int MessageOrigineOuverte = 26;
constexpr int MessageFinDeCourseOuverte = 27;
constexpr int MessageInterrupteursInactifs = 30;
constexpr int MessageFinDeCourseAvant = 31;
constexpr int MessageOrigineAvant = 32;
constexpr int MessagePassesOrigine = 33;
constexpr int MessageOrigineImpossible = 34;
constexpr int MessageArretMachine = 35;
constexpr int MessageChauffeNonCoupee = 40;
constexpr int MessageReposAtteint = 24;
constexpr int MessageRangementAtteint = 29;

constexpr int LibelleRechercheInterrupteurs = 12;
constexpr int LibelleDecalageRepos = 13;
constexpr int LibellePositionRepos = 14;
constexpr int LibelleDeplacementRangement = 16;
constexpr int LibelleRangement = 17;

const QString TitreOperationImpossible = QStringLiteral("Opération impossible");

// The hook may be unset, and then nothing is shown. Label 0 is passed on like the others; the
// parking procedure sends it after its intermediate move.
void Avertir(const ServicesMachine &services, int libelle)
{
    if (services.Avertir) {
        services.Avertir(libelle);
    }
}

// Tells the interface whether homing can be cancelled: no while axes back off a switch, yes again
// once homing is over.
void AnnulationOrigine(const ServicesMachine &services, bool possible)
{
    if (services.AnnulationOrigine) {
        services.AnnulationOrigine(possible);
    }
}

// Steps of a distance in mm on axis a (1..4), in double precision.
double MmEnPasAxe(double mm, int axe)
{
    const double mmParTour = TableInterpolateur.MmParTour[axe];
    // With 200 steps and 2 mm per turn, 10 mm give 1000 steps. An axis without a pitch gives 0
    // steps instead of a division by zero.
    return mmParTour == 0 ? 0.0 : mm * TableInterpolateur.PasParTour[axe] / mmParTour;
}

// Callers show their own box only when this returns true; on false they stay silent and still
// report the failure through their result.
bool Securiser()
{
    return MettreEnSecuriteAvantBoite(QStringLiteral("EnvoiBytes"));
}

// A move of the homing or of a procedure; nothing when it did not run to a report (refused,
// failed with its box, or the program closing).
std::optional<uint8_t> Deplacer(const std::array<float, 4> &pas, float vitesse)
{
    int32_t ticks = 0;
    const FinMouvement fin = MouvementUnique(pas[0], pas[1], pas[2], pas[3], vitesse, ticks);
    if (fin == FinMouvement::Signalee) {
        return TamponInterpolateur[OctetFinMouvement];
    }
    // A move that was not launched is reported as one stopped by command, so FinParArret holds for
    // it and RechercheOrigine finds no home switch bit in it. Callers need no separate case.
    if (fin == FinMouvement::NonLancee) {
        return uint8_t(MouvementTermine | ArretParCommande);
    }
    return std::nullopt;
}

// The homing's STOP exit and limit exit: safe first, then the message, normal switch handling.
int16_t SortieOrigine(int16_t resultat, int message, const ServicesMachine &services)
{
    // While the program is closing, no box is opened and no command is sent.
    if (FermetureDemandee) {
        return resultat;
    }
    const bool sure = Securiser();
    if (sure) {
        AfficherMessage(message, platform::MessageIcon::Critical);
    }
    // Sent even when the machine could not be made safe, since homing may have left the board in
    // the switch mode used for backing off.
    EnvoyerCommande(ModeInterrupteurs, 0, 0);
    AnnulationOrigine(services, true);
    return resultat;
}

// A move ended by STOP, the machine's STOP button or a stop nobody asked for.
bool FinParArret(uint8_t f)
{
    // ArretDemande is tested besides the byte because STOP may come just as the move ends
    // normally; the request still counts.
    return ArretDemande || (f & (ArretUrgenceMachine | ArretParCommande));
}

// Outcome of a move to the rest or parking position: message, safe first when not reached.
FinProcedure IssueDeplacement(std::optional<uint8_t> fin, int libelleAtteint, int messageAtteint,
                              const ServicesMachine &services)
{
    // Without a report the move has already shown its own box or the program is closing, so no
    // message is added.
    if (!fin) {
        return FermetureDemandee ? FinProcedure::Fermeture : FinProcedure::Echec;
    }
    if (FinParArret(*fin)) {
        // Cleared here, or the next move would be taken for a stopped one.
        ArretDemande = false;
        if (Securiser()) {
            AfficherMessage(MessageArretOperation, platform::MessageIcon::Critical);
        }
        return FinProcedure::Arretee;
    }
    // Tested after the stops, so a move that ended with both is reported as stopped. With both
    // switch bits set, the home switch message is the one shown.
    if (*fin & (ArretInterrupteurOrigine | ArretFinDeCourse)) {
        if (Securiser()) {
            AfficherMessage((*fin & ArretInterrupteurOrigine) ? MessageOrigineOuverte
                                                              : MessageFinDeCourseOuverte,
                            platform::MessageIcon::Critical);
        }
        return FinProcedure::Interrupteur;
    }
    Avertir(services, libelleAtteint);
    // A message number of 0 means that success is not announced, as for an intermediate move.
    if (messageAtteint > 0) {
        AfficherMessage(messageAtteint, platform::MessageIcon::Information);
    }
    return FinProcedure::Atteinte;
}

} // namespace

// The order matters: a busy board first, then a pending make-safe, then the link refresh, and only
// then the tests of the link and table, so that they judge the state after the refresh. The first
// check that fails ends the sequence with false.
bool ControlesActionMachine(const ServicesMachine &services)
{
    // The running action's board is moving: a refresh or a switch request would land between its
    // polls.
    if (GardeActionMachine::ActionEnCours() && DansPompeEvenements()) {
        return false;
    }
    // A board that could not be made safe is tried once more. While it still fails the action is
    // refused with the warning the status strip shows: the link refresh would only find the
    // board silent and blame the table.
    if (!ReessayerMiseEnSecurite()) {
        AfficherMessage(MessageChauffeNonCoupee, platform::MessageIcon::Critical);
        return false;
    }
    if (services.RafraichirLien) {
        services.RafraichirLien();
    }
    if (!InterfaceDetectee) {
        platform::dialogs().message(QStringLiteral("Pas d'interface détectée"),
                                    TitreOperationImpossible, platform::MessageIcon::Information);
        return false;
    }
    if (!CorrespondanceTable) {
        const platform::MessageAnswer reponse = platform::dialogs().message(
            QStringLiteral("Pas de correspondance entre la table en mémoire et les tables de "
                           "l'interface\r\n\r\nVoulez-vous ouvrir la fenêtre de paramétrage?"),
            TitreOperationImpossible, platform::MessageIcon::None, platform::MessageButtons::YesNo);
        if (reponse == platform::MessageAnswer::Yes && services.OuvrirParametres) {
            services.OuvrirParametres();
        }
        // Refused even after the settings window was opened: the user starts the action again, and
        // all checks are made anew.
        return false;
    }
    return VerifierTablePilotable(TableMachineCourante);
}

// Returns 1 when the machine may move, -1 when the board did not answer properly or the switches
// are inactive, -2 for an open limit switch and -3 for an open home switch. A table without active
// switches passes at once, with no exchange with the board.
int16_t ControleInterrupteurs()
{
    if (!TableMachineCourante.SwitchsActifs) {
        return 1;
    }
    if (EnvoiBytes(ModeInterrupteurs, 0, 0) != StatutEnvoiReussi) {
        return -1;
    }
    if ((TamponInterpolateur[OctetAcquittement] & BitArretFait) == 0) {
        AfficherMessage(MessageInterrupteursInactifs, platform::MessageIcon::None);
        return -1;
    }
    // The functions are held as pointers and called in order, so an open limit switch is reported
    // before an open home switch is even looked at.
    for (const auto &[ouvert, message, resultat] :
         {std::tuple{&InterrupteurFinDeCourseOuvert, MessageFinDeCourseAvant, int16_t(-2)},
          std::tuple{&InterrupteurOrigineOuvert, MessageOrigineAvant, int16_t(-3)}}) {
        if (ouvert()) {
            AfficherMessage(message, platform::MessageIcon::None);
            return resultat;
        }
    }
    return 1;
}

// Moves the chosen axes towards home until a switch opens, then backs off one axis at a time to
// find which one opened it. That axis gets distance 0 and the search is repeated with the others
// until none is left. Returns 1 when homed, 2 when stopped or impossible, 3 when cancelled and 5
// on a limit switch; except for a cancel or the program closing, the user has been told by then.
int16_t RechercheOrigine(const QString &AxesOrigine, float VitesseRecherche,
                         const ServicesMachine &services)
{
    NBRt = NBRtRestant = 0;
    const TableMachine &table = TableMachineCourante;
    const bool enHaut = table.OrigineEnHaut;
    // Index 0..3 = axes X1, Y1, X2, Y2.
    std::array<float, 4> distances{};
    std::array<float, 4> reculs{};
    const double reculMm = table.CourseX <= 600 ? 0.1 : 0.2;
    for (int a = 1; a <= 4; ++a) {
        const bool axeX = a == AxeX1 || a == AxeX2;
        // The search is 200 mm longer than the travel, so it meets the switch from anywhere: a
        // travel of 600 gives 800 mm. A pass that ends without a switch therefore means that
        // homing has failed.
        const double course = double(int64_t(axeX ? table.CourseX : table.CourseY) + 200);
        const float d = float(ArrondiPair(MmEnPasAxe(course, a)));
        // A back-off step that rounds to 0 would never leave the switch.
        const float r = float(std::max(1.0, ArrondiPair(MmEnPasAxe(reculMm, a))));
        // Home is at the left, and at the top or bottom according to the table. The back-off has
        // the opposite sign, away from the switch.
        distances[std::size_t(a - 1)] = axeX ? -d : (enHaut ? d : -d);
        reculs[std::size_t(a - 1)] = axeX ? r : (enHaut ? -r : r);
    }
    // Any other text than "X" or "Y", such as "XetY", keeps all four axes.
    if (AxesOrigine == QLatin1String("Y")) {
        distances[0] = distances[2] = 0;
    } else if (AxesOrigine == QLatin1String("X")) {
        distances[1] = distances[3] = 0;
    }
    const bool zerb = table.Nom == QLatin1String("Zerb v10");
    // A pass can free one axis, so the limit follows the number of axes to home: four on this
    // table, three on the others, where X2 is dropped after the first switch.
    const int limitePasses = zerb ? 4 : 3;
    const float vitesseRecul = table.VitesseDecoupeParDefaut;

    for (int passes = 0;;) {
        const std::optional<uint8_t> fin = Deplacer(distances, VitesseRecherche);
        if (!fin) {
            return SortieOrigine(2, MessageArretOperation, services);
        }
        if (ArretDemande) {
            ArretDemande = false;
            return SortieOrigine(2, MessageArretOperation, services);
        }
        // Tested after STOP, so STOP wins if both were asked for. A cancel shows no box and does
        // not make the machine safe; it only restores the normal switch mode.
        if (AnnulationOrigineDemandee) {
            AnnulationOrigineDemandee = false;
            EnvoyerCommande(ModeInterrupteurs, 0, 0);
            AnnulationOrigine(services, true);
            return 3;
        }
        // Tested before the home switch: if both opened, the wire is at a limit and backing off
        // from home would be wrong.
        if (*fin & ArretFinDeCourse) {
            return SortieOrigine(5, MessageFinDeCourseOuverte, services);
        }
        // The machine's STOP, a stop nobody asked for, or a whole pass without any switch: the
        // machine cannot be homed from here.
        if (!(*fin & ArretInterrupteurOrigine) || (*fin & ArretUrgenceMachine)) {
            return SortieOrigine(2, MessageArretOperation, services);
        }

        AnnulationOrigine(services, false);
        // The back-off starts with the switch still open, so the normal handling is suspended
        // until the axes have been tried.
        EnvoiBytes(ModeInterrupteurs, 1, 0);
        if (!zerb) {
            // From here on X2 is neither backed off nor moved by later passes.
            distances[2] = 0;
        }
        for (const int a : {AxeY1, AxeY2, AxeX1, AxeX2}) {
            const std::size_t k = std::size_t(a - 1);
            // The open home switch is reported as a single state, not per axis. Once it has
            // closed, the remaining axes are skipped and keep their distance for the next pass.
            if (distances[k] == 0 || !InterrupteurOrigineOuvert()) {
                continue;
            }
            std::array<float, 4> recul{};
            recul[k] = reculs[k];
            // Farthest an axis is backed off. With 100 steps per mm and a back-off of 0.1 mm, the
            // limit is 200 steps: after 20 tries the total equals it, and the 21st, at 210, gives
            // up.
            const double deuxMm = MmEnPasAxe(2.0, a);
            double total = 0;
            while (true) {
                const std::optional<uint8_t> f = Deplacer(recul, vitesseRecul);
                if (!f || FinParArret(*f)) {
                    ArretDemande = false;
                    return SortieOrigine(2, MessageArretOperation, services);
                }
                total += std::fabs(double(reculs[k]));
                const uint8_t boucles = TamponInterpolateur[OctetBouclesInterrupteurs];
                const bool auBout = (*f & FinProgramme) != 0;
                const bool origineOuverte = (boucles & BoucleOrigineOuverte) != 0;
                // The switch closed after this axis moved, so this axis was holding it open. It is
                // marked as homed by its zero distance, and one more back-off step takes it clear
                // of the switching point.
                if (auBout && !origineOuverte) {
                    distances[k] = 0;
                    const std::optional<uint8_t> f2 = Deplacer(recul, vitesseRecul);
                    if (!f2 || FinParArret(*f2)) {
                        ArretDemande = false;
                        return SortieOrigine(2, MessageArretOperation, services);
                    }
                    break;
                }
                // After the test above, this can hold only when the step did not run to its end;
                // an open limit loop then explains why.
                if (!(auBout && origineOuverte) && (boucles & BoucleFinDeCourseOuverte)) {
                    return SortieOrigine(5, MessageFinDeCourseOuverte, services);
                }
                // This axis is not the one holding the switch. Its distance stays, so the next
                // pass brings it back towards home.
                if (deuxMm < total) {
                    break;
                }
            }
        }
        EnvoiBytes(ModeInterrupteurs, 0, 0);
        if (std::all_of(distances.begin(), distances.end(), [](float d) { return d == 0; })) {
            EnvoiBytes(ModeInterrupteurs, 0, 0);
            AnnulationOrigine(services, true);
            return 1;
        }
        ++passes;
        if (passes > limitePasses) {
            // The switches stay open pass after pass: give up rather than loop for ever.
            return SortieOrigine(2, MessageOrigineImpossible, services);
        }
        // With a limit of 3, the warning comes after the third unfinished pass; a fourth is still
        // tried, and homing gives up if that one fails too.
        if (passes == limitePasses) {
            AfficherMessage(MessagePassesOrigine, platform::MessageIcon::Critical);
        }
    }
}

// Steps from the switches to the rest position, 0 for an axis pair not asked for. The stored
// counts are distances away from home, so Y is negated when home is at the top: 400 becomes -400,
// downwards.
std::array<float, 4> PasVersPositionRepos(bool axesX, bool axesY)
{
    const AxesXYEntiers &p = TableInterpolateur.PasVersOrigine;
    const float signeY = TableMachineCourante.OrigineEnHaut ? -1.0f : 1.0f;
    return {axesX ? float(p[AxeX1]) : 0.0f, axesY ? signeY * float(p[AxeY1]) : 0.0f,
            axesX ? float(p[AxeX2]) : 0.0f, axesY ? signeY * float(p[AxeY2]) : 0.0f};
}

FinProcedure ExecuterRetourPositionRepos(const ServicesMachine &services)
{
    // A request left over from an earlier action would otherwise end the homing at its first move.
    ArretDemande = AnnulationOrigineDemandee = false;
    Avertir(services, LibelleRechercheInterrupteurs);
    const float rapide = TableMachineCourante.VitesseRapideParDefaut;
    // Homing has already shown its own message, so the result is only translated; a cancel counts
    // as Arretee here.
    if (RechercheOrigine(QStringLiteral("XetY"), rapide, services) != 1) {
        return FermetureDemandee ? FinProcedure::Fermeture : FinProcedure::Arretee;
    }
    Avertir(services, LibelleDecalageRepos);
    return IssueDeplacement(Deplacer(PasVersPositionRepos(true, true), rapide),
                            LibellePositionRepos, MessageReposAtteint, services);
}

FinProcedure ExecuterRangement(const ServicesMachine &services)
{
    ArretDemande = AnnulationOrigineDemandee = false;
    const TableMachine &table = TableMachineCourante;
    const float rapide = table.VitesseRapideParDefaut;
    // Without automatic homing or active switches, the parking move starts from wherever the wire
    // stands, since it is a relative distance.
    if (table.OrigineAutomatique && table.SwitchsActifs) {
        Avertir(services, LibelleRechercheInterrupteurs);
        if (RechercheOrigine(QStringLiteral("XetY"), rapide, services) != 1) {
            return FermetureDemandee ? FinProcedure::Fermeture : FinProcedure::Arretee;
        }
        const FinProcedure repos =
            IssueDeplacement(Deplacer(PasVersPositionRepos(true, true), rapide), 0, 0, services);
        if (repos != FinProcedure::Atteinte) {
            return repos;
        }
    }
    Avertir(services, LibelleDeplacementRangement);
    // The distance times the steps per turn is taken as an integer, the division left unrounded.
    auto pas = [](int32_t mm, int axe) {
        const float mmParTour = TableInterpolateur.MmParTour[axe];
        const int64_t produit = int64_t(mm) * TableInterpolateur.PasParTour[axe];
        return mmParTour == 0 ? 0.0f : float(double(produit) / double(mmParTour));
    };
    // Both sides of the wire get the same distances. Their signs are used as the table gives them,
    // without turning Y for a home at the top.
    const std::array<float, 4> rangement = {
        pas(table.RangementSuivantX, AxeX1), pas(table.RangementSuivantY, AxeY1),
        pas(table.RangementSuivantX, AxeX2), pas(table.RangementSuivantY, AxeY2)};
    return IssueDeplacement(Deplacer(rangement, rapide), LibelleRangement, MessageRangementAtteint,
                            services);
}

// Homes one axis pair only, X or Y, at cutting speed, then moves that pair to its rest offset.
// octetChauffe holds the manual heating to restore if the offset move is cancelled, or nothing
// when the wire is not heated by hand.
FinProcedure ExecuterOrigineAxes(bool horizontal, std::optional<uint8_t> octetChauffe,
                                 const ServicesMachine &services)
{
    ArretDemande = AnnulationOrigineDemandee = false;
    const float vitesse = TableMachineCourante.VitesseDecoupeParDefaut;
    const int16_t origine =
        RechercheOrigine(horizontal ? QStringLiteral("X") : QStringLiteral("Y"), vitesse, services);
    if (origine == 3) {
        return FinProcedure::Annulee;
    }
    if (origine != 1) {
        return FermetureDemandee ? FinProcedure::Fermeture : FinProcedure::Arretee;
    }
    const std::optional<uint8_t> fin =
        Deplacer(PasVersPositionRepos(horizontal, !horizontal), vitesse);
    // Must come before IssueDeplacement, which does not look at the cancel flag and would show a
    // stopped move as an error. A STOP asked for at the same time wins.
    if (fin && AnnulationOrigineDemandee && !ArretDemande) {
        // The cancel only stops the move: the manual heating goes on at its byte.
        AnnulationOrigineDemandee = false;
        if (octetChauffe) {
            AllumerChauffeAcquittee(*octetChauffe, false);
        }
        return FinProcedure::Annulee;
    }
    return IssueDeplacement(fin, horizontal ? 38 : 35, 0, services);
}

// ---- Manual jog ----

std::array<int32_t, 4> PasJog(int direction)
{
    // Each direction is given the full travel of the axes concerned, so the move normally lasts
    // until the jog is stopped or redirected. With 200 steps and 2 mm per turn, a travel of 600
    // gives 60000 steps; direction 3 makes that -60000 on X and 0 on Y.
    const TableMachine &table = TableMachineCourante;
    auto travel = [](int32_t course, int axe) {
        const int64_t produit = int64_t(TableInterpolateur.PasParTour[axe]) * course;
        const double mmParTour = TableInterpolateur.MmParTour[axe];
        const std::optional<int32_t> pas =
            mmParTour == 0 ? std::optional<int32_t>(0) : CLng(double(produit) / mmParTour);
        // An axis whose count does not fit in 32 bits does not move.
        return pas.value_or(0);
    };
    const int32_t jX1 = travel(table.CourseX, AxeX1), jY1 = travel(table.CourseY, AxeY1);
    const int32_t jX2 = travel(table.CourseX, AxeX2), jY2 = travel(table.CourseY, AxeY2);
    // Pad: 0 1 2 / 3 . 4 / 5 6 7; X positive to the right, Y positive upwards.
    static constexpr std::array<std::pair<int, int>, 8> Sens = {
        {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}}};
    // A direction outside the pad gives four zeros, meaning no displacement.
    if (direction < 0 || direction > 7) {
        return {};
    }
    const auto [sx, sy] = Sens[std::size_t(direction)];
    return {sx * jX1, sy * jY1, sx * jX2, sy * jY2};
}

// Runs one move per direction: the outer loop loads and starts it, the inner one polls the board
// until it ends. A change of direction stops the move and goes round again; every other stop,
// switch or failure returns. The guard is held for the whole jog, so other actions can see that
// one is running.
FinJog BoucleJog(const std::function<int()> &direction, float vitesse,
                 const std::function<std::optional<uint8_t>()> &octetChauffe)
{
    GardeActionMachine garde;
    if (!garde.Accordee() || !VerifierTablePilotable(TableMachineCourante)) {
        return FinJog::Refuse;
    }
    // Makes the machine safe before the box, and empties the send buffer so that bytes of the
    // failed move are not left in it.
    auto echec = [](int32_t statut) {
        MettreMachineEnSecurite();
        ViderTamponEnvoi();
        AfficherEchecEnvoi(statut, QStringLiteral("EnvoiBytes"));
        return FinJog::Echec;
    };
    // After a "S" the board keeps the heat on; the manual heating is sent again to be sure.
    auto rechauffer = [&] {
        if (const std::optional<uint8_t> octet = octetChauffe ? octetChauffe() : std::nullopt) {
            AllumerChauffeAcquittee(*octet, false);
        }
    };
    while (true) {
        // Cleared before the direction is read: a change made after this line is then seen by the
        // polling loop, whereas clearing it later could lose one.
        ChangementDirectionManuel = false;
        const std::array<int32_t, 4> pas = PasJog(direction());
        const SalveDataPas salve =
            CalculSalveDataPas(vitesse, vitesse, vitesse, pas[0], pas[1], pas[2], pas[3]);
        if (salve.Statut != SalveReussie) {
            return FinJog::Refuse;
        }
        // The board's program is erased and opened for loading before the steps are sent, then
        // closed with the end flag and started. A failure at any step ends the jog.
        if (EnvoyerCommande(PilotageProgramme, ProgrammeEffacer, 0) != StatutEnvoiReussi ||
            EnvoyerCommande(PilotageProgramme, ProgrammeCharger, 0) != StatutEnvoiReussi) {
            return echec(StatutEnvoi);
        }
        NBRt = PreparerEnvoiSalveMouvement(salve);
        if (EnvoyerTampon() != StatutEnvoiReussi ||
            EnvoyerCommande(SalveData, FlagSalveFin, 0) != StatutEnvoiReussi ||
            EnvoyerCommande(PilotageProgramme, ProgrammeDemarrer, 0) != StatutEnvoiReussi) {
            return echec(StatutEnvoi);
        }
        // A new guard for each move, so poll failures of an earlier direction do not count against
        // this one.
        GardeScrutation scrutation;
        uint8_t f = 0;
        while (true) {
            // Lets the pad, the STOP button and the closing of the window set the flags tested
            // just below.
            PomperEvenements();
            if (FermetureDemandee) {
                return FinJog::Fermeture;
            }
            if (ArretManuel || ArretDemande) {
                // Waits for the board to confirm the stop before its program is erased.
                const ResultatBoucle arret = ArreterMouvementAcquitte();
                if (!arret.Reussi) {
                    return echec(arret.Statut);
                }
                EnvoyerCommande(PilotageProgramme, ProgrammeEffacer, 0);
                rechauffer();
                return FinJog::Arret;
            }
            int32_t statut = StatutEnvoiReussi;
            // Repeated at each poll until the board reports the move as ended, so a lost stop
            // command is sent again.
            if (ChangementDirectionManuel && EnvoyerCommande(ArretMouvement, 0, 0) != 1) {
                statut = StatutEnvoi;
            }
            if (EnvoyerCommande(DemandeInformation, 0, 0) != StatutEnvoiReussi) {
                statut = StatutEnvoi;
            } else if (TamponInterpolateur[OctetFinMouvement] & MouvementTermine) {
                f = TamponInterpolateur[OctetFinMouvement];
                break;
            }
            // A failed exchange does not end the jog by itself; the guard decides when the
            // failures are too many.
            if (!scrutation.Continuer(statut)) {
                return echec(scrutation.StatutEchec());
            }
            PauseBoucle();
        }
        // The order is the priority: the machine's own STOP comes before the home switch, and that
        // before a limit switch, when several bits are set.
        const std::pair<uint8_t, FinJog> finsMachine[] = {
            {ArretUrgenceMachine, FinJog::ArretMachine},
            {ArretInterrupteurOrigine, FinJog::Origine},
            {ArretFinDeCourse, FinJog::FinDeCourse}};
        for (const auto &[bit, fin] : finsMachine) {
            if (f & bit) {
                if (!Securiser()) {
                    return FinJog::Echec;
                }
                AfficherMessage(fin == FinJog::ArretMachine ? MessageArretMachine
                                : fin == FinJog::Origine    ? MessageOrigineOuverte
                                                            : MessageFinDeCourseOuverte,
                                platform::MessageIcon::Critical);
                return fin;
            }
        }
        if ((f & ArretParCommande) && !ChangementDirectionManuel) {
            // A stop the jog did not ask for: the jog ends.
            EnvoyerCommande(PilotageProgramme, ProgrammeEffacer, 0);
            return FinJog::Arret;
        }
        // The stop was for a change of direction, so heating is restored and the next turn reads
        // the new direction. A move that ran its full distance also goes round again, without this
        // step.
        if (f & ArretParCommande) {
            rechauffer();
        }
    }
}

// ---- Manual heating ----

uint8_t OctetChauffeCourant()
{
    return OctetChauffe(ChauffeMaxi, ChauffeCourante);
}

// Two ways in: with a jog running, its move is stopped here and the link tests are made directly,
// because ControlesActionMachine refuses when called from the jog's event pump. Otherwise the
// usual checks apply. Both then go through the switch tests before any heat is asked for.
ResultatChauffe AllumerChauffeManuelle(const ServicesMachine &services)
{
    // A running jog: its move is stopped first, so no refresh or check reaches a moving board.
    if (GardeActionMachine::ActionEnCours()) {
        // The jog loop resumes only after this call returns; the flag makes it end there instead
        // of starting another move.
        ArretManuel = true;
        const ResultatBoucle arret = ArreterMouvementAcquitte();
        if (!arret.Reussi) {
            AfficherEchecEnvoi(arret.Statut, QStringLiteral("EnvoiBytes"));
            return ResultatChauffe::Echec;
        }
        if (services.RafraichirLien) {
            services.RafraichirLien();
        }
        if (!InterfaceDetectee || !CorrespondanceTable) {
            return ResultatChauffe::Refusee;
        }
    } else if (!ControlesActionMachine(services)) {
        return ResultatChauffe::Refusee;
    }
    if (ControleInterrupteurs() != 1) {
        return ResultatChauffe::Refusee;
    }
    // Fetches a fresh report, since the positions of the heating switches are read from this
    // answer.
    if (EnvoiBytes(DemandeInformation, 0, 0) != StatutEnvoiReussi) {
        return ResultatChauffe::Refusee;
    }
    const uint8_t boucles = TamponInterpolateur[OctetBouclesInterrupteurs];
    if (boucles & InterrupteurChauffeOff) {
        platform::dialogs().message(
            QStringLiteral("L'interrupteur de chauffe ON/OFF doit être mis sur ON"),
            TitreOperationImpossible, platform::MessageIcon::Information);
        return ResultatChauffe::InterrupteurOff;
    }
    if (boucles & BoucleChauffeManu) {
        platform::dialogs().message(
            QStringLiteral("L'interrupteur de chauffe PC(=AUTO)/MANU doit être mis sur PC(=AUTO)"),
            TitreOperationImpossible, platform::MessageIcon::Information);
        return ResultatChauffe::InterrupteurManu;
    }
    const ResultatBoucle chauffe = AllumerChauffeAcquittee(OctetChauffeCourant(), false);
    if (!chauffe.Reussi) {
        // Without an acknowledgement the board may or may not be heating, so the heat is cut
        // before the box opens.
        CouperChauffeSinonSecurite();
        AfficherEchecEnvoi(chauffe.Statut, QStringLiteral("EnvoiBytes"));
        return ResultatChauffe::Echec;
    }
    return ResultatChauffe::Allumee;
}

// True means that the heat is off or that nothing can be heating; false means it may still be on.
bool CouperChauffeManuelle()
{
    // "Absent" is not "off": a board that reports itself absent while the machine may be active
    // (a USB glitch) may be back in a moment, still heating. Only a machine known stopped and
    // cold needs nothing from an absent board.
    if (Interpolateur().Vexlor_IsConnected() != 1 && !MachinePeutEtreActive()) {
        return true;
    }
    // A make-safe already pending had its box: one box per outage.
    const bool dejaSignalee = MiseEnSecuriteEnAttente();
    const ResultatBoucle chauffe = CouperChauffeSinonSecurite();
    if (!chauffe.Reussi && !dejaSignalee) {
        AfficherEchecEnvoi(chauffe.Statut, QStringLiteral("EnvoiBytes"));
    }
    return chauffe.Reussi;
}

// False also covers a failed exchange or an unreadable report, so it means that heating is not
// confirmed, not that the wire is cold.
bool FilChauffe()
{
    if (EnvoyerCommande(DemandeInformation, 0, 0) != StatutEnvoiReussi) {
        return false;
    }
    const std::optional<RapportEtat> rapport = LireRapportEtat();
    return rapport && rapport->ChauffeActive;
}

// Sends the new heat byte for a wire already heated by hand, without repeating the switch checks.
// On failure it shows the box and leaves it to the caller to decide about the heat.
bool ChangerChauffeManuelle()
{
    const ResultatBoucle chauffe = AllumerChauffeAcquittee(OctetChauffeCourant(), false);
    if (!chauffe.Reussi) {
        AfficherEchecEnvoi(chauffe.Statut, QStringLiteral("EnvoiBytes"));
    }
    return chauffe.Reussi;
}
