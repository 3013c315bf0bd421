#pragma once
// Texts of the cut tab's own controls that the main window's table does not hold: the zoom box
// of the cut view, the approach and return speed frames of the validation panel and their
// options, and the tooltip of a launch button that has nothing to launch yet. Applied to the
// main window after its own table, by name and index as every caption row.
#include "texts/model/legendes.h"

#include <span>

std::span<const TexteControle> LegendesOngletDecoupeFrancais();

// Tooltip of the launch button while the machine run is not part of the program.
inline constexpr char TexteLancementIndisponible[] = "Lancement pas encore disponible";
