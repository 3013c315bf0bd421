#pragma once
// The library's working lists: every routine works on points held in doubly linked lists on
// the heap, never on the caller's arrays.
//
// Shapes:
//   point chain     NoeudPoint <-> NoeudPoint <-> ... (first has no Precedent, last no Suivant)
//   flat chain      one point chain holding several sequences one after the other; a change of
//                   Identifiant between neighbours is a sequence boundary
//   sequence list   NoeudSequence <-> NoeudSequence <-> ...; while a sequence stands in a list
//                   its points form a chain of their own, Tete ... Queue, cut from the others
//   nesting tree    the sequences nested directly inside a sequence form a list reached through
//                   PremierEnfant; only the first node of that list carries Parent
//
// The primitives work through a cursor: the address of a variable holding a node (or null).
// Every node belongs to the export call that allocated it and is freed before that call
// returns; allocation failures throw std::bad_alloc, which the export turns into
// MORDRIX_ERR_MEMOIRE after the owners below have freed everything.
#include "mordrix.h"

#include <cstddef>
#include <cstdint>

// Drapeaux of a point.
constexpr int32_t DRAPEAU_COIN = 4;        // corner: never dropped by the cleaning, command 'C'
constexpr int32_t DRAPEAU_PLUME_LEVEE = 8; // pen-up copy after a one-point sequence (any id, 0 too)

struct NoeudPoint final
{
    double X = 0;            // mm
    double Y = 0;            // mm, upwards
    int32_t Identifiant = 0; // sequence id; negative ids are short-lived markers
    int32_t Drapeaux = 0;    // DRAPEAU_* bits, else 0
    NoeudPoint *Suivant = nullptr;
    NoeudPoint *Precedent = nullptr;

    // Drawings run to millions of points: they come from blocks of the calling thread (no
    // per-point header, no call to malloc, far fewer page faults). A point is freed by the thread
    // that allocated it. Throws std::bad_alloc.
    static void *operator new(std::size_t taille);
    static void operator delete(void *noeud) noexcept;
};

// While an object of this class lives, a page of the calling thread's points left empty goes
// back to the system at once (many pages per call), instead of waiting for its whole block to
// empty, as long as the bytes given back stay within those allowed (Permettre): for writing a
// list of millions of points out while it is freed, so that the list shrinks as fast as the
// output grows. Each page given back costs a page fault when it is used again: the pages beyond
// what the output takes stay for the next points, and small lists give none back.
class RestitutionPagesPoints
{
public:
    RestitutionPagesPoints();
    ~RestitutionPagesPoints();
    void Permettre(std::size_t octets) noexcept;
    RestitutionPagesPoints(const RestitutionPagesPoints &) = delete;
    RestitutionPagesPoints &operator=(const RestitutionPagesPoints &) = delete;
};

// Blocks of the points' own memory, in a row, for the data a reading holds before its points
// (the file's text, the points waiting for the text to go): pages of blocks kept from earlier
// points are reused, and the blocks given back hold points at once, on pages already in memory.
// A zone is given back whole, with its number of blocks, by the thread that took it.
// PrendreBlocsBruts throws std::bad_alloc.
constexpr std::size_t kTailleBlocBrut = std::size_t{2} << 20;
void *PrendreBlocsBruts(std::size_t nombre);
void RendreBlocsBruts(void *zone, std::size_t nombre) noexcept;
// Gives empty blocks the thread keeps for its next points back to the system, at least
// `octets` of them while there are any: for a large result about to fill pages the system must
// find, so that the blocks kept do not add to them.
void RendreReserveAuSysteme(std::size_t octets) noexcept;

struct ProfilCompact;

struct NoeudSequence
{
    NoeudSequence *Suivant = nullptr;
    NoeudSequence *Precedent = nullptr;
    NoeudSequence *Parent = nullptr;        // on the first node of a child list only
    NoeudSequence *PremierEnfant = nullptr; // sequences nested directly inside this one
    NoeudPoint *Tete = nullptr;             // first point
    NoeudPoint *Queue = nullptr;            // last point
    // Valid after CalculEncombrement only.
    double Xmax = 0, Ymax = 0, Xmin = 0, Ymin = 0; // box of the points, mm
    double Aire2 = 0;   // twice the signed area, mm2; > 0 counter-clockwise with y up
    int32_t Fermee = 0; // 1 when the first and last points meet
    // A profile whose points were moved out of the lists once prepared (Tete and Queue null).
    ProfilCompact *Compact = nullptr;
};

// Allocates a point and links it right after the node under the cursor (or alone when the
// cursor is null); the cursor then holds the new point.
void InsererNoeudPoint(NoeudPoint **curseur, double x, double y, int32_t identifiant,
                       int32_t drapeaux);
// Unlinks and frees the point under the cursor (nothing when null); the cursor then holds its
// former predecessor, else its former successor, else null.
void SupprimerNoeudPoint(NoeudPoint **curseur);
// Allocates a sequence node whose Tete is `premier` and links it after the node under the
// cursor (or alone); the cursor then holds the new node.
void InsererNoeudSequence(NoeudSequence **curseur, NoeudPoint *premier);
// As SupprimerNoeudPoint for a sequence node; its points are not freed.
void SupprimerNoeudSequence(NoeudSequence **curseur);

// One sequence per run of records sharing their sequence mark (the low byte of the second
// CodeSequence character; SeqNumber), in record order, each run with an id of its own
// (0, 1, 2 ...); a record marking a corner ('C' command; Flags & 4) gives DRAPEAU_COIN.
// n >= 1. Boxes are left for CalculEncombrement.
NoeudSequence *ConstruireSequencesFichier(const PointFichier *enregistrements, std::size_t n);
NoeudSequence *ConstruireSequencesSeq(const PointSeq *enregistrements, std::size_t n);

// Frees a whole point chain reached from any of its nodes; the cursor ends null.
void LibererChaine(NoeudPoint **curseur);
// Frees a sequence list from its first node: the points of each sequence, its nested lists and
// the nodes; the cursor ends null.
void LibererSequences(NoeudSequence **curseur);

// Owners that free what they hold when they go out of scope, on every path. Pass the member
// as the cursor of the primitives; a routine that takes the nodes over sets it to null.
struct ChainePoints
{
    NoeudPoint *tete = nullptr;
    ChainePoints() = default;
    ChainePoints(const ChainePoints &) = delete;
    ChainePoints &operator=(const ChainePoints &) = delete;
    ~ChainePoints() { LibererChaine(&tete); }
};

struct ListeSequences
{
    NoeudSequence *tete = nullptr;
    ListeSequences() = default;
    ListeSequences(const ListeSequences &) = delete;
    ListeSequences &operator=(const ListeSequences &) = delete;
    ~ListeSequences() { LibererSequences(&tete); }
};
