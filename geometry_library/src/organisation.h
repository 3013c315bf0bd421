#pragma once
// Puts profiles into cutting order: pieces whose ends meet are welded, each closed profile
// starts at its rightmost (then lowest) point, outer profiles run counter-clockwise and the
// profiles inside them clockwise, every profile comes after the profiles nested inside it, and
// neighbours follow each other by shortest jumps.
#include "geometry_library/src/listes.h"

#include <cmath>
#include <functional>
#include <vector>

// Welding tolerance and the simplification tolerance of OrganiserSequences: the float 0.0001.
constexpr double TOLERANCE_SOUDURE = static_cast<double>(0.0001f);

// Rewrites a flat chain in place (cut into sequences at id changes, welded, simplified,
// started and oriented, sorted, nested, ordered, flattened); the cursor receives the new first
// point. An empty chain is left alone. Welded pieces take the id of the piece they join.
void OrganiserSequences(NoeudPoint **curseur);

// A run of a flat chain's points sharing one id, cut from the runs beside it (its chain runs
// from Tete to Queue and ends null at both ends), with the coordinates of its ends: the welding
// reads only these, so that a large drawing's points are walked once their profile is whole.
struct PieceChaine
{
    NoeudPoint *Tete = nullptr, *Queue = nullptr; // Tete null: taken into another piece's profile
    double XTete = 0, YTete = 0, XQueue = 0, YQueue = 0;
};

// Whether the output drops the point (x, y) of a sequence for lying within 1e-6 in x and in y
// of the point (xGarde, yGarde) it kept before it in that sequence. The output and the notes the
// organisation takes for it (ApercuChaine) must drop the very same points.
inline bool ConfonduALaSortie(double x, double y, double xGarde, double yGarde)
{
    return std::fabs(x - xGarde) < 1e-6 && std::fabs(y - yGarde) < 1e-6;
}

// What the output's first walk over a flat chain looks for, noted while each profile was in
// the caches, so that the output walks a large chain once. It stands for that walk only when
// `Complet`: no two neighbouring profiles share their id, and no axis whose box ends at 0 holds
// both a +0 and a -0 (the bits of the box then do not depend on the order its points are met in).
struct ApercuChaine
{
    bool Complet = false;
    bool PointSeul = false; // a profile left with a single point by the dropping
    // Points once those within 1e-6 in x and in y of the point kept before them in their
    // profile are dropped.
    std::size_t Nombre = 0;
    double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
    // Points where a walk of the chain leaves the part of memory it was in, in chain order.
    std::vector<const NoeudPoint *> Sauts;
};

// OrganiserSequences for a flat chain already cut into its runs, in chain order. Takes the
// points over (on failure too: every point is freed) and returns the first point of the result;
// fills `apercu` when not null.
NoeudPoint *OrganiserPieces(std::vector<PieceChaine> &pieces, ApercuChaine *apercu = nullptr);

// Welds the sequences of a list whose ends meet (|dx| and |dy| strictly below the float
// 0.0001); both meeting points stay.
void JoindreExtremites(NoeudSequence *liste);

// Computes every box, sorts by box area (stable), nests and orders by nearest corner from the
// smallest Xmin and Ymin; the cursor then holds the first node of the new top-level list.
void TrierEtImbriquer(NoeudSequence **curseur);
// The nesting step: each sequence of the sorted list goes into the first later sequence whose
// box holds its box and whose polygon holds its first point.
void ImbriquerContours(NoeudSequence **curseur);
// The ordering step for one list of siblings and, recursively, their children (from each
// parent's own (Xmin, Ymin) corner).
void OrdonnerPlusProche(NoeudSequence **curseur, double x, double y);

// What AplatirSequences runs on each sequence before emitting it, with its nesting depth
// (0 at the top level). It may reverse or simplify the sequence.
using EtapeAplatissement = std::function<void(NoeudSequence *, int profondeur)>;

// Emits the tree of the list under the cursor as one flat chain (each sequence after the
// sequences nested inside it, siblings in order) and frees the sequence nodes. Takes the list
// over (the cursor ends null) and returns the first point of the chain.
NoeudPoint *AplatirSequences(NoeudSequence **curseur, const EtapeAplatissement &etape = {});
