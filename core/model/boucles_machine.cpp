#include "core/model/boucles_machine.h"

#include "core/model/comm_interpolateur.h"
#include "platform/core/clock.h"
#include "platform/core/dialogs.h"

#include <QStringList>

#include <cmath>

bool ArretDemande = false;
bool AnnulationOrigineDemandee = false;
bool FermetureDemandee = false;

namespace {

int profondeurPompe = 0;
int profondeurAction = 0;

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

ResultatBoucle RepeterJusquAcquittement(const std::function<int32_t()> &echange,
                                        const std::function<bool()> &acquitte,
                                        const BornesBoucle &bornes)
{
    ResultatBoucle resultat;
    const qint64 debut = platform::clock().microseconds();
    int echecs = 0;
    int32_t dernierEchec = StatutSansAcquittement;
    while (true) {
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

ResultatBoucle MettreMachineEnSecurite(const BornesBoucle &bornes)
{
    const ResultatBoucle arret = ArreterMouvementAcquitte(bornes);
    const ResultatBoucle chauffe = CouperChauffeAcquittee(bornes);
    const ResultatBoucle effacement = EnvoyerJusquAcquittement(
        PilotageProgramme, ProgrammeEffacer, 0, [] { return true; }, bornes);
    for (const ResultatBoucle &etape : {arret, chauffe, effacement}) {
        if (!etape.Reussi) {
            return etape;
        }
    }
    return effacement;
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
