#pragma once
// Numbers of the test panel of the parameters window: the test heating (slider value to
// percentages and heat byte), the speeds and step counts of a test move, and how the board
// reports the end of a move. Every move works from the board image of the table in force
// (TableInterpolateur), never from the values shown in the window.
#include "core/model/image_table.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// Test heating. s is the slider's value, 1..200 (half-percent steps); chauffeMaxi the heat
// ceiling of the table in force in %.
inline constexpr int ChauffeTestMini = 1;
inline constexpr int ChauffeTestMaxi = 200;
// s / 2: the share of the ceiling the user asks for, 0.5..100 %.
float PourcentageLogicielChauffeTest(int s);
// The share of the supply that reaches the wire: s / 2 x ceiling / 100, to the half percent
// (half to even).
float PourcentageFilChauffeTest(int s, float chauffeMaxi);
// The heat byte: s / 2 x ceiling / 100 x 2.55, half to even; nothing when it does not fit a byte.
std::optional<uint8_t> OctetChauffeTest(int s, float chauffeMaxi);

// Speeds of a test move (mm/s): start, cruise, end.
struct VitessesTest
{
    float Debut = 0;
    float Croisiere = 0;
    float Fin = 0;
};
enum class ChoixVitesseTest
{
    Libre = 0,        // the typed speed, whole move
    SansAcceleration, // VmaxSansAccXY, whole move
    AvecAcceleration, // VmaxSansAccXY ramping to VmaxAvecAccXY and back
};
// Nothing when the typed speed is not above the salvo's smallest speed (VitesseSalveMinimale) or
// above VmaxSansAccXY (a move at 0 mm/s would never end).
std::optional<VitessesTest> LireVitessesMouvementTest(ChoixVitesseTest choix, const QString &texte,
                                                      const ImageTableInterpolateur &image);

// Directions of a tower's increment, option indexes: 0 "Y+", 1 "Y-", 2 "X-", 3 "X+".
enum class DirectionTest
{
    YPlus = 0,
    YMoins,
    XMoins,
    XPlus
};
// Signed step counts X1, Y1, X2, Y2.
using PasTest = std::array<int32_t, 4>;

// An increment move: one axis per tower by the same increment (inc mm, or inc steps), rounded
// half to even. Nothing when a count does not fit 32 bits or an axis has 0 mm per turn.
std::optional<PasTest> CalculIncrementsPas(int increment, bool enMm, DirectionTest tour1,
                                           DirectionTest tour2,
                                           const ImageTableInterpolateur &image);
// A value move: the four distances X1, Y1, X2, Y2 (mm, or steps), each rounded half to even.
// Nothing when a count does not fit 32 bits or an axis has 0 mm per turn.
std::optional<PasTest> CalculValeursPas(const std::array<QString, 4> &textes, bool enMm,
                                        const ImageTableInterpolateur &image);

// How a test move ended.
enum class FinMouvementTest
{
    Aucune = 0,              // still running
    FinProgramme = 1,        // byte 12 bit 0x80
    ArretMachine = 2,        // 0x40, the machine's STOP button
    InterrupteurOrigine = 4, // 0x10
    FinDeCourse = 8,         // 0x20
    ArretOnglet = 16,        // the tab's STOP button
    ArretMoteursOff = 32,    // "Moteurs OFF" during the move
    FinSansMotif = 64,       // finished (0x02) with no known cause: a plain end without message
};
// The ending of a finished move (byte 12 has 0x02): a limit switch wins over an origin switch,
// which wins over the machine STOP, which wins over the end of the program; none of them gives
// FinSansMotif. Aucune while 0x02 is clear.
FinMouvementTest ClasserFinMouvementTest(uint8_t octet12);
