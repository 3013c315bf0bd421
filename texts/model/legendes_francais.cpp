/*
 * Provides the French wording of the splash and main windows, together with the tooltips the main
 * window has from its design. There are two separate row tables: the language rows, reached
 * through LegendesFrancais, and the design rows, reached through
 * InfoBullesConceptionFenetrePrincipale. They overlap on purpose of the fallback, since the design
 * rows go in when the window is built and the language rows are stored over them later. Both
 * tables are compile-time constants, and the functions only lend them out. A control is addressed
 * by name, index and property together, so the same name may return with another index.
 */
#include "texts/model/legendes.h"

#include <array>

namespace {

// Main window, in the order the texts are stored: the two tabs, the title labels, the frames,
// then the tooltips.
constexpr TexteControle FenetrePrincipaleFrancais[] = {
    {"SSTab1", 0, ProprieteTexte::LegendeOnglet, "Création"},
    {"SSTab1", 1, ProprieteTexte::LegendeOnglet, "Découpe"},
    {"lblBoiteOutils", -1, ProprieteTexte::Legende, " Boite à outils "},
    {"lblAlignerAjuster", -1, ProprieteTexte::Legende, " Aligner et ajuster "},
    {"lblDimensionsBloc", -1, ProprieteTexte::Legende, " Dimensions du bloc "},
    {"lblTitreChauffe", -1, ProprieteTexte::Legende, " Paramètres matière "},
    {"lblTrajet", -1, ProprieteTexte::Legende, " Trajet "},
    {"lblDecoupe", -1, ProprieteTexte::Legende, " Découpe "},
    {"lblFil", -1, ProprieteTexte::Legende, " Fil "},
    {"lblCadreDecoupe", -1, ProprieteTexte::Legende, " Découpe "},
    {"lblStopReprise", -1, ProprieteTexte::Legende, " Stop / Reprise "},
    {"lblPiloterLeFil", -1, ProprieteTexte::Legende, " Piloter le fil "},
    {"frameEntreeBloc", -1, ProprieteTexte::Legende, "Entrée"},
    {"frameSortieBloc", -1, ProprieteTexte::Legende, "Sortie"},
    {"frameSimulation", -1, ProprieteTexte::Legende, "Simulation"},
    {"frameManuel", -1, ProprieteTexte::Legende, "Piloter"},
    {"frameProcedures", -1, ProprieteTexte::Legende, "Positions"},
    {"frameDecalage", -1, ProprieteTexte::Legende, "Décaler le fil"},
    {"frameInformation", -1, ProprieteTexte::Legende, "Information"},
    {"frameAction", -1, ProprieteTexte::Legende, "Lancer la découpe"},
    {"frameAnnulationStop", -1, ProprieteTexte::Legende, "Annulation - Stop/Reprise"},
    {"frameChauffeEnCoursDecoupe", -1, ProprieteTexte::Legende, "Chauffe"},
    {"frameInformationStop", -1, ProprieteTexte::Legende, "Information"},
    {"frameModifierLaChauffe", -1, ProprieteTexte::Legende, "Modifier la chauffe"},
    {"frameRetourOrigine", -1, ProprieteTexte::Legende, "Retourner à l'origine"},
    {"frameTrajetRetour", -1, ProprieteTexte::Legende, "Trajet"},
    {"frameReprendre", -1, ProprieteTexte::Legende, "Terminer la découpe"},
    {"frameAnnulationReprise", -1, ProprieteTexte::Legende, "Annuler"},
    {"frameChauffeFil", -1, ProprieteTexte::Legende, "Faire chauffer"},
    {"frameInformationFil", -1, ProprieteTexte::Legende, "Information"},
    {"frameFilManuel", -1, ProprieteTexte::Legende, "Déplacer"},
    {"frameAnnulationFil", -1, ProprieteTexte::Legende, "Annuler / Quitter"},
    {"cmdNouveauProjet", -1, ProprieteTexte::InfoBulle, "Nouveau projet"},
    {"cmdOuvrirFichierSequ", -1, ProprieteTexte::InfoBulle, "Ouvrir un projet"},
    {"cmdSauver", 0, ProprieteTexte::InfoBulle, "Enregistrer sous..."},
    {"cmdSauver", 1, ProprieteTexte::InfoBulle, "Enregistrer"},
    {"cmdSettings", -1, ProprieteTexte::InfoBulle, "Paramètres machine"},
    {"cmdInformation", -1, ProprieteTexte::InfoBulle, "Informations et mode logiciel"},
    {"cmdRafraichir", -1, ProprieteTexte::InfoBulle, "Actualiser"},
    {"cmdEffacerFichier", -1, ProprieteTexte::InfoBulle, "Supprimer (corbeille)"},
    {"cmdImporterProfil", -1, ProprieteTexte::InfoBulle,
     "Importer un fichier dans la bibliothèque"},
    {"cmdSimulation", -1, ProprieteTexte::InfoBulle, "Voir le déplacement du fil"},
    {"optOutils", 4, ProprieteTexte::InfoBulle, "Mesurer"},
    {"optOutils", 5, ProprieteTexte::InfoBulle, "Couper un trajet"},
    {"optOutils", 2, ProprieteTexte::InfoBulle, "Etirer"},
    {"optOutils", 1, ProprieteTexte::InfoBulle, "Tourner"},
    {"optOutils", 0, ProprieteTexte::InfoBulle, "Déplacer"},
    {"optOutils", 6, ProprieteTexte::InfoBulle, "Modifier le point d'entrée"},
    {"cmdUndo", 0, ProprieteTexte::InfoBulle, "Défaire"},
    {"cmdUndo", 1, ProprieteTexte::InfoBulle, "Refaire"},
    {"cmdPoubelle", -1, ProprieteTexte::InfoBulle, "Supprimer"},
    {"cmdInsererPoint", -1, ProprieteTexte::InfoBulle, "Insérer un point"},
    {"cmdDupliquer", -1, ProprieteTexte::InfoBulle, "Dupliquer"},
    {"cmdMiroir", -1, ProprieteTexte::InfoBulle, "Miroir"},
    {"cmdInverser", -1, ProprieteTexte::InfoBulle, "Inverser le sens"},
    {"chkCentrer", 0, ProprieteTexte::InfoBulle, "Mettre à l'échelle du bloc"},
    {"chkCentrer", 1, ProprieteTexte::InfoBulle, "Centrer horizontalement"},
    {"chkCentrer", 2, ProprieteTexte::InfoBulle, "Centrer verticalement"},
    {"chkVoirPoints", -1, ProprieteTexte::InfoBulle, "Afficher les points"},
    {"chkCouleurProfils", -1, ProprieteTexte::InfoBulle, "Alterner la couleur des profils"},
    {"cmdAgrandirRetrecir", -1, ProprieteTexte::InfoBulle, "Taille de la fenêtre"},
    {"chkZoomProjet", -1, ProprieteTexte::InfoBulle, "Zoomer sur le bloc"},
    {"pctZoomInfo", -1, ProprieteTexte::InfoBulle,
     "Zoom : clic droit + molette ou flèches haut et bas"},
    {"cmdGestionMatiere", 0, ProprieteTexte::InfoBulle, "Nouvelle matière"},
    {"cmdGestionMatiere", 1, ProprieteTexte::InfoBulle, "Actualiser valeurs matière"},
    {"cmdGestionMatiere", 2, ProprieteTexte::InfoBulle, "Supprimer la matière"},
    {"cmdDecouper", -1, ProprieteTexte::InfoBulle, "Découper le projet"},
    {"cmdDeplacementsManuels", -1, ProprieteTexte::InfoBulle, "Piloter le fil en direct"},
    {"cmdPlierLePortique", -1, ProprieteTexte::InfoBulle, "Aller en position de rangement"},
    {"cmdRetourOrigine", -1, ProprieteTexte::InfoBulle, "Ramener le fil à l'origine"},
    {"optDecalage", 1, ProprieteTexte::InfoBulle, "Décaler à gauche"},
    {"optDecalage", 2, ProprieteTexte::InfoBulle, "Sans décalage"},
    {"optDecalage", 3, ProprieteTexte::InfoBulle, "Décaler à droite"},
    {"cmdLancerLaDecoupe", -1, ProprieteTexte::InfoBulle, "Lancer la découpe"},
    {"cmdAnnulerDecoupe", -1, ProprieteTexte::InfoBulle, "Annuler la découpe"},
    {"cmdSTOP", -1, ProprieteTexte::InfoBulle, "Arrêt d'urgence !"},
    {"optTrajetRetour", 0, ProprieteTexte::InfoBulle, "En diagonale"},
    {"optTrajetRetour", 1, ProprieteTexte::InfoBulle, "Par la gauche"},
    {"cmdLancerRetourApresStop", -1, ProprieteTexte::InfoBulle, "Lancer le retour"},
    {"cmdStopRetourApresReprise", -1, ProprieteTexte::InfoBulle, "Arrêt d'urgence !"},
    {"cmdRepriseDecoupe", -1, ProprieteTexte::InfoBulle, "Terminer la découpe"},
    {"cmdAnnulerReprise", -1, ProprieteTexte::InfoBulle, "Annuler tout"},
    {"optChauffe", 0, ProprieteTexte::InfoBulle, "Faire chauffer"},
    {"optChauffe", 1, ProprieteTexte::InfoBulle, "Arrêter la chauffe"},
    {"optGoManuel", 0, ProprieteTexte::InfoBulle, "Lancer le mouvement"},
    {"optGoManuel", 1, ProprieteTexte::InfoBulle, "Arrêter le mouvement"},
    {"cmdAnnulerFil", -1, ProprieteTexte::InfoBulle, "Quitter"},
    {"optHomeY", -1, ProprieteTexte::InfoBulle, "Origine verticale"},
    {"optHomeX", -1, ProprieteTexte::InfoBulle, "Origine horizontale"},
    {"optAnnulerHome", -1, ProprieteTexte::InfoBulle, "Stop"},
};

// What the window shows before any language routine, and afterwards where a language sets no
// tooltip of its own.
constexpr TexteControle InfoBullesConception[] = {
    {"cmdInformation", -1, ProprieteTexte::InfoBulle, "Information et mode logiciel"},
    {"cmdEffacerFichier", -1, ProprieteTexte::InfoBulle, "Supprimer (corbeille)"},
    {"optOutils", 6, ProprieteTexte::InfoBulle, "Premier point d'un trajet"},
};

// Three values are given for the four members of LegendesLangue. The last one, RoyaumeUni, takes
// its default and is an empty span, so a loop over it runs zero times and callers need no special
// case for French. The values are matched by position, and both the title and the last text are
// plain strings, so exchanging them would compile and put the wrong text in the splash window. The
// span points at the array above and holds no copy of its rows.
constexpr LegendesLangue Francais{"Tarvelo - Bienvenue !", FenetrePrincipaleFrancais,
                                  "Fonction pas encore disponible"};

} // namespace

// Lends out the single French set, and does not look at the language chosen at start-up: that
// choice belongs to the caller. With the reference come the main-window rows, which are to be
// applied in their stored order.
const LegendesLangue &LegendesFrancais()
{
    // Both this object and the row array its span points to have static storage, so neither the
    // reference nor the span can outlive its data during normal running.
    return Francais;
}

// These rows must be applied before those of the language, because the last text stored is the one
// shown. In French, optOutils 6 starts as "Premier point d'un trajet" and then becomes "Modifier
// le point d'entrée"; the reverse order would bring the design text back. In English,
// cmdInformation has no row of its own, so "Information et mode logiciel" remains visible. When a
// language table drops a tooltip row, the control needs a row here if it is still to show one.
std::span<const TexteControle> InfoBullesConceptionFenetrePrincipale()
{
    // The array converts to a span that carries its address and its length, here three rows, so
    // rows can be added without touching this function. No row is copied, and the array outlives
    // the call.
    return InfoBullesConception;
}
