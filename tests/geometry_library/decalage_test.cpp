// Offset and pocketing through the C interface.
#include "geometry_library/formes_decalage.h"
#include "geometry_library/mordrix_loader.h"
#include "geometry_library/src/decalage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

using namespace mordrix_test;

namespace {

std::vector<PointFichier> CarreAntihoraire(float cote = 10)
{
    return {Pf(0, 0), Pf(cote, 0), Pf(cote, cote), Pf(0, cote), Pf(0, 0)};
}

// Distance from a point to the boundary of the square [0, c] x [0, c].
double DistanceAuCarre(double x, double y, double c)
{
    const double dx = std::max({0.0 - x, 0.0, x - c});
    const double dy = std::max({0.0 - y, 0.0, y - c});
    if (dx > 0 || dy > 0)
        return std::hypot(dx, dy);
    return std::min({x, c - x, y, c - y});
}

// Distance from a point to the nearest segment of a path, every segment asked.
double DistanceBrute(const std::vector<PointFichier> &chemin, double x, double y)
{
    double meilleure = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < chemin.size(); ++i) {
        const double ax = chemin[i].X, ay = chemin[i].Y;
        const double ux = chemin[i + 1].X - ax, uy = chemin[i + 1].Y - ay;
        const double l = ux * ux + uy * uy;
        const double u = l > 0 ? std::clamp(((x - ax) * ux + (y - ay) * uy) / l, 0.0, 1.0) : 0;
        meilleure = std::min(meilleure, std::hypot(ax + u * ux - x, ay + u * uy - y));
    }
    return meilleure;
}

int32_t Decaler(Tableau &t, float tolerance, float distance, int32_t recouvrement)
{
    return MORDRIX(DecalSequence)(t.Adresse(), &tolerance, &distance, &recouvrement);
}

} // namespace

TEST(Decalage, CounterClockwiseSquareOutwardsGetsRoundCorners)
{
    Tableau t = Tableau::De(CarreAntihoraire(), 1);
    ASSERT_EQ(Decaler(t, 0.001f, 1, -1), 1);
    const auto r = t.Enregistrements<PointFichier>();
    ASSERT_EQ(r.size(), 57u) << "4 sides, 4 quarter arcs of 12 inner points, closing copy";
    EXPECT_EQ(t->rgsabound[0].lLbound, 1);
    EXPECT_EQ(r.front().X, 0);
    EXPECT_EQ(r.front().Y, -1);
    EXPECT_EQ(r.back().X, r.front().X);
    EXPECT_EQ(r.back().Y, r.front().Y);
    for (const PointFichier &p : r) {
        EXPECT_EQ(Texte2(p.CodeSequence), " B");
        EXPECT_EQ(Texte2(p.Commande), "PD");
        EXPECT_NEAR(DistanceAuCarre(p.X, p.Y, 10), 1, 1e-5) << "at " << p.X << ", " << p.Y;
    }
    EXPECT_GT(Aire2(r), 0) << "stays counter-clockwise";
}

// Round corners step by the tightest of their limits: the chord's sagitta at 1 and 10 mm, the
// 0.5 mm chord at 20 mm, where the sagitta alone would allow 55 points.
TEST(Decalage, RoundCornersStepByTheChordLimits)
{
    const struct
    {
        float distance;
        std::size_t pointsInterieurs; // of each quarter circle
    } cas[] = {{1, 12}, {10, 39}, {20, 62}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.distance);
        Tableau t = Tableau::De(CarreAntihoraire());
        ASSERT_EQ(Decaler(t, 0.001f, c.distance, -1), 1);
        EXPECT_EQ(t.Nombre(), 4 * (c.pointsInterieurs + 2) + 1)
            << "4 sides, 4 quarter arcs, closing copy";
    }
}

// An overlap of 100 % would step by nothing: it is a single offset, as without pocketing.
TEST(Decalage, FullOverlapIsASingleOffset)
{
    for (float distance : {1.0f, -1.0f, 2.5f}) {
        SCOPED_TRACE(distance);
        Tableau reference = Tableau::De(CarreAntihoraire());
        ASSERT_EQ(Decaler(reference, 0.001f, distance, -1), 1);
        Tableau t = Tableau::De(CarreAntihoraire());
        ASSERT_EQ(Decaler(t, 0.001f, distance, 100), 1);
        const auto attendu = reference.Enregistrements<PointFichier>();
        const auto r = t.Enregistrements<PointFichier>();
        ASSERT_EQ(r.size(), attendu.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].X, attendu[i].X) << i;
            EXPECT_EQ(r[i].Y, attendu[i].Y) << i;
            EXPECT_EQ(Texte2(r[i].CodeSequence), Texte2(attendu[i].CodeSequence)) << i;
        }
    }
}

TEST(Decalage, CounterClockwiseSquareInwardsGetsSharpCorners)
{
    Tableau t = Tableau::De(CarreAntihoraire());
    ASSERT_EQ(Decaler(t, 0.001f, -1, -1), 1);
    const auto r = t.Enregistrements<PointFichier>();
    const float attendu[5][2] = {{1, 1}, {9, 1}, {9, 9}, {1, 9}, {1, 1}};
    ASSERT_EQ(r.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(r[i].X, attendu[i][0], 1e-5) << i;
        EXPECT_NEAR(r[i].Y, attendu[i][1], 1e-5) << i;
        EXPECT_EQ(Texte2(r[i].CodeSequence), " B");
    }
}

TEST(Decalage, PocketingRunsInnermostFirstAllClockwise)
{
    Tableau t = Tableau::De(CarreAntihoraire());
    ASSERT_EQ(Decaler(t, 0.001f, 1.2f, 50), 4);
    const auto s = Sequences(t.Enregistrements<PointFichier>());
    ASSERT_EQ(s.size(), 4u);
    const char *codes[4] = {" B", " C", " D", " E"};
    const float retraits[4] = {4.8f, 3.6f, 2.4f, 1.2f};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Texte2(s[k][0].CodeSequence), codes[k]);
        EXPECT_LT(Aire2(s[k]), 0) << "clockwise";
        for (const PointFichier &p : s[k])
            EXPECT_NEAR(DistanceAuCarre(p.X, p.Y, 10), retraits[k], 1e-4);
    }
}

TEST(Decalage, SeqOffsetNumbersFromZeroAndCountsSequences)
{
    std::vector<PointSeq> carre = {Ps(0, 0), Ps(10, 0), Ps(10, 10), Ps(0, 10), Ps(0, 0)};
    Tableau t = Tableau::De(carre);
    float tolerance = 0.001f, distance = 1.2f;
    int32_t recouvrement = 50;
    ASSERT_EQ(MORDRIX(SeqOffset)(t.Adresse(), &tolerance, &distance, &recouvrement), 4);
    const auto r = t.Enregistrements<PointSeq>();
    ASSERT_EQ(r.size(), 20u);
    EXPECT_EQ(r.front().SeqNumber, 0);
    EXPECT_EQ(r.back().SeqNumber, 3);
}

TEST(Decalage, SingleSegmentGivesAParallelSegment)
{
    // A single segment gives a parallel segment to its right.
    Tableau segment = Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(10, 0)});
    ASSERT_EQ(Decaler(segment, 0.001f, 1, -1), 1);
    auto r = segment.Enregistrements<PointFichier>();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].Y, -1);
    EXPECT_EQ(r[1].Y, -1);
}

// A U whose slot (2 mm) is narrower than twice the distance: the loops the moved sides make in
// the slot are cut off, and the inside of each arm is what remains.
TEST(Decalage, NarrowSlotLoopsAreCutAway)
{
    Tableau t = Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(30, 0), Pf(30, 20), Pf(16, 20),
                                                      Pf(16, 5), Pf(14, 5), Pf(14, 20), Pf(0, 20),
                                                      Pf(0, 0)});
    ASSERT_EQ(Decaler(t, 0.001f, -3, -1), 2);
    for (const PointFichier &p : t.Enregistrements<PointFichier>()) {
        EXPECT_TRUE(p.Y <= 5.0001f || p.X <= 11.0001f || p.X >= 18.9999f)
            << "a point in the slot at " << p.X << ", " << p.Y;
        EXPECT_GE(p.Y, 2.9999f);
        EXPECT_LE(p.Y, 17.0001f);
    }
}

TEST(Decalage, NothingToDoLeavesTheArrayUntouched)
{
    struct Cas
    {
        const char *quoi;
        std::vector<PointFichier> entree;
        float distance;
        float tolerance;
        int32_t attendu;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Cas> cas = {
        {"one record", {Pf(0, 0)}, 1, 0.001f, 1},
        {"zero distance", CarreAntihoraire(), 0, 0.001f, 1},
        {"distance not a number", CarreAntihoraire(), nan, 0.001f, 1},
        {"infinite distance", CarreAntihoraire(), inf, 0.001f, 1},
        {"tolerance not a number", CarreAntihoraire(), 1, nan, 1},
        {"the inward offset eats the square", CarreAntihoraire(), -6, 0.001f, 0},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        Tableau t = Tableau::De(c.entree);
        void *avant = t->pvData;
        EXPECT_EQ(Decaler(t, c.tolerance, c.distance, -1), c.attendu);
        EXPECT_EQ(t->pvData, avant);
        EXPECT_EQ(t.Nombre(), c.entree.size());
        EXPECT_EQ(t->cLocks, 0u);
    }
}

// Regression guard: a zero-length segment has no offset line, and the foot of the perpendicular
// on it came out as garbage or NaN. Two cases reach it: equal neighbours with a tolerance of 0
// (they did not "coincide"), and a doubled corner point, which the walk stops on whatever the
// tolerance. Equal neighbours always coincide now, and a line without direction keeps the last
// offset position.
TEST(Decalage, ZeroLengthSegmentsGiveFinitePoints)
{
    for (float tolerance : {0.0f, 0.001f}) {
        for (const char *commande : {"PD", "PC"}) {
            SCOPED_TRACE(std::string(commande) + " tolerance " + std::to_string(tolerance));
            Tableau t = Tableau::De(std::vector<PointFichier>{
                Pf(0, 0), Pf(0, 0), Pf(10, 0, " A", commande), Pf(10, 0, " A", commande),
                Pf(10, 10), Pf(0, 10), Pf(0, 0)});
            const int32_t n = Decaler(t, tolerance, 1, -1);
            ASSERT_GE(n, 0);
            for (const PointFichier &p : t.Enregistrements<PointFichier>())
                ASSERT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y));
            if (commande[1] == 'C')
                continue; // a sharp corner may cut too close to the source and be dropped
            EXPECT_EQ(n, 1);
            for (const PointFichier &p : t.Enregistrements<PointFichier>())
                EXPECT_NEAR(DistanceAuCarre(p.X, p.Y, 10), 1, 1e-4) << p.X << ", " << p.Y;
        }
    }
}

// A distance out of all proportion to the drawing would ask for millions of arc points: the call
// fails with -107 and leaves the array alone instead of exhausting the machine.
TEST(Decalage, AbsurdDistanceIsRefusedUntouched)
{
    Tableau t = Tableau::De(CarreAntihoraire());
    void *avant = t->pvData;
    EXPECT_EQ(Decaler(t, 0.001f, 1e8f, -1), MORDRIX_ERR_MEMOIRE);
    EXPECT_EQ(t->pvData, avant);
    EXPECT_EQ(t.Nombre(), 5u);
}

// Invariant on a shape with many vertices: no point of an outward offset comes nearer the
// source than the distance (a circle of 2,000 vertices, so that the crossing search and the
// filters run on thousands of segments).
TEST(Decalage, ManyVertexProfileKeepsItsDistance)
{
    std::vector<PointFichier> cercle;
    const int n = 2000;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * (i % n) / n;
        // A wavy circle: radius 40 +- 3 with 7 lobes, so inner corners appear too.
        const double r = 40 + 3 * std::sin(7 * a);
        cercle.push_back(
            Pf(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))));
    }
    for (float d : {2.0f, -2.0f}) {
        Tableau t = Tableau::De(cercle);
        ASSERT_EQ(Decaler(t, 0.0001f, d, -1), 1) << d;
        for (const PointFichier &p : t.Enregistrements<PointFichier>()) {
            EXPECT_GT(DistanceBrute(cercle, p.X, p.Y), std::fabs(d) * 0.98 - 0.001)
                << "at " << p.X << ", " << p.Y;
        }
    }
}

namespace {

// Distances from points to the nearest segment of a path, exact up to Portee mm: the segments
// are filed under the square cells (of that side) their boxes meet, and a point asks its own cell
// and the eight around it. Farther points get infinity.
class DistancesAuChemin
{
public:
    static constexpr double Portee = 2;

    explicit DistancesAuChemin(const std::vector<PointFichier> &chemin) : chemin_(chemin)
    {
        for (std::size_t i = 0; i + 1 < chemin.size(); ++i) {
            const auto [x0, x1] = std::minmax(chemin[i].X, chemin[i + 1].X);
            const auto [y0, y1] = std::minmax(chemin[i].Y, chemin[i + 1].Y);
            for (long cx = Cellule(x0); cx <= Cellule(x1); ++cx)
                for (long cy = Cellule(y0); cy <= Cellule(y1); ++cy)
                    cellules_[{cx, cy}].push_back(i);
        }
    }

    double operator()(double x, double y) const
    {
        double meilleure = std::numeric_limits<double>::infinity();
        for (long cx = Cellule(x) - 1; cx <= Cellule(x) + 1; ++cx) {
            for (long cy = Cellule(y) - 1; cy <= Cellule(y) + 1; ++cy) {
                const auto it = cellules_.find({cx, cy});
                if (it == cellules_.end())
                    continue;
                for (std::size_t i : it->second) {
                    const double ax = chemin_[i].X, ay = chemin_[i].Y;
                    const double ux = chemin_[i + 1].X - ax, uy = chemin_[i + 1].Y - ay;
                    const double l = ux * ux + uy * uy;
                    const double u =
                        l > 0 ? std::clamp(((x - ax) * ux + (y - ay) * uy) / l, 0.0, 1.0) : 0;
                    const double dx = ax + u * ux - x, dy = ay + u * uy - y;
                    meilleure = std::min(meilleure, dx * dx + dy * dy);
                }
            }
        }
        const double e = std::sqrt(meilleure);
        return e <= Portee ? e : std::numeric_limits<double>::infinity();
    }

private:
    static long Cellule(double v) { return static_cast<long>(std::floor(v / Portee)); }

    const std::vector<PointFichier> &chemin_;
    std::map<std::pair<long, long>, std::vector<std::size_t>> cellules_;
};

} // namespace

// Noisy outlines of many vertices used to run out of work budget (-107) or to keep dozens of
// small loops lying just inside the offset. The answer is one closed profile at the distance.
TEST(Decalage, NoisyCircleGivesOneClosedProfileAtTheDistance)
{
    struct Cas
    {
        int sommets;
        float distance;
    };
    for (const Cas c : {Cas{5000, 1}, Cas{5000, 0.5f}, Cas{20000, 1}, Cas{20000, 0.5f},
                        Cas{20000, -1}, Cas{200000, 1}}) {
        SCOPED_TRACE(std::to_string(c.sommets) + " vertices at " + std::to_string(c.distance));
        const std::vector<PointFichier> cercle = CercleBruite(c.sommets);
        Tableau t = Tableau::De(cercle);
        ASSERT_EQ(Decaler(t, 0.001f, c.distance, -1), 1);
        const auto r = t.Enregistrements<PointFichier>();
        ASSERT_GT(r.size(), 100u);
        EXPECT_EQ(r.front().X, r.back().X);
        EXPECT_EQ(r.front().Y, r.back().Y);
        const double d = std::fabs(c.distance);
        int loin = 0;
        const DistancesAuChemin distance(cercle);
        for (const PointFichier &p : r) {
            const double e = distance(p.X, p.Y);
            if (std::fabs(e - d) > 0.01 * d && ++loin < 5)
                ADD_FAILURE() << "at " << p.X << ", " << p.Y << ": " << e << " from the input";
            // Outwards the profile surrounds the circle, inwards it lies within it.
            EXPECT_EQ(std::hypot(p.X, p.Y) > 50, c.distance > 0);
        }
        EXPECT_EQ(loin, 0);
    }
}

// Pocketing shapes of many corners ran out of budget part way (the wavy circle at its 23rd
// pass): every pass is made, down to the middle.
TEST(Decalage, PocketingManyCornersRunsToTheMiddle)
{
    struct Cas
    {
        const char *quoi;
        std::vector<PointFichier> forme;
        double rayonInterieur; // of the largest circle about the centre inside the shape
    };
    std::vector<PointFichier> etoile;
    for (int i = 0; i <= 400; ++i) {
        const double a = 2 * M_PI * (i % 400) / 400;
        const double r = i % 2 == 0 ? 40 : 34;
        etoile.push_back(
            Pf(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))));
    }
    for (const Cas &c : {Cas{"wavy circle", CercleOndule(2000), 37}, Cas{"star", etoile, 34}}) {
        SCOPED_TRACE(c.quoi);
        Tableau t = Tableau::De(c.forme);
        const int32_t n = Decaler(t, 0.001f, 0.5f, 50);
        // Passes every 0.5 mm until the middle: one profile each at least.
        ASSERT_GE(n, static_cast<int32_t>(c.rayonInterieur / 0.5) - 2);
        const auto s = Sequences(t.Enregistrements<PointFichier>());
        double auMilieu = 1e9;
        for (const PointFichier &p : s.front())
            auMilieu = std::min(auMilieu, std::hypot(double{p.X}, double{p.Y}));
        EXPECT_LT(auMilieu, 1.5) << "the innermost pass comes first and reaches the middle";
    }
}

// A lone point among the profiles (a speck left by a tracer) used to make the side test keep
// nothing: it changes nothing now, wherever it stands in the drawing.
TEST(Decalage, StrayPointChangesNothing)
{
    std::vector<PointFichier> seul = CarreAntihoraire();
    Tableau reference = Tableau::De(seul);
    ASSERT_EQ(Decaler(reference, 0.001f, 1, -1), 1);
    const auto attendu = reference.Enregistrements<PointFichier>();
    struct Cas
    {
        const char *quoi;
        std::vector<PointFichier> dessin;
    };
    std::vector<PointFichier> apres = seul, avant = {Pf(30, 30, " Z", "PD")}, dedans = seul;
    apres.push_back(Pf(30, 30, " Z", "PD"));
    avant.insert(avant.end(), seul.begin(), seul.end());
    dedans.push_back(Pf(5, 5, " Z", "PD"));
    for (const Cas &c : {Cas{"after", apres}, Cas{"before", avant}, Cas{"inside", dedans}}) {
        SCOPED_TRACE(c.quoi);
        Tableau t = Tableau::De(c.dessin);
        ASSERT_EQ(Decaler(t, 0.001f, 1, -1), 1);
        const auto r = t.Enregistrements<PointFichier>();
        ASSERT_EQ(r.size(), attendu.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i].X, attendu[i].X) << i;
            EXPECT_EQ(r[i].Y, attendu[i].Y) << i;
        }
    }
}

// A traced outline of thousands of noisy vertices used to run out of work budget part way down
// its pocket: every pass is made, each a closed profile at its own depth, innermost first.
TEST(Decalage, PocketingNoisyCircleRunsToTheEnd)
{
    const std::vector<PointFichier> cercle = CercleBruite(5000);
    Tableau t = Tableau::De(cercle);
    // Passes every millimetre down to the middle of the radius of 50.
    ASSERT_GE(Decaler(t, 0.001f, 1, 50), 48);
    const auto s = Sequences(t.Enregistrements<PointFichier>());
    std::vector<int> profondeurs;
    for (std::size_t k = 0; k < s.size(); ++k) {
        SCOPED_TRACE("profile " + std::to_string(k));
        const std::vector<PointFichier> &profil = s[k];
        ASSERT_GT(profil.size(), 3u);
        EXPECT_EQ(profil.front().X, profil.back().X);
        EXPECT_EQ(profil.front().Y, profil.back().Y);
        const double e = std::round(DistanceBrute(cercle, profil.front().X, profil.front().Y));
        profondeurs.push_back(static_cast<int>(e));
        int loin = 0;
        for (const PointFichier &p : profil) {
            const double ecart = DistanceBrute(cercle, p.X, p.Y) - e;
            if (std::fabs(ecart) > 0.01 && ++loin < 5)
                ADD_FAILURE() << "at " << p.X << ", " << p.Y << ": " << ecart << " off depth " << e;
        }
        EXPECT_EQ(loin, 0);
    }
    // One profile a pass, from the deepest to 1 mm.
    ASSERT_FALSE(profondeurs.empty());
    EXPECT_GE(profondeurs.front(), 48);
    for (std::size_t k = 0; k < profondeurs.size(); ++k)
        EXPECT_EQ(profondeurs[k], profondeurs.front() - static_cast<int>(k)) << k;
}

// Absurd requests, such as fuzzing found, are refused (-107) with the array untouched, after
// little work: a millimetre drawing moved by 25 m (arcs of hundreds of thousands of points), and
// the pocket of a block 10 m wide about a small island at a 1.2 mm step (thousands of passes,
// each longer than the one before).
TEST(Decalage, AbsurdRequestsAreRefusedUntouched)
{
    struct Cas
    {
        const char *quoi;
        std::vector<PointFichier> dessin;
        float distance;
        int32_t recouvrement;
    };
    for (const Cas &c :
         {Cas{"25 m", CarreAntihoraire(), 25000, -1}, Cas{"island", BlocAvecIlot(), 1.2f, 50}}) {
        SCOPED_TRACE(c.quoi);
        Tableau t = Tableau::De(c.dessin);
        void *avant = t->pvData;
        EXPECT_EQ(Decaler(t, 0.001f, c.distance, c.recouvrement), MORDRIX_ERR_MEMOIRE);
        EXPECT_EQ(t->pvData, avant);
        EXPECT_EQ(t.Nombre(), c.dessin.size());
    }
}

// A pass may spend its own share of the work and no more; what the passes spend and keep comes
// off the call's balance, so that passes go on only while the call has some left.
TEST(Decalage, BudgetSharesTheCallAmongPasses)
{
    const LimitesDecalage limites = LimitesDecalage::Pour(1000);
    ASSERT_LT(limites.testsPasse, limites.testsAppel);
    BudgetDecalage budget(limites);
    budget.OuvrirPasse();
    EXPECT_EQ(budget.tests, limites.testsPasse);
    EXPECT_THROW(budget.PrendreTests(limites.testsPasse + 1), BudgetDecalageEpuise);
    budget.PrendreTests(limites.testsPasse);
    budget.PrendrePoints(25);
    budget.FermerPasse(10);
    EXPECT_EQ(budget.tests, limites.testsAppel - limites.testsPasse);
    EXPECT_EQ(budget.points, limites.points - 10) << "only the points kept stay held";
    int64_t passes = 1;
    try {
        for (;;) {
            budget.OuvrirPasse();
            budget.PrendreTests(limites.testsPasse);
            budget.FermerPasse(0);
            ++passes;
        }
    } catch (const BudgetDecalageEpuise &) {
    }
    EXPECT_EQ(passes, limites.testsAppel / limites.testsPasse);

    BudgetDecalage plein(limites);
    plein.OuvrirPasse();
    EXPECT_THROW(plein.FermerPasse(limites.points + 1), BudgetDecalageEpuise);
}
