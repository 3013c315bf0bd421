// Box, area, reversal, simplification, point in polygon, crossings, feet and distances.
#include "geometry_library/listes_outils.h"
#include "geometry_library/src/geometrie.h"

#include <gtest/gtest.h>

using namespace mordrix_test;

namespace {

using Points = std::vector<std::pair<double, double>>;

} // namespace

// CalculEncombrement fills Aire2, Fermee and the box of a sequence in one call, so each case is
// built, measured once and then read back. Aire2 is twice the signed area, positive when
// counter-clockwise: the 10 by 10 square gives 200, and -200 when walked the other way.
TEST(Geometrie, BoxAreaAndClosedFlag)
{
    struct Cas
    {
        const char *quoi;
        std::vector<PtChaine> points;
        double aire2;
        int fermee;
    };
    // The float 0.001f widens to slightly more than the double 0.001, so the gap has to be built
    // from the float to land exactly on the bound.
    const double limite = static_cast<double>(0.001f); // the closing bound itself still closes
    // An open path is measured as if its chord closed it, but Fermee stays 0. Moving the last
    // point to x = 0.0011 takes 10 * 0.0011 = 0.011 off the doubled area of 100, hence 99.989. A
    // single point is its own start and end, so it counts as closed with no area.
    const std::vector<Cas> cas = {
        {"open L, chord closes it", {{0, 0}, {10, 0}, {10, 10}}, 100, 0},
        {"closed square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 200, 1},
        {"clockwise square", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, -200, 1},
        {"ends 0.001 apart", {{0, 0}, {10, 0}, {10, 10}, {limite, 0}}, 100, 1},
        {"ends 0.0011 apart", {{0, 0}, {10, 0}, {10, 10}, {0.0011, 0}}, 99.989, 0},
        {"one point", {{3, 4}}, 0, 1},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        ListeSequences s;
        s.tete = Sequence(c.points);
        CalculEncombrement(s.tete);
        EXPECT_NEAR(s.tete->Aire2, c.aire2, 0.02);
        EXPECT_EQ(s.tete->Fermee, c.fermee);
    }
    ListeSequences s;
    // The extremes are spread over the points: the first gives Ymin, the second Xmin and Ymax, the
    // third Xmax.
    s.tete = Sequence({{2, -1}, {-3, 5}, {7, 4}});
    CalculEncombrement(s.tete);
    EXPECT_EQ(s.tete->Xmin, -3);
    EXPECT_EQ(s.tete->Xmax, 7);
    EXPECT_EQ(s.tete->Ymin, -1);
    EXPECT_EQ(s.tete->Ymax, 5);
    // A null sequence must be accepted; the test passes if the call returns.
    CalculEncombrement(nullptr);
}

TEST(Geometrie, ReversalKeepsValuesAndNegatesArea)
{
    ListeSequences s;
    s.tete = Sequence({{0, 0, 3, 0}, {10, 0, 3, DRAPEAU_COIN}, {10, 10, 3, 0}});
    // The area and box must be computed before the reversal, which turns the stored 100 into -100
    // and leaves the box alone.
    CalculEncombrement(s.tete);
    const double xmax = s.tete->Xmax;
    InverserSequence(s.tete);
    EXPECT_EQ(Coordonnees(s.tete->Tete), (Points{{10, 10}, {10, 0}, {0, 0}}));
    EXPECT_TRUE(LiensCoherents(s.tete->Tete));
    EXPECT_EQ(s.tete->Queue->X, 0);
    EXPECT_EQ(s.tete->Queue->Suivant, nullptr);
    // The flagged point is the middle one of three, so it is still second after the reversal and
    // must still carry its flag.
    EXPECT_EQ(s.tete->Tete->Suivant->Drapeaux, DRAPEAU_COIN);
    EXPECT_EQ(s.tete->Aire2, -100);
    EXPECT_EQ(s.tete->Xmax, xmax);

    ListeSequences seul;
    seul.tete = Sequence({{1, 1}});
    // The area is set by hand because a lone point's true area is 0, which would not show the
    // change of sign.
    seul.tete->Aire2 = 5;
    InverserSequence(seul.tete);
    EXPECT_EQ(seul.tete->Aire2, -5);
    EXPECT_EQ(seul.tete->Tete, seul.tete->Queue);
}

TEST(Geometrie, SimplificationDropsPointsNearTheChordButNeverCorners)
{
    struct Cas
    {
        const char *quoi;
        std::vector<PtChaine> points;
        double tolerance;
        Points attendu;
    };
    // For two neighbouring points the squared distance is compared with the tolerance as given:
    // 0.001 apart gives 0.000001, below 0.0001, so the second point goes although the plain
    // distance is above the tolerance. A corner flag overrides this. In the doubled square the
    // last point stays although it equals the first, since the two are not neighbours.
    const std::vector<Cas> cas = {
        {"middle point on the chord", {{0, 0}, {5, 0.00001}, {10, 0}}, 0.0001, {{0, 0}, {10, 0}}},
        {"the same point as a corner",
         {{0, 0}, {5, 0.00001, 0, DRAPEAU_COIN}, {10, 0}},
         0.0001,
         {{0, 0}, {5, 0.00001}, {10, 0}}},
        {"a real bend stays", {{0, 0}, {5, 1}, {10, 0}}, 0.0001, {{0, 0}, {5, 1}, {10, 0}}},
        {"two points 0.001 apart: squared distance below t itself",
         {{0, 0}, {0.001, 0}},
         0.0001,
         {{0, 0}}},
        {"two points 0.001 apart, second a corner",
         {{0, 0}, {0.001, 0, 0, DRAPEAU_COIN}},
         0.0001,
         {{0, 0}, {0.001, 0}}},
        {"a straight run with doubled joints",
         {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 10}, {0, 0}},
         0.0001,
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"many points on one line",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}},
         0.01,
         {{0, 0}, {4, 0}}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        ListeSequences s;
        s.tete = Sequence(c.points);
        SimplifierSequence(s.tete, c.tolerance);
        EXPECT_EQ(Coordonnees(s.tete->Tete), c.attendu);
        EXPECT_TRUE(LiensCoherents(s.tete->Tete));
        EXPECT_EQ(s.tete->Queue->Suivant, nullptr) << "Queue is the last point";
        // When the last point itself is dropped, as in the two-point case, Queue must move back to
        // the point that remains.
        EXPECT_EQ(s.tete->Queue->X, c.attendu.back().first);
    }
}

TEST(Geometrie, PointInPolygonCountsLowerEdgesNotUpperOnes)
{
    ChainePoints carre;
    carre.tete = Chaine({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    const NoeudPoint *dernier = carre.tete;
    while (dernier->Suivant != nullptr) {
        dernier = dernier->Suivant;
    }
    struct Cas
    {
        double x, y;
        int attendu;
    };
    // An edge belongs to the polygon on its lower side only: (5, 0) is inside and (5, 10) outside,
    // so a point on the border shared by two stacked squares counts in just one of them.
    for (const Cas &c : {Cas{5, 5, 1}, Cas{5, 0, 1}, Cas{5, 10, 0}, Cas{15, 5, 0}, Cas{-1, 5, 0},
                         Cas{5, -0.001, 0}}) {
        EXPECT_EQ(PointDansPolygone(c.x, c.y, carre.tete, dernier), c.attendu)
            << "(" << c.x << ", " << c.y << ")";
    }
    // An open path is tested as the polygon closed by its chord.
    ChainePoints ouvert;
    ouvert.tete = Chaine({{0, 0}, {10, 0}, {10, 10}});
    // The closing chord runs along y = x, so (8, 2) lies inside the triangle and (2, 8) beyond the
    // chord.
    EXPECT_EQ(PointDansPolygone(8, 2, ouvert.tete, ouvert.tete->Suivant->Suivant), 1);
    EXPECT_EQ(PointDansPolygone(2, 8, ouvert.tete, ouvert.tete->Suivant->Suivant), 0);
    // With the same node as first and last there is no outline to test, even though the chain goes
    // on and its full square contains (5, 5).
    EXPECT_EQ(PointDansPolygone(5, 5, carre.tete, carre.tete), 0);
}

TEST(Geometrie, SegmentCrossings)
{
    double x = -1, y = -1;
    EXPECT_EQ(IntersectionSegmentsValeurs(0, 0, 10, 10, 0, 10, 10, 0, &x, &y), STATUT_CROISEMENT);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 5);
    EXPECT_EQ(IntersectionSegmentsValeurs(0, 0, 10, 0, 10, 0, 10, 10, &x, &y), STATUT_HORS_SEGMENT)
        << "a shared end point is no crossing";
    EXPECT_EQ(IntersectionSegmentsValeurs(0, 0, 10, 0, 5, 0, 15, 0, &x, &y), STATUT_PARALLELE)
        << "collinear overlapping segments";
    // The two lines meet at (20, 0), past the first segment's end at x = 10.
    EXPECT_EQ(IntersectionSegmentsValeurs(0, 0, 10, 0, 20, -5, 20, 5, &x, &y), STATUT_HORS_SEGMENT);

    ChainePoints chaine;
    chaine.tete = Chaine({{0, 0}, {10, 10}, {0, 10}, {10, 0}});
    // Each segment is given by its start node and ends at the next one, so this crosses (0,
    // 0)-(10, 10) with (0, 10)-(10, 0); the link between them takes no part.
    EXPECT_EQ(IntersectionSegmentsNoeuds(chaine.tete, chaine.tete->Suivant->Suivant, &x, &y),
              STATUT_CROISEMENT);
    EXPECT_DOUBLE_EQ(x, 5);
}

TEST(Geometrie, FootOfThePerpendicular)
{
    double x = 0, y = 0;
    // The first three arguments are a, b and c of the line ax + by + c = 0, here x = 3, followed
    // by the point.
    EXPECT_EQ(PiedPerpendiculaire(1, 0, -3, 7, 2, &x, &y), STATUT_CROISEMENT);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(PiedPerpendiculaire(0, 1, -1, 5, 7, &x, &y), STATUT_CROISEMENT); // y = 1
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 1);
    // Here a and b are not of unit length: the foot is right only if the offset is divided by a² +
    // b² = 2, which moves (2, 0) by 1 along each axis.
    EXPECT_EQ(PiedPerpendiculaire(1, -1, 0, 2, 0, &x, &y), STATUT_CROISEMENT); // y = x
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);
    // With a and b both zero there is no line, and the status reports it.
    EXPECT_EQ(PiedPerpendiculaire(0, 0, 5, 1, 1, &x, &y), STATUT_HORS_SEGMENT);
}

TEST(Geometrie, SquaredDistanceToASegment)
{
    ChainePoints chaine;
    chaine.tete = Chaine({{0, 0}, {10, 0}, {10, 0.3}});
    EXPECT_DOUBLE_EQ(DistanceCarreePointSegment(5, 3, chaine.tete), 9);
    EXPECT_DOUBLE_EQ(DistanceCarreePointSegment(-3, 4, chaine.tete), 25) << "clamped to the start";
    EXPECT_DOUBLE_EQ(DistanceCarreePointSegment(13, 4, chaine.tete), 25) << "clamped to the end";
    // A segment shorter than sqrt(0.1) counts as its start point.
    EXPECT_DOUBLE_EQ(DistanceCarreePointSegment(13, 4, chaine.tete->Suivant), 25);
}
