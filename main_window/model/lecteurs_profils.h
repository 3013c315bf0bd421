#pragma once
// The profile formats the program reads itself, and the split of a drawing file's flat point
// array into profiles.
//
// Every reader returns the profiles it read (X and Y in mm, Etat 0, boxes computed) or nothing
// when the file cannot be read; it changes no shared state, so the caller installs the result
// only on success. None of them shows a message: the caller reports a failure (message 10).
//
// Formats:
//   .txt  one point per line, "X:Y" (further ":" fields ignored); "," or "." as decimal
//         separator; a run of point lines is one profile, any other line separates profiles.
//   .cpx  INI text: [Emplanture] (root) and [Saumon] (tip), each with NombrePoints = n and the
//         keys 1..n holding "X:Y".
//   .kqv  items ended by a line break or a comma: a letter ("E" for the root, anything else for
//         the tip), a point number, "=", X, ";", Y, with "." as decimal separator; items starting
//         with "Commentaire" are skipped.
#include "core/model/sequences.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// True when the first character of the line, once spaces are removed at both ends, is "-", "+",
// a digit or "."; false otherwise, also for an empty line (a tab is not a space).
bool EstLigneNumerique(QStringView ligne);

// Splits the records into profiles by their sequence codes and simplifies each one (see
// SimplifierProfilsSource). When the first and the last record carry the same code the whole
// array is one profile; otherwise a profile ends where the code changes. Only X, Y and
// CodeSequence are read. `points` is emptied; no records give no profile.
std::vector<Sequence> DecouperPointsEnSequences(std::vector<PointFichier> &points);

// Coordinate text. No point line at all gives an empty list (not a failure). Several profiles
// are laid side by side: each starts one tenth of the previous one's width to its right, all
// bottoms at the first profile's bottom. Failure: the file cannot be read, a point line without
// ":", or a coordinate beyond the range of a 32-bit float.
std::optional<std::vector<Sequence>> LireFichierTxt(const QString &chemin);

// Wing profile in INI form: two profiles, root then tip, the tip's box placed one tenth of the
// root's width right of the root, bottoms aligned. Failure: the file cannot be read, a
// NombrePoints that is not a whole number above 0, a missing point key, a value without ":" or a
// coordinate beyond the range of a 32-bit float.
std::optional<std::vector<Sequence>> LireFichierCpx(const QString &chemin);

// Text wing profile: two profiles, root then tip, placed as for .cpx. Each side keeps its points
// in file order; a side that receives no point is the single point (0, 0). Items whose point
// number is not a number, or without ";" after the "=", are skipped. Failure: the file cannot be
// read, holds no item at all, or a coordinate that is not a number.
std::optional<std::vector<Sequence>> LireFichierKqv(const QString &chemin);
