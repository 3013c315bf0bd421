#pragma once
// The cut tab's slider values that Normal mode takes from the machine table: the settings dialog
// computes them, the cut tab's sliders take them.
#include <cstdint>

struct TableMachine;

// Cutting speed (for hscVitesseBDD and hscVitesseManuel) and kerf (hscSaigneeBDD), in tenths,
// rounded down.
struct CurseursModeNormal
{
    int32_t Vitesse = 0;
    int32_t Saignee = 0;
};
// Int(value x 10) with the product taken as a 32-bit float, as the table stores it: a default
// speed of 4.1 mm/s gives 41 (in double, 4.0999999 x 10 would round down to 40).
CurseursModeNormal CalculerCurseursModeNormal(const TableMachine &table);
