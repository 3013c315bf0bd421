/*
 * Checks the geometry behind an offset cutting path: the intersection of two segments, then the
 * parallel shift of a whole path. CalculerDecalageSequence moves each segment to the right of
 * travel for a positive distance and to the left for a negative one, and neighbouring segments
 * meet again at a new corner. Its result carries a status with the path, and the path is empty
 * when points coincide. The tests also fix which point fields are reset, which are copied, and how
 * the speed follows the mode.
 */
#include "core/model/decalage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Segment A lies on the X axis from P1 = (0,0) to P2 = (10,0), so the expected crossing can be
// read directly from segment B. The codes mean: 1 inside both, 2 only on the extended lines, 3 to
// 6 at P1, P2, P3 or P4. In the oblique case B climbs from y = -2 to 2 and meets the axis halfway,
// at x = 2 + 4 / 2 = 4.
TEST(IntersectionSegments, ResultCodes)
{
    const struct
    {
        const char *nom;
        float b[4]; // x3, y3, x4, y4 against A = (0,0)-(10,0)
        int32_t code;
        float x, y;
    } cas[] = {
        {"crossing inside both", {5, -5, 5, 5}, 1, 5, 0},
        {"lines cross beyond A", {20, -5, 20, 5}, 2, 20, 0},
        {"lines cross beyond B", {5, 1, 5, 5}, 2, 5, 0},
        {"crossing at P1", {0, -5, 0, 5}, 3, 0, 0},
        {"P2 is tested before P3", {10, 0, 10, 5}, 4, 10, 0},
        {"crossing at P3 inside A", {5, 0, 5, 5}, 5, 5, 0},
        {"crossing at P4 inside A", {5, -5, 5, 0}, 6, 5, 0},
        {"oblique crossing", {2, -2, 6, 2}, 1, 4, 0},
    };
    for (const auto &c : cas) {
        // Starts from a value that is none of the expected results, so an output that was not
        // written is noticed.
        float x = -99, y = -99;
        EXPECT_EQ(IntersectionSegments(0, 0, 10, 0, c.b[0], c.b[1], c.b[2], c.b[3], x, y), c.code)
            << c.nom;
        // Code 2 still delivers the point: a crossing outside a segment is a usable corner for the
        // caller, unlike code 0.
        EXPECT_EQ(x, c.x) << c.nom;
        EXPECT_EQ(y, c.y) << c.nom;
    }
}

TEST(IntersectionSegments, ParallelOrEmptySegmentsWriteNothing)
{
    // Collinear segments count as parallel even when they overlap, as (2,0)-(8,0) does, so code 0
    // does not mean that the segments are apart.
    const float b[][4] = {
        {0, 1, 10, 1},  // parallel
        {2, 0, 8, 0},   // collinear
        {12, 0, 20, 0}, // collinear, apart
        {5, 5, 5, 5},   // B has no length
    };
    for (const auto &s : b) {
        float x = -99, y = -99;
        EXPECT_EQ(IntersectionSegments(0, 0, 10, 0, s[0], s[1], s[2], s[3], x, y), 0);
        EXPECT_EQ(x, -99);
        EXPECT_EQ(y, -99);
    }
    float x = -99, y = -99;
    EXPECT_EQ(IntersectionSegments(3, 3, 3, 3, 0, 0, 10, 10, x, y), 0) << "A has no length";
    EXPECT_EQ(x, -99);
}

// The end points come back exactly, without the rounding of s and t.
TEST(IntersectionSegments, EndPointsAreCopiedExactly)
{
    // These decimals have no exact binary form, so a point recomputed from the parameters could
    // differ in the last bit and fail the exact comparison.
    const float x1 = 0.1f, y1 = 0.7f, x2 = 13.3f, y2 = -2.9f;
    float x = 0, y = 0;
    // The shared point is both P1 and P3, and the code for P1 wins. In the second call it is both
    // P2 and P4, and P2 wins.
    ASSERT_EQ(IntersectionSegments(x1, y1, x2, y2, x1, y1, 7.7f, 9.1f, x, y), 3);
    EXPECT_EQ(x, x1);
    EXPECT_EQ(y, y1);
    ASSERT_EQ(IntersectionSegments(x1, y1, x2, y2, -4.0f, 5.0f, x2, y2, x, y), 4);
    EXPECT_EQ(x, x2);
    EXPECT_EQ(y, y2);
}

// Builds a path whose point fields all differ from what an offset produces, so a test can tell a
// reset field from a copied one. The box is computed and Etat set to 1 for the same reason.
Sequence Chemin(std::initializer_list<PointXY> points)
{
    Sequence s;
    for (const PointXY &p : points) {
        PointSequence ps;
        ps.X = p.X;
        ps.Y = p.Y;
        ps.CodeBord = 2;
        ps.Marque = -1;
        ps.Rapide = true;
        ps.Vitesse = 99;
        s.Points.push_back(ps);
    }
    CalculerEncombrementSequence(s);
    s.Etat = 1;
    return s;
}

// The two settings share their speeds and differ only in the mode flag: true selects 4.5, false
// selects 2.0.
const VitessesDecoupe Normal{true, 4.5f, 2.0f};
const VitessesDecoupe Expert{false, 4.5f, 2.0f};

TEST(CalculerDecalageSequence, MovesToTheRightOfTravel)
{
    // For the corner with d = 1, the segment along +X moves to y = -1 and the one along +Y to x =
    // 11, so they meet at (11, -1). With d = -1 the lines are y = 1 and x = 9. End points have a
    // single segment and move at right angles to it, which is why the closed square starts at (0,
    // -1) but ends at (-1, 0).
    const struct
    {
        const char *nom;
        Sequence chemin;
        float d;
        std::vector<PointXY> attendu;
    } cas[] = {
        {"outer corner, right",
         Chemin({{0, 0}, {10, 0}, {10, 10}}),
         1,
         {{0, -1}, {11, -1}, {11, 10}}},
        {"same corner, left", Chemin({{0, 0}, {10, 0}, {10, 10}}), -1, {{0, 1}, {9, 1}, {9, 10}}},
        {"straight joint from parallel segments",
         Chemin({{0, 0}, {5, 0}, {10, 0}}),
         1,
         {{0, -1}, {5, -1}, {10, -1}}},
        {"two points", Chemin({{0, 0}, {0, 10}}), 2, {{2, 0}, {2, 10}}},
        // a closed square is not joined where it closes: first and last stay apart
        {"closed square",
         Chemin({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}),
         1,
         {{0, -1}, {11, -1}, {11, 11}, {-1, 11}, {-1, 0}}},
        {"points 0.02 mm apart in X only",
         Chemin({{0, 0}, {0.02f, 0}, {0.02f, 10}}),
         1,
         {{0, -1}, {1.02f, -1}, {1.02f, 10}}},
    };
    for (const auto &c : cas) {
        const ResultatDecalage r = CalculerDecalageSequence(c.chemin, c.d, Normal);
        ASSERT_EQ(r.Statut, StatutDecalage::Reussi) << c.nom;
        // The number of points must not change, since the loop below and other tests pair source
        // and offset points by index.
        ASSERT_EQ(r.Decalee.NbPoints(), int32_t(c.attendu.size())) << c.nom;
        for (std::size_t i = 0; i < c.attendu.size(); ++i) {
            const PointSequence &p = r.Decalee.Points[i];
            EXPECT_NEAR(p.X, c.attendu[i].X, 1e-5) << c.nom << ", point " << i;
            EXPECT_NEAR(p.Y, c.attendu[i].Y, 1e-5) << c.nom << ", point " << i;
            EXPECT_EQ(p.CodeBord, 0) << c.nom;
            EXPECT_EQ(p.Marque, 0) << c.nom;
            EXPECT_EQ(p.Vitesse, 4.5f) << c.nom;
            EXPECT_FALSE(p.Rapide) << c.nom;
        }
        EXPECT_EQ(r.Decalee.Etat, 0);
        EXPECT_EQ(r.Decalee.Xmax, 0.0f) << "the box of an offset path is not computed";
    }
}

// Invariant: every offset segment is parallel to its source segment at distance |d|.
TEST(CalculerDecalageSequence, OffsetSegmentsKeepTheirDistance)
{
    Sequence zigzag;
    for (int i = 0; i < 40; ++i) {
        PointSequence p;
        p.X = float(i * 3);
        // The heights run 0, 6, 2, 5, 1, 7 and repeat, so the path turns at every inner point, to
        // the left and right in turn, and no joint is the simple parallel case.
        p.Y = float((i % 2) * 5 + (i % 3));
        zigzag.Points.push_back(p);
    }
    const float d = 0.75f;
    const ResultatDecalage r = CalculerDecalageSequence(zigzag, d, Normal);
    ASSERT_EQ(r.Statut, StatutDecalage::Reussi);
    for (std::size_t i = 0; i + 1 < zigzag.Points.size(); ++i) {
        const PointSequence &a = zigzag.Points[i], &b = zigzag.Points[i + 1];
        const double l = std::hypot(b.X - a.X, b.Y - a.Y);
        // Each inner point is checked against both segments that touch it, so a corner that is
        // right for only one of them is caught.
        for (const PointSequence *q : {&r.Decalee.Points[i], &r.Decalee.Points[i + 1]}) {
            // signed distance, positive on the right of a -> b
            const double cote = ((b.X - a.X) * (q->Y - a.Y) - (b.Y - a.Y) * (q->X - a.X)) / l;
            // The cross product is negative on the right of travel, hence the minus sign. For a
            // segment along +X and a point 0.75 below it, cote is -0.75 and the checked value
            // 0.75.
            EXPECT_NEAR(-cote, d, 1e-4) << "segment " << i;
        }
    }
}

// Regression guard: a path of one point (or none) has no segment to move; the offset used to
// read a second point that does not exist. It now returns the copy, like a zero offset.
TEST(CalculerDecalageSequence, ZeroOffsetOrTooFewPointsGiveTheCopy)
{
    const struct
    {
        Sequence chemin;
        float d;
    } cas[] = {
        {Chemin({{0, 0}, {10, 0}, {10, 10}}), 0.0f},
        {Chemin({{4, 5}}), 1.0f},
        {Chemin({{4, 5}}), 0.0f},
        {Sequence(), 1.0f},
    };
    for (const auto &c : cas) {
        const ResultatDecalage r = CalculerDecalageSequence(c.chemin, c.d, Expert);
        ASSERT_EQ(r.Statut, StatutDecalage::Reussi);
        // Unlike a real offset, the copy keeps CodeBord 2 and Marque -1; only the speed and the
        // fast flag are replaced.
        Sequence attendu = c.chemin; // every field kept, box and state included
        for (PointSequence &p : attendu.Points) {
            p.Vitesse = 2.0f; // Expert mode: the slider's speed
            p.Rapide = false;
        }
        EXPECT_EQ(r.Decalee, attendu) << c.chemin.NbPoints() << " points, d = " << c.d;
    }
}

TEST(CalculerDecalageSequence, CoincidentPointsGiveAnEmptyPathAndTheStatus)
{
    // The second and third points differ by 0.005 on both axes. The accepted pair in the earlier
    // test was 0.02 apart in X and equal in Y, so one sufficient difference is enough to keep a
    // segment.
    const Sequence chemin = Chemin({{0, 0}, {10, 0}, {10.005f, 0.005f}, {10, 10}});
    for (float d : {1.0f, -1.0f}) {
        const ResultatDecalage r = CalculerDecalageSequence(chemin, d, Normal);
        EXPECT_EQ(r.Statut, StatutDecalage::PointsConfondus);
        EXPECT_EQ(r.Decalee.NbPoints(), 0) << "no partial result";
    }
    // With d = 0 nothing is offset, so nothing is refused.
    EXPECT_EQ(CalculerDecalageSequence(chemin, 0.0f, Normal).Statut, StatutDecalage::Reussi);
}

TEST(CalculerDecalageSequence, SpeedFollowsTheMode)
{
    const Sequence chemin = Chemin({{0, 0}, {10, 0}, {10, 10}});
    // Covers the offset path and the plain copy, because the zero-distance branch must set the
    // speed as well.
    for (const Sequence &s : {CalculerDecalageSequence(chemin, 1.0f, Normal).Decalee,
                              CalculerDecalageSequence(chemin, 0.0f, Normal).Decalee}) {
        for (const PointSequence &p : s.Points) {
            EXPECT_EQ(p.Vitesse, 4.5f);
        }
    }
    for (const PointSequence &p : CalculerDecalageSequence(chemin, 1.0f, Expert).Decalee.Points) {
        EXPECT_EQ(p.Vitesse, 2.0f);
    }
}

} // namespace
