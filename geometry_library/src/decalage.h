#pragma once
// Offsetting profiles sideways, once or pass after pass (pocketing).
//
// Conventions: mm, y up; a positive distance moves a path to the right of its direction of
// travel (outwards for a counter-clockwise contour). Two neighbouring points coincide when they
// are equal or when |dx| and |dy| are both below the tolerance.
#include "geometry_library/src/listes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

// Work one offset call may spend: points held and segment comparisons, for each pass and for
// the whole call; beyond them the call fails with MORDRIX_ERR_MEMOIRE rather than exhausting the
// machine on absurd input (a distance of kilometres on a millimetre drawing, thousands of passes
// of a tiny tool over a drawing kilometres wide).
//
// A pass over an input of n points costs about n log n comparisons: tens per point on smooth
// outlines, some hundreds on noisy ones. The innermost passes of a pocket, where the moved sides
// of the whole shape meet, cost up to about n^2 / 2, and a pocket takes tens of passes, a hundred
// or two with a fine step. The limits follow the input's size with a wide margin over that, so
// that real profiles never reach them, while their fixed parts are small enough that an absurd
// small input is refused within a fraction of a second. Whatever the input, a call stops after
// TestsMax comparisons (two minutes or so: the whole pocket of a noisy outline of 200,000
// vertices, 49 passes of 1 to 10 s, takes 8G) and holds at most PointsMax points at once.
struct LimitesDecalage
{
    static constexpr double PointsBase = 100'000;
    static constexpr double PointsParPoint = 200;
    static constexpr double PointsMax = 10'000'000;
    static constexpr double TestsBasePasse = 4'000'000;
    static constexpr double TestsPasseParNLogN = 1'000;
    static constexpr double TestsPasseParCarre = 2;
    static constexpr double TestsBaseAppel = 10'000'000;
    static constexpr double TestsAppelParNLogN = 12'000;
    static constexpr double TestsMax = 1e10;

    int64_t points;     // held at once, over the call
    int64_t testsPasse; // one pass
    int64_t testsAppel; // the whole call

    // For an input of n points (all sequences together).
    static LimitesDecalage Pour(double n)
    {
        n = std::max(n, 0.0);
        const double nLogN = n * std::log2(n + 2);
        const double appel = std::min(TestsBaseAppel + TestsAppelParNLogN * nLogN, TestsMax);
        const double passe =
            TestsBasePasse + TestsPasseParNLogN * nLogN + TestsPasseParCarre * n * n;
        return {static_cast<int64_t>(std::min(PointsBase + PointsParPoint * n, PointsMax)),
                static_cast<int64_t>(std::min(passe, appel)), static_cast<int64_t>(appel)};
    }
};

// Most pocketing passes of one call.
constexpr int PassesMaxDecalage = 10'000;

// Thrown when the budget is spent; the export turns it into MORDRIX_ERR_MEMOIRE.
struct BudgetDecalageEpuise
{
};

// What is left of the limits. The offset charges `points` and `tests`, which hold what the pass
// under way may still spend; the call's own balance is settled between passes.
struct BudgetDecalage
{
    int64_t points;
    int64_t tests;

    explicit BudgetDecalage(const LimitesDecalage &limites = LimitesDecalage::Pour(0))
        : points(limites.points), tests(limites.testsAppel), limites_(limites),
          pointsAppel_(limites.points), testsAppel_(limites.testsAppel)
    {
    }
    // Throws unless n more points fit in the budget (without taking them).
    void Verifier(double n) const
    {
        if (!(n <= static_cast<double>(points)))
            throw BudgetDecalageEpuise{};
    }
    void PrendrePoints(double n)
    {
        if (!(n <= static_cast<double>(points)))
            throw BudgetDecalageEpuise{};
        points -= static_cast<int64_t>(n);
    }
    void PrendreTests(int64_t n)
    {
        if (n > tests)
            throw BudgetDecalageEpuise{};
        tests -= n;
    }
    // A pass begins: it may spend its own share, within what the call has left.
    void OuvrirPasse()
    {
        points = pointsAppel_;
        tests = std::min(limites_.testsPasse, testsAppel_);
        testsOuverture_ = tests;
    }
    // The pass is over and keeps `gardes` of its points: the comparisons it made and the points
    // it keeps come off the call's balance, and what follows the passes may spend the rest.
    void FermerPasse(int64_t gardes)
    {
        testsAppel_ -= testsOuverture_ - tests;
        if (gardes > pointsAppel_)
            throw BudgetDecalageEpuise{};
        pointsAppel_ -= gardes;
        points = pointsAppel_;
        tests = testsAppel_;
        testsOuverture_ = tests;
    }

private:
    LimitesDecalage limites_;
    int64_t pointsAppel_;
    int64_t testsAppel_;
    int64_t testsOuverture_ = 0;
};

// Exact squared distance from (x, y) to the segment from a to its successor.
inline double DistanceCarreeSegment(double x, double y, const NoeudPoint *a)
{
    const NoeudPoint *b = a->Suivant;
    const double ux = b->X - a->X, uy = b->Y - a->Y;
    const double l = ux * ux + uy * uy;
    double u = l > 0 ? ((x - a->X) * ux + (y - a->Y) * uy) / l : 0;
    u = std::clamp(u, 0.0, 1.0);
    const double dx = a->X + u * ux - x, dy = a->Y + u * uy - y;
    return dx * dx + dy * dy;
}

// Working marks the offset puts on its own points (cleared before the pieces are welded; the
// corner flag is the only one that leaves the offset).
constexpr int32_t MARQUE_CROISEMENT = 16;      // a crossing of the raw offset with itself
constexpr int32_t MARQUE_DEDANS = 32;          // nearer an input segment than the distance
constexpr int32_t MARQUE_DEHORS = 64;          // checked: no input segment nearer than the distance
constexpr int32_t MARQUE_SEGMENT_DEDANS = 128; // the segment to the successor is all "dedans"
constexpr int32_t MARQUE_LOIN = 256;           // checked: no input segment as near as the distance

// The input segments as the offset indexes them: segment k runs from segments[k] to its
// successor and belongs to entrees[entreeDe[k]]; the segments of one input are consecutive, in
// its order.
struct SegmentsEntrees
{
    const std::vector<const NoeudPoint *> &segments;
    const std::vector<uint32_t> &entreeDe;
    const std::vector<const NoeudSequence *> &entrees;
};

// Whether ElaguerDecalageBrut may pay on the raw offset `brut`: where most of it is already
// known to lie within reach of the inputs (a pass deep into the shape), the rest is flung across
// the middle and tangles; elsewhere it crosses little, and the search costs more than it saves.
bool ElagageUtile(const NoeudSequence *brut);

// Marks "dedans" (MARQUE_SEGMENT_DEDANS) every segment of the raw offset `brut` of which each
// point lies nearer an input segment than sqrt(lim): the crossing search then leaves it out.
// `lim` must be below every squared distance at which the too-close filter drops a piece.
// `temoin` gives an input segment nearer (x, y) than sqrt(lim), or -1. Returns the comparisons
// made.
uint64_t ElaguerDecalageBrut(NoeudSequence *brut, double lim, const SegmentsEntrees &entrees,
                             const std::function<long(double x, double y, double lim)> &temoin);

// What the crossing search knows of where the pieces of each segment of a raw offset lie, so
// that it can pass over a segment that no piece of another can cross. A crossing point sits a
// rounding off the segments it cuts; over many crossings the pieces of a segment keep within a
// known distance of its line, and their directions within a known angle of its direction.
class EcartsCroisements
{
public:
    // The segments from each of `debuts` to its successor, as they are now (uncut).
    explicit EcartsCroisements(const std::vector<NoeudPoint *> &debuts);
    // The piece of segment k from `avant` to `apres` has been cut at (x, y).
    void Coupe(std::size_t k, const NoeudPoint *avant, double x, double y, const NoeudPoint *apres);
    // Whether IntersectionSegmentsNoeuds finds a crossing of the piece a of segment i with no
    // piece of segment j (true only where that is proved; false when it cannot tell).
    bool Separes(const NoeudPoint *a, std::size_t i, std::size_t j) const;
    // The candidates of segment i (in increasing order) for the pieces of i that follow.
    void Candidats(std::size_t i, const std::vector<std::size_t> &candidats)
    {
        i_ = i;
        candidats_ = &candidats;
        demandes_ = 0;
        prepare_ = false;
    }
    // Calls f with those of them, in the same order, that may meet the piece a of i (a cheap
    // first sort before Separes: a segment that cuts the line of i far from a is left out). f
    // may cut segments: where a cut leaves a segment irregular, the spans no longer hold, and
    // the candidates after are all given.
    template <typename F> void PourRetenus(const NoeudPoint *a, F f)
    {
        const uint64_t vus = irreguliers_;
        // Most segments are cut in a few pieces, or none: working the spans out would not pay.
        constexpr int PiecesAvantPortees = 4;
        if (++demandes_ <= PiecesAvantPortees || !Retenir(a)) {
            for (std::size_t j : *candidats_)
                f(j);
            return;
        }
        // As crossings cut a shorter, the spans that no longer meet it are passed over.
        const NoeudPoint *fin = a->Suivant;
        double lo = etendue_[0], hi = etendue_[1];
        for (const Portee &p : retenus_) {
            if (a->Suivant != fin) {
                fin = a->Suivant;
                if (!Etendue(a, lo, hi)) {
                    lo = -std::numeric_limits<double>::infinity();
                    hi = std::numeric_limits<double>::infinity();
                }
            }
            if (!(p.debut <= hi && p.fin >= lo))
                continue;
            f(p.j);
            if (irreguliers_ != vus) {
                auto suite = std::upper_bound(candidats_->begin(), candidats_->end(), p.j);
                for (; suite != candidats_->end(); ++suite)
                    f(*suite);
                return;
            }
        }
    }
    // Steps taken since the last call, for the budget.
    uint64_t PrendreTravail()
    {
        const uint64_t t = travail_;
        travail_ = 0;
        return t;
    }

private:
    // The line of segment k: its start and its direction.
    struct Ligne
    {
        double x, y, dx, dy;
    };
    Ligne LigneDe(std::size_t k) const;
    // A bound on the sine of the angle between the direction of any piece of segment k and
    // that of k itself.
    double Deviation(std::size_t k) const;

    const std::vector<NoeudPoint *> &debuts_;
    const NoeudPoint *fin_; // the end of the last segment
    // Of each segment (none until the first cut): how far its pieces' ends are off its line,
    // and its shortest piece (-1: never cut).
    std::vector<double> ecart_;
    std::vector<double> court_;

    // The distance off its line and the shortest piece of segment k (-1: never cut).
    double Ecart(std::size_t k) const { return ecart_.empty() ? 0 : ecart_[k]; }
    double Court(std::size_t k) const { return court_.empty() ? -1 : court_[k]; }
    // Sorts out the candidates for the piece a into retenus_ (false: all are to be given).
    bool Retenir(const NoeudPoint *a);
    // The span of the piece a along i (false when it cannot be told).
    bool Etendue(const NoeudPoint *a, double &lo, double &hi) const;

    // Whether the pieces of segment k stay close enough to its line and direction for the
    // spans of Candidats to hold (once not, never again).
    bool Regulier(std::size_t k) const;
    void Preparer();
    // Of the candidates of segment i: where along i each may meet it (from its start, in
    // mm), in increasing debut, and those that may meet it anywhere.
    struct Portee
    {
        double debut, fin;
        std::size_t j;
    };
    std::size_t i_ = SIZE_MAX;
    const std::vector<std::size_t> *candidats_ = nullptr;
    std::vector<Portee> portees_;
    std::vector<std::size_t> partout_;
    std::vector<std::size_t> actifs_; // positions in portees_ that may still meet the next pieces
    std::size_t prochain_ = 0;        // the first of portees_ not yet among them
    double dernierDebut_ = 0;         // where the last piece asked about started
    bool regulierI_ = false;
    int demandes_ = 0;            // pieces of i asked about so far
    bool prepare_ = false;        // whether the spans are worked out
    uint64_t irreguliers_ = 0;    // segments found irregular so far
    uint64_t irreguliersVus_ = 0; // when the spans were worked out
    std::vector<Portee> retenus_; // in increasing j; those that may meet anywhere span all
    double etendue_[2] = {0, 0};  // the span of the piece they were sorted out for
    uint64_t travail_ = 0;
};

// The offset of every input sequence, with pocketing passes when 0 <= recouvrement < 100, as one
// flat chain in cutting order (innermost first) whose sequences all turn like the oriented first
// input; pieces have ids from 1 on. Takes the input list over (freed on return). `sortie` stays
// empty when nothing is left. Distance and tolerance must be finite, the distance non-zero.
void DecalerSequences(ListeSequences &entrees, double tolerance, double distance,
                      int32_t recouvrement, ChainePoints &sortie, BudgetDecalage &budget);
