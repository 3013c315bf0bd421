#pragma once
// Texts of the vectoriser window that the language routine sets: four frame captions and eleven
// tooltips, in the shape of the other windows' caption tables (texts/model/legendes.h).
#include "texts/model/legendes.h"

#include <span>

// French, the reference wording.
std::span<const TexteControle> LegendesVectorisationFrancais();
