#include "cutting/model/execution_decoupe.h"

#include "core/model/boucles_machine.h"
#include "core/model/comm_interpolateur.h"
#include "core/model/deplacements.h"
#include "core/model/format.h"
#include "core/model/image_table.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"
#include "cutting/model/curseurs.h"
#include "cutting/model/decoupe.h"
#include "cutting/model/procedures_fil.h"
#include "platform/core/clock.h"
#include "platform/core/stop_signals.h"
#include "texts/model/textes.h"

#include <algorithm>
#include <optional>
#include <vector>

bool ArretAvantDepart = false;
int32_t SegmentCourant = 0;
int32_t NBRt = 0;
int32_t NBRtRestant = 0;
std::array<int32_t, 4> PositionStop{};

namespace {

const QString ProcedureStreaming = QStringLiteral("EnvoiSalvesDecoupe");

constexpr int MessageOrigineOuverte = 26;
constexpr int MessageFinDeCourseOuverte = 27;
constexpr int MessageInterrupteursInactifs = 30;
constexpr int MessageDecoupeTerminee = 39;
constexpr int MessageArretAvantMouvement = 41;
constexpr int MessageArretOrigine = 42;
constexpr int MessageAnnulationReprise = 43;
constexpr int MessageInterrupteurOuvertDecoupe = 45;

constexpr int LibelleRechercheOrigine = 24;

int32_t DernierIndexSalves()
{
    return TrajetPasDecoupe.NbPoints;
}

// A complete prepared cut: one salvo per element of the step path, the end salvo last.
bool CoupeChargeable()
{
    const int32_t n = TrajetPasDecoupe.NbPoints;
    return n >= 1 && SalvesDecoupe.size() == std::size_t(n) + 1 &&
           TrajetPasDecoupe.Cote1.size() == std::size_t(n) + 1 &&
           TrajetPasDecoupe.Cote2.size() == std::size_t(n) + 1;
}

// Ticks left as the board reports them, kept within 0 .. ticks - 1 so that the share run never
// leaves 0..1.
int32_t TicksRestantsBornes(uint32_t rapportes, int32_t ticks)
{
    return int32_t(std::min<int64_t>(rapportes, std::max(0, ticks - 1)));
}

float FractionSalve(int32_t ticks, int32_t restants)
{
    const float u = float(ticks - restants - 1) / float(ticks);
    return std::clamp(u, 0.0f, 1.0f);
}

// The wire's position inside motion salvo a (2 .. N) after the share u.
std::array<int32_t, 4> PositionDansSalve(int32_t a, float u)
{
    const PointPas &d1 = TrajetPasDecoupe.Cote1[std::size_t(a - 1)];
    const PointPas &f1 = TrajetPasDecoupe.Cote1[std::size_t(a)];
    const PointPas &d2 = TrajetPasDecoupe.Cote2[std::size_t(a - 1)];
    const PointPas &f2 = TrajetPasDecoupe.Cote2[std::size_t(a)];
    auto interpoler = [u](int32_t debut, int32_t fin) {
        return debut + int32_t(ArrondiPair(double(u * float(int64_t(fin) - debut))));
    };
    return {interpoler(d1.PasX, f1.PasX), interpoler(d1.PasY, f1.PasY),
            interpoler(d2.PasX, f2.PasX), interpoler(d2.PasY, f2.PasY)};
}

// Seconds still to run after each salvo: restes[k] = duration of salvos k .. N (0-based).
std::vector<double> DureesRestantes()
{
    std::vector<double> restes(SalvesDecoupe.size() + 1, 0.0);
    const double frequence = TableInterpolateur.Frequence > 0 ? TableInterpolateur.Frequence : 1;
    for (std::size_t k = SalvesDecoupe.size(); k-- > 0;) {
        const SalveDataPas &s = SalvesDecoupe[k];
        // The heat-up salvo carries no estimate of its own: its ticks tell its length.
        const double duree = (s.Octets[0] & FlagSalveChauffe) ? NBRtSalve(s) / frequence : s.Duree;
        restes[k] = restes[k + 1] + duree;
    }
    return restes;
}

// What the window follows of the report just received (salvo number already checked).
SuiviDecoupe Suivi(const RapportEtat &rapport, const std::vector<double> &restes)
{
    SuiviDecoupe suivi;
    const int32_t a = SegmentCourant;
    const int32_t n = DernierIndexSalves();
    suivi.Segment = a;
    suivi.NbSegments = n - 1;
    suivi.Phase = a >= 2 ? PhaseSuivi::Decoupe : PhaseSuivi::Chauffe;
    if (a < 1 || a > n) {
        return suivi;
    }
    NBRt = NBRtSalve(SalvesDecoupe[std::size_t(a - 1)]);
    // A salvo without ticks has no share to show: it is skipped, never divided by.
    if (NBRt < 1) {
        return suivi;
    }
    NBRtRestant = TicksRestantsBornes(rapport.TicksRestants, NBRt);
    const float u = FractionSalve(NBRt, NBRtRestant);
    suivi.Fraction = u;
    suivi.SecondesRestantes =
        restes[std::size_t(a)] + (1.0 - u) * (restes[std::size_t(a - 1)] - restes[std::size_t(a)]);
    if (a >= 2) {
        PositionStop = PositionDansSalve(a, u);
        suivi.PositionConnue = true;
        suivi.Position = PositionStop;
    }
    return suivi;
}

// Salvo number of a report, never beyond what was loaded nor beyond the program. The run keeps
// the highest one seen: a program cleared behind its back (the close clears it) reports 0, and a
// cut that moved the wire must never look as if it had not started.
int32_t NumeroBorne(uint32_t numero, int32_t charges)
{
    return int32_t(std::min<int64_t>(numero, std::min(charges, DernierIndexSalves() + 1)));
}

enum class FinStreaming
{
    Rapport,         // the board reported the motion finished (or STOP was carried out)
    Demarrage,       // messages 30 / 45, or the switch request failed (its box shown)
    AvantDepart,     // STOP before the start command
    Echec,           // give up: status in statutEchec
    EchecSignale,    // the same, its outage's box already shown
    ProgrammeEfface, // stopped inside the cut, but the board no longer holds its program
    Fermeture,
};

FinStreaming EchecStreaming(int32_t statut, int32_t &statutEchec)
{
    statutEchec = statut;
    return FinStreaming::Echec;
}

FinStreaming EnvoiSalvesDecoupe(const ServicesMachine &services, int32_t &statutEchec)
{
    NBRt = NBRtRestant = SegmentCourant = 0;
    const int32_t n = DernierIndexSalves();
    if (TableMachineCourante.SwitchsActifs) {
        if (EnvoiBytes(ModeInterrupteurs, 0, 0) != StatutEnvoiReussi) {
            return FinStreaming::Demarrage;
        }
        if ((TamponInterpolateur[OctetAcquittement] & BitArretFait) == 0) {
            AfficherMessage(MessageInterrupteursInactifs, platform::MessageIcon::None);
            return FinStreaming::Demarrage;
        }
        if (InterrupteurOrigineOuvert() || InterrupteurFinDeCourseOuvert()) {
            AfficherMessage(MessageInterrupteurOuvertDecoupe, platform::MessageIcon::None);
            return FinStreaming::Demarrage;
        }
    }
    if (EnvoyerCommande(PilotageProgramme, ProgrammeEffacer, 0) != StatutEnvoiReussi ||
        EnvoyerCommande(PilotageProgramme, ProgrammeCharger, 0) != StatutEnvoiReussi) {
        return EchecStreaming(StatutEnvoi, statutEchec);
    }
    // Any clear sent from now on (a pending make-safe that goes through while the close's
    // question is open) takes the cut's program off the board.
    const uint64_t effacementsAuChargement = EffacementsProgrammeCarte();
    const std::vector<double> restes = DureesRestantes();

    // Pre-load until the board's queue is full. A salvo is accepted only when byte 2 says so.
    int32_t i = 0;
    GardeScrutation garde;
    while (i <= n) {
        // A stop signal is acted on at the pump below, not after a queue's worth of exchanges.
        if (platform::StopSignals::received()) {
            break;
        }
        PreparerEnvoiSalve(SalvesDecoupe[std::size_t(i)]);
        const int32_t statut = EnvoyerTampon();
        if (statut == StatutEnvoiReussi && TamponInterpolateur[OctetAcquittement] != 1) {
            break;
        }
        if (statut == StatutEnvoiReussi) {
            ++i;
        } else if (!garde.Continuer(statut)) {
            return EchecStreaming(garde.StatutEchec(), statutEchec);
        }
    }
    PomperEvenements();
    if (FermetureDemandee) {
        return FinStreaming::Fermeture;
    }
    if (ArretDemande) {
        ArretDemande = false;
        ArretAvantDepart = true;
        return FinStreaming::AvantDepart;
    }
    if (EnvoyerCommande(PilotageProgramme, ProgrammeDemarrer, 0) != StatutEnvoiReussi) {
        return EchecStreaming(StatutEnvoi, statutEchec);
    }
    if (services.Suivre) {
        SuiviDecoupe debut;
        debut.NbSegments = n - 1;
        debut.SecondesRestantes = restes.front();
        services.Suivre(debut);
    }

    // Streaming and monitoring in one loop: a salvo while some are left to load, else a status
    // request. A board that answers but neither accepts the next salvo nor makes progress (same
    // salvo, same ticks left) for the polling guard's delay is given up: it would hold the
    // machine, heated, for ever.
    const BornesBoucle bornes;
    std::pair<uint32_t, uint32_t> derniereProgression{0, 0};
    qint64 instantProgression = platform::clock().microseconds();
    while (true) {
        PomperEvenements();
        if (FermetureDemandee) {
            return FinStreaming::Fermeture;
        }
        if (ArretDemande) {
            // The wire stands still once "S" is acknowledged; its heat goes off next, before the
            // stop position is asked for: on a slow board every exchange counts. Both are retried
            // as every make-safe is, the board's program kept: a glitch during a close answered
            // No still leaves the resume.
            if (!MettreEnSecuriteAvantBoite(ProcedureStreaming, ProgrammeCarte::Garder)) {
                return FinStreaming::EchecSignale;
            }
            // Cleared by this program itself: known, whatever the board would report.
            if (EffacementsProgrammeCarte() != effacementsAuChargement) {
                return FinStreaming::ProgrammeEfface;
            }
            if (EnvoyerCommande(DemandeInformation, 0, 0) != StatutEnvoiReussi) {
                return EchecStreaming(StatutEnvoi, statutEchec);
            }
            if (const std::optional<RapportEtat> rapport = LireRapportEtat()) {
                // A second sign, for a clear the program did not send: a started program reports
                // a salvo, none means it is gone.
                if (rapport->NumeroSalve == 0 && SegmentCourant >= 2) {
                    return FinStreaming::ProgrammeEfface;
                }
                SegmentCourant = std::max(SegmentCourant, NumeroBorne(rapport->NumeroSalve, i));
            }
            return FinStreaming::Rapport;
        }
        if (ChangementChauffeDemande) {
            const ResultatBoucle chauffe = AllumerChauffeAcquittee(OctetChauffeCourant(), true);
            if (!chauffe.Reussi) {
                return EchecStreaming(chauffe.Statut, statutEchec);
            }
            ChangementChauffeDemande = false;
        }
        int32_t statut;
        if (i <= n) {
            PreparerEnvoiSalve(SalvesDecoupe[std::size_t(i)]);
            statut = EnvoyerTampon();
        } else {
            statut = EnvoyerCommande(DemandeInformation, 0, 0);
        }
        if (const std::optional<RapportEtat> rapport = LireRapportEtat()) {
            const bool acceptee = i <= n && TamponInterpolateur[OctetAcquittement] == 1;
            if (acceptee) {
                ++i;
            }
            SegmentCourant = std::max(SegmentCourant, NumeroBorne(rapport->NumeroSalve, i));
            if (rapport->Fin & MouvementTermine) {
                return FinStreaming::Rapport;
            }
            const std::pair<uint32_t, uint32_t> progression{rapport->NumeroSalve,
                                                            rapport->TicksRestants};
            const qint64 maintenant = platform::clock().microseconds();
            if (acceptee || progression != derniereProgression) {
                derniereProgression = progression;
                instantProgression = maintenant;
            } else if (maintenant - instantProgression > bornes.DelaiSansReponseUs) {
                return EchecStreaming(StatutSansAcquittement, statutEchec);
            }
            if (services.Suivre) {
                services.Suivre(Suivi(*rapport, restes));
            }
        }
        if (!garde.Continuer(statut)) {
            return EchecStreaming(garde.StatutEchec(), statutEchec);
        }
        PauseBoucle(bornes);
    }
}

FinExecution TerminerAvecMessage(FinExecution fin, int numero, platform::MessageIcon icone)
{
    if (!MettreEnSecuriteAvantBoite(ProcedureStreaming)) {
        return FinExecution::Echec;
    }
    AfficherMessage(numero, icone);
    return fin;
}

// The homing of a cut and the move to the rest position.
std::optional<FinExecution> RechercheOrigineDecoupe(const ServicesMachine &services)
{
    AnnulationOrigineDemandee = false;
    if (services.Suivre) {
        SuiviDecoupe suivi;
        suivi.Phase = PhaseSuivi::RechercheOrigine;
        services.Suivre(suivi);
    }
    if (services.Avertir) {
        services.Avertir(LibelleRechercheOrigine);
    }
    if (RechercheOrigine(QStringLiteral("XetY"), TableInterpolateur.VmaxAvecAccXY, services) != 1) {
        return FermetureDemandee ? FinExecution::Fermeture : FinExecution::OrigineInterrompue;
    }
    const std::array<float, 4> pas = PasVersPositionRepos(true, true);
    int32_t ticks = 0;
    const FinMouvement fin = MouvementUnique(pas[0], pas[1], pas[2], pas[3],
                                             TableMachineCourante.VitesseDecoupeParDefaut, ticks);
    if (fin == FinMouvement::Interrompue) {
        return FinExecution::Fermeture;
    }
    if (fin == FinMouvement::Refusee || fin == FinMouvement::Echouee) {
        return FinExecution::OrigineInterrompue;
    }
    const uint8_t f = TamponInterpolateur[OctetFinMouvement];
    // A stop the run did not ask for (0x04) is a stop too: the wire is not at its rest position.
    if (fin == FinMouvement::NonLancee || ArretDemande ||
        (f & (ArretUrgenceMachine | ArretParCommande))) {
        ArretDemande = false;
        return TerminerAvecMessage(FinExecution::OrigineInterrompue, MessageArretOrigine,
                                   platform::MessageIcon::Critical);
    }
    if (f & ArretInterrupteurOrigine) {
        return TerminerAvecMessage(FinExecution::Interrupteur, MessageOrigineOuverte,
                                   platform::MessageIcon::Critical);
    }
    if (f & ArretFinDeCourse) {
        return TerminerAvecMessage(FinExecution::Interrupteur, MessageFinDeCourseOuverte,
                                   platform::MessageIcon::Critical);
    }
    return std::nullopt;
}

} // namespace

QString TexteAvecContact(const char *texte)
{
    return QString::fromUtf8(texte) + QStringLiteral(" => ") +
           QString::fromUtf8(AdresseContactSupport);
}

bool MettreEnSecuriteAvantBoite(const QString &procedure, ProgrammeCarte programme)
{
    // A make-safe already pending had its box: one box per outage.
    const bool dejaSignalee = MiseEnSecuriteEnAttente();
    const ResultatBoucle securite = MettreMachineEnSecurite({}, programme);
    if (!securite.Reussi) {
        ViderTamponEnvoi();
        if (!dejaSignalee) {
            AfficherEchecEnvoi(securite.Statut, procedure);
        }
    }
    return securite.Reussi;
}

void AfficherMessage(int numero, platform::MessageIcon icone)
{
    platform::dialogs().message(MessagesLangue.Texte(numero), MessagesLangue.Titre(numero), icone,
                                platform::MessageButtons::Ok, numero);
}

bool ControlesLancementMachine(const ServicesMachine &services)
{
    return ControlesActionMachine(services) && ControleInterrupteurs() == 1;
}

FinExecution LancerDecoupe(const ServicesMachine &services)
{
    if (!ControlesLancementMachine(services)) {
        return FinExecution::Refusee;
    }
    return ExecutionDecoupe(!TableMachineCourante.OrigineAutomatique, services);
}

FinExecution ExecutionDecoupe(bool SansRechercheOrigine, const ServicesMachine &services)
{
    GardeActionMachine garde;
    if (!garde.Accordee() || !CoupeChargeable()) {
        return FinExecution::Refusee;
    }
    ArretDemande = false;
    ArretAvantDepart = false;
    if (!SansRechercheOrigine) {
        if (const std::optional<FinExecution> fin = RechercheOrigineDecoupe(services)) {
            return *fin;
        }
    }

    ChangementChauffeDemande = false;
    int32_t statutEchec = StatutEnvoiReussi;
    const FinStreaming fin = EnvoiSalvesDecoupe(services, statutEchec);
    switch (fin) {
    case FinStreaming::Fermeture:
        return FinExecution::Fermeture;
    case FinStreaming::Demarrage:
        return FinExecution::DemarrageImpossible;
    case FinStreaming::AvantDepart:
        ArretAvantDepart = false;
        return TerminerAvecMessage(FinExecution::ArretAvantMouvement, MessageArretAvantMouvement,
                                   platform::MessageIcon::Critical);
    case FinStreaming::Echec:
    case FinStreaming::EchecSignale:
        MettreMachineEnSecurite();
        ViderTamponEnvoi();
        if (fin == FinStreaming::Echec)
            AfficherEchecEnvoi(statutEchec, ProcedureStreaming);
        return FinExecution::Echec;
    case FinStreaming::ProgrammeEfface:
        ArretDemande = false;
        if (!MettreEnSecuriteAvantBoite(ProcedureStreaming)) {
            return FinExecution::Echec;
        }
        platform::dialogs().message(
            QStringLiteral("L'interpolateur n'a plus le programme de la découpe : elle ne peut "
                           "pas être reprise.\r\nLa chauffe est coupée."),
            QString(), platform::MessageIcon::Critical);
        return FinExecution::ErreurPositionStop;
    case FinStreaming::Rapport:
        break;
    }

    const uint8_t f = TamponInterpolateur[OctetFinMouvement];
    if (f & FinProgramme) {
        return TerminerAvecMessage(FinExecution::Terminee, MessageDecoupeTerminee,
                                   platform::MessageIcon::Information);
    }
    if (f & (ArretInterrupteurOrigine | ArretFinDeCourse)) {
        return TerminerAvecMessage(FinExecution::Interrupteur,
                                   (f & ArretInterrupteurOrigine) ? MessageOrigineOuverte
                                                                  : MessageFinDeCourseOuverte,
                                   platform::MessageIcon::Critical);
    }
    // STOP, the machine's STOP button, or a report no other case knows: a stop. Before the
    // motion it ends the run; inside the cut the resume panel takes over.
    ArretDemande = false;
    if (SegmentCourant <= 1) {
        return TerminerAvecMessage(FinExecution::ArretAvantMouvement, MessageArretAvantMouvement,
                                   platform::MessageIcon::Critical);
    }
    const bool position = CalculPositionStop();
    if (!MettreEnSecuriteAvantBoite(ProcedureStreaming)) {
        return FinExecution::Echec;
    }
    if (!position) {
        platform::dialogs().message(
            TexteAvecContact("Erreur dans le calcul de la position du Stop"), QString());
        return FinExecution::ErreurPositionStop;
    }
    return FinExecution::Reprise;
}

bool CalculPositionStop()
{
    NBRt = NBRtRestant = 0;
    const std::optional<RapportEtat> rapport = LireRapportEtat();
    if (!rapport) {
        return false;
    }
    // One number, read once: the tick count and the interpolation both follow it.
    const int64_t a = rapport->NumeroSalve;
    if (a < 2 || a > DernierIndexSalves() || !CoupeChargeable()) {
        return false;
    }
    SegmentCourant = int32_t(a);
    NBRt = NBRtSalve(SalvesDecoupe[std::size_t(a - 1)]);
    if (NBRt < 1) {
        NBRt = 0;
        return false;
    }
    NBRtRestant = TicksRestantsBornes(rapport->TicksRestants, NBRt);
    PositionStop = PositionDansSalve(SegmentCourant, FractionSalve(NBRt, NBRtRestant));
    return true;
}

QString TexteSegmentStop()
{
    return Libelles(25) + QString::number(SegmentCourant - 1);
}

PositionMm PositionStopMm()
{
    const auto mm = [](int32_t pas, int axe) {
        const double parTour = TableInterpolateur.PasParTour[axe];
        return parTour == 0
                   ? 0.0f
                   : float(double(pas) * double(TableInterpolateur.MmParTour[axe]) / parTour);
    };
    return {mm(PositionStop[0], AxeX1), mm(PositionStop[1], AxeY1)};
}

void PreparerFinDecoupe()
{
    std::vector<PointSequence> &points = TrajetDecoupe.Points;
    const int32_t s = SegmentCourant;
    if (s < 2 || std::size_t(s) > points.size()) {
        return;
    }
    const PositionMm arret = PositionStopMm();
    points[std::size_t(s - 2)].X = arret.X;
    points[std::size_t(s - 2)].Y = arret.Y;
    if (s > 2) {
        points.erase(points.begin(), points.begin() + (s - 2));
        points.front().Rapide = false;
    }
}

void PreparerRetourApresStop(int route, float vitesseDecoupe)
{
    std::vector<PointSequence> &points = TrajetDecoupe.Points;
    const PositionMm arret = PositionStopMm();
    const float hautY =
        TableMachineCourante.OrigineEnHaut ? float(TableMachineCourante.CourseY) : 0.0f;
    std::vector<PointXY> route3;
    if (SegmentCourant < 3) {
        route3 = {{arret.X, arret.Y}, {0, hautY}};
    } else if (route == 1) {
        route3 = {{arret.X, arret.Y}, {0, arret.Y}, {0, hautY}};
    } else {
        route3 = {{arret.X, arret.Y}, {arret.X / 2, (arret.Y + hautY) / 2}, {0, hautY}};
    }
    points.resize(route3.size());
    for (std::size_t k = 0; k < route3.size(); ++k) {
        points[k].X = route3[k].X;
        points[k].Y = route3[k].Y;
        points[k].Vitesse = vitesseDecoupe;
        points[k].Rapide = false;
    }
}

bool CouperChauffeApresStop()
{
    ArretDemande = true;
    const ResultatBoucle chauffe = CouperChauffeAcquittee();
    if (!chauffe.Reussi) {
        AfficherEchecEnvoi(chauffe.Statut, QStringLiteral("EnvoiBytes"));
    }
    return chauffe.Reussi;
}

bool AnnulerRepriseMachine()
{
    const bool ok = MettreEnSecuriteAvantBoite(QStringLiteral("EnvoiBytes"));
    AfficherMessage(MessageAnnulationReprise, platform::MessageIcon::Information);
    return ok;
}
