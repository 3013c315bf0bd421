#pragma once
// Inside the texts library: every window text of one language, as each language's file supplies
// them. The windows reach them through the functions of legendes.h, legendes_informations.h and
// legendes_vectorisation.h, by language.
#include "texts/model/legendes.h"
#include "texts/model/legendes_informations.h"
#include "texts/model/legendes_vectorisation.h"

struct LegendesFenetres
{
    const LegendesLangue &Principale; // splash window and main window
    const LegendesInformations &Informations;
    std::span<const TexteControle> Vectorisation;
};

const LegendesFenetres &LegendesFenetresEnglish();
const LegendesFenetres &LegendesFenetresEspanol();
const LegendesFenetres &LegendesFenetresDeutsch();
