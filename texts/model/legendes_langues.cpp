/*
 * Finds the window texts of a language: one switch picks the language's set, and three lookup
 * functions each hand out one member of it. Separately, it keeps one remembered language, French
 * until RetenirLangueLegendes changes it; the lookups do not consult it.
 */
#include "texts/model/legendes_langues.h"

namespace {

const LegendesFenetres &LegendesFenetresFrancais()
{
    // Built on the first call, so it does not depend on the order in which source files initialize
    // their globals.
    static const LegendesFenetres francais{LegendesFrancais(), LegendesInformationsFrancais(),
                                           LegendesVectorisationFrancais()};
    return francais;
}

const LegendesFenetres &Fenetres(LangueInterface langue)
{
    switch (langue) {
    case LangueInterface::English:
        return LegendesFenetresEnglish();
    case LangueInterface::Espanol:
        return LegendesFenetresEspanol();
    case LangueInterface::Deutsch:
        return LegendesFenetresDeutsch();
    case LangueInterface::Francais:
        break;
    }
    // French and a value outside the enumeration both end here.
    return LegendesFenetresFrancais();
}

LangueInterface &LangueRetenue()
{
    static LangueInterface langue = LangueInterface::Francais;
    return langue;
}

} // namespace

const LegendesLangue &LegendesPour(LangueInterface langue)
{
    return Fenetres(langue).Principale;
}

const LegendesInformations &LegendesInformationsPour(LangueInterface langue)
{
    return Fenetres(langue).Informations;
}

std::span<const TexteControle> LegendesVectorisationPour(LangueInterface langue)
{
    return Fenetres(langue).Vectorisation;
}

bool VarianteRoyaumeUni(const QString &Langue)
{
    return Langue == QLatin1String("english");
}

void RetenirLangueLegendes(LangueInterface langue)
{
    LangueRetenue() = langue;
}

LangueInterface LangueLegendes()
{
    return LangueRetenue();
}
