#pragma once
// Texts of the vectoriser window that the language routine sets: four frame captions and eleven
// tooltips, in the shape of the other windows' caption tables (texts/model/legendes.h).
#include "texts/model/legendes.h"

#include <span>

// The texts of a language (the vectoriser takes those of the start language at each opening).
std::span<const TexteControle> LegendesVectorisationPour(LangueInterface langue);
// French, the reference wording.
std::span<const TexteControle> LegendesVectorisationFrancais();
