#pragma once
// The program's link to the geometry library libMordrix.so: LireFichier and EcrireFichier, bound
// by name at their first use in the library next to the program (never through a search path).
// The records cross the boundary in a self-describing array on the C heap, owned here for the
// length of one call; callers see std::vector.
#include "core/model/sequences.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The folder the library is loaded from: the program's folder unless a folder was given here
// (tests give the build's binary folder). Giving a folder drops the binding made so far, so the
// next call binds again there; "" returns to the program's folder.
void DefinirDossierMordrix(const QString &dossier);
// Full path of the library file that the next binding uses.
QString CheminBibliothequeMordrix();

// Reads a drawing file into `points` (records from index 0). Returns the library's result (a
// record count, or a negative code), or nothing when the library or its export cannot be found.
// `points` is replaced by what the library returned, and emptied on a negative result.
std::optional<int32_t> AppelerLireFichier(const QString &chemin, std::vector<PointFichier> &points);

// Writes the records (first index 1, as the program numbers export arrays) to the path, with
// `nom` as the drawing's name ("" for none). The library's result (1 on success), or nothing when
// the library or its export cannot be found. What an earlier write of that file killed before it
// was complete left is removed.
std::optional<int32_t> AppelerEcrireFichier(const std::vector<PointFichier> &points,
                                            const QString &chemin, const QString &nom);
