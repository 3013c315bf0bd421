#pragma once
// The board image of the table in force: the values a board memory holds, the step conversions
// of the motion code and a few program-wide copies of table values; the byte blocks that write
// the image into a board memory; and the comparison of a board memory with the table in force.
#include "core/model/type_machine.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

using AxesXYEntiers = TableauBase1<int32_t, 4>; // axes 1..4: X1, Y1, X2, Y2
using AxesXYReels = TableauBase1<float, 4>;

// Derived from the table in force by PreparerTableInterpolateur, read until the next load.
//   mm -> steps on axis k: mm x PasParTour(k) / MmParTour(k)
//   steps -> mm:           steps x MmParTour(k) / PasParTour(k)
struct ImageTableInterpolateur
{
    QString Nom;
    int32_t Frequence = 0; // Hz
    uint8_t PenteAcceleration = 0;
    uint8_t PWMmaxi0to255 = 0; // heat ceiling as a byte
    bool AutoMoteursOff = false;
    uint8_t DelaiMoteursOff = 0; // s; sent only while AutoMoteursOff is set
    bool SwitchsActifs = false;
    bool InversionSignalMoteurOnOff = false;
    uint8_t OrientationX = 0;
    float VmaxSansAccXY = 0; // mm/s
    float VmaxAvecAccXY = 0;
    float VitesseRapideParDefaut = 0;
    AxesXYReels MmParTour;
    AxesXYEntiers PasParTour;     // micro-steps per motor turn
    AxesXYEntiers PasVersOrigine; // steps from the switch to the origin
    AxesOctets TypeAxeInterpolateur;
    SortiesOctets CodeDefinitionSortie;

    bool operator==(const ImageTableInterpolateur &) const = default;
};

// Program-wide image and copies, set together by PreparerTableInterpolateur only.
extern ImageTableInterpolateur TableInterpolateur;
extern float ChauffeMaxi; // % ceiling, factor of every heat byte
extern float MargeOrigineBlocCourante;
extern int32_t CourseYCourante;
extern float VitesseDecoupeParDefautCourante;
extern float MargeAjustementX; // mm, margins of the first placed profile and of the fit
extern float MargeAjustementY;

// The image of one table, or nothing when a derived value does not fit its width (a heat
// ceiling outside 0..100 % gives a PWM byte outside 0..255; a step count outside 32 bits).
std::optional<ImageTableInterpolateur> CalculerImageTable(const TableMachine &table);

// Sets the image and the copies from TableMachineCourante. Returns false, changing nothing, when
// the table has no image (see CalculerImageTable).
bool PreparerTableInterpolateur();
// Installs an image already computed from TableMachineCourante, with the copies.
void AppliquerImageTable(const ImageTableInterpolateur &image);

// The motors-off byte a board memory stores: the delay while automatic motors-off is set, else
// 0. A memory reads back "automatic" exactly when that byte is not 0, so both sides of a
// comparison go through this byte.
uint8_t OctetMoteursOff(bool AutoMoteursOff, uint8_t DelaiMoteursOff);

// Data bytes of the table commands, from byte 4 of the exchange buffer on.
inline constexpr int TailleEnteteTable = 30;       // header, buffer bytes 4..33
inline constexpr int TailleBlocVitessesTable = 30; // speed block, bytes 4..33
inline constexpr int TailleBlocOriginesTable = 10; // origin block, bytes 4..13
using EnteteTable = std::array<uint8_t, TailleEnteteTable>;
using BlocVitessesTable = std::array<uint8_t, TailleBlocVitessesTable>;
using BlocOriginesTable = std::array<uint8_t, TailleBlocOriginesTable>;

// A memory's name is 8 bytes: the first 8 characters of the table's name, blank-padded, one
// Windows-1252 byte each (the code page of the files of the older Windows program), so that
// accented letters go to the board and read back as they were. The first of those characters
// that Windows-1252 lacks (both halves of a character beyond 16 bits), or the empty text when
// the name can be written.
QString CaractereNomHorsInterpolateur(const QString &nom);

// Header, buffer bytes 4..33:
//    4..11  name (see above)
//   12..16  TypeAxeInterpolateur 1..5
//   17..26  CodeDefinitionSortie 1..10
//   27      Frequence / 10000, half to even
//   28      PenteAcceleration
//   29      PWMmaxi0to255
//   30      OctetMoteursOff
//   31      flags: 1 SwitchsActifs, 2 OrientationX = 1, 4 InversionSignalMoteurOnOff
//   32, 33  4, 0
// Nothing when a character of the name has no byte (CaractereNomHorsInterpolateur) or the
// frequency code does not fit a byte.
std::optional<EnteteTable> ConstruireEnteteTable(const ImageTableInterpolateur &image);

// Speed block, ten 16-bit values, least significant byte first, for X1, Y1, X2, Y2 and the unused
// fifth axis (0), with s(k) = PasParTour(k) / MmParTour(k) half to even (steps per mm):
//   bytes 4..13 s(k); 14..23 VmaxSansAccXY x s(k); 24..33 VmaxAvecAccXY x s(k).
// Nothing when an axis has MmParTour 0 or a value does not fit the board's 16 bits (0..65535):
// cut to its low bits it would drive the machine at a wrong speed.
std::optional<BlocVitessesTable> ConstruireBlocVitessesTable(const ImageTableInterpolateur &image);

// Origin block: PasVersOrigine(1..4) and 0, 16 bits each, least significant byte first.
BlocOriginesTable ConstruireBlocOriginesTable(const ImageTableInterpolateur &image);

// Reads a header as a board memory reports it (buffer bytes 4..31) into the fields a memory
// holds: Nom (each byte a Windows-1252 character, blanks trimmed), TypeAxeInterpolateur,
// CodeDefinitionSortie, Frequence (code x 10000), PenteAcceleration, PWMmaxi0to255,
// DelaiMoteursOff and AutoMoteursOff (byte not 0), SwitchsActifs, OrientationX (1 when its bit
// is set, else 0), InversionSignalMoteurOnOff. Every other field keeps its value.
void LireEnteteTable(std::span<const uint8_t, 28> octets, TableMachine &table);

// True when a board memory holds the table: equal TypeAxeInterpolateur, CodeDefinitionSortie,
// Frequence, PenteAcceleration, PWMmaxi0to255, motors-off byte, SwitchsActifs, OrientationX and
// InversionSignalMoteurOnOff. Names are not compared (callers compare them first); travel,
// speeds, steps and margins may differ.
bool ComparerTableIniEtMemoireInterpolateur(const TableMachine &TableINI,
                                            const TableMachine &Vexlor);
