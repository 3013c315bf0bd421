/*
 * Holds the French texts for the library and file commands in one constant structure, filled by
 * position in the order of LegendesFichiers, and returns it by reference. The open filter has
 * eight single types and then the group of all known files as entry 9; the import filter has the
 * same nine and adds *.* as entry 10. A new file type therefore needs its own pair and a place in
 * the group's patterns in both filters, and it moves the group from 9 to 10.
 */
#include "texts/model/legendes_fichiers.h"

namespace {

// The open and import dialogs list EPS among the known files: the library reads it.
const LegendesFichiers Francais = {
    "Tarvelo",
    "Tarvelo - ",
    "Bibliotheque",
    "Choisissez un fichier profil (.dxf, .dat, .plt, .eps, .txt)",
    "Tarvelo (*.zpj)|*.zpj|DAO (*.dxf)|*.dxf|Coordonnées et export SketchUp ou Scratch "
    "(*.txt)|*.txt|Profil (*.dat)|*.dat|Plotter (*.plt)|*.plt|Encapsulated PostScript "
    "(*.eps)|*.eps|Complexes (*.cpx)|*.cpx|Drovel (*.kqv)|*.kqv|Tous les fichiers "
    "connus|*.zpj;*.dxf;*.txt;*.dat;*.plt;*.eps;*.cpx;*.kqv",
    "Enregistrer/Exporter",
    "Projet Tarvelo (*.zpj)|*.zpj|DAO (*.dxf)|*.dxf",
    "Choisissez les fichiers à copier dans la bibliothèque et cliquez sur Ouvrir",
    "Tarvelo (*.zpj)|*.zpj|DAO (*.dxf)|*.dxf|Coordonnées et export SketchUp ou Scratch "
    "(*.txt)|*.txt|Profil (*.dat)|*.dat|Plotter (*.plt)|*.plt|Encapsulated PostScript "
    "(*.eps)|*.eps|Complexes (*.cpx)|*.cpx|Drovel (*.kqv)|*.kqv|Tous les fichiers "
    "connus|*.zpj;*.dxf;*.txt;*.dat;*.plt;*.eps;*.cpx;*.kqv|Tous les fichiers |*.*",
    "Sélectionnez le dossier de destination",
    "Vous devez d'abord cliquer sur le fichier à supprimer",
    "Pas de sélection",
    "Le dossier de la bibliothèque ne peut pas être supprimé.",
    "Suppression refusée",
    "Déplacement dans la corbeille effectué",
    "Suppression",
    "Le déplacement dans la corbeille n'a pas pu être effectué",
    "Echec de la suppression",
    "Ces fichiers n'ont pas pu être copiés dans la bibliothèque :",
    "Echec de la copie",
    "Le fichier « %1 » existe déjà.\r\nVoulez-vous le remplacer ?",
    "Enregistrer/Exporter",
    "Le projet n'a pas pu être enregistré :",
    "Echec de l'enregistrement",
};

} // namespace

// The structure is constant and lives as long as the program, so callers may keep the reference or
// the pointers in it.
const LegendesFichiers &LegendesFichiersFrancais()
{
    return Francais;
}
