/*
 * Turns a cut path in mm into the octets the board executes. Points become absolute motor steps,
 * neighbouring points are subtracted to give relative moves, and each move is encoded with its
 * tick count, directions and speed ramp; the heat-up salvo then takes element 0. The ramp periods
 * must be computed before a ramped move is encoded, since until then they read 0. Failures travel
 * as a status, and the inner steps of a cut show no box, so that one failure gives at most one.
 */
#include "core/model/salves.h"

#include "core/model/fonctions.h"
#include "core/model/format.h"
#include "core/model/image_table.h"
#include "core/model/type_machine.h"
#include "platform/core/dialogs.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

TableauAcceleration TableAcceleration;
TrajetPas TrajetPasDecoupe;
// Emptied when a preparation fails, unlike TrajetPasDecoupe, which may then still hold earlier or
// partly converted points.
std::vector<SalveDataPas> SalvesDecoupe;

namespace {

constexpr double PeriodeUnite = 6000000.0;       // ramp periods count 1/6,000,000 s
constexpr double DenominateurRampe = 16711425.0; // 255 x 65535
constexpr int32_t PasFrequence = 10000;
constexpr float FacteurOctetChauffe = 2.55f;

// Byte offsets in Octets.
constexpr std::size_t OctetFlags = 0;
constexpr std::size_t OctetNBRt = 1;
constexpr std::size_t OctetPasX1 = 5; // then Y1, X2, Y2, 4 bytes each
constexpr std::size_t OctetCodeDebut = 25;
constexpr std::size_t OctetCodeFin = 26;
constexpr std::size_t OctetDebutDeceleration = 27;
constexpr std::size_t OctetChauffe = 25;

constexpr int32_t PeriodeMaximale = 32767; // the board keeps ramp periods in 15 bits

constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();

// Writes the bytes in the order NBRtSalve reads them. The highest position used is 27, which ends
// exactly on the last octet, 30.
void Ecrire32(SalveDataPas &s, std::size_t position, int32_t valeur)
{
    s.Octets[position] = ExtraireOctet0(valeur);
    s.Octets[position + 1] = ExtraireOctet1(valeur);
    s.Octets[position + 2] = ExtraireOctet2(valeur);
    s.Octets[position + 3] = ExtraireOctet3(valeur);
}

// Guarantees that Frequence / PasFrequence is a whole code from 1 to 5, the only values
// TableAcceleration can be indexed with; 25,000 is refused.
bool FrequenceValide(int32_t F)
{
    return F >= PasFrequence && F <= 5 * PasFrequence && F % PasFrequence == 0;
}

// The ramp code whose period is nearest to `periode`, scanning up from code 0 and moving on only
// to a strictly nearer one, so a tie keeps the lower code.
int CodePlusProche(int a, double periode)
{
    int meilleur = 0;
    double ecart = std::fabs(double(TableAcceleration(a, 0)) - periode);
    for (int c = 1; c < TableauAcceleration::NbCodesRampe; ++c) {
        const double e = std::fabs(double(TableAcceleration(a, c)) - periode);
        if (e < ecart) {
            ecart = e;
            meilleur = c;
        }
    }
    return meilleur;
}

// Octets already written stay in the returned copy, so a caller must test Statut before using
// them.
SalveDataPas Echec(SalveDataPas s, int16_t statut)
{
    s.Statut = statut;
    return s;
}

// Steps 1 to 4 of every salvo: the checks that do not depend on the move, and the one-tick salvo
// of a move without steps. Returns the salvo when it is already decided.
std::optional<SalveDataPas> VerifierTableEtPasNuls(bool pasNuls)
{
    SalveDataPas s;
    if (!FrequenceValide(TableInterpolateur.Frequence)) {
        return Echec(s, SalveFrequenceInvalide);
    }
    if (TableInterpolateur.PenteAcceleration >= 16) {
        return Echec(s, SalvePenteInvalide);
    }
    // Tested after the table checks, so a wrong frequency or ramp index is reported even for a
    // move without steps. Only the first NBRt octet is set: the others, flags included, are
    // already 0.
    if (pasNuls) {
        s.Octets[OctetNBRt] = 1;
        s.Duree = 0;
        s.Statut = SalveReussie;
        return s;
    }
    return std::nullopt;
}

// Runs a move without steps first, only to get the frequency and ramp index checks, then
// overwrites its flags and tick count. `messages` decides whether a failed check shows its box
// here or is left to the caller.
SalveDataPas SalveChauffe(int16_t Delai, uint8_t Chauffe, bool messages)
{
    SalveDataPas s = messages ? CalculSalveDataPas(0, 0, 0, 0, 0, 0, 0)
                              : CalculerSalveSansMessage(0, 0, 0, 0, 0, 0, 0);
    if (s.Statut != SalveReussie) {
        return s;
    }
    s.Octets[OctetFlags] = FlagSalveChauffe;
    if (Delai < 0) {
        return Echec(s, SalveEchecCalcul);
    }
    // Cannot overflow: the largest delay, 32,767 s, at the highest accepted frequency, 50,000,
    // gives 1,638,350,000 ticks. A delay of 20 s at 10 kHz gives 200,000.
    Ecrire32(s, OctetNBRt, int32_t(Delai) * TableInterpolateur.Frequence);
    // The float constant lies just under 2.55, so 50 % of a ceiling of 100 gives 127.4999976 and
    // the octet 127, not a tie at 127.5.
    const std::optional<uint8_t> octet =
        CByte(double(Chauffe) * double(ChauffeMaxi) / 100.0 * double(FacteurOctetChauffe));
    if (!octet) {
        return Echec(s, SalveEchecCalcul);
    }
    s.Octets[OctetChauffe] = *octet;
    s.Duree = 0;
    s.Statut = SalveReussie;
    return s;
}

// mm -> steps on axis k, half to even; nothing when the result leaves 32 bits or MmParTour is 0.
std::optional<int32_t> MmEnPas(float mm, int k)
{
    const float mmParTour = TableInterpolateur.MmParTour[k];
    if (mmParTour == 0) {
        return std::nullopt;
    }
    return CLng(double(mm) * double(TableInterpolateur.PasParTour[k]) / double(mmParTour));
}

// Steps of the top of the Y travel on axis k (2 or 4): PasParTour x CourseY, a 32-bit product,
// then divided by MmParTour and rounded half to even.
std::optional<int32_t> PasHautCourse(int k)
{
    // Multiplied on 64 bits so that a product too large for 32 bits can be detected and refused
    // below instead of overflowing.
    const int64_t produit =
        int64_t(TableInterpolateur.PasParTour[k]) * int64_t(TableMachineCourante.CourseY);
    const float mmParTour = TableInterpolateur.MmParTour[k];
    if (produit > Int32Max || produit < std::numeric_limits<int32_t>::min() || mmParTour == 0) {
        return std::nullopt;
    }
    return CLng(double(produit) / double(mmParTour));
}

} // namespace

int32_t NBRtSalve(const SalveDataPas &salve)
{
    return AssemblerOctetsEnLong(salve.Octets[OctetNBRt], salve.Octets[OctetNBRt + 1],
                                 salve.Octets[OctetNBRt + 2], salve.Octets[OctetNBRt + 3]);
}

void CalculTableDiviseursVitesse()
{
    for (int a = 1; a <= TableauAcceleration::NbCodesFrequence; ++a) {
        for (int c = 0; c < TableauAcceleration::NbCodesRampe; ++c) {
            // The second term keeps the rate above 0 at code 0, so the division below is always
            // defined. For a = 1, code 1 gives 39.22 + 91.20 = 130.41 ticks/s, hence a period of
            // 46008.
            const double cadence = double(a) * PasFrequence / 255.0 * c +
                                   (255.0 - c) * PeriodeUnite / DenominateurRampe;
            TableAcceleration.Periodes[static_cast<std::size_t>(
                (a - 1) * TableauAcceleration::NbCodesRampe + c)] =
                float(ArrondiPair(PeriodeUnite / cadence));
        }
    }
}

// The order of the checks decides which status is returned when several would fail. Octets and
// Duree are meaningful only with SalveReussie.
SalveDataPas CalculerSalveSansMessage(float VitesseDebut, float VitesseCroisiere, float VitesseFin,
                                      int32_t PasX1, int32_t PasY1, int32_t PasX2, int32_t PasY2)
{
    const std::array<int32_t, 4> pas = {PasX1, PasY1, PasX2, PasY2};
    const bool pasNuls = std::all_of(pas.begin(), pas.end(), [](int32_t p) { return p == 0; });
    if (std::optional<SalveDataPas> decidee = VerifierTableEtPasNuls(pasNuls)) {
        return *decidee;
    }
    SalveDataPas s;
    for (float v : {VitesseDebut, VitesseCroisiere, VitesseFin}) {
        if (std::fabs(double(v)) <= VitesseSalveMinimale) {
            return Echec(s, SalveVitesseNulle);
        }
    }
    // A NaN compares false in the loop above and would get through it, so it is caught here along
    // with infinities. Negative speeds pass both loops; a negative cruise speed fails later, on
    // its tick count.
    for (float v : {VitesseDebut, VitesseCroisiere, VitesseFin}) {
        if (!std::isfinite(v)) {
            return Echec(s, SalveEchecCalcul);
        }
    }

    const int P = TableInterpolateur.PenteAcceleration;
    // K doubles with each ramp index: 512 for index 0, 16,777,216 for index 15. It sets how long
    // the board holds each ramp code.
    const double K = std::ldexp(1.0, P + 9);
    const int a = TableInterpolateur.Frequence / PasFrequence;
    const double F = TableInterpolateur.Frequence;

    std::array<double, 4> d{};
    for (int k = 1; k <= 4; ++k) {
        const int32_t pasParTour = TableInterpolateur.PasParTour[k];
        if (pasParTour == 0) {
            return Echec(s, SalveEchecCalcul);
        }
        // Signed displacement of the axis in mm, computed back from the steps so that the duration
        // matches the rounded move actually sent.
        d[std::size_t(k - 1)] =
            double(TableInterpolateur.MmParTour[k]) * pas[std::size_t(k - 1)] / pasParTour;
    }

    uint8_t flags = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        // Steps of (100, -50, 100, -50) give 1 + 4 = 5, and 37 once the ramp flag is added.
        if (pas[k] >= 0) {
            flags |= uint8_t(1u << k);
        }
    }
    // A ramp is needed as soon as the start or the end is slower than the cruise. Ratios are
    // narrowed to float first, so a difference below float precision counts as equal speeds.
    const bool rampe = float(double(VitesseCroisiere) / VitesseDebut) > 1.0f ||
                       float(double(VitesseCroisiere) / VitesseFin) > 1.0f;
    if (rampe) {
        flags |= FlagSalveRampe;
    }
    s.Octets[OctetFlags] = flags;

    // The longer of the two towers' paths sets the time (side 2 on a tie).
    const double L1 = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    const double L2 = std::sqrt(d[2] * d[2] + d[3] * d[3]);
    const double L = (L2 / VitesseCroisiere >= L1 / VitesseCroisiere) ? L2 : L1;
    // Rounded up, so the move never runs faster than asked: 10 mm at 5 mm/s and 10 kHz take 20,000
    // ticks.
    const double ticks = std::ceil(F * (L / VitesseCroisiere));
    // Fewer than one tick means a zero length, for instance when MmParTour is 0, or a negative
    // cruise speed. The upper bound keeps the conversion to int32_t defined.
    if (!std::isfinite(ticks) || ticks < 1 || ticks > Int32Max) {
        return Echec(s, SalveEchecCalcul);
    }
    const auto NBRt = int32_t(ticks);
    Ecrire32(s, OctetNBRt, NBRt);

    for (std::size_t k = 0; k < 4; ++k) {
        // Widened before abs, which is undefined for the lowest int32_t. Counts of 1,073,741,824
        // steps or more are refused because their double no longer fits.
        const int64_t double_pas = 2 * std::abs(int64_t(pas[k]));
        if (double_pas > Int32Max) {
            return Echec(s, SalveEchecCalcul);
        }
        Ecrire32(s, OctetPasX1 + 4 * k, int32_t(double_pas));
    }

    if (!rampe) {
        s.Duree = float(double(NBRt) / F);
        s.Statut = SalveReussie;
        return s;
    }

    // Ramp: the board starts at the code whose period is nearest to the start speed's, climbs
    // one code per hold of K / 12,000,000 s towards 255 (full speed) and, from the deceleration
    // tick, walks down to the end code. Each code h below 255 lasts K / (2 x period(h)) ticks.
    const double Wd = (double(VitesseCroisiere) / VitesseDebut) * PeriodeUnite / F;
    const double Wf = (double(VitesseCroisiere) / VitesseFin) * PeriodeUnite / F;
    const int o = CodePlusProche(a, Wd);
    // An end speed equal to the cruise gives code 255, or 254 at 50 kHz, where both periods round
    // to 120 and the lower code wins.
    const int m = CodePlusProche(a, Wf);
    s.Octets[OctetCodeDebut] = uint8_t(o);
    s.Octets[OctetCodeFin] = uint8_t(m);
    // Refuses starts or ends much slower than the cruise: at 10 kHz, codes 0, 1 and 2 have periods
    // of 65535, 46008 and 35447.
    if (TableAcceleration(a, o) > PeriodeMaximale || TableAcceleration(a, m) > PeriodeMaximale) {
        return Echec(s, SalveEchecCalcul);
    }
    double acceleration = 0;
    double deceleration = 0;
    int sommet = 255;
    // Climb and descent are summed together, code by code, until they use up the ticks of the
    // move. Stopping early leaves in sommet the highest code considered; reaching the end keeps
    // 255, and the ticks left over are run at cruise speed.
    for (int h = std::min(o, m); h <= 254; ++h) {
        const double ticksCode = K / (2.0 * double(TableAcceleration(a, h)));
        if (h >= o) {
            acceleration += ticksCode;
        }
        if (h >= m) {
            deceleration += ticksCode;
        }
        if (acceleration + deceleration > NBRt) {
            sommet = h;
            break;
        }
    }
    // A move too short even for its deceleration alone decelerates from its first tick: the
    // tick is never negative (the board reads it unsigned).
    const double debutDeceleration = std::max(0.0, double(NBRt) - std::floor(deceleration));
    Ecrire32(s, OctetDebutDeceleration, int32_t(debutDeceleration));

    // Codes climbed and codes descended; a ramp that stops below its start (or end) code has no
    // climb (or descent) to count.
    const float croisiere = float(std::max(0.0, (double(NBRt) - acceleration - deceleration) / F));
    // With ramp index 6, K is 32,768 and each code is held 2.73 ms, so climbing from code 126 to
    // 255 takes about 0.35 s.
    const float montee = float(double(std::max(0, sommet - o)) * K / 12000000.0);
    const float descente = float(double(std::max(0, sommet - m)) * K / 12000000.0);
    s.Duree = croisiere + montee + descente;
    s.Statut = SalveReussie;
    return s;
}

void AfficherEchecSalve(int16_t Statut)
{
    const char *texte = nullptr;
    switch (Statut) {
    case SalveFrequenceInvalide:
        texte = "plantage100 CalculSalveDataPas";
        break;
    case SalvePenteInvalide:
        texte = "plantage101 CalculSalveDataPas";
        break;
    case SalveVitesseNulle:
        texte = "plantage102";
        break;
    // Success and SalveEchecCalcul both end here, so callers can pass any status without testing
    // it first.
    default:
        return;
    }
    platform::dialogs().message(QString::fromLatin1(texte));
}

SalveDataPas CalculSalveDataPas(float VitesseDebut, float VitesseCroisiere, float VitesseFin,
                                int32_t PasX1, int32_t PasY1, int32_t PasX2, int32_t PasY2)
{
    const SalveDataPas s = CalculerSalveSansMessage(VitesseDebut, VitesseCroisiere, VitesseFin,
                                                    PasX1, PasY1, PasX2, PasY2);
    AfficherEchecSalve(s.Statut);
    return s;
}

int16_t ConvertirTrajetEnSalves(const TrajetPas &Trajet, std::vector<SalveDataPas> &Salves)
{
    Salves.clear();
    const int32_t n = Trajet.NbPoints;
    // Elements 0 to n are addressed, hence n + 1 entries on each side.
    if (n < 1 || Trajet.Cote1.size() < std::size_t(n) + 1 ||
        Trajet.Cote2.size() < std::size_t(n) + 1) {
        return SalveEchecCalcul;
    }
    const float rapide = TableInterpolateur.VitesseRapideParDefaut;
    const float extremitesRapides = std::min(TableInterpolateur.VmaxSansAccXY, rapide);
    // Built apart and moved into Salves only on success, so every early return leaves the caller's
    // list empty.
    std::vector<SalveDataPas> salves(std::size_t(n) + 1);
    // A path of one point has no move: the list is then element 0 and the end salvo.
    for (int32_t i = 1; i < n; ++i) {
        const PointPas &p1 = Trajet.Cote1[std::size_t(i)];
        const PointPas &q1 = Trajet.Cote1[std::size_t(i) + 1];
        const PointPas &p2 = Trajet.Cote2[std::size_t(i)];
        const PointPas &q2 = Trajet.Cote2[std::size_t(i) + 1];
        std::array<int32_t, 4> pas{};
        // The difference of two int32_t values can need 33 bits, so it is taken on 64 and checked
        // before narrowing.
        const std::array<int64_t, 4> ecarts = {
            int64_t(q1.PasX) - p1.PasX, int64_t(q1.PasY) - p1.PasY, int64_t(q2.PasX) - p2.PasX,
            int64_t(q2.PasY) - p2.PasY};
        for (std::size_t k = 0; k < 4; ++k) {
            if (ecarts[k] > Int32Max || ecarts[k] < std::numeric_limits<int32_t>::min()) {
                return SalveEchecCalcul;
            }
            pas[k] = int32_t(ecarts[k]);
        }
        float debut = p1.Vitesse;
        float croisiere = p1.Vitesse;
        float fin = q1.Vitesse;
        if (p1.Rapide) {
            croisiere = rapide;
            // Never above the cruise speed, so a rapid move gets a ramp only when VmaxSansAccXY is
            // lower than the rapid speed.
            debut = extremitesRapides;
            fin = extremitesRapides;
        }
        SalveDataPas &s = salves[std::size_t(i)];
        s = CalculerSalveSansMessage(debut, croisiere, fin, pas[0], pas[1], pas[2], pas[3]);
        if (s.Statut != SalveReussie) {
            return s.Statut;
        }
    }
    SalveDataPas &fin = salves[std::size_t(n)];
    // The end salvo carries its flag alone; its tick and step counts stay 0.
    fin.Octets[OctetFlags] = FlagSalveFin;
    fin.Statut = SalveReussie;
    Salves = std::move(salves);
    return SalveReussie;
}

SalveDataPas CalculerSalveChauffe(int16_t Delai, uint8_t Chauffe)
{
    return SalveChauffe(Delai, Chauffe, true);
}

float PreparerDecoupe(const Sequence &Trajet, int16_t Delai, int16_t Chauffe)
{
    SalvesDecoupe.clear();
    const auto echec = [](int16_t statut) {
        SalvesDecoupe.clear();
        AfficherEchecSalve(statut);
        return -1.0f;
    };
    const int32_t n = Trajet.NbPoints();
    // The upper limit on Chauffe also makes its later conversion to uint8_t lossless.
    if (n < 1 || Delai < 0 || Chauffe < 0 || Chauffe > 255) {
        return echec(SalveEchecCalcul);
    }

    TrajetPas &trajet = TrajetPasDecoupe;
    trajet.NbPoints = n;
    // assign resets every element, so nothing of an earlier cut remains and element 0 is (0, 0)
    // unless the origin is at the top.
    trajet.Cote1.assign(std::size_t(n) + 1, PointPas{});
    trajet.Cote2.assign(std::size_t(n) + 1, PointPas{});
    if (TableMachineCourante.OrigineEnHaut) {
        const std::optional<int32_t> haut1 = PasHautCourse(AxeY1);
        const std::optional<int32_t> haut2 = PasHautCourse(AxeY2);
        if (!haut1 || !haut2) {
            return echec(SalveEchecCalcul);
        }
        trajet.Cote1[0].PasY = *haut1;
        trajet.Cote2[0].PasY = *haut2;
    }
    for (int32_t i = 1; i <= n; ++i) {
        const PointSequence &p = Trajet.Points[std::size_t(i) - 1];
        // Both towers follow the same X and Y, but each axis has its own steps per turn and mm per
        // turn, so step counts may differ. Each position is rounded from its absolute value, so
        // rounding errors do not build up along the path.
        const std::optional<int32_t> x1 = MmEnPas(p.X, AxeX1);
        const std::optional<int32_t> y1 = MmEnPas(p.Y, AxeY1);
        const std::optional<int32_t> x2 = MmEnPas(p.X, AxeX2);
        const std::optional<int32_t> y2 = MmEnPas(p.Y, AxeY2);
        if (!x1 || !y1 || !x2 || !y2) {
            return echec(SalveEchecCalcul);
        }
        trajet.Cote1[std::size_t(i)] = PointPas{*x1, *y1, p.Vitesse, p.Rapide};
        trajet.Cote2[std::size_t(i)] = PointPas{*x2, *y2, p.Vitesse, p.Rapide};
    }

    const int16_t statut = ConvertirTrajetEnSalves(trajet, SalvesDecoupe);
    if (statut != SalveReussie) {
        return echec(statut);
    }
    // No box from the salvo itself: echec shows it, and passing true would show the same one
    // twice.
    const SalveDataPas chauffe = SalveChauffe(Delai, uint8_t(Chauffe), false);
    if (chauffe.Statut != SalveReussie) {
        return echec(chauffe.Statut);
    }
    // Must follow the conversion, which replaces the whole list and leaves element 0 blank.
    SalvesDecoupe[0] = chauffe;
    float duree = 0;
    // Skips the heat-up and end salvos. A path of one point returns 0, which is a success, unlike
    // -1.
    for (int32_t i = 1; i < n; ++i) {
        duree += SalvesDecoupe[std::size_t(i)].Duree;
    }
    return duree;
}

int16_t CalculTempoChauffe(float Chauffe)
{
    if (TableMachineCourante.Nom != QLatin1String("Quol v10")) {
        return TableMachineCourante.TempoChauffe;
    }
    // Each band includes its upper limit: 45 gives 20 s, 45.5 gives 25 s.
    if (Chauffe > 0 && Chauffe <= 45) {
        return 20;
    }
    if (Chauffe > 45 && Chauffe <= 60) {
        return 25;
    }
    if (Chauffe > 60 && Chauffe <= 70) {
        return 28;
    }
    if (Chauffe > 70 && Chauffe <= 80) {
        return 30;
    }
    return 35;
}
