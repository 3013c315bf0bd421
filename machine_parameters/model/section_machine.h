#pragma once
// The machine section of the settings file: one table as the 56 keys of "[Machine_<name>]",
// in a fixed order, numbers with a "." whatever the user's locale, flags "1" / "0".
//
//   keys  1..28   seven keys per axis column, columns X1, X2, Y1, Y2 (axes 1, 3, 2, 4):
//                 SortieDir, InvSignalSortieDir, SortieStep, InvSignalSortieStep,
//                 PasParTourMoteur, MicroPas, MmParTour, each followed by the column's name
//   keys 29..56   motor signal, speeds, ramp, frequency, heat, motors off, default cut values,
//                 travel, origin, margins, heat-up delay, switches, origin distances, parking,
//                 and OrientationX (always "0")
//
// Built-in tables (NomTableReserve) are never written: their values come from the program.
#include "core/model/type_machine.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

using ClesSectionMachine = std::vector<std::pair<QString, QString>>;

// The 56 keys of a table with their values, in file order.
ClesSectionMachine ValeursSectionMachine(const TableMachine &table);

inline constexpr int16_t EcritureSectionReussie = 1;
inline constexpr int16_t EcritureSectionEchouee = -100;

// Writes the table's section of the settings file: the 56 keys in one atomic rewrite, keys of the
// section that are not in the list and every other line of the file kept. Returns 1 on success
// and for a built-in name (nothing written); -100 when the name cannot be a section name or the
// file cannot be read or written (the file is then unchanged).
int16_t EcrireTableMachineIni(const TableMachine &table);
