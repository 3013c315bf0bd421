/*
 * Supplies the stop panel's French information line as a one-row constant table, returned as a
 * span over static storage.
 */
#include "texts/model/legendes_pilotage.h"

namespace {

constexpr TexteControle PilotageFrancais[] = {
    {"lblArretParBoutonStop", -1, ProprieteTexte::Legende,
     "Vous venez de demander l'arrêt de la découpe en appuyant/cliquant sur le bouton STOP"},
};

} // namespace

std::span<const TexteControle> LegendesPilotageFrancais()
{
    return PilotageFrancais;
}
