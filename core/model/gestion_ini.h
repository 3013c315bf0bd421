#pragma once
// The settings file Tarvelo.ini: key access, the material and machine-in-use keys, and the two
// lists built from the file (materials, machine names). Every access to the settings file goes
// through here; the project files and wing-profile files use the two "any file" functions.
//
// Nothing is cached for saving: each caller writes its key when the value changes and reads it
// again when it needs it. Numbers are written with a fixed mask and "." (VirguleEnPoint) and
// read back with TexteEnNombre.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// Full path of the settings file (set by the start-up, Datas folder + "/Tarvelo.ini").
extern QString CheminFichierIni;

// One material: wire heat in %, cutting speed in mm/s and kerf in mm for Expert mode.
struct LigneMatiere
{
    QString Nom;
    float ChauffeDecoupe = 0;
    float VitesseDecoupeExpert = 0;
    float SaigneeExpert = 0;
};

// The material list, indexed from 0: row 0 is always the material "Par defaut" (an empty row
// when the file has none), then the other material sections in file order.
extern std::vector<LigneMatiere> Matieres;
// The material in use; the start-up sets only its name, the cut tab fills the rest.
extern LigneMatiere MatiereCourante;
// Machine names, indexed from 0: the four built-in tables, then every machine section in file
// order.
extern QStringList NomsMachines;

inline constexpr const char *NomMatiereParDefaut = "Par defaut";
inline constexpr const char *PrefixeSectionMatiere = "Matiere_";
inline constexpr const char *PrefixeSectionMachine = "Machine_";

// Settings file ---------------------------------------------------------------------------------
//
// A write the file system refuses (full disk, read-only folder) leaves the file byte for byte as
// it was and is shown in one box (SignalerEchecEcritureIni) by the function that failed.

// The value of the key, or `defaut` when the file, the section or the key is missing.
QString LireCleIni(const QString &section, const QString &cle, const QString &defaut);
// True when the settings file holds the section (letter case ignored, as every read does).
bool SectionIniExiste(const QString &section);
// Stores the value, creating the file, the section and the key as needed. Non-zero on success;
// 0 when the file cannot be written or a name is refused (names with "[", "]", "=", CR, LF or
// NUL).
int32_t EcrireCleIni(const QString &section, const QString &cle, const QString &valeur);
// Removes every key of the section; its header line stays.
bool EffacerSectionIni(const QString &section);
// Removes a whole section (header and keys) of the settings file, every section of that name,
// letter case ignored, in one atomic rewrite that keeps every other byte. Runs only after a
// successful read of the file: a file that cannot be read is never rewritten.
bool SupprimerSectionIni(const QString &section);
// The whole file as text; on failure the empty text with an error number and description.
QString LireFichierEntier(const QString &chemin, int16_t &numeroErreur, QString &descriptionErreur);

// [Matiere_<Nom>]: ChauffeDecoupe "###0.0", VitesseDecoupeExpert "###0.0", SaigneeExpert "##0.0".
// False when nothing could be written (a name the file cannot hold, an I/O failure).
bool EcrireMatiereIni(const LigneMatiere &ligne);
// [Parametres] MachineUtilisee := nom.
void EcrireMachineUtiliseeIni(const QString &nom);
// Rebuilds Matieres from the material sections of the file.
void ChargerMatieresDuIni();
// Rebuilds NomsMachines and loads each listed table once, stopping at the first that fails to
// load; the last one loaded is then in force.
void ChargerMachinesDuIniDansTableau();

// The box of a settings write that failed, with the system's reason.
void SignalerEchecEcritureIni(const QString &erreur);

// Any INI-format file named by the caller -------------------------------------------------------

QString LireCleFichierIni(const QString &section, const QString &cle, const QString &fichier,
                          const QString &defaut);
int32_t EcrireCleFichierIni(const QString &section, const QString &cle, const QString &valeur,
                            const QString &fichier);

// Lets the machine-table loader read machine sections from the settings file. Called once the
// settings file's path is known; calling it again changes nothing.
void InitialiserAccesIni();
