/*
 * Gathers the English texts of the main window, the information texts and the vectoriser's rows
 * into one bundle. The constant tables come first, then Principale ties the main-window rows to
 * the splash title and the British rows, and LegendesFenetresEnglish hands out the whole by
 * reference. Rows carry a control name, an index and a property, so one control may appear several
 * times with different indexes, as optOutils does. The code here only holds data: finding the
 * controls and writing the texts is left to the caller. A mistyped control name would still
 * compile, since names are plain strings.
 */
#include "texts/model/legendes_langues.h"

namespace {

// Main window, in the order the texts are stored: the two tabs, the title labels, the frames,
// then the tooltips.
// cmdInformation keeps its design tooltip.
constexpr TexteControle FenetrePrincipale[] = {
    {"SSTab1", 0, ProprieteTexte::LegendeOnglet, "Design"},
    {"SSTab1", 1, ProprieteTexte::LegendeOnglet, "Cut"},
    {"lblBoiteOutils", -1, ProprieteTexte::Legende, " Toolbox "},
    {"lblAlignerAjuster", -1, ProprieteTexte::Legende, " Align and fit "},
    {"lblDimensionsBloc", -1, ProprieteTexte::Legende, " Block size "},
    {"lblTitreChauffe", -1, ProprieteTexte::Legende, " Heating "},
    {"lblTrajet", -1, ProprieteTexte::Legende, " Path "},
    {"lblDecoupe", -1, ProprieteTexte::Legende, " Cutting "},
    {"lblFil", -1, ProprieteTexte::Legende, " Wire "},
    {"lblCadreDecoupe", -1, ProprieteTexte::Legende, " Cutting "},
    {"lblStopReprise", -1, ProprieteTexte::Legende, " Stop / Resume "},
    {"lblPiloterLeFil", -1, ProprieteTexte::Legende, " Drive the wire "},
    {"frameEntreeBloc", -1, ProprieteTexte::Legende, "Entry"},
    {"frameSortieBloc", -1, ProprieteTexte::Legende, "Exit"},
    {"frameSimulation", -1, ProprieteTexte::Legende, "Simulation"},
    {"frameManuel", -1, ProprieteTexte::Legende, "Drive"},
    {"frameProcedures", -1, ProprieteTexte::Legende, "Positions"},
    {"frameDecalage", -1, ProprieteTexte::Legende, "Offset the wire"},
    {"frameInformation", -1, ProprieteTexte::Legende, "Information"},
    {"frameAction", -1, ProprieteTexte::Legende, "Start the cut"},
    {"frameAnnulationStop", -1, ProprieteTexte::Legende, "Cancel - Stop/Resume"},
    {"frameChauffeEnCoursDecoupe", -1, ProprieteTexte::Legende, "Heating"},
    {"frameInformationStop", -1, ProprieteTexte::Legende, "Information"},
    {"frameModifierLaChauffe", -1, ProprieteTexte::Legende, "Change the heating"},
    {"frameRetourOrigine", -1, ProprieteTexte::Legende, "Return to the origin"},
    {"frameTrajetRetour", -1, ProprieteTexte::Legende, "Path"},
    {"frameReprendre", -1, ProprieteTexte::Legende, "Finish the cut"},
    {"frameAnnulationReprise", -1, ProprieteTexte::Legende, "Cancel"},
    {"frameChauffeFil", -1, ProprieteTexte::Legende, "Heat the wire"},
    {"frameInformationFil", -1, ProprieteTexte::Legende, "Information"},
    {"frameFilManuel", -1, ProprieteTexte::Legende, "Move"},
    {"frameAnnulationFil", -1, ProprieteTexte::Legende, "Cancel / Quit"},
    {"cmdNouveauProjet", -1, ProprieteTexte::InfoBulle, "New project"},
    {"cmdOuvrirFichierSequ", -1, ProprieteTexte::InfoBulle, "Open a project"},
    {"cmdSauver", 0, ProprieteTexte::InfoBulle, "Save as..."},
    {"cmdSauver", 1, ProprieteTexte::InfoBulle, "Save"},
    {"cmdSettings", -1, ProprieteTexte::InfoBulle, "Settings"},
    {"cmdRafraichir", -1, ProprieteTexte::InfoBulle, "Refresh"},
    {"cmdEffacerFichier", -1, ProprieteTexte::InfoBulle, "Delete (recycle bin)"},
    {"cmdImporterProfil", -1, ProprieteTexte::InfoBulle, "Import a file into the library"},
    {"cmdSimulation", -1, ProprieteTexte::InfoBulle, "Show the wire's movement"},
    {"optOutils", 4, ProprieteTexte::InfoBulle, "Measure"},
    {"optOutils", 5, ProprieteTexte::InfoBulle, "Split a path"},
    {"optOutils", 2, ProprieteTexte::InfoBulle, "Stretch"},
    {"optOutils", 1, ProprieteTexte::InfoBulle, "Rotate"},
    {"optOutils", 0, ProprieteTexte::InfoBulle, "Move"},
    {"optOutils", 6, ProprieteTexte::InfoBulle, "Change the entry point"},
    {"cmdUndo", 0, ProprieteTexte::InfoBulle, "Undo"},
    {"cmdUndo", 1, ProprieteTexte::InfoBulle, "Redo"},
    {"cmdPoubelle", -1, ProprieteTexte::InfoBulle, "Delete"},
    {"cmdInsererPoint", -1, ProprieteTexte::InfoBulle, "Insert a point"},
    {"cmdDupliquer", -1, ProprieteTexte::InfoBulle, "Duplicate"},
    {"cmdMiroir", -1, ProprieteTexte::InfoBulle, "Mirror"},
    {"cmdInverser", -1, ProprieteTexte::InfoBulle, "Reverse the direction"},
    {"chkCentrer", 0, ProprieteTexte::InfoBulle, "Scale to the block"},
    {"chkCentrer", 1, ProprieteTexte::InfoBulle, "Centre horizontally"},
    {"chkCentrer", 2, ProprieteTexte::InfoBulle, "Centre vertically"},
    {"chkVoirPoints", -1, ProprieteTexte::InfoBulle, "Show the points"},
    {"chkCouleurProfils", -1, ProprieteTexte::InfoBulle, "Alternate profil colors"},
    {"cmdAgrandirRetrecir", -1, ProprieteTexte::InfoBulle, "Window size"},
    {"chkZoomProjet", -1, ProprieteTexte::InfoBulle, "Zoom to the block"},
    {"pctZoomInfo", -1, ProprieteTexte::InfoBulle,
     "Zoom: right click + wheel or up and down arrows"},
    {"cmdGestionMatiere", 0, ProprieteTexte::InfoBulle, "New material"},
    {"cmdGestionMatiere", 1, ProprieteTexte::InfoBulle, "Replace the value of the heating"},
    {"cmdGestionMatiere", 2, ProprieteTexte::InfoBulle, "Delete the material"},
    {"cmdDecouper", -1, ProprieteTexte::InfoBulle, "Cut the project"},
    {"cmdDeplacementsManuels", -1, ProprieteTexte::InfoBulle, "Drive the wire directly"},
    {"cmdPlierLePortique", -1, ProprieteTexte::InfoBulle, "Go to the parking position"},
    {"cmdRetourOrigine", -1, ProprieteTexte::InfoBulle, "Bring the wire back to the origin"},
    {"optDecalage", 1, ProprieteTexte::InfoBulle, "-0.5mm"},
    {"optDecalage", 2, ProprieteTexte::InfoBulle, "0mm"},
    {"optDecalage", 3, ProprieteTexte::InfoBulle, "0.5mm"},
    {"cmdLancerLaDecoupe", -1, ProprieteTexte::InfoBulle, "Start the cut"},
    {"cmdAnnulerDecoupe", -1, ProprieteTexte::InfoBulle, "Cancel the cut"},
    {"cmdSTOP", -1, ProprieteTexte::InfoBulle, "Emergency stop!"},
    {"optTrajetRetour", 0, ProprieteTexte::InfoBulle, "Diagonally"},
    {"optTrajetRetour", 1, ProprieteTexte::InfoBulle, "By the left"},
    {"cmdLancerRetourApresStop", -1, ProprieteTexte::InfoBulle, "Start the return"},
    {"cmdStopRetourApresReprise", -1, ProprieteTexte::InfoBulle, "Emergency stop!"},
    {"cmdRepriseDecoupe", -1, ProprieteTexte::InfoBulle, "Finish the cut"},
    {"cmdAnnulerReprise", -1, ProprieteTexte::InfoBulle, "Cancel everything"},
    {"optChauffe", 0, ProprieteTexte::InfoBulle, "Heat the wire"},
    {"optChauffe", 1, ProprieteTexte::InfoBulle, "Stop heating"},
    {"optGoManuel", 0, ProprieteTexte::InfoBulle, "Throwing motion"},
    {"optGoManuel", 1, ProprieteTexte::InfoBulle, "Stop the movement"},
    {"cmdAnnulerFil", -1, ProprieteTexte::InfoBulle, "Quit"},
    {"optHomeY", -1, ProprieteTexte::InfoBulle, "Vertical origin"},
    {"optHomeX", -1, ProprieteTexte::InfoBulle, "Horizontal origin"},
    {"optAnnulerHome", -1, ProprieteTexte::InfoBulle, "Stop"},
};

// "english" asks for the British spelling of this tooltip; "USA" keeps the table's.
constexpr TexteControle RoyaumeUni[] = {
    {"chkCouleurProfils", -1, ProprieteTexte::InfoBulle, "Alternate profil colours"},
};

// The values follow the member order of LegendesLangue: splash title, main rows, tooltip for
// functions not built yet, British rows. The two tables become spans over the arrays above, with
// no copy of the rows, so the arrays must stay at namespace scope. The British row has the same
// name, index and property as a row of the main table, which is how it replaces that text: for
// chkCouleurProfils, "Alternate profil colors" is stored first and "Alternate profil colours" then
// overwrites it. Applied in the opposite order, the British spelling would be lost.
constexpr LegendesLangue Principale{"Tarvelo - Welcome !", FenetrePrincipale,
                                    "Function not available yet", RoyaumeUni};

// These seven strings are matched to the members of LegendesInformations by position alone. Two
// swapped strings would still compile and would simply appear in each other's place, so a new text
// must go in at the position of its member. The blank that ends "Version " keeps the word apart
// from whatever is put after it. The second string is one text over several lines: its two pieces
// are joined without a separator, so the \r\n that closes the first piece is what puts the Spanish
// credit on its own line.
const LegendesInformations Informations = {
    "Version ",
    "Translation :\r\n\r\nEnglish : the Tarvelo team\r\nGerman : the Tarvelo team\r\n"
    "Spanish : the Tarvelo team",
    "About",
    "Normal / Expert operation",
    "Activate",
    "Normal mode",
    "Expert mode",
};

// Rows for the vectoriser: the four frame captions first, then the tooltips. Index -1 marks a
// single control, while 0 and 1 pick the elements of a control array, so the order of meaning
// matters: cmdImporterImage 0 imports and 1 pastes, optApercu 0 converts and 1 cancels,
// optInterieur 0 removes the inner outlines and 1 keeps them. "Crop" and "Vectorise" each appear
// twice on purpose of the layout, once as the caption of a frame and once as the tooltip of a
// button, so a change of wording concerns both rows.
constexpr TexteControle Vectorisation[] = {
    {"frmImporterImage", -1, ProprieteTexte::Legende, "Picture"},
    {"frmRecadrer", -1, ProprieteTexte::Legende, "Crop"},
    {"frmApercu", -1, ProprieteTexte::Legende, "Black and white"},
    {"frmLisserTransferer", -1, ProprieteTexte::Legende, "Vectorise"},
    {"cmdImporterImage", 0, ProprieteTexte::InfoBulle, "Import..."},
    {"cmdImporterImage", 1, ProprieteTexte::InfoBulle, "Paste"},
    {"cmdRecadrerLaSelection", -1, ProprieteTexte::InfoBulle, "Crop"},
    {"optApercu", 0, ProprieteTexte::InfoBulle, "Convert to black and white"},
    {"optApercu", 1, ProprieteTexte::InfoBulle, "Cancel"},
    {"optInterieur", 0, ProprieteTexte::InfoBulle, "Remove the inner outlines"},
    {"optInterieur", 1, ProprieteTexte::InfoBulle, "Keep the inner outlines"},
    {"cmdContoursLissageTransfert", -1, ProprieteTexte::InfoBulle, "Vectorise"},
    {"chkVoirPointsVecto", -1, ProprieteTexte::InfoBulle, "Show the points"},
    {"cmdSauverVecto", -1, ProprieteTexte::InfoBulle, "Save as .DXF"},
    {"cmdQuitterImpConv", -1, ProprieteTexte::InfoBulle, "Confirm"},
};

} // namespace

// Returns the texts of several windows at once, unlike LegendesFrancais, whose result covers the
// splash and main window only. A caller that needs just the main-window part takes it from the
// bundle. The reference stays valid until the program ends, and the texts behind it cannot be
// changed through it.
const LegendesFenetres &LegendesFenetresEnglish()
{
    // The bundle is built on the first call and kept for the later ones; the language guarantees
    // that this happens once, even if two threads call together. The three parts are given in the
    // member order of LegendesFenetres: main window, information, vectoriser. Being static, it can
    // be returned by reference, which a plain local could not.
    static const LegendesFenetres textes{Principale, Informations, Vectorisation};
    return textes;
}
