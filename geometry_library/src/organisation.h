#pragma once
// Puts profiles into cutting order: pieces whose ends meet are welded, each closed profile
// starts at its rightmost (then lowest) point, outer profiles run counter-clockwise and the
// profiles inside them clockwise, every profile comes after the profiles nested inside it, and
// neighbours follow each other by shortest jumps.
#include "geometry_library/src/listes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

// A point a reader handed over, waiting for its profile to be welded: 16 bytes, against a list
// node's 40. Its id is its run's, its flags are kept apart (the readers give none).
struct PointEnAttente
{
    double X, Y;
};

// The points of a reading in the order they came, in blocks of the points' own memory
// (PrendreBlocsBruts), with the start and the id of each run of one id. Frees its blocks on every
// path.
class PointsEnAttente
{
public:
    static constexpr std::size_t kParBloc = kTailleBlocBrut / sizeof(PointEnAttente);

    PointsEnAttente() = default;
    PointsEnAttente(const PointsEnAttente &) = delete;
    PointsEnAttente &operator=(const PointsEnAttente &) = delete;
    ~PointsEnAttente() { Rendre(); }

    // Throws std::bad_alloc (nothing is then added).
    void Ajouter(double x, double y, int32_t identifiant, int32_t drapeaux = 0)
    {
        if (blocs_.size() * kParBloc == nombre_) {
            blocs_.push_back(nullptr); // first, so that a block taken is never lost
            blocs_.back() = static_cast<PointEnAttente *>(PrendreBlocsBruts(1));
        }
        const bool nouvelle = nombre_ == 0 || identifiant != derniere_;
        if (nouvelle && pieces_ == blocsPieces_.size() * kPiecesParBloc) {
            blocsPieces_.push_back(nullptr);
            blocsPieces_.back() = static_cast<Piece *>(PrendreBlocsBruts(1));
        }
        if (drapeaux != 0) {
            drapeaux_.push_back({nombre_, drapeaux});
        }
        // Nothing throws from here on.
        if (nouvelle) {
            blocsPieces_.back()[pieces_ % kPiecesParBloc] = {nombre_, identifiant};
            ++pieces_;
            derniere_ = identifiant;
        }
        blocs_.back()[nombre_ % kParBloc] = {x, y};
        ++nombre_;
    }

    bool Vide() const { return nombre_ == 0; }
    std::size_t Nombre() const { return nombre_; }
    const PointEnAttente &operator[](std::size_t i) const
    {
        return blocs_[i / kParBloc][i % kParBloc];
    }
    // The runs of one id: where run k starts, and its id.
    std::size_t NombrePieces() const { return pieces_; }
    std::size_t Debut(std::size_t k) const { return PieceNumero(k).Debut; }
    int32_t IdentifiantPiece(std::size_t k) const { return PieceNumero(k).Identifiant; }

    // Calls f(point, drapeaux) for the points from `premier` to `dernier`, backwards when
    // `arriere`.
    template <class F>
    void Parcourir(std::size_t premier, std::size_t dernier, bool arriere, F &&f) const
    {
        if (drapeaux_.empty()) {
            Marcher(premier, dernier, arriere,
                    [&](const PointEnAttente &p, std::size_t) { f(p, int32_t{0}); });
            return;
        }
        const auto avant = [](const Drapeau &d, std::size_t i) { return d.Point < i; };
        if (!arriere) {
            auto d = std::lower_bound(drapeaux_.begin(), drapeaux_.end(), premier, avant);
            Marcher(premier, dernier, false, [&](const PointEnAttente &p, std::size_t i) {
                const bool marque = d != drapeaux_.end() && d->Point == i;
                f(p, marque ? (d++)->Drapeaux : 0);
            });
            return;
        }
        auto d = std::lower_bound(drapeaux_.begin(), drapeaux_.end(), dernier + 1, avant);
        Marcher(premier, dernier, true, [&](const PointEnAttente &p, std::size_t i) {
            const bool marque = d != drapeaux_.begin() && (d - 1)->Point == i;
            f(p, marque ? (--d)->Drapeaux : 0);
        });
    }

    // Hands every point to `f(point, identifiant)` in order, each block going back as soon as
    // it is read; the points are gone afterwards.
    template <class F> void Vider(F &&f)
    {
        std::size_t piece = 0, i = 0;
        for (std::size_t b = 0; b < blocs_.size(); ++b) {
            const std::size_t n = b + 1 == blocs_.size() ? nombre_ - b * kParBloc : kParBloc;
            for (const PointEnAttente *p = blocs_[b], *fin = p + n; p != fin; ++p, ++i) {
                while (piece + 1 < pieces_ && Debut(piece + 1) <= i) {
                    ++piece;
                }
                f(*p, IdentifiantPiece(piece));
            }
            RendreBlocsBruts(blocs_[b], 1);
            blocs_[b] = nullptr;
        }
        Rendre();
    }

    // Gives back the blocks holding only points before `limite`, which are no longer read.
    void RendreAvant(std::size_t limite) noexcept
    {
        for (; premierGarde_ < blocs_.size() && (premierGarde_ + 1) * kParBloc <= limite;
             ++premierGarde_) {
            RendreBlocsBruts(blocs_[premierGarde_], 1);
            blocs_[premierGarde_] = nullptr;
        }
    }

    // Gives every block back; the points are gone.
    void Rendre() noexcept
    {
        for (PointEnAttente *bloc : blocs_) {
            RendreBlocsBruts(bloc, 1);
        }
        blocs_.clear();
        blocs_.shrink_to_fit();
        for (Piece *bloc : blocsPieces_) {
            RendreBlocsBruts(bloc, 1);
        }
        blocsPieces_.clear();
        blocsPieces_.shrink_to_fit();
        drapeaux_.clear();
        drapeaux_.shrink_to_fit();
        pieces_ = 0;
        nombre_ = 0;
        premierGarde_ = 0;
    }

private:
    struct Piece
    {
        std::size_t Debut;
        int32_t Identifiant;
    };
    struct Drapeau
    {
        std::size_t Point;
        int32_t Drapeaux;
    };
    const Piece &PieceNumero(std::size_t k) const
    {
        return blocsPieces_[k / kPiecesParBloc][k % kPiecesParBloc];
    }
    // Calls g(point, its place) from `premier` to `dernier`, backwards when `arriere`.
    template <class G>
    void Marcher(std::size_t premier, std::size_t dernier, bool arriere, G &&g) const
    {
        if (!arriere) {
            for (std::size_t i = premier; i <= dernier;) {
                const std::size_t base = i / kParBloc * kParBloc;
                const std::size_t fin = std::min(dernier + 1, base + kParBloc);
                const PointEnAttente *bloc = blocs_[base / kParBloc];
                for (; i < fin; ++i) {
                    g(bloc[i - base], i);
                }
            }
            return;
        }
        for (std::size_t i = dernier + 1; i > premier;) {
            const std::size_t base = (i - 1) / kParBloc * kParBloc;
            const std::size_t debut = std::max(premier, base);
            const PointEnAttente *bloc = blocs_[base / kParBloc];
            for (; i > debut; --i) {
                g(bloc[i - 1 - base], i - 1);
            }
        }
    }

    // Also in blocks of the points' memory: a drawing read again leaves the heap as it was.
    static constexpr std::size_t kPiecesParBloc = kTailleBlocBrut / sizeof(Piece);
    std::vector<PointEnAttente *> blocs_;
    std::vector<Piece *> blocsPieces_;
    std::vector<Drapeau> drapeaux_; // the points with flags, in order
    std::size_t nombre_ = 0;
    std::size_t pieces_ = 0;
    std::size_t premierGarde_ = 0; // blocks before it were given back
    int32_t derniere_ = 0;         // id of the last point
};

// A welded and prepared profile moved out of the lists: its points as x, y pairs, all of one id.
// Gardes and Proches are what the output's dropping (ConfonduALaSortie) finds walking it forwards.
// Once in cutting order, the profiles are linked through Suivant.
struct ProfilCompact
{
    double *Points = nullptr;
    std::size_t Nombre = 0;
    int32_t Identifiant = 0;
    bool Proches = false;   // two neighbours are that close
    bool Inverse = false;   // walked backwards in cutting order
    std::size_t Gardes = 0; // points kept
    ProfilCompact *Suivant = nullptr;
};

// Room for the compact profiles, in blocks of the points' own memory: a drawing read again
// touches no new page, and the heap keeps its layout from one reading to the next. Each
// profile lies in one run, its points right after it. Frees its blocks on every path.
class PointsCompacts
{
public:
    PointsCompacts() = default;
    PointsCompacts(const PointsCompacts &) = delete;
    PointsCompacts &operator=(const PointsCompacts &) = delete;
    ~PointsCompacts();
    // A profile of `nombre` points, still to be written. Throws std::bad_alloc.
    ProfilCompact *Nouveau(std::size_t nombre);

private:
    struct Zone
    {
        void *debut;
        std::size_t blocs;
    };
    std::vector<Zone> zones_;
    double *libre_ = nullptr; // the rest of the last zone
    std::size_t reste_ = 0;   // doubles
};

// What the output's first walk over the points looks for, noted while each profile was in the
// caches, so that the output walks them once. It stands for that walk only when `Complet`: no
// two neighbouring profiles share their id, and no axis whose box ends at 0 holds both a +0 and
// a -0 (the bits of the box then do not depend on the order its points are met in).
struct ApercuChaine
{
    bool Complet = false;
    bool PointSeul = false; // a profile left with a single point by the dropping
    // Points once those within 1e-6 in x and in y of the point kept before them in their
    // profile are dropped.
    std::size_t Nombre = 0;
    double Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
};

// A drawing organised out of the lists: its profiles in cutting order, from Premier.
struct DessinCompact
{
    PointsCompacts Stock;
    const ProfilCompact *Premier = nullptr;
    ApercuChaine Apercu;
};

// OrganiserPieces for the points of a reading, whose pieces are their runs of one id: each
// profile is welded, made a chain, prepared and moved into `dessin` at once, so that the lists
// only ever hold one profile. The points are given back block by block as the welding leaves
// them behind (on failure, by their owner).
void OrganiserEnAttente(PointsEnAttente &points, DessinCompact &dessin);

// OrganiserSequences for a flat chain already cut into its runs, in chain order. Takes the
// points over (on failure too: every point is freed) and returns the first point of the result.
NoeudPoint *OrganiserPieces(std::vector<PieceChaine> &pieces);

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
