#pragma once
// Window texts of one language: the captions and tooltips that the language routine gives the
// splash window and the main window at start-up. Each language supplies one table of the same
// shape, rows in the order they are stored; a window applies the rows of the language chosen
// at start-up to its controls, found by name and index. A control that is not in a language's
// table keeps its design text.
#include "texts/model/textes.h"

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
    // Rows stored after FenetrePrincipale when the settings value is exactly "english": the
    // British spelling where the table has the American one. Empty in the other languages.
    std::span<const TexteControle> RoyaumeUni = {};
};

// The splash and main-window texts of a language.
const LegendesLangue &LegendesPour(LangueInterface langue);
// French, the reference wording.
const LegendesLangue &LegendesFrancais();

// True when the settings value asks for the British rows (exact comparison, as the language
// choice itself).
bool VarianteRoyaumeUni(const QString &Langue);

// Design tooltips of the main window that some languages do not replace (those controls then
// show them whatever the language). Given to the window when it is built.
std::span<const TexteControle> InfoBullesConceptionFenetrePrincipale();

// The language whose texts the start-up gave the windows, recorded by the language routine's
// window step (French until it runs). Windows built again later, such as the vectoriser at each
// opening, take their texts in it.
void RetenirLangueLegendes(LangueInterface langue);
LangueInterface LangueLegendes();
