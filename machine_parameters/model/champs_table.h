#pragma once
// A machine table as the parameters window shows it, and back: the values of every field of the
// window (texts of the boxes, indexes of the lists, values of the sliders, states of the boxes)
// in one plain record, so that the window only copies them to and from its controls.
//
// Axis columns: the per-axis rows have four columns, in the window's order X1, X2, Y1, Y2,
// that is the table's axes 1, 3, 2, 4 (AxeColonne).
//
// Showing a table that the settings file filled by hand may meet values the controls cannot
// take: they are brought into the controls' ranges (a pin outside 1..10 shows "-----", a
// frequency, heat ceiling or motors-off delay outside its slider is clamped), so the window
// never shows something other than what it will save.
#include "core/model/type_machine.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int NbColonnesAxes = 4;
// Table axis of window column 0..3.
inline constexpr std::array<int, NbColonnesAxes> AxeColonne = {AxeX1, AxeX2, AxeY1, AxeY2};

// Output lists: items 0..9 are "Out 1".."Out 10", item 10 "-----" (no output).
inline constexpr int NbElementsListeSorties = 11;
inline constexpr int IndexAucuneSortie = 10;

// Slider ranges.
inline constexpr int PenteMini = 1, PenteMaxi = 9;
inline constexpr int FrequenceKHzMini = 10, FrequenceKHzMaxi = 50;
inline constexpr int ChauffeMaxiMini = 1, ChauffeMaxiMaxi = 100;
inline constexpr int DelaiMoteursOffMini = 1, DelaiMoteursOffMaxi = 127;

// Travel, margins and parking boxes: txtDimensions 0, 1, 2, 4, 5, 8 and 9 (no 3, 6 or 7).
inline constexpr int NbDimensions = 10;
inline constexpr std::array<int, 7> IndexDimensions = {0, 1, 2, 4, 5, 8, 9};

struct ChampsTable
{
    // "Interface et moteurs"
    std::array<int, NbColonnesAxes> SortieDir{}; // list index 0..10
    std::array<bool, NbColonnesAxes> InversionDir{};
    std::array<int, NbColonnesAxes> SortieStep{};
    std::array<bool, NbColonnesAxes> InversionPas{};
    std::array<QString, NbColonnesAxes> PasParTour;
    std::array<QString, NbColonnesAxes> MicroPas;
    std::array<QString, NbColonnesAxes> MmParTour;
    bool InverserSignalOnMoteurs = false;
    // "Réglages"
    QString VmaxSansAcc;
    QString VmaxAvecAcc;
    int PenteAcceleration = PenteMini;
    QString LibellePente; // the stored value, even when the slider cannot show it
    int FrequenceKHz = FrequenceKHzMini;
    int ChauffeMaxi = ChauffeMaxiMini;
    bool AutoMoteursOff = false;
    int DelaiMoteursOff = DelaiMoteursOffMini;
    // "Paramètres"
    std::array<QString, NbDimensions> Dimensions; // only the indexes of IndexDimensions
    bool OrigineEnHaut = false;
    QString TempoChauffe;
    QString VDecoupe;
    QString Saignee;
    QString VRapide;
    // "Procédures"
    bool FinsDeCoursesActives = false;
    bool DetectionOrigineParInters = false;
    std::array<QString, NbColonnesAxes> MmFDCOrigine;
    bool RangementAutomatique = false;

    bool operator==(const ChampsTable &) const = default;
};

// The fields showing a table. `separateur` is the decimal separator of the number-to-text
// conversion of the user's system (the "general form" of steps per turn and origin distances);
// every patterned number shows a ".".
ChampsTable ChampsDepuisTable(const TableMachine &table,
                              const QString &separateur = QStringLiteral("."));

// Plausibility corrections made while reading, in the order they are made; each has its box.
enum class CorrectionChamps
{
    VitesseDecoupe, // above VmaxSansAccXY: takes the text and value of VmaxSansAccXY
    VitesseRapide,  // above VmaxAvecAccXY: takes the text and value of VmaxAvecAccXY
    Saignee,        // above 20 mm: 20.0
};

inline constexpr int16_t LectureChampsReussie = 1;
inline constexpr int16_t LectureChampsEchouee = -100;

// Fills `table` from the fields (its Nom and NumeroMemoire are the caller's; every other field
// is set). Output codes are derived from the lists (of two lists naming one output the later in
// the order DIR X1, X2, Y1, Y2, STEP X1, X2, Y1, Y2 wins); the axis types get the program's
// fixed codes and the heat ceiling its PWM byte, as a loaded table has them. Unticking automatic
// motors-off stores a delay of 0. Numbers are read whatever the decimal separator. Then the
// corrections: `champs` gets the corrected texts and `corrections` lists them.
// Returns -100, with `table` partly filled and no correction made, when a value does not fit its
// field (a micro-step or heat-up delay above 32767, a travel beyond 32 bits, an infinite number)
// or an origin distance is not a number (an empty one included).
int16_t LireChamps(ChampsTable &champs, TableMachine &table,
                   std::vector<CorrectionChamps> &corrections);

// Columns whose steps per turn, micro-steps or mm per turn are 0 (or less): a table that cannot
// drive its axes. Empty when every driven axis can move.
std::vector<int> ColonnesValeurNulle(const TableMachine &table);

// The texts of the output lists (positions 0..3 DIR X1..Y2 columns, 4..7 STEP), and the first
// pair i < j naming the same output ("-----" never counts). False when there is none.
bool ChercherSortiesEnDouble(const std::array<int, 8> &listes, int &i, int &j);

// Frequency slider bands: 10..14 -> 10, 15..24 -> 20, 25..34 -> 30, 35..44 -> 40, 45..50 -> 50;
// a value outside 10..50 is returned as it is.
int BandeFrequence(int valeur);
