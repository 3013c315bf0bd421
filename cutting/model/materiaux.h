#pragma once
// The material database of the cut tab, without its controls: the list texts, the checks of a
// typed name, the slider values a material gives, and the operations that change the list and
// the settings file together (Matieres, MatiereCourante and the "Matiere_" sections of
// core/model/gestion_ini.h). A failed write leaves the list as the file is.
#include "core/model/gestion_ini.h"
#include "cutting/model/curseurs.h"

#include <QString>

#include <cstdint>
#include <optional>

struct TableMachine;

// Messages of the table that the material controls show.
inline constexpr int MessageNomMatiereExistant = 18;    // Yes/No: overwrite the values?
inline constexpr int MessageSuppressionImpossible = 19; // "Par defaut" cannot be deleted
inline constexpr int MessageConfirmerSuppression = 20;  // Yes/No
inline constexpr int MessageChauffeMatiere = 21;        // stored heat outside the slider
inline constexpr int MessageVitesseMatiere = 58;        // stored speed outside the slider
inline constexpr int MessageSaigneeMatiere = 59;        // stored kerf outside the slider

// Fixed texts of the name box (the same in every language).
inline constexpr char TitreBaseMatieres[] = "Base de données Matières";
inline constexpr char InviteNomMatiere[] = "Nom de la matière :";
// A name the settings file cannot hold as a section name.
inline constexpr char TexteNomMatiereRefuse[] =
    "Ce nom ne peut pas être utilisé pour une matière.\r\nLes caractères [ ] = et les caractères "
    "de contrôle ne sont pas acceptés.";
// The settings file could not be changed; the list is left as the file is.
inline constexpr char TexteEcritureMatiereImpossible[] =
    "Le fichier de paramètres n'a pas pu être modifié.\r\nLa base de données Matières est "
    "inchangée.";

// True exactly when the mode is "Expert".
bool EstModeExpert(const QString &mode);

// A number in its general form: no fixed decimals, up to seven significant digits, the given
// decimal separator (65 gives "65", 3.5 gives "3,5" with ",").
QString TexteNombreGeneral(float valeur, const QString &separateur);

// The list item of a material: "Par defaut - 65%" in Normal mode,
// "Par defaut - 65% - 4mm/s - 1mm" in Expert mode.
QString TexteItemMatiere(const LigneMatiere &ligne, bool expert, const QString &separateur);

// Names, as typed into the name box --------------------------------------------------------------

// The name without its leading and trailing blanks.
QString NettoyerNomMatiere(const QString &saisie);
// False for a name that a section header cannot hold: "[", "]", "=" or a control character.
bool NomMatiereAcceptable(const QString &nom);
// The row of the material of that name, letter case ignored as the settings file ignores it
// ("styro" finds "Styro"), or -1.
int ChercherMatiere(const QString &nom);
// True for the fallback material "Par defaut", whatever its letter case.
bool EstMatiereParDefaut(const QString &nom);

// Choosing a material
// ------------------------------------------------------------------------------

struct MaximaCurseurs
{
    int32_t Chauffe = CurseurChauffeMaxi;
    int32_t Vitesse = CurseurVitesseMini;
    int32_t Saignee = CurseurSaigneeMaxi;
};

// Slider values of a material: the heat always, speed and kerf in Expert mode only. Each value
// the slider cannot show is placed at the nearest end and reported (messages 21, 58, 59).
struct ReglageMatiere
{
    ValeurCurseur Chauffe;
    std::optional<ValeurCurseur> Vitesse;
    std::optional<ValeurCurseur> Saignee;
};
ReglageMatiere CurseursPourMatiere(const LigneMatiere &ligne, bool expert,
                                   const MaximaCurseurs &maxima);

// [Parametres] MatiereUtilisee := nom.
bool EcrireMatiereUtilisee(const QString &nom);

// Creating, updating, deleting
// ---------------------------------------------------------------------

// The values a material is given from the cut tab: the heat in force; in Expert mode the speed
// and kerf in force, in Normal mode the defaults of the table.
LigneMatiere ValeursPourMatiere(const QString &nom, float chauffe, float vitesse, float saignee,
                                bool expert, const TableMachine &table);

// Row `rang` takes the values (its name stays as the file spells it), written to its section.
// False, changing nothing in the list, when the row does not exist or the write failed.
bool RemplacerValeursMatiere(int rang, const LigneMatiere &valeurs);
// A new row at the end of the list after its section was written. False, with the list
// unchanged, when the write failed.
bool AjouterMatiere(const LigneMatiere &ligne);
// Removes the material's section from the settings file; then the material in use becomes row 0,
// [Parametres] MatiereUtilisee "Par defaut", and the list is read again from the file. False,
// with the list, the material in use and the file unchanged, when the file could not be
// rewritten or the name is that of "Par defaut".
bool SupprimerMatiere(const QString &nom);
