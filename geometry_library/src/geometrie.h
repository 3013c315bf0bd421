#pragma once
// Small geometric routines on the working lists, shared by the organisation and the offset.
// Everything is in double precision, mm, y up; thresholds are compared exactly as written
// (strictly or not) because results on the boundary are part of the behaviour.
#include "geometry_library/src/listes.h"

// Status of the intersection and foot routines.
constexpr int STATUT_CROISEMENT = 0;    // a crossing (or a foot) was found
constexpr int STATUT_HORS_SEGMENT = -1; // the lines cross outside both open segments / no line
constexpr int STATUT_PARALLELE = -2;    // the segments are parallel (exactly)

// Box, twice the signed area (an open path counts as closed by its chord) and closed flag
// (ends within the float 0.001 in x and y) of a sequence. Nothing for a null node or no points.
void CalculEncombrement(NoeudSequence *sequence);

// Puts the points of a stand-alone sequence in reverse order and negates Aire2; the box and
// Fermee stay.
void InverserSequence(NoeudSequence *sequence);

// Greedy chord simplification with tolerance t (mm): points closer than t to the chord from the
// last kept point are removed; corners, the first and the last point always stay. A two-point
// sequence loses its second point when their squared distance is below t itself.
void SimplifierSequence(NoeudSequence *sequence, double tolerance);

// Even-odd test of (x, y) against the polygon from `premier` to the end of its chain closed by
// the edge from `dernier` back to `premier`: 1 inside, 0 outside. The lower edge of a square is
// inside and the upper one outside; 0 when premier is dernier.
int PointDansPolygone(double x, double y, const NoeudPoint *premier, const NoeudPoint *dernier);
// One edge A-B of that test: whether it crosses the horizontal through (x, y) to the right of x.
inline bool AreteCroiseADroite(double x, double y, double ax, double ay, double bx, double by)
{
    return ((ay <= y && y < by) || (by <= y && y < ay)) &&
           x < ax + (y - ay) * (bx - ax) / (by - ay);
}

// Crossing of P1P2 with P3P4: STATUT_CROISEMENT and the point when both segment parameters lie
// strictly between 1e-6 and 0.999999, STATUT_HORS_SEGMENT otherwise, STATUT_PARALLELE when the
// denominator is exactly 0.
int IntersectionSegmentsValeurs(double x1, double y1, double x2, double y2, double x3, double y3,
                                double x4, double y4, double *x, double *y);
// The same for the segments from a and from b to their successors.
int IntersectionSegmentsNoeuds(const NoeudPoint *a, const NoeudPoint *b, double *x, double *y);

// Foot of the perpendicular from (px, py) on the line a x + b y + c = 0: STATUT_CROISEMENT and
// the foot, or STATUT_HORS_SEGMENT when a and b are both 0.
int PiedPerpendiculaire(double a, double b, double c, double px, double py, double *x, double *y);

// Squared distance from (x, y) to the segment from `a` to its successor B; to `a` itself when
// |B - A|^2 is below the single-precision 0.1 (mm2).
double DistanceCarreePointSegment(double x, double y, const NoeudPoint *a);
