#pragma once
// Contour tracing: every ink region of the matrix (vectoriser/model/seuil.h) is walked along the
// pixel edges, so that each contour is an exact staircase polygon with integer vertices.
//
// Grid: cell (x, y) is the unit square from (x, y) to (x + 1, y + 1); vertex (x, y) is its lower
// left corner; x grows to the right, y upwards. The walk keeps ink on its left, so it runs
// counter-clockwise round the region it bounds; two ink cells touching at a corner only are two
// regions (ink is 4-connected).
//
// Directions: 0 = +X, 1 = +Y, 2 = -X, 3 = -Y, the unit step that reached a vertex.
//
//   scan (raster order, y from 0 up, x left to right) -> first ink cell (c, r)
//   walk from (c, r) along +X until back at (c, r)   -> one contour, first vertex repeated last
//   pair up and down vertices row by row             -> the region's runs of cells
//   clear the runs (outer outlines only), or invert them (holes become ink, traced later)
//   scan on from (c, r)
#include "vectoriser/model/seuil.h"
#include "vectoriser/model/traitement.h"

#include <cstdint>
#include <vector>

struct PointContour
{
    float X = 0.0f;
    float Y = 0.0f;
    int16_t Direction = 0; // the step that reached the vertex; 0 for the first vertex
    friend bool operator==(const PointContour &, const PointContour &) = default;
};

// One run of cells on row PointBas.Y, from x = PointBas.X to x = PointHaut.X - 1.
struct CoupleContour
{
    PointContour PointHaut; // an up vertex (Direction 1): the right end of the run
    PointContour PointBas;  // the down vertex (Direction 3) paired with it: the left end
};

struct ContourVecto
{
    std::vector<PointContour> Points; // walking order, first vertex repeated last
    std::vector<CoupleContour> Couples;
    float Xmin = 0.0f, Xmax = 0.0f, Ymin = 0.0f, Ymax = 0.0f; // extent of the vertices
};

// The count of contours is a 16-bit number in the saved program's terms: a picture yields at most
// this many, and the tracing stops with TropDeContours when one more is found.
inline constexpr int32_t NbContoursMaxi = 32767;

enum class IssueTrace
{
    Termine,
    TropDeContours,
    Interrompu,
};

// Traces every region of the matrix into `contours` (0-based, in the order found: lowest row
// first, left to right). With `interieurs` the outlines of holes (and of islands inside them)
// are traced too; without, only the outermost outlines. The matrix is consumed: no cell holds 1
// when the tracing ends. Yields through `suivi` once per contour at most.
IssueTrace TrouverContours(MatriceNoirBlanc &matrice, bool interieurs,
                           std::vector<ContourVecto> &contours, SuiviTraitement &suivi);

// Fills the contour's runs from its vertices: each up vertex is paired with the down vertex of
// the same row nearest to its left (downs are bucketed by row and searched by X, so the pairing
// is linear-logarithmic rather than quadratic in the contour's length).
void AppairerVecteursContour(ContourVecto &contour);

// Clears (interieurs false) or inverts (interieurs true) the contour's runs in the matrix.
void RemplirInterieurContour(const ContourVecto &contour, MatriceNoirBlanc &matrice,
                             bool interieurs);
