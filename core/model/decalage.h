// Segment intersection and the kerf offset of the assembled cut path.
//
// The hot wire melts a groove of finite width, so it runs half a kerf beside the drawn outline:
// each segment of the path is moved sideways along its normal and consecutive moved segments are
// joined where their lines cross.
#pragma once

#include "core/model/sequences.h"

#include <cstdint>

// Where the segments A (P1 to P2) and B (P3 to P4) meet. Result codes:
//   0  the lines are parallel or a segment has no length: x, y are not written
//   1  the segments cross strictly inside both: the crossing point
//   2  the lines cross outside at least one segment: the crossing point of the lines
//   3  the crossing is P1 itself (on B): P1 copied exactly
//   4  the crossing is P2 itself (on B): P2 copied exactly
//   5  the crossing is P3 itself, strictly inside A: P3 copied exactly
//   6  the crossing is P4 itself, strictly inside A: P4 copied exactly
// How it works: with det the cross product of the directions (rounded to float), s is the
// position of the crossing along A (0 at P1, 1 at P2) and t along B (0 at P3, 1 at P4), both
// rounded to float. The end tests compare exactly, without tolerance, those on s before those on
// t. The path clipping relies on these codes.
int32_t IntersectionSegments(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4, float &x, float &y);

enum class StatutDecalage
{
    Reussi,
    // Two consecutive points lie within 0.01 mm of each other on both axes: no normal can be
    // defined. The result is empty; the caller shows message 1 with the critical-error icon.
    PointsConfondus,
};

struct ResultatDecalage
{
    Sequence Decalee;
    StatutDecalage Statut = StatutDecalage::Reussi;
};

// The speed every point of the cut path gets: the machine's default cutting speed in Normal
// mode, the speed chosen with the slider in Expert mode (mm/s).
struct VitessesDecoupe
{
    bool ModeNormal = true;
    float VitesseDecoupeParDefaut = 0.0f; // of the machine table in force
    float VitesseCourante = 0.0f;         // chosen with the speed slider
};

// The assembled path offset by d mm, positive to the right of the direction of travel, negative
// to its left (the cut passes plus or minus half the kerf).
//   d = 0, or a path of fewer than two points (no segment to move): a copy of the path, every
//   field kept.
//   Otherwise: as many points as the path; the first and the last are the ends of the first and
//   last moved segments, each interior point is the crossing of the lines of the two moved
//   segments that meet there (an outer corner is extended to the crossing without limit) or,
//   when they are parallel, the end of the first of them. A closed path is not joined where it
//   closes. CodeBord, Marque, the box and Etat of the result are 0 (the box is not computed).
// Every point of the result gets Vitesse from `vitesses` and Rapide = false.
ResultatDecalage CalculerDecalageSequence(const Sequence &assemblee, float d,
                                          const VitessesDecoupe &vitesses);
