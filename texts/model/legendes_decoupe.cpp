/*
 * Holds the French rows for the cut tab's extra controls in a constant array and lends them out as
 * a span, for the caller to apply by name, index and property.
 */
#include "texts/model/legendes_decoupe.h"

namespace {

// The index tells the two options of a pair apart: for both optApproche and optRetour, 1 is the
// fast speed and 0 the cutting speed. Swapping the indexes would describe the wrong speed to the
// user.
constexpr TexteControle OngletDecoupeFrancais[] = {
    {"chkZoomDecoupe", -1, ProprieteTexte::InfoBulle, "Zoom Bloc"},
    {"frameVitesseApproche", -1, ProprieteTexte::Legende, "Vitesse Approche"},
    {"frameVitesseRetour", -1, ProprieteTexte::Legende, "Vitesse Retour"},
    {"optApproche", 1, ProprieteTexte::InfoBulle, "Approche du bloc à vitesse rapide"},
    {"optApproche", 0, ProprieteTexte::InfoBulle, "Approche du bloc à vitesse de découpe"},
    {"optRetour", 1, ProprieteTexte::InfoBulle, "Retour à l'origine à vitesse rapide"},
    {"optRetour", 0, ProprieteTexte::InfoBulle, "Retour à l'origine à vitesse de découpe"},
    {"imgCroixFermeDecoupe", -1, ProprieteTexte::InfoBulle, "Annuler la découpe"},
};

} // namespace

// The span takes its length from the array, so an added row is included without any count to
// update.
std::span<const TexteControle> LegendesOngletDecoupeFrancais()
{
    // The array has static storage, so the span stays valid after the return.
    return OngletDecoupeFrancais;
}
