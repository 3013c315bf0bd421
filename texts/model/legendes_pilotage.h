#pragma once
// Texts the machine side of the main window shows in its panels: the stop and resume panel's
// information line, the same in every language.
#include "texts/model/legendes.h"

#include <span>

std::span<const TexteControle> LegendesPilotageFrancais();
