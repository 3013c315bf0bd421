#pragma once
// Motion salvos: the 31 bytes of one straight move of the four axes (or of a heated pause) as the
// board executes it, the table of ramp periods they rely on, and the preparation of a cut: the
// path in mm turned into step positions and into a salvo list framed by a heat-up salvo and an
// end salvo. Speeds in mm/s, lengths in mm, times in s. Machine values come from the board image
// TableInterpolateur and the table in force.
#include "core/model/sequences.h"

#include <array>
#include <cstdint>
#include <vector>

// Salvo statuses.
inline constexpr int16_t SalveReussie = 1;
inline constexpr int16_t SalveFrequenceInvalide = 100; // not 10,000..50,000 in steps of 10,000
inline constexpr int16_t SalvePenteInvalide = 101;     // ramp index of 16 or more
inline constexpr int16_t SalveVitesseNulle = 102;      // a speed of 0.00001 mm/s or less
// The salvo takes no speed at or below this one (mm/s): it gives SalveVitesseNulle.
inline constexpr double VitesseSalveMinimale = 0.00001;
inline constexpr int16_t SalveEchecCalcul = -400; // overflow, division by zero, period too long

// Octets of a salvo:
//    0      flags: 1 X1, 2 Y1, 4 X2, 8 Y2 move towards positive (or not at all); 32 ramp used;
//           64 heat-up salvo; 128 end of the program
//    1..4   NBRt, board timer ticks of the salvo, 32-bit little-endian
//    5..20  twice the absolute step count of X1, Y1, X2, Y2, 32-bit little-endian each
//   21..24  0
//   25      ramp code at the start (the heat byte in a heat-up salvo)
//   26      ramp code at the end
//   27..30  tick at which the deceleration begins, 32-bit little-endian (0 without ramp)
inline constexpr int TailleSalve = 31;
inline constexpr uint8_t FlagSalveRampe = 32;
inline constexpr uint8_t FlagSalveChauffe = 64;
inline constexpr uint8_t FlagSalveFin = 128;

struct SalveDataPas
{
    std::array<uint8_t, TailleSalve> Octets{};
    float Duree = 0; // estimated duration, s
    int16_t Statut = 0;

    bool operator==(const SalveDataPas &) const = default;
};

// The tick count a salvo carries (Octets 1..4).
int32_t NBRtSalve(const SalveDataPas &salve);

// One point of a path in motor steps, for one side of the machine (X and Y of that tower).
struct PointPas
{
    int32_t PasX = 0;
    int32_t PasY = 0;
    float Vitesse = 0;   // mm/s of the move that starts at the point
    bool Rapide = false; // that move runs at rapid speed

    bool operator==(const PointPas &) const = default;
};

// A path in steps for both towers. Cote1 (X1, Y1) and Cote2 (X2, Y2) hold elements
// 0..NbPoints; element 0 is the position the wire starts from.
struct TrajetPas
{
    int32_t NbPoints = 0;
    std::vector<PointPas> Cote1;
    std::vector<PointPas> Cote2;
};

// Ramp periods: 5 x 256 tick periods in units of 1/6,000,000 s, indexed by the board's frequency
// code a = 1..5 (a x 10 kHz) and the ramp code c = 0..255. Every column falls from 65535 (c = 0)
// to 600 / a (c = 255).
struct TableauAcceleration
{
    static constexpr int NbCodesFrequence = 5;
    static constexpr int NbCodesRampe = 256;
    std::array<float, NbCodesFrequence * NbCodesRampe> Periodes{};

    float operator()(int a, int c) const
    {
        return Periodes[static_cast<std::size_t>((a - 1) * NbCodesRampe + c)];
    }
};

// Program-wide: the ramp periods (built once at start-up), the cut path in steps and the cut's
// salvo list (element 0 the heat-up salvo, the last one the end salvo), read by the cut run.
extern TableauAcceleration TableAcceleration;
extern TrajetPas TrajetPasDecoupe;
extern std::vector<SalveDataPas> SalvesDecoupe;

// Fills TableAcceleration: entry (a, c) = 6,000,000 / (a x 10,000 / 255 x c + (255 - c) x
// 6,000,000 / 16,711,425) in double precision, rounded half to even. The denominator is a tick
// rate rising linearly from 6,000,000 / 65,535 to the board frequency.
void CalculTableDiviseursVitesse();

// One salvo from three speeds (start, cruise, end) and four relative step counts (X1, Y1, X2,
// Y2). Checks, in this order: board frequency (100), ramp index (101); all counts 0 gives a
// one-tick salvo whatever the speeds; then a speed of 0.00001 mm/s or less (102). Statuses 100,
// 101 and 102 show their box ("plantage100 CalculSalveDataPas", ...); -400 shows nothing.
SalveDataPas CalculSalveDataPas(float VitesseDebut, float VitesseCroisiere, float VitesseFin,
                                int32_t PasX1, int32_t PasY1, int32_t PasX2, int32_t PasY2);
// The same computation without any box (callers that report a failure themselves).
SalveDataPas CalculerSalveSansMessage(float VitesseDebut, float VitesseCroisiere, float VitesseFin,
                                      int32_t PasX1, int32_t PasY1, int32_t PasX2, int32_t PasY2);
// The box of a failed salvo: statuses 100, 101 and 102 have one; other statuses show nothing.
void AfficherEchecSalve(int16_t Statut);

// The salvo list of a path: elements 0..NbPoints, salvo i (1..NbPoints - 1) moving from element
// i to element i + 1, the last one the end salvo; element 0 is left for the caller (no salvo
// moves from element 0 to element 1). Speeds come from side 1: a rapid element cruises at
// VitesseRapideParDefaut and starts and ends at the lower of VmaxSansAccXY and that speed;
// otherwise the salvo starts and cruises at the element's speed and ends at the next element's.
// Shows nothing. Returns SalveReussie, or the status of the first salvo that failed, in which
// case the conversion stops there and Salves is left empty: a partial list is never kept.
int16_t ConvertirTrajetEnSalves(const TrajetPas &Trajet, std::vector<SalveDataPas> &Salves);

// The heat-up salvo: a pause of Delai s with the wire heated at Chauffe % of the heat ceiling
// (heat byte Chauffe x ChauffeMaxi / 100 x 2.55, half to even). Frequency and ramp index are
// checked as for a move, with their boxes.
SalveDataPas CalculerSalveChauffe(int16_t Delai, uint8_t Chauffe);

// Prepares a cut: TrajetPasDecoupe from the path in mm (element 0 the origin corner: the top of
// the Y travel when the origin is at the top), SalvesDecoupe from it with the heat-up salvo
// first. Returns the estimated motion time in s (heat-up and end salvos not counted), or -1 when
// the path is empty, Delai is negative, Chauffe is outside 0..255, a position does not fit 32
// bits or any salvo fails. A failure shows at most one box for the whole preparation (the box of
// the first failed salvo's status, when it has one) and leaves SalvesDecoupe empty, so an
// incomplete cut can never be streamed.
float PreparerDecoupe(const Sequence &Trajet, int16_t Delai, int16_t Chauffe);

// Heat-up delay in s for a heat in %: for "Quol v10" 20 up to 45 %, 25 up to 60, 28 up to 70,
// 30 up to 80, 35 above (and for 0 or less); any other table its TempoChauffe.
int16_t CalculTempoChauffe(float Chauffe);
