#pragma once
// Texts of the main window's library tree, source preview and file commands: the titles and
// filters of the file dialogs, the boxes of the library actions and the window caption. The
// filters are "description|patterns" pairs joined by "|", patterns separated by ";".
struct LegendesFichiers
{
    const char *TitreFenetre;      // caption with no project file
    const char *PrefixeTitre;      // caption before the project file's name
    const char *RacineArbre;       // text of the tree's root node
    const char *TitreOuvrir;       // open dialog
    const char *FiltreOuvrir;      // its filter; the last entry is the one selected
    const char *TitreEnregistrer;  // save dialog
    const char *FiltreEnregistrer; // project, then DXF
    const char *TitreImporter;     // import dialog (several files)
    const char *FiltreImporter;    // its filter; "all known files" is entry 9
    const char *TitreDestination;  // folder dialog of the import
    const char *PasDeSelection;    // delete pressed before any node was clicked
    const char *TitrePasDeSelection;
    const char *RacineProtegee; // delete pressed on the library's root
    const char *TitreRacineProtegee;
    const char *CorbeilleReussie; // the item is in the trash
    const char *TitreCorbeilleReussie;
    const char *CorbeilleEchouee; // it could not be moved there (or the user said No)
    const char *TitreCorbeilleEchouee;
    const char *CopiesEchouees; // followed by one line per file that could not be copied
    const char *TitreCopiesEchouees;
    const char *RemplacerFichier; // "%1": a file the extension added to the typed name names
    const char *TitreRemplacerFichier;
    const char *EcritureProjetEchouee; // followed by the path of the project file
    const char *TitreEcritureProjetEchouee;
};

// French, the reference wording.
const LegendesFichiers &LegendesFichiersFrancais();
