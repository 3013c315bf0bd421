// Profile records shared by every part of the program, and the generic routines on them:
// bounding box, reversal, reversal of runs of selected profiles, the profile under a point,
// simplification of the flat point array read from a drawing file, and resampling of a
// polyline at a constant step.
//
// Index convention: every array here is a std::vector indexed from 0. Where the program talks
// about "point n" or "profile n" counted from 1 (the first point of a profile, the profile
// number returned by TrouverSequenceSousPoint, 0 meaning none), element n - 1 is meant.
#pragma once

#include "mordrix.h"

#include <cstdint>
#include <type_traits>
#include <vector>

// One point of a profile. Lengths in mm, machine frame, X to the right, Y upwards.
struct PointSequence
{
    float X = 0.0f;
    float Y = 0.0f;
    // 0 for an ordinary point; 1, 2, 3 or 4 for a point the clipping to the working area
    // inserted on its left, top, right or bottom border (saved in project files).
    int16_t CodeBord = 0;
    float Vitesse = 0.0f; // mm/s of the move that starts at this point
    bool Rapide = false;  // that move runs at rapid speed
    // -1 marks a point the source preview circles in red (set by the image vectoriser only).
    int16_t Marque = 0;

    friend bool operator==(const PointSequence &, const PointSequence &) = default;
};

// Bits and marks of Sequence::Etat.
constexpr int16_t EtatSelectionne = 1;     // bit 0: selected in the work area
constexpr int16_t EtatInsertionPoint = 99; // transient mark while points are inserted

// One profile: an open or closed polyline (a closed one repeats its first point last; a single
// point is a point profile). Copied by value, points included.
struct Sequence
{
    // Points[0] is the first point in drawing and cutting order, Points[NbPoints() - 1] the last.
    std::vector<PointSequence> Points;
    // Bounding box in mm: valid only after CalculerEncombrementSequence has run on the current
    // points; every change of the points calls it again before the box is used.
    float Xmin = 0.0f;
    float Xmax = 0.0f;
    float Ymin = 0.0f;
    float Ymax = 0.0f;
    float Largeur = 0.0f; // |Xmax - Xmin|
    float Hauteur = 0.0f; // |Ymax - Ymin|
    int16_t Etat = 0;     // bit 0: selected; 99: transient mark (see above)

    // The point count is the size of Points, so the two can never disagree.
    int32_t NbPoints() const { return static_cast<int32_t>(Points.size()); }
    bool EstSelectionnee() const { return (Etat & EtatSelectionne) != 0; }

    friend bool operator==(const Sequence &, const Sequence &) = default;
};

// PointFichier: the 16-byte point record exchanged with the geometry library and read from
// drawing files (X, Y floats in mm at 0 and 4; Commande and CodeSequence, two UTF-16 code units
// each, at 8 and 12). It is one binary format, so the program uses the library's own C
// definition rather than a second one: one type, one layout, in every file.
static_assert(sizeof(PointFichier) == 16, "PointFichier is a 16-byte binary record");
static_assert(std::is_trivially_copyable_v<PointFichier>);

// A point of the polyline resampled for the cut simulation, mm.
struct PointXY
{
    float X = 0.0f;
    float Y = 0.0f;

    friend bool operator==(const PointXY &, const PointXY &) = default;
};

// Computes Xmin, Xmax, Ymin, Ymax, Largeur and Hauteur from the points. A profile without
// points gets an all-zero box and the result false (there is nothing to measure).
bool CalculerEncombrementSequence(Sequence &s);

// Reverses the order of the points in place, every field of each point moving with it; the box
// is unchanged. A profile without points is left as it is.
void InverserSensSequence(Sequence &s);

// Reverses, in the chain, the order of every run of consecutive selected profiles; unselected
// profiles keep their places (selected 2, 3, 5, 6, 7 of 8 give 1, 3, 2, 4, 7, 6, 5, 8 counting
// from 1). An empty chain is left as it is.
void InverserOrdreSequencesSelectionnees(std::vector<Sequence> &chaine);

// Number (from 1) of the first profile of the chain whose stored box holds the point (x, y) in
// mm, 0 when none. A box with no extent on an axis is widened by 4 mm on both sides on that
// axis, so a vertical or horizontal line can be picked.
int32_t TrouverSequenceSousPoint(const std::vector<Sequence> &chaine, float x, float y);

// Every point of the chain in order as one flat array of file records (X and Y only, empty
// commands and codes): the form the simplification and the drawing-file writers work on.
std::vector<PointFichier> AplatirEnPointsFichier(const std::vector<Sequence> &chaine);

// Corridor simplification of the point records read from a drawing file, in place: keeps the
// first and the last record and, between them, only the records where the polyline leaves a
// corridor of half-width `tolerance` (mm) around a chord from the last kept record. Whole
// records are moved; only X and Y are looked at. Fewer than 4 records are left untouched.
// Returns the new number of records (the vector is shrunk to it).
int32_t SimplifierPoints(std::vector<PointFichier> &points, float tolerance);

// Replaces the polyline by its points at arc lengths 0, pas, 2 pas, ... up to its length (mm).
// The first new point is the first point; the last is the last multiple of the step not beyond
// the total length. Guarded cases: fewer than two points, a step that is not above 0 or not
// finite, or a step so small that the result would exceed 50 million points leave the polyline
// unchanged and return false; a target that falls on the end of a zero-length last segment (or
// a polyline of zero length) gives the last point.
bool ReechantillonnerPolyligne(std::vector<PointXY> &points, float pas);
