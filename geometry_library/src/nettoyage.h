#pragma once
// Thinning a path by chords: the points that lie within a tolerance of the chord from the last
// kept point (the anchor) to a later point are dropped.
#include <cstddef>
#include <cstdint>
#include <vector>

// One plane of a path, widened to double, with the corner marks that the cleaning never drops
// (null when the path has none, as in the synchronised cleaning).
struct CheminPlan
{
    const double *x;
    const double *y;
    const uint8_t *coin;
    std::size_t n;
};

struct PointGarde
{
    std::size_t indice; // record index in the caller's array
    bool coin;          // kept as a corner (written with the corner command or flag)
};

// The records kept by the cleaning of the file families, in order: record 0, every anchor, and
// the last record when it stands 1e-6 or more from the last anchor. `tolerance` in mm; the
// tests compare squared distances with tolerance squared. Needs n >= 3.
std::vector<PointGarde> NettoyerChemin(const CheminPlan &chemin, double tolerance);

// Marks in `marques` (n entries) record 0, every anchor of one plane and the last record; the
// other entries are left as they are, so that two planes add up. `carre` is the squared
// tolerance. Needs n >= 3.
void MarquerPointsUtiles(const CheminPlan &chemin, double carre, std::vector<uint8_t> &marques);
