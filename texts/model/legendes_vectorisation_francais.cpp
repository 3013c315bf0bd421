/*
 * Supplies the vectoriser window's French captions and tooltips as one constant table, returned as
 * a span that stays valid until the program ends.
 */
#include "texts/model/legendes_vectorisation.h"

namespace {

// Each row gives a control's name, an index, the property to set and the text. The index tells
// apart controls that share a name: cmdImporterImage 0 gets "Importer..." and 1 gets "Coller".
// Names that occur once carry -1.
constexpr TexteControle VectorisationFrancais[] = {
    {"frmImporterImage", -1, ProprieteTexte::Legende, "Image"},
    {"frmRecadrer", -1, ProprieteTexte::Legende, "Recadrer"},
    {"frmApercu", -1, ProprieteTexte::Legende, "Noir et Blanc"},
    {"frmLisserTransferer", -1, ProprieteTexte::Legende, "Vectoriser"},
    {"cmdImporterImage", 0, ProprieteTexte::InfoBulle, "Importer..."},
    {"cmdImporterImage", 1, ProprieteTexte::InfoBulle, "Coller"},
    {"cmdRecadrerLaSelection", -1, ProprieteTexte::InfoBulle, "Recadrer"},
    {"optApercu", 0, ProprieteTexte::InfoBulle, "Convertir en noir et blanc"},
    {"optApercu", 1, ProprieteTexte::InfoBulle, "Annuler"},
    {"optInterieur", 0, ProprieteTexte::InfoBulle, "Supprimer les tracés intérieurs"},
    {"optInterieur", 1, ProprieteTexte::InfoBulle, "Conserver les tracés intérieurs"},
    {"cmdContoursLissageTransfert", -1, ProprieteTexte::InfoBulle, "Vectoriser"},
    {"chkVoirPointsVecto", -1, ProprieteTexte::InfoBulle, "Affichage des points"},
    {"cmdSauverVecto", -1, ProprieteTexte::InfoBulle, "Sauver en .DXF"},
    {"cmdQuitterImpConv", -1, ProprieteTexte::InfoBulle, "Valider"},
};

} // namespace

std::span<const TexteControle> LegendesVectorisationFrancais()
{
    return VectorisationFrancais;
}
