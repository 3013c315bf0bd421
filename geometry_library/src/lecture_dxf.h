// Pieces of the DXF reader that are worth reaching on their own.
#pragma once

#include <cstdint>
#include <vector>

namespace mordrix {

// Arc of a bulged polyline segment from (x1, y1) to (x2, y2). The bulge is the tangent of a
// quarter of the included angle, positive counter-clockwise. Angles in radians; the arc runs
// from `Debut` to `Fin` (Fin < Debut for a clockwise arc).
struct ArcRenflement
{
    double CentreX, CentreY, Rayon, Debut, Fin;
};
ArcRenflement ArcDepuisRenflement(double x1, double y1, double x2, double y2, double renflement);

// Values of the B-spline basis functions N(i, k)(t), i = 0 … n-1, of order k over the knots
// (non-decreasing, n + k of them), computed only over the k functions that can be non-zero at t
// (the recursive definition evaluated on its non-zero triangle: the same sums, the same
// results). Returns the first index i whose value is in `valeurs` (valeurs[0] is N(premier, k)),
// or -1 when every basis function is 0 at t. `valeurs` receives up to k values.
int64_t FonctionsBaseBSpline(const std::vector<double> &noeuds, int32_t n, int32_t k, double t,
                             std::vector<double> &valeurs, std::vector<double> &travail);

} // namespace mordrix
