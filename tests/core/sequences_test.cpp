/*
 * Exercises the geometry of sequences and their points: bounding boxes, reversal, hit testing,
 * simplification and resampling. The helpers turn short coordinate lists into sequences or file
 * records, and turn records back into coordinates, so expected results stay readable as point
 * lists. Most tests run a table of small cases worked out by hand. Simplification is also
 * compared, point for point, with a slow reference implementation on reproducible random walks.
 * The functions under test change their argument in place, so cases are copied or rebuilt before
 * each call.
 */
#include "core/model/sequences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

// Readable failure messages for point lists.
void PrintTo(const PointXY &p, std::ostream *os)
{
    *os << '(' << p.X << ", " << p.Y << ')';
}

namespace {

// The box is computed here, so tests that need a valid box, such as hit testing, can use the
// result directly. Point fields other than X and Y keep their defaults.
Sequence Profil(std::initializer_list<PointXY> points, int16_t etat = 0)
{
    Sequence s;
    for (const PointXY &p : points) {
        PointSequence ps;
        ps.X = p.X;
        ps.Y = p.Y;
        s.Points.push_back(ps);
    }
    s.Etat = etat;
    CalculerEncombrementSequence(s);
    return s;
}

PointFichier Enregistrement(float x, float y)
{
    // The braces zero the whole record first, so fields not set below compare and copy
    // predictably.
    PointFichier p{};
    p.X = x;
    p.Y = y;
    p.Commande[0] = 'P';
    p.Commande[1] = 'D';
    p.CodeSequence[0] = ' ';
    p.CodeSequence[1] = 'A';
    return p;
}

// Drops everything but X and Y, so a comparison through this helper says nothing about the command
// and code fields.
std::vector<PointXY> CoordonneesDe(const std::vector<PointFichier> &points)
{
    std::vector<PointXY> xy;
    for (const PointFichier &p : points) {
        xy.push_back({p.X, p.Y});
    }
    return xy;
}

TEST(PointFichier, KeepsTheLibraryByteLayout)
{
    // The memcpy below is only defined for a trivially copyable type.
    static_assert(std::is_trivially_copyable_v<PointFichier>);
    static_assert(offsetof(PointFichier, X) == 0 && offsetof(PointFichier, Y) == 4);
    static_assert(offsetof(PointFichier, Commande) == 8);
    static_assert(offsetof(PointFichier, CodeSequence) == 12);
    const PointFichier p = Enregistrement(1.5f, -2.0f);
    // The code field starts at byte 12 and holds two units of two bytes, which brings the record
    // to 16 bytes.
    unsigned char octets[16];
    std::memcpy(octets, &p, sizeof p);
    EXPECT_EQ(octets[8], 'P');
    EXPECT_EQ(octets[9], 0) << "UTF-16 code unit, little endian, high byte 0";
    EXPECT_EQ(octets[10], 'D');
    EXPECT_EQ(octets[13], 0);
    EXPECT_EQ(octets[14], 'A');
}

TEST(CalculerEncombrementSequence, BoxOfThePoints)
{
    // The extremes are spread over the three points: the first gives Ymin, the second Xmin and
    // Ymax, the third Xmax. The width is 5 - (-2) = 7 and the height 4 - (-1) = 5.
    Sequence s = Profil({{3, -1}, {-2, 4}, {5, 2}});
    EXPECT_EQ(s.Xmin, -2.0f);
    EXPECT_EQ(s.Xmax, 5.0f);
    EXPECT_EQ(s.Ymin, -1.0f);
    EXPECT_EQ(s.Ymax, 4.0f);
    EXPECT_EQ(s.Largeur, 7.0f);
    EXPECT_EQ(s.Hauteur, 5.0f);

    const Sequence point = Profil({{7, 8}});
    EXPECT_EQ(point.Xmin, 7.0f);
    EXPECT_EQ(point.Xmax, 7.0f);
    EXPECT_EQ(point.Largeur, 0.0f);
}

// Regression guard: a profile without points has no first point to start the box from; the box
// used to be read from a point that does not exist. It is now all zero and the call says so.
TEST(CalculerEncombrementSequence, EmptyProfileGetsAZeroBox)
{
    Sequence vide;
    // Non-zero values beforehand show that the call really clears the box, rather than leaving
    // defaults in place.
    vide.Xmin = 5.0f;
    vide.Largeur = 3.0f;
    EXPECT_FALSE(CalculerEncombrementSequence(vide));
    EXPECT_EQ(vide.Xmin, 0.0f);
    EXPECT_EQ(vide.Largeur, 0.0f);
    Sequence unPoint = Profil({{1, 1}});
    EXPECT_TRUE(CalculerEncombrementSequence(unPoint));
}

TEST(InverserSensSequence, ReversesWholePointsAndKeepsTheBox)
{
    Sequence s = Profil({{0, 0}, {10, 0}, {10, 5}});
    // Only the first point gets non-default attributes, so finding them on the last point
    // afterwards shows that whole points move, not just coordinates.
    s.Points[0].CodeBord = 1;
    s.Points[0].Vitesse = 3.5f;
    s.Points[0].Rapide = true;
    s.Points[0].Marque = -1;
    s.Xmin = 99.0f; // a stale box stays stale: reversing does not recompute it
    const PointSequence premier = s.Points[0];
    InverserSensSequence(s);
    ASSERT_EQ(s.NbPoints(), 3);
    EXPECT_EQ(s.Points[2], premier);
    EXPECT_EQ(s.Points[0].X, 10.0f);
    EXPECT_EQ(s.Points[0].Y, 5.0f);
    EXPECT_EQ(s.Xmin, 99.0f);

    Sequence vide;
    InverserSensSequence(vide); // nothing to reverse, no fault
    EXPECT_EQ(vide.NbPoints(), 0);
}

TEST(InverserOrdreSequencesSelectionnees, ReversesEachRunOnItsOwn)
{
    struct Cas
    {
        std::vector<int> selectionnes; // numbers counted from 1
        int total;
        // Each entry is the original number of the sequence now at that place. In the first case
        // the unselected 4 separates two runs: 2, 3 becomes 3, 2 and 5, 6, 7 becomes 7, 6, 5,
        // while 1, 4 and 8 stay put.
        std::vector<int> ordre;
    } cas[] = {
        {{2, 3, 5, 6, 7}, 8, {1, 3, 2, 4, 7, 6, 5, 8}},
        {{1, 2, 3, 4}, 4, {4, 3, 2, 1}},
        {{}, 4, {1, 2, 3, 4}},
        {{1}, 3, {1, 2, 3}},
        {{3, 4}, 4, {1, 2, 4, 3}},
    };
    for (const Cas &c : cas) {
        std::vector<Sequence> chaine;
        for (int i = 1; i <= c.total; ++i) {
            const bool choisi =
                std::find(c.selectionnes.begin(), c.selectionnes.end(), i) != c.selectionnes.end();
            // The X of the single point carries the original number, which is read back after the
            // reversal.
            chaine.push_back(Profil({{float(i), 0}}, choisi ? EtatSelectionne : 0));
        }
        InverserOrdreSequencesSelectionnees(chaine);
        std::vector<int> ordre;
        for (const Sequence &s : chaine) {
            ordre.push_back(int(s.Points[0].X));
        }
        EXPECT_EQ(ordre, c.ordre);
    }
    std::vector<Sequence> vide;
    InverserOrdreSequencesSelectionnees(vide);
    EXPECT_TRUE(vide.empty());
}

TEST(TrouverSequenceSousPoint, FirstBoxHoldingThePoint)
{
    std::vector<Sequence> chaine;
    chaine.push_back(Profil({{0, 0}, {10, 10}}));     // 1
    chaine.push_back(Profil({{5, 5}, {20, 20}}));     // 2, overlaps 1
    chaine.push_back(Profil({{100, 50}, {100, 80}})); // 3, vertical line
    chaine.push_back(Profil({{200, 30}, {260, 30}})); // 4, horizontal line
    const struct
    {
        float x, y;
        // Result counted from 1 in chain order, 0 when no box holds the point. At (5, 5) boxes 1
        // and 2 both match and the first wins. A flat box is widened by 4 on each side across its
        // flat direction only: for the vertical line at X = 100, 96 and 104 hit and 95.9 misses,
        // yet Y = 49.9 misses although the line starts at 50.
        int32_t attendu;
    } cas[] = {
        {5, 5, 1},    {0, 0, 1},    {10, 10, 1},     {15, 15, 2},     {10.01f, 10.01f, 2},
        {96, 60, 3},  {104, 80, 3}, {95.9f, 60, 0},  {104.1f, 60, 0}, {100, 49.9f, 0},
        {230, 26, 4}, {230, 34, 4}, {230, 34.1f, 0}, {199.9f, 30, 0}, {-1, -1, 0},
    };
    for (const auto &c : cas) {
        EXPECT_EQ(TrouverSequenceSousPoint(chaine, c.x, c.y), c.attendu) << c.x << ", " << c.y;
    }
    EXPECT_EQ(TrouverSequenceSousPoint({}, 0, 0), 0);
}

TEST(SimplifierPoints, KeepsCornersAndDropsWhatStaysInTheCorridor)
{
    struct Cas
    {
        const char *nom;
        std::vector<PointXY> entree;
        float tolerance;
        std::vector<PointXY> attendu;
    } cas[] = {
        {"three points are left alone", {{0, 0}, {1, 0}, {2, 0}}, 5.0f, {{0, 0}, {1, 0}, {2, 0}}},
        {"four collinear points keep their ends",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}},
         0.1f,
         {{0, 0}, {3, 0}}},
        {"square with two points per side keeps its corners",
         {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}, {0, 0}},
         4.0f,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"same square, tiny tolerance",
         {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}, {0, 0}},
         0.001f,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"a point exactly at the tolerance passes",
         {{0, 0}, {5, 1}, {10, 0}, {20, 0}},
         1.0f,
         {{0, 0}, {20, 0}}},
        {"a point just beyond it is kept",
         {{0, 0}, {5, 1.01f}, {10, 0}, {20, 0}},
         1.0f,
         {{0, 0}, {5, 1.01f}, {20, 0}}},
        {"a tiny zig-zag collapses",
         {{0, 0}, {0.3f, 0.2f}, {0.1f, -0.2f}, {0.2f, 0.1f}, {0.3f, 0}},
         1.0f,
         {{0, 0}, {0.3f, 0}}},
        // A chord not longer than the tolerance tests its points against the anchor only:
        // (0.9, 0.5) is 0.5 from the chord's end but 1.03 from the anchor, so it is kept.
        {"a short chord tests against the anchor",
         {{0, 0}, {0.9f, 0.5f}, {0.9f, 0}, {5, 0}},
         1.0f,
         {{0, 0}, {0.9f, 0.5f}, {5, 0}}},
    };
    for (Cas &c : cas) {
        std::vector<PointFichier> points;
        for (const PointXY &p : c.entree) {
            points.push_back(Enregistrement(p.X, p.Y));
        }
        // The vector is shortened in place, and the returned count must agree with its new size.
        const int32_t n = SimplifierPoints(points, c.tolerance);
        EXPECT_EQ(n, int32_t(c.attendu.size())) << c.nom;
        EXPECT_EQ(CoordonneesDe(points), c.attendu) << c.nom;
    }
}

TEST(SimplifierPoints, MovesWholeRecords)
{
    std::vector<PointFichier> points;
    const float xy[][2] = {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}};
    for (const auto &p : xy) {
        points.push_back(Enregistrement(p[0], p[1]));
    }
    // Marks the corner (10, 0), the third record. Once (5, 0) is dropped it becomes the second,
    // and its mark must have travelled with it.
    points[2].Commande[1] = 'C';
    points[2].CodeSequence[0] = 'Z';
    ASSERT_EQ(SimplifierPoints(points, 0.5f), 3);
    EXPECT_EQ(points[1].X, 10.0f);
    EXPECT_EQ(points[1].Commande[1], 'C');
    EXPECT_EQ(points[1].CodeSequence[0], 'Z');
}

// The corridor test runs several points at a time on processors that allow it. This plain
// transcription of the method, one distance at a time, must keep exactly the same points on
// random walks whose distances fall on both sides of the tolerance.
std::vector<PointXY> SimplifierReference(std::vector<PointXY> p, float tolerance)
{
    const std::size_t u = p.size() - 1;
    const float t2 = tolerance * tolerance;
    // Tells whether every point strictly between a and e lies within the tolerance of the chord
    // from a to e. Squared lengths are compared, and a point exactly at the tolerance passes.
    const auto passe = [&](std::size_t a, std::size_t e) {
        const float dx = p[e].X - p[a].X, dy = p[e].Y - p[a].Y, g = dx * dx + dy * dy;
        for (std::size_t q = a + 1; q < e; ++q) {
            // Offset from the anchor, which remains the measure when the chord is not longer than
            // the tolerance. This also avoids dividing by a zero g when both ends coincide.
            double ex = double(p[q].X) - p[a].X, ey = double(p[q].Y) - p[a].Y;
            if (g > t2) {
                // The projection is clamped to the chord, so a point beyond an end is measured to
                // that end and not to the infinite line.
                const float v =
                    std::clamp(((p[q].X - p[a].X) * dx + (p[q].Y - p[a].Y) * dy) / g, 0.0f, 1.0f);
                ex = double(p[a].X) + double(v) * dx - p[q].X;
                ey = double(p[a].Y) + double(v) * dy - p[q].Y;
            }
            // The sum is rounded to float before the comparison. Near the tolerance, a different
            // precision could keep a different point and break the exact match.
            if (static_cast<float>(ex * ex + ey * ey) > t2) {
                return false;
            }
        }
        return true;
    };
    // k is the next place to write and a the current anchor. k never exceeds a + 1, so kept points
    // never overwrite points still to be read.
    std::size_t k = 1, a = 0;
    do {
        std::size_t s = 1;
        bool echec;
        // Lengthens the chord one point at a time until it fails or reaches the last point. On
        // failure the previous end, a + s, becomes the next anchor and is kept. In the square with
        // tolerance 4, the chord from (0, 0) to (10, 5) leaves (10, 0) at about 4.47, so (10, 0)
        // is kept.
        while (!(echec = !passe(a, a + s + 1)) && a + s + 2 <= u) {
            ++s;
        }
        a += s;
        if (echec) {
            p[k++] = p[a];
        }
    } while (a + 2 <= u);
    p[k] = p[u];
    p.resize(k + 1);
    return p;
}

TEST(SimplifierPoints, SameResultAsThePlainMethod)
{
    uint32_t graine = 12345;
    const auto hasard = [&graine] { // small linear congruential generator, reproducible
        graine = graine * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, giving values from -0.5 up to but not including
        // 0.5.
        return float(graine >> 8) / float(1u << 24) - 0.5f;
    };
    for (int essai = 0; essai < 40; ++essai) {
        // Sizes run from 4 to 1447. Starting at 4 matters: three points are left alone by
        // SimplifierPoints, whereas the reference would drop a middle point inside the corridor.
        const std::size_t n = 4 + std::size_t(essai) * 37;
        std::vector<PointXY> marche(n);
        float x = 100.0f * hasard(), y = 100.0f * hasard(), cap = 0.0f;
        for (PointXY &p : marche) {
            // The factor sets how sharply the walk turns. At 0 the heading stays 0 and the walk is
            // a straight line along X.
            cap += 0.3f * hasard() * float(essai % 5);
            x += std::cos(cap) * (0.5f + hasard());
            y += std::sin(cap) * (0.5f + hasard());
            p = {x, y};
        }
        // Tolerances run from 0.02 to 0.62. As 5 and 7 share no factor, the first 35 walks cover
        // each pairing of turn and tolerance once.
        const float tolerance = 0.02f + 0.1f * float(essai % 7);
        std::vector<PointFichier> points;
        for (const PointXY &p : marche) {
            points.push_back(Enregistrement(p.X, p.Y));
        }
        SimplifierPoints(points, tolerance);
        EXPECT_EQ(CoordonneesDe(points), SimplifierReference(marche, tolerance))
            << "walk " << essai << ", " << n << " points, tolerance " << tolerance;
    }
}

TEST(ReechantillonnerPolyligne, PointsOneStepApart)
{
    struct Cas
    {
        std::vector<PointXY> entree;
        // Distance measured along the polyline, so it carries on round corners. The end appears
        // only when a step lands on it: step 30 over length 100 stops at 90.
        float pas;
        std::vector<PointXY> attendu;
    } cas[] = {
        {{{0, 0}, {50, 0}, {100, 0}}, 25, {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}}},
        {{{0, 0}, {50, 0}, {100, 0}}, 100, {{0, 0}, {100, 0}}},
        {{{0, 0}, {50, 0}, {100, 0}}, 30, {{0, 0}, {30, 0}, {60, 0}, {90, 0}}},
        {{{0, 0}, {0, 10}, {10, 10}}, 5, {{0, 0}, {0, 5}, {0, 10}, {5, 10}, {10, 10}}},
        // a zero-length segment in the middle is skipped
        {{{0, 0}, {10, 0}, {10, 0}, {20, 0}}, 10, {{0, 0}, {10, 0}, {20, 0}}},
        // the end falls on a zero-length last segment: the last point, no division by zero
        {{{0, 0}, {10, 0}, {10, 0}}, 5, {{0, 0}, {5, 0}, {10, 0}}},
        // a polyline of zero length gives its last point
        {{{3, 4}, {3, 4}}, 1, {{3, 4}}},
    };
    for (Cas &c : cas) {
        std::vector<PointXY> points = c.entree;
        ASSERT_TRUE(ReechantillonnerPolyligne(points, c.pas));
        EXPECT_EQ(points, c.attendu) << "step " << c.pas;
    }
}

// Regression guard: a step of 0 never reached the end of the polyline (endless loop), and a
// single point had no segment to walk. Both now leave the points as they are.
TEST(ReechantillonnerPolyligne, RefusesWhatWouldNeverEnd)
{
    const std::vector<PointXY> ligne = {{0, 0}, {100, 0}};
    // NaN compares false with everything, so a test for pas <= 0 alone would let it through. A
    // step of 1e-9 is positive but would ask for 1e11 points on this line of length 100.
    for (float pas : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity(), 1e-9f}) {
        std::vector<PointXY> points = ligne;
        EXPECT_FALSE(ReechantillonnerPolyligne(points, pas)) << pas;
        EXPECT_EQ(points, ligne);
    }
    std::vector<PointXY> seul = {{1, 2}};
    EXPECT_FALSE(ReechantillonnerPolyligne(seul, 1.0f));
    EXPECT_EQ(seul.size(), 1u);
}

} // namespace
