#pragma once
// Opening a file into the source preview: the choice of reader by extension, drawing files read
// through the geometry library, the format's own steps and the common preparation.
//
// Two entry points load files: a click in the library tree (the file goes to the preview; a
// project is shown there as profiles) and the open button (a project replaces the chain, see
// OuvrirProjet; any other file goes to the preview, .txt profiles oriented like drawings).
#include "core/model/sequences.h"

class ZoneTravail;

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Formats by extension: the text after the last "." of the file name, all lower case or all
// upper case ("Dxf" is not recognised).
enum class FormatFichier
{
    Dessin, // dxf, dat, plt, eps: read by the geometry library
    Projet, // zpj
    Kqv,
    Cpx,
    Txt,
    Inconnu
};
FormatFichier FormatDuFichier(const QString &chemin);

// Reads a drawing file through the geometry library into oriented source profiles: split by
// sequence codes and simplified, a .dat airfoil scaled to a 100 mm chord, then each profile of 2
// points or more oriented (OrienterProfilSource). Nothing when the library or its export is
// missing, reports any negative result or returns no record, or when a .dat profile has no width.
// PointsTravail is empty afterwards.
std::optional<std::vector<Sequence>> LireFichierDessin(const QString &chemin);

enum class OrigineChargement
{
    Arbre,       // click on a node of the library tree
    BoutonOuvrir // the open button, after its file dialog
};

enum class ResultatChargement
{
    Charge,           // the source profiles were replaced: fit and draw the preview
    Echec,            // message 10 shown; nothing changed
    ExtensionRefusee, // message 12 shown (open button only); nothing changed
    ProjetAOuvrir     // a project chosen with the open button: open it with OuvrirProjet
};

// Loads a file into the source profiles by its format. A tree click first stores the path in
// CheminFichierArbre; an unknown extension there re-prepares the profiles already shown. Every
// successful load ends with PreparerProfilsSource; the open button then stores the file's folder
// in [Fichiers] DernierRepertoire. Failures show their message with the critical icon and leave
// the source profiles and the settings untouched.
ResultatChargement ChargerFichierSource(const QString &chemin, OrigineChargement origine);

enum class ResultatOuvertureProjet
{
    Ouvert, // the chain, the block and the styles were replaced
    Echec,  // message 10 shown; nothing changed
    Annule  // the new-project command was cancelled; nothing changed
};

struct OuvertureProjet
{
    ResultatOuvertureProjet Resultat = ResultatOuvertureProjet::Echec;
    int16_t TypeEntree = 0; // the entry and exit options to select (0..2) once opened
    int16_t TypeSortie = 0;
};

// Opens a project chosen with the open button into the work area. The whole file is read and
// checked first: a file that cannot be used shows message 10 and changes nothing. Only then the
// new-project command runs (message 11 and its save; it returns false when the user cancels,
// which ends the open with nothing changed). Then the block (limited to the machine's travel),
// its entry texts and the chain are replaced, [Fichiers] DernierProjet names the file,
// ProjetEnregistre is set and the common steps run over the profiles already in the preview.
// The caller redraws the view for its tab, selects the two options (their click handling runs),
// sets the caption and enables "Enregistrer".
OuvertureProjet OuvrirProjet(const QString &chemin, ZoneTravail &zone,
                             const std::function<bool()> &commandeNouveauProjet);
