#pragma once
// Pieces of file paths, existence tests, the trash and the timed wait.
//
// Paths: the separator is "/" everywhere in this program. Paths come from the file system and
// from Qt, which spell them with "/"; on Linux "\" is an ordinary character of a file name, so it
// is never taken for a separator.
#include <QString>

// The separator of the program's paths.
inline constexpr QChar SeparateurChemin = u'/';

// The text after the last "/"; "" when the path holds no "/" or ends with one.
QString NomFichierDuChemin(const QString &chemin);
// The text after the last "." of NomFichierDuChemin(chemin), letter case kept; "" when that name
// holds no ".".
QString ExtensionDuFichier(const QString &chemin);
// The path up to and including its last "/"; "" when the path is empty or holds no "/".
QString RepertoireDuChemin(const QString &chemin);
// A folder exists at the path ("" gives false).
bool DossierExiste(const QString &chemin);
// Something exists at the path and it is not a folder; false when nothing is there.
bool FichierExiste(const QString &chemin);
// Moves the file or folder to the user's trash after a Yes/No confirmation naming the path
// (through the dialog service). True when the user said Yes and the item is now in the trash.
bool EnvoyerFichierDansCorbeille(const QString &chemin);
// Returns once the clock in force has advanced by the given number of seconds; between two
// readings it lets pending window events run (unless sansEvenements) and lets a little time pass
// instead of spinning.
void Attendre(float secondes, bool sansEvenements);
