#pragma once
// Window texts of one language: the captions and tooltips that the language routine gives the
// splash window and the main window at start-up. Each language supplies one table of the same
// shape, rows in the order they are stored; a window applies the rows of the language chosen
// at start-up to its controls, found by name and index. A control that is not in a language's
// table keeps its design text.
#include <span>

enum class ProprieteTexte
{
    Legende,       // the control's caption
    InfoBulle,     // the control's tooltip
    LegendeOnglet, // caption of tab Index of a tab control
};

struct TexteControle
{
    const char *Controle; // control name, as the windows name their controls
    int Index;            // element of a control array, or tab number; -1 for a single control
    ProprieteTexte Propriete;
    const char *Texte; // UTF-8; leading and trailing blanks are part of the text
};

struct LegendesLangue
{
    const char *TitreAccueil; // caption of the splash window
    std::span<const TexteControle> FenetrePrincipale;
    // Tooltip of a main-window button whose function is not built yet.
    const char *FonctionNonDisponible;
};

// French, the reference wording.
const LegendesLangue &LegendesFrancais();
