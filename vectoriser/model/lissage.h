#pragma once
// Polygon fitting of one traced contour: the chain of pixel-edge vertices is cut into runs that
// a straight chord follows within a tolerance, a least-squares line is fitted to each run, and the
// polygon's vertices are placed where the lines of neighbouring runs cross.
//
// How it works:
//   1. From the current run start P(d), chords P(d) -> P(d + g) are tried for g = 2, 3, ...; a
//      chord passes while every vertex strictly inside it lies within t of it (squared distance
//      <= t^2) and their summed squared distances stay within the budget B = lissage / 10 * t^2.
//      The run is P(d) .. P(d + g - 1); the next run starts at its last vertex.
//   2. Each run gets its line: y = a x + b when it is flat (|slope| <= 1), x = a' y + b' when it
//      is steep.
//   3. Vertex i is the crossing of the lines of runs i - 1 and i (the junction of the two runs
//      when the lines are parallel, or when the crossing lies more than sqrt(2) t from it);
//      the polygon closes on the crossing of the last run and the first.
// Values are rounded to single precision wherever they are stored, as coordinates are floats.
#include "core/model/sequences.h"

#include <cstdint>
#include <functional>
#include <vector>

// Tolerance the vectoriser fits its contours with, in pixels.
inline constexpr float ToleranceLissage = 1.9f;
// Range and default of the smoothing slider.
inline constexpr int LissageMini = 1;
inline constexpr int LissageMaxi = 100;
inline constexpr int LissageParDefaut = 10;

// Text shown when all the vertices of one run coincide (the fitting then goes on).
inline constexpr char TexteVariancesNulles[] = "Erreur : varX et varY sont nulles";

// Fits the closed chain held in points[0 .. N] (first vertex repeated last; only X and Y are
// read) and replaces it by the polygon, points[0 .. m - 1], m returned, closed (the last point
// equals the first). Fewer than 4 points: returned unchanged with their count.
// `varianceNulle` runs once for each run whose vertices all coincide.
int32_t LisserContour(std::vector<PointFichier> &points, float tolerance, int lissage,
                      const std::function<void()> &varianceNulle = {});
