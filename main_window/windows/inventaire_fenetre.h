#pragma once
// The controls of the main window as one table: name, index, type, container and design
// position. The window builds itself from it; the tests walk it.
//
// Container: "" is the window itself (positions in pixels); "SSTab1" with a tab number is that
// tab's page; any other name is a frame or a panel. Positions inside the tab pages, the frames
// and the panels are twips, as the layouts of the cut tab and the panels are drawn; inside the
// picture boxes they are pixels. Controls whose place depends on the window size get a design
// position here that DisposerControlesFenetre replaces.
#include <span>

enum class TypeControle
{
    Bouton,      // cmd: push button, with a picture or a text
    Option,      // opt: option button drawn as a button; one exclusive group per family
    Case,        // chk: check box drawn as a button, except where a text is given
    Texte,       // txt
    Etiquette,   // lbl
    Cadre,       // frame, frm: titled frame
    Panneau,     // pct panels and pcb: plain container
    Image,       // img: picture label
    Dessin,      // pctSequ, pctTransf, pctDecoupe, pctAjoutPoint: drawing surface
    Defilement,  // hsc: horizontal scroll bar
    Curseur,     // slider
    Progression, // progrbar
    Liste,       // combo
    Arbre,       // Tree
    Onglets,     // SSTab1
    Paire,       // two option buttons stacked (index 0 and 1 of the family), one widget
};

struct DefinitionControle
{
    const char *Nom;
    int Index; // -1: a single control
    TypeControle Type;
    const char *Conteneur; // "" the window
    int IndexConteneur;    // tab number inside SSTab1, index of an indexed container, else -1
    int Gauche, Haut, Largeur, Hauteur;
    const char *Texte = ""; // design caption
    const char *Image = ""; // picture of the kit (ui_kit/pictures.h)
};

std::span<const DefinitionControle> InventaireFenetrePrincipale();

// Left column and status strip, pixels.
inline constexpr int LargeurColonneGauche = 270;
inline constexpr int HautBarreOutils = 26;
inline constexpr int HautOnglets = 62;
inline constexpr int HauteurOnglets = 736;
// Right-hand views: design left edge 4095 twips.
inline constexpr int GaucheVues = 273;
inline constexpr int HautVues = 1;
inline constexpr int HauteurBandeauSaisie = 25;
// Right-hand button column: buttons of 30 x 30 pixels, 33 apart.
inline constexpr int CoteBoutonColonne = 30;
