#include "core/model/boucles_machine.h"

#include "core/model/comm_interpolateur.h"
#include "platform/core/clock.h"
#include "platform/core/dialogs.h"
#include "platform/core/stop_signals.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <cmath>

bool ArretDemande = false;
bool AnnulationOrigineDemandee = false;
bool FermetureDemandee = false;

namespace {

int profondeurPompe = 0;
int profondeurAction = 0;

bool securiteEnAttente = false;
int profondeurSecurite = 0; // inside a make-safe: its exchanges are the make-safe's own
std::function<void(bool)> signalementSecurite;
// Stop and heat-off acknowledged by a make-safe pass, and no exchange but the make-safe's since:
// the machine stands still and cold, whatever loop is still on the stack.
bool machineArreteeFroide = false;

bool finCommencee = false;
qint64 echeanceFinUs = 0;
qint64 reserveFinUs = 0;
// The end owes a machine that may be active one whole make-safe pass, whatever the clock says.
bool passeFinDue = false;
// The make-safe under way began on a machine that may be active: its pass is the one owed.
bool securiteSurMachineActive = false;
int profondeurIndivisible = 0;

constexpr std::array<const char *, 4> NomsAxes = {"X1", "Y1", "X2", "Y2"};

} // namespace

void LeverDrapeauxArret()
{
    ArretDemande = true;
    AnnulationOrigineDemandee = true;
}

bool ArretOuAnnulationDemande()
{
    return ArretDemande || AnnulationOrigineDemandee;
}

void PomperEvenements()
{
    ++profondeurPompe;
    platform::eventPump().processEvents();
    --profondeurPompe;
}

bool DansPompeEvenements()
{
    return profondeurPompe > 0;
}

void PauseBoucle(const BornesBoucle &bornes)
{
    platform::clock().pause(bornes.PauseUs);
}

bool EchangeRetenuParLeProgramme(int32_t Statut)
{
    return Statut == StatutFinProgrammeEnCours || Statut == StatutDelaiFinEcoule;
}

namespace {

bool PasseFinGarantie()
{
    return profondeurSecurite > 0 && securiteSurMachineActive && passeFinDue;
}

} // namespace

ResultatBoucle RepeterJusquAcquittement(const std::function<int32_t()> &echange,
                                        const std::function<bool()> &acquitte,
                                        const BornesBoucle &bornes)
{
    ResultatBoucle resultat;
    const qint64 debut = platform::clock().microseconds();
    int echecs = 0;
    int32_t dernierEchec = StatutSansAcquittement;
    while (true) {
        // The reserve's test first: a stop signal read there starts the end, and with it the
        // pass it owes. A step of that pass is tried once, whatever the clock says: the end's
        // delay bounds only the passes after it.
        const bool reserveEcoulee = ReserveFinProgrammeEcoulee();
        const bool passeDue = PasseFinGarantie();
        if (passeDue ? resultat.Echanges > 0 : reserveEcoulee) {
            resultat.Statut = resultat.Echanges > 0 ? dernierEchec : StatutDelaiFinEcoule;
            return resultat;
        }
        const int32_t statut = echange();
        ++resultat.Echanges;
        if (statut == StatutEnvoiReussi) {
            echecs = 0;
            if (acquitte()) {
                resultat.Reussi = true;
                return resultat;
            }
            dernierEchec = StatutSansAcquittement;
        } else {
            ++echecs;
            dernierEchec = statut;
        }
        if (echecs >= bornes.EchecsConsecutifsMax || resultat.Echanges >= bornes.TentativesMax ||
            platform::clock().microseconds() - debut > bornes.DelaiSansReponseUs) {
            resultat.Statut = dernierEchec;
            return resultat;
        }
        PauseBoucle(bornes);
    }
}

ResultatBoucle EnvoyerJusquAcquittement(uint8_t Code, uint8_t Param1, uint8_t Param2,
                                        const std::function<bool()> &acquitte,
                                        const BornesBoucle &bornes)
{
    return RepeterJusquAcquittement([&] { return EnvoyerCommande(Code, Param1, Param2); }, acquitte,
                                    bornes);
}

ResultatBoucle ArreterMouvementAcquitte(const BornesBoucle &bornes)
{
    return EnvoyerJusquAcquittement(
        ArretMouvement, 0, 0,
        [] { return (TamponInterpolateur[OctetAcquittement] & BitArretFait) != 0; }, bornes);
}

ResultatBoucle CouperChauffeAcquittee(const BornesBoucle &bornes)
{
    return EnvoyerJusquAcquittement(
        ConsigneChauffe, 0, 0, [] { return TamponInterpolateur[OctetAcquittement] == 0; }, bornes);
}

ResultatBoucle EffacerProgrammeCarte(const BornesBoucle &bornes)
{
    ++profondeurSecurite;
    const ResultatBoucle resultat = EnvoyerJusquAcquittement(
        PilotageProgramme, ProgrammeEffacer, 0, [] { return true; }, bornes);
    --profondeurSecurite;
    return resultat;
}

ResultatBoucle AllumerChauffeAcquittee(uint8_t octet, bool echoOctet, const BornesBoucle &bornes)
{
    return EnvoyerJusquAcquittement(
        ConsigneChauffe, 1, octet,
        [octet, echoOctet] {
            return echoOctet ? TamponInterpolateur[OctetChauffeEnVigueur] == octet
                             : TamponInterpolateur[OctetAcquittement] == 1;
        },
        bornes);
}

namespace {

// The retry timer, made at the first pending make-safe when an application object exists (the
// model suites have none: they retry by hand). The application's quit runs the last try. The
// application owns it; once the application is gone nothing here touches Qt: the process's exit
// hook may still make the machine safe after that. A plain pointer, so that no destructor of
// static storage runs before that hook.
QTimer *minuterieReessai = nullptr;

QTimer *MinuterieReessai()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    if (!minuterieReessai) {
        minuterieReessai = new QTimer(application);
        minuterieReessai->setInterval(IntervalleReessaiSecuriteMs);
        QObject::connect(minuterieReessai, &QObject::destroyed, [] { minuterieReessai = nullptr; });
        QObject::connect(minuterieReessai, &QTimer::timeout, [] { ReessayerMiseEnSecurite(); });
        QObject::connect(application, &QCoreApplication::aboutToQuit,
                         [] { MiseEnSecuriteFinProgramme(); });
    }
    return minuterieReessai;
}

void DefinirSecuriteEnAttente(bool enAttente)
{
    const bool change = enAttente != securiteEnAttente;
    securiteEnAttente = enAttente;
    if (QTimer *minuterie = MinuterieReessai()) {
        if (enAttente && !minuterie->isActive()) {
            minuterie->start();
        } else if (!enAttente) {
            minuterie->stop();
        }
    }
    if (change && signalementSecurite) {
        signalementSecurite(enAttente);
    }
}

// "S", "P" 0, "B" 0 once each, every step tried even when one fails.
ResultatBoucle PasseMiseEnSecurite(const BornesBoucle &bornes, ProgrammeCarte programme)
{
    const ResultatBoucle arret = ArreterMouvementAcquitte(bornes);
    const ResultatBoucle chauffe = CouperChauffeAcquittee(bornes);
    const ResultatBoucle effacement = programme == ProgrammeCarte::Garder
                                          ? ResultatBoucle{true, StatutEnvoiReussi, 0}
                                          : EffacerProgrammeCarte(bornes);
    // A pass gone through during the end is the one it owed, whatever came of it.
    if (finCommencee)
        passeFinDue = false;
    if (arret.Reussi && chauffe.Reussi)
        machineArreteeFroide = true;
    ResultatBoucle resultat = effacement;
    for (const ResultatBoucle &etape : {arret, chauffe, effacement}) {
        if (!etape.Reussi) {
            resultat = etape;
            break;
        }
    }
    resultat.Echanges = arret.Echanges + chauffe.Echanges + effacement.Echanges;
    return resultat;
}

} // namespace

ResultatBoucle MettreMachineEnSecurite(const BornesBoucle &bornes, ProgrammeCarte programme)
{
    // Read first: a stop signal not yet seen starts the end here, with the pass it owes.
    const bool reserveEcoulee = ReserveFinProgrammeEcoulee();
    const bool active = MachinePeutEtreActive();
    // Nothing may be heated or moving, and no time is left to make sure: nothing is owed.
    if (reserveEcoulee && !active)
        return {true, StatutEnvoiReussi, 0};
    // Already pending: its delay was spent before the box; one pass, the timer does the rest.
    // The board's program is then no longer worth keeping: the whole make-safe is pending.
    const qint64 delai = securiteEnAttente ? 0 : bornes.DelaiMiseEnSecuriteUs;
    if (securiteEnAttente)
        programme = ProgrammeCarte::Effacer;
    const qint64 debut = platform::clock().microseconds();
    securiteSurMachineActive = active;
    ++profondeurSecurite;
    ResultatBoucle resultat = PasseMiseEnSecurite(bornes, programme);
    int echanges = resultat.Echanges;
    // Passes are capped too, whatever the clock does.
    for (int passes = 1;
         !resultat.Reussi && passes < bornes.TentativesMax &&
         platform::clock().microseconds() - debut < delai && !DelaiFinProgrammeEcoule();
         ++passes) {
        PauseBoucle(bornes);
        resultat = PasseMiseEnSecurite(bornes, programme);
        echanges += resultat.Echanges;
    }
    --profondeurSecurite;
    securiteSurMachineActive = false;
    resultat.Echanges = echanges;
    DefinirSecuriteEnAttente(!resultat.Reussi);
    return resultat;
}

bool MachinePeutEtreActive()
{
    return securiteEnAttente || ChauffePeutEtreActive() ||
           (GardeActionMachine::ActionEnCours() && !machineArreteeFroide);
}

ResultatBoucle CouperChauffeSinonSecurite(const BornesBoucle &bornes)
{
    const ResultatBoucle chauffe = CouperChauffeAcquittee(bornes);
    return chauffe.Reussi ? chauffe : MettreMachineEnSecurite(bornes);
}

bool MiseEnSecuriteEnAttente()
{
    return securiteEnAttente;
}

namespace {

// Short: one call per step, so a timer tick never holds the interface for long.
ResultatBoucle EssaiCourtMiseEnSecurite()
{
    BornesBoucle courte;
    courte.EchecsConsecutifsMax = 1;
    courte.TentativesMax = 5;
    courte.DelaiMiseEnSecuriteUs = 0;
    return MettreMachineEnSecurite(courte);
}

} // namespace

bool ReessayerMiseEnSecurite()
{
    if (securiteEnAttente && profondeurSecurite == 0) {
        EssaiCourtMiseEnSecurite();
    }
    return !securiteEnAttente;
}

int32_t MiseEnSecuriteAvantEchange()
{
    if (!securiteEnAttente || profondeurSecurite > 0) {
        return StatutEnvoiReussi;
    }
    const ResultatBoucle securite = EssaiCourtMiseEnSecurite();
    return securite.Reussi ? StatutEnvoiReussi : securite.Statut;
}

void MiseEnSecuriteFinProgramme()
{
    if (securiteEnAttente && profondeurSecurite == 0) {
        MettreMachineEnSecurite();
    }
}

void DefinirSignalementMiseEnSecurite(std::function<void(bool)> signalement)
{
    signalementSecurite = std::move(signalement);
}

void OublierMiseEnSecuriteEnAttente()
{
    DefinirSecuriteEnAttente(false);
    machineArreteeFroide = false;
}

void CommencerFinProgramme(const BornesBoucle &bornes)
{
    if (finCommencee)
        return;
    finCommencee = true;
    passeFinDue = true;
    // An end asked by a signal counts from the signal's arrival: the exchange that was in flight
    // then, however long the board took over it, already counts against the delay.
    const qint64 depuisSignal = platform::StopSignals::microsecondsSinceReceived();
    echeanceFinUs = platform::clock().microseconds() - depuisSignal + bornes.DelaiMiseEnSecuriteUs;
    reserveFinUs = bornes.ReserveFinProgrammeUs;
}

namespace {

// Microseconds left before the end's deadline; a stop signal received starts the end first.
std::optional<qint64> AvantEcheanceFin()
{
    if (platform::StopSignals::received())
        CommencerFinProgramme();
    if (!finCommencee)
        return std::nullopt;
    return echeanceFinUs - platform::clock().microseconds();
}

} // namespace

bool DelaiFinProgrammeEcoule()
{
    const std::optional<qint64> reste = AvantEcheanceFin();
    return reste && *reste <= 0;
}

bool ReserveFinProgrammeEcoulee()
{
    const std::optional<qint64> reste = AvantEcheanceFin();
    return reste && *reste + reserveFinUs <= 0;
}

std::optional<int32_t> EchangeRetenuParFin()
{
    // The make-safe's own exchanges go through its steps (RepeterJusquAcquittement), which hold
    // them to the end's reserve themselves, but for the pass the end owes.
    if (profondeurSecurite > 0)
        return std::nullopt;
    if (profondeurIndivisible == 0) {
        // After a stop signal the program is ending: only what makes the machine safe still goes
        // out, so that every loop reaches its next pump (where the end runs) after the exchange
        // in flight, instead of going on with the board.
        if (platform::StopSignals::received())
            return StatutFinProgrammeEnCours;
        if (ReserveFinProgrammeEcoulee())
            return StatutDelaiFinEcoule;
    }
    // Any other order may set the machine going again.
    machineArreteeFroide = false;
    return std::nullopt;
}

void OublierFinProgramme()
{
    finCommencee = false;
    passeFinDue = false;
    echeanceFinUs = 0;
}

SequenceIndivisible::SequenceIndivisible()
{
    // The end begun (a stop signal included) refuses the sequence whole.
    if (AvantEcheanceFin())
        return;
    accordee_ = true;
    ++profondeurIndivisible;
}

SequenceIndivisible::~SequenceIndivisible()
{
    if (accordee_)
        --profondeurIndivisible;
}

GardeScrutation::GardeScrutation(const BornesBoucle &bornes)
    : bornes_(bornes), derniereReponseUs_(platform::clock().microseconds())
{
}

bool GardeScrutation::Continuer(int32_t statutTour)
{
    const qint64 maintenant = platform::clock().microseconds();
    if (statutTour == StatutEnvoiReussi) {
        echecsConsecutifs_ = 0;
        derniereReponseUs_ = maintenant;
        return true;
    }
    ++echecsConsecutifs_;
    statutEchec_ = statutTour;
    return echecsConsecutifs_ < bornes_.EchecsConsecutifsMax &&
           maintenant - derniereReponseUs_ <= bornes_.DelaiSansReponseUs;
}

GardeActionMachine::GardeActionMachine()
{
    if (profondeurAction > 0 && profondeurPompe > 0) {
        return;
    }
    // A board back since the outage is made safe first; one still away refuses the action.
    if (!ReessayerMiseEnSecurite()) {
        return;
    }
    accordee_ = true;
    ++profondeurAction;
}

GardeActionMachine::~GardeActionMachine()
{
    if (accordee_) {
        --profondeurAction;
    }
}

bool GardeActionMachine::ActionEnCours()
{
    return profondeurAction > 0;
}

std::optional<QString> MotifRefusTable(const TableMachine &table)
{
    QStringList motifs;
    for (int k = 1; k <= 4; ++k) {
        const QString axe = QLatin1String(NomsAxes[std::size_t(k - 1)]);
        // "not above 0" also catches a value that is not a number.
        if (!(table.PasParTourMoteur[k] > 0) || !std::isfinite(table.PasParTourMoteur[k])) {
            motifs << QStringLiteral("- le nombre de pas par tour du moteur de l'axe %1 doit "
                                     "être supérieur à 0")
                          .arg(axe);
        }
        if (!(table.MicroPas[k] > 0)) {
            motifs << QStringLiteral("- le nombre de micro-pas de l'axe %1 doit être supérieur "
                                     "à 0")
                          .arg(axe);
        }
        if (!(table.MmParTour[k] > 0) || !std::isfinite(table.MmParTour[k])) {
            motifs << QStringLiteral("- le déplacement par tour de l'axe %1 (mm) doit être "
                                     "supérieur à 0")
                          .arg(axe);
        }
    }
    if (table.Frequence < 10000 || table.Frequence > 50000 || table.Frequence % 10000 != 0) {
        motifs << QStringLiteral("- la fréquence de l'interpolateur (%1 Hz) doit valoir 10000, "
                                 "20000, 30000, 40000 ou 50000 Hz")
                      .arg(table.Frequence);
    }
    if (table.PenteAcceleration >= 16) {
        motifs << QStringLiteral("- la pente d'accélération (%1) doit être inférieure à 16")
                      .arg(table.PenteAcceleration);
    }
    if (motifs.isEmpty()) {
        return std::nullopt;
    }
    return QStringLiteral("La table machine \"%1\" ne peut pas piloter la machine :\r\n%2\r\n"
                          "Aucune commande n'a été envoyée à l'interpolateur.")
        .arg(table.Nom, motifs.join(QStringLiteral("\r\n")));
}

bool VerifierTablePilotable(const TableMachine &table)
{
    const std::optional<QString> motif = MotifRefusTable(table);
    if (!motif) {
        return true;
    }
    platform::dialogs().message(*motif, QString(), platform::MessageIcon::Critical);
    return false;
}
