// The DXF reader through LireFichier: entities, layers, blocks, curves, and the limits that keep
// a hostile drawing from hanging or exhausting the machine.
#include "geometry_library/lecture_outils.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace mordrix_test;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A POINT at the origin: the drawing then starts at (0, 0) and the coordinates of the other
// profiles are read back unmoved.
const std::string kOrigine = Entite("POINT", {"10", "0", "20", "0"});

std::vector<std::vector<Pt>> ProfilsSansOrigine(const Lecture &l)
{
    std::vector<std::vector<Pt>> profils;
    for (auto &p : Profils(l.Points)) {
        if (!(p.size() == 1 && p[0].X == 0 && p[0].Y == 0)) {
            profils.push_back(std::move(p));
        }
    }
    return profils;
}

Lecture LireEntites(const std::string &entites, const std::string &avant = "")
{
    DossierTemporaire dossier;
    return LireContenu(dossier, "d.dxf", Dxf(kOrigine + entites, avant));
}

bool Contient(const std::vector<Pt> &points, double x, double y, double tolerance = 1e-4)
{
    return std::any_of(points.begin(), points.end(), [&](const Pt &p) {
        return std::fabs(p.X - x) < tolerance && std::fabs(p.Y - y) < tolerance;
    });
}

void ExpectSurCercle(const std::vector<Pt> &points, double cx, double cy, double r,
                     const char *quoi)
{
    for (const Pt &p : points) {
        EXPECT_NEAR(std::hypot(p.X - cx, p.Y - cy), r, 1e-4)
            << quoi << " at " << p.X << ", " << p.Y;
    }
}

// Tables section with one LAYER entry per (name, colour).
std::string Calques(std::initializer_list<std::pair<const char *, int>> calques)
{
    std::string t = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n2\n";
    for (const auto &[nom, couleur] : calques) {
        t += "0\nLAYER\n2\n" + std::string(nom) + "\n70\n0\n62\n" + std::to_string(couleur) + "\n";
    }
    return t + "0\nENDTAB\n0\nENDSEC\n";
}

// Blocks section: each block (name, base x, base y, entities).
struct Bloc
{
    std::string Nom;
    double BaseX, BaseY;
    std::string Entites;
};
std::string Blocs(std::initializer_list<Bloc> blocs)
{
    std::string t = "0\nSECTION\n2\nBLOCKS\n";
    for (const Bloc &b : blocs) {
        t += "0\nBLOCK\n8\n0\n2\n" + b.Nom + "\n70\n0\n10\n" + std::to_string(b.BaseX) + "\n20\n" +
             std::to_string(b.BaseY) + "\n" + b.Entites + "0\nENDBLK\n";
    }
    return t + "0\nENDSEC\n";
}

} // namespace

TEST(LectureDxf, CircleGives101PointsCounterClockwiseFromItsRightmostPoint)
{
    const Lecture l = LireEntites(Entite("CIRCLE", {"10", "20", "20", "30", "40", "5"}));
    const auto profils = ProfilsSansOrigine(l);
    ASSERT_EQ(profils.size(), 1u);
    const auto &c = profils[0];
    ASSERT_EQ(c.size(), 101u);
    EXPECT_NEAR(c.front().X, 25, 1e-4);
    EXPECT_NEAR(c.front().Y, 30, 1e-4);
    EXPECT_NEAR(c.back().X, 25, 1e-4);
    EXPECT_NEAR(c[25].X, 20, 1e-4) << "a quarter turn counter-clockwise is the top";
    EXPECT_NEAR(c[25].Y, 35, 1e-4);
    ExpectSurCercle(c, 20, 30, 5, "circle");
}

TEST(LectureDxf, ArcFromAbove350DegreesWrapsThroughZero)
{
    const Lecture l = LireEntites(
        Entite("ARC", {"10", "200", "20", "200", "40", "100", "50", "350", "51", "10"}));
    const auto profils = ProfilsSansOrigine(l);
    ASSERT_EQ(profils.size(), 1u);
    // (A large radius, so that the organising's simplification keeps every point.)
    ASSERT_EQ(profils[0].size(), 101u);
    ExpectSurCercle(profils[0], 200, 200, 100, "arc");
    for (const Pt &p : profils[0]) {
        EXPECT_GT(p.X, 298.4) << "20 degrees around 0 degrees only";
    }
    EXPECT_TRUE(Contient(profils[0], 300, 200));
}

TEST(LectureDxf, ClosedLwPolylineAndItsBulgedClosingSide)
{
    const std::string carre =
        "90\n4\n10\n10\n20\n10\n10\n20\n20\n10\n10\n20\n20\n20\n10\n10\n20\n20\n";
    const Lecture ferme = LireEntites("0\nLWPOLYLINE\n70\n1\n" + carre);
    auto profils = ProfilsSansOrigine(ferme);
    ASSERT_EQ(profils.size(), 1u);
    ASSERT_EQ(profils[0].size(), 5u);
    EXPECT_EQ(profils[0].front().X, profils[0].back().X);
    EXPECT_EQ(profils[0].front().Y, profils[0].back().Y);

    // Bulge 1 on the last vertex: the closing side (10,20) -> (10,10) is a half circle that
    // turns counter-clockwise, so it bulges away from the square, to the left of x = 10.
    const Lecture bombe = LireEntites("0\nLWPOLYLINE\n70\n1\n" + carre + "42\n1\n");
    profils = ProfilsSansOrigine(bombe);
    ASSERT_EQ(profils.size(), 1u);
    EXPECT_GE(profils[0].size(), 4u + 99u);
    EXPECT_TRUE(Contient(profils[0], 5, 15)) << "half circle of radius 5 around (10, 15)";
    size_t surArc = 0;
    for (const Pt &p : profils[0]) {
        surArc += p.X <= 10 + 1e-6 && std::fabs(std::hypot(p.X - 10, p.Y - 15) - 5) < 1e-4;
    }
    EXPECT_GE(surArc, 100u);

    // Two vertices, both with bulge 1, closed: two half circles making the full circle of
    // radius 10 around (20, 10), below the chord on the way out and above it on the way back.
    const Lecture cercle =
        LireEntites(Entite("LWPOLYLINE", {"70", "1", "90", "2", "10", "10", "20", "10", "42", "1",
                                          "10", "30", "20", "10", "42", "1"}));
    profils = ProfilsSansOrigine(cercle);
    ASSERT_EQ(profils.size(), 1u);
    ExpectSurCercle(profils[0], 20, 10, 10, "closed two-vertex polyline");
    EXPECT_TRUE(Contient(profils[0], 20, 0)) << "outward half";
    EXPECT_TRUE(Contient(profils[0], 20, 20)) << "closing half";
    EXPECT_NEAR(profils[0].front().X, profils[0].back().X, 1e-4) << "closed";
    EXPECT_NEAR(profils[0].front().Y, profils[0].back().Y, 1e-4);
}

TEST(LectureDxf, BulgeSignChoosesTheSide)
{
    struct Cas
    {
        const char *Renflement;
        double YMilieu; // where the arc crosses x = 10 (segment from (0, 10) to (20, 10))
        double Rayon;
    };
    // Positive turns counter-clockwise (below the chord for a segment towards +x).
    for (const Cas &c :
         {Cas{"1", 0, 10}, Cas{"-1", 20, 10}, Cas{"0.41421356237", 5.857864, 14.142136}}) {
        const Lecture l = LireEntites(Entite("LWPOLYLINE", {"90", "2", "10", "0", "20", "10", "42",
                                                            c.Renflement, "10", "20", "20", "10"}));
        const auto profils = ProfilsSansOrigine(l);
        ASSERT_EQ(profils.size(), 1u) << c.Renflement;
        EXPECT_TRUE(Contient(profils[0], 10, c.YMilieu, 1e-3)) << c.Renflement;
        EXPECT_TRUE(Contient(profils[0], 0, 10)) << c.Renflement;
        EXPECT_TRUE(Contient(profils[0], 20, 10)) << c.Renflement;
    }
}

TEST(LectureDxf, InsertScalesRotatesAndPlacesItsBlock)
{
    const std::string avant =
        Blocs({{"B", 0, 0, Entite("LINE", {"10", "0", "20", "0", "11", "10", "21", "0"})}});
    const Lecture l = LireEntites(
        Entite("INSERT", {"2", "B", "10", "100", "20", "50", "41", "2", "42", "2", "50", "90"}),
        avant);
    const auto profils = ProfilsSansOrigine(l);
    ASSERT_EQ(profils.size(), 1u);
    ASSERT_EQ(profils[0].size(), 2u);
    EXPECT_TRUE(Contient(profils[0], 100, 50));
    EXPECT_TRUE(Contient(profils[0], 100, 70));

    // A block point off the x-axis shows the sign of the rotation: a quarter turn
    // counter-clockwise takes (0, 10) to (-10, 0), placed at (90, 50).
    const Lecture r = LireEntites(
        Entite("INSERT", {"2", "V", "10", "100", "20", "50", "50", "90"}),
        Blocs({{"V", 0, 0, Entite("LINE", {"10", "0", "20", "0", "11", "0", "21", "10"})}}));
    const auto pr = ProfilsSansOrigine(r);
    ASSERT_EQ(pr.size(), 1u);
    ASSERT_EQ(pr[0].size(), 2u);
    EXPECT_TRUE(Contient(pr[0], 100, 50));
    EXPECT_TRUE(Contient(pr[0], 90, 50));

    // The block's base point is subtracted first; unknown and "$" blocks add nothing.
    const std::string base =
        Blocs({{"B", 5, 5, Entite("LINE", {"10", "5", "20", "5", "11", "15", "21", "5"})},
               {"$MODEL", 0, 0, Entite("CIRCLE", {"10", "0", "20", "0", "40", "1"})}});
    const Lecture b = LireEntites(Entite("INSERT", {"2", "B", "10", "30", "20", "40"}) +
                                      Entite("INSERT", {"2", "C", "10", "0", "20", "0"}) +
                                      Entite("INSERT", {"2", "$MODEL", "10", "0", "20", "0"}),
                                  base);
    const auto pb = ProfilsSansOrigine(b);
    ASSERT_EQ(pb.size(), 1u);
    EXPECT_TRUE(Contient(pb[0], 30, 40));
    EXPECT_TRUE(Contient(pb[0], 40, 40));
}

TEST(LectureDxf, ABlockThatInsertsItselfStopsAtSixteenLevels)
{
    // Regression guard: a block inserting itself used to be read again without end. Each level
    // here moves up by 1, so level n gives the line at y = n - 1; levels past 16 add nothing and
    // the entities after the INSERT are still read.
    const std::string avant =
        Blocs({{"A", 0, 0,
                Entite("LINE", {"10", "0", "20", "0", "11", "10", "21", "0"}) +
                    Entite("INSERT", {"2", "A", "10", "0", "20", "1"})}});
    const Lecture l = LireEntites(Entite("INSERT", {"2", "A", "10", "20", "20", "0"}) +
                                      Entite("CIRCLE", {"10", "50", "20", "50", "40", "1"}),
                                  avant);
    ASSERT_GT(l.Resultat, 0);
    const auto profils = ProfilsSansOrigine(l);
    size_t lignes = 0, cercles = 0;
    double yMax = 0;
    for (const auto &p : profils) {
        if (p.size() == 2) {
            ++lignes;
            yMax = std::max(yMax, p[0].Y);
        } else if (p.size() == 101) {
            ++cercles;
        }
    }
    EXPECT_EQ(lignes, 16u);
    EXPECT_NEAR(yMax, 15, 1e-6);
    EXPECT_EQ(cercles, 1u);
}

TEST(LectureDxf, SwitchedOffLayersAndPaperSpaceHideEntities)
{
    const std::string avant = Calques({{"CACHE", -7}, {"VISIBLE", 7}});
    const std::string ligne = "10\n1\n20\n1\n11\n5\n21\n1\n";
    const Lecture l = LireEntites(
        "0\nLINE\n8\nCACHE\n" + ligne + "0\nLINE\n8\nVISIBLE\n10\n2\n20\n2\n11\n6\n21\n9\n" +
            "0\nLINE\n67\n1\n" + ligne + "0\nCIRCLE\n8\nCACHE\n10\n3\n20\n3\n40\n1\n",
        avant);
    const auto profils = ProfilsSansOrigine(l);
    ASSERT_EQ(profils.size(), 1u);
    EXPECT_TRUE(Contient(profils[0], 6, 9));

    // The tables belong to one call: the next file's layer of the same name is not hidden.
    DossierTemporaire dossier;
    const Lecture suivante =
        LireContenu(dossier, "e.dxf", Dxf(kOrigine + "0\nLINE\n8\nCACHE\n" + ligne));
    EXPECT_EQ(ProfilsSansOrigine(suivante).size(), 1u);
}

TEST(LectureDxf, SplinesOfEachKind)
{
    // Planar cubic B-spline with clamped knots: the Bezier curve of its control points.
    const std::string controle = "10\n0\n20\n0\n10\n10\n20\n20\n10\n30\n20\n20\n10\n40\n20\n0\n";
    const Lecture b = LireEntites(
        "0\nSPLINE\n70\n8\n71\n3\n72\n8\n73\n4\n" +
        std::string("40\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n40\n1\n") + controle);
    auto profils = ProfilsSansOrigine(b);
    ASSERT_EQ(profils.size(), 1u);
    // 400 samples then the last control point (collinear runs may be simplified, none here).
    EXPECT_GE(profils[0].size(), 399u);
    EXPECT_LE(profils[0].size(), 401u);
    auto bezier = [](double t, double p0, double p1, double p2, double p3) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * t * u * u * p1 + 3 * t * t * u * p2 + t * t * t * p3;
    };
    std::vector<Pt> courbe;
    for (int i = 0; i <= 40000; ++i) {
        const double t = i / 40000.0;
        courbe.push_back({bezier(t, 0, 10, 30, 40), bezier(t, 0, 20, 20, 0)});
    }
    for (const Pt &p : profils[0]) {
        EXPECT_TRUE(Contient(courbe, p.X, p.Y, 2e-3)) << "off the curve: " << p.X << ", " << p.Y;
    }
    EXPECT_TRUE(Contient(profils[0], 0, 0));
    EXPECT_TRUE(Contient(profils[0], 40, 0));

    // Without knots: a cubic piece of 4 control points, 101 points.
    const Lecture c = LireEntites("0\nSPLINE\n70\n0\n71\n3\n" + controle);
    profils = ProfilsSansOrigine(c);
    ASSERT_EQ(profils.size(), 1u);
    EXPECT_EQ(profils[0].size(), 101u);
    EXPECT_TRUE(
        Contient(profils[0], bezier(0.25, 0, 10, 30, 40), bezier(0.25, 0, 20, 20, 0), 1e-3));

    // Quadratic pieces sharing their ends (flag 4): 0,0 1,1 2,0 then 3,1 4,0.
    const Lecture q = LireEntites("0\nSPLINE\n70\n4\n71\n2\n10\n0\n20\n0\n10\n10\n20\n10\n10\n20\n2"
                                  "0\n0\n10\n30\n20\n10\n10\n40\n20\n0\n");
    profils = ProfilsSansOrigine(q);
    ASSERT_EQ(profils.size(), 1u);
    EXPECT_TRUE(Contient(profils[0], 10, 5)) << "top of the first piece";
    EXPECT_TRUE(Contient(profils[0], 30, 5)) << "top of the second piece";
    EXPECT_TRUE(Contient(profils[0], 40, 0));

    // Degree 1: the control polygon.
    const Lecture d = LireEntites("0\nSPLINE\n70\n0\n71\n1\n" + controle);
    profils = ProfilsSansOrigine(d);
    ASSERT_EQ(profils.size(), 1u);
    EXPECT_TRUE(Contient(profils[0], 10, 20));
    EXPECT_TRUE(Contient(profils[0], 30, 20));
}

TEST(LectureDxf, SplineCountsAndDegreeFromTheFileAreChecked)
{
    // Regression guard: counts and degree were taken as they came (huge allocations, reads
    // before the first control point, exponential evaluation). Each of these gives no curve.
    const std::string noeuds = "40\n0\n40\n0\n40\n1\n40\n1\n";
    const std::string deux = "10\n0\n20\n0\n10\n10\n20\n10\n";
    struct Cas
    {
        const char *Quoi;
        std::string Entite;
    };
    const Cas cas[] = {
        {"degree 0", "0\nSPLINE\n70\n8\n71\n0\n72\n3\n73\n2\n40\n0\n40\n1\n40\n1\n" + deux},
        {"degree 26", "0\nSPLINE\n70\n8\n71\n26\n72\n29\n73\n2\n" + noeuds + deux},
        {"control points announced, not given",
         "0\nSPLINE\n70\n8\n71\n1\n72\n4\n73\n2\n" + noeuds + "10\n0\n20\n0\n"},
        {"100,001 control points",
         "0\nSPLINE\n70\n8\n71\n1\n72\n100003\n73\n100001\n" + noeuds + deux},
        {"negative counts", "0\nSPLINE\n70\n8\n71\n1\n72\n-4\n73\n-2\n" + noeuds + deux},
        {"knots going back",
         "0\nSPLINE\n70\n8\n71\n1\n72\n4\n73\n2\n40\n0\n40\n1\n40\n0\n40\n1\n" + deux},
    };
    for (const Cas &c : cas) {
        EXPECT_TRUE(ProfilsSansOrigine(LireEntites(c.Entite)).empty()) << c.Quoi;
    }
    // The positive twin: degree 1 with two control points gives the segment.
    const auto profils =
        ProfilsSansOrigine(LireEntites("0\nSPLINE\n70\n8\n71\n1\n72\n4\n73\n2\n" + noeuds + deux));
    ASSERT_EQ(profils.size(), 1u);
    EXPECT_TRUE(Contient(profils[0], 10, 10, 1e-3));
}

TEST(LectureDxf, PointBudgetStopsAHugeSpline)
{
    // 100,000 control points of degree 1 ask for 10,000,001 points: over the call's budget.
    std::string s = "0\nSPLINE\n70\n8\n71\n1\n72\n100002\n73\n100000\n";
    s.reserve(3'000'000);
    s += "40\n0\n";
    for (int i = 0; i < 100'000; ++i) {
        s += "40\n" + std::to_string(i) + "\n";
    }
    s += "40\n99999\n";
    for (int i = 0; i < 100'000; ++i) {
        s += "10\n" + std::to_string(i % 100) + "\n20\n" + std::to_string(i / 100) + "\n";
    }
    EXPECT_EQ(LireEntites(s).Resultat, MORDRIX_ERR_MEMOIRE);
}

TEST(LectureDxf, MirroredEntitiesAreBuiltInTheirFrameThenMirrored)
{
    // Regression guard: code 230 = -1 negated only the x values read after it and left angles
    // and bulges alone. Now the whole entity is mirrored, wherever 230 stands.
    const std::vector<std::string> arc = {"10", "10", "20", "0", "40", "5", "50", "0", "51", "90"};
    std::vector<std::vector<Pt>> resultats;
    for (bool avant : {true, false}) {
        std::string e = "0\nARC\n";
        if (avant) {
            e += "230\n-1\n";
        }
        for (const auto &v : arc) {
            e += v + "\n";
        }
        if (!avant) {
            e += "230\n-1\n";
        }
        // Moved right so that everything stays at positive x.
        const std::string entites = "0\nINSERT\n2\nM\n10\n100\n20\n0\n";
        const Lecture l = LireEntites(entites, Blocs({{"M", 0, 0, e}}));
        const auto profils = ProfilsSansOrigine(l);
        ASSERT_EQ(profils.size(), 1u);
        resultats.push_back(profils[0]);
        // Quarter circle around (-10, 0) + 100, in the upper left quadrant of its centre.
        ExpectSurCercle(profils[0], 90, 0, 5, avant ? "230 first" : "230 last");
        for (const Pt &p : profils[0]) {
            EXPECT_LE(p.X, 90 + 1e-6);
            EXPECT_GE(p.Y, -1e-6);
        }
    }
    ASSERT_EQ(resultats[0].size(), resultats[1].size());
    for (size_t i = 0; i < resultats[0].size(); ++i) {
        EXPECT_EQ(resultats[0][i].X, resultats[1][i].X);
        EXPECT_EQ(resultats[0][i].Y, resultats[1][i].Y);
    }
    // A bulged segment mirrored: from (-0, 10) to (-20, 10) with its bulge below, as the mirror
    // image of the unmirrored arc.
    const Lecture b =
        LireEntites(Entite("INSERT", {"2", "M", "10", "100", "20", "0"}),
                    Blocs({{"M", 0, 0,
                            Entite("LWPOLYLINE", {"90", "2", "10", "0", "20", "10", "42", "1", "10",
                                                  "20", "20", "10", "230", "-1"})}}));
    const auto pb = ProfilsSansOrigine(b);
    ASSERT_EQ(pb.size(), 1u);
    EXPECT_TRUE(Contient(pb[0], 90, 0, 1e-3));
    EXPECT_TRUE(Contient(pb[0], 80, 10));
}

TEST(LectureDxf, EllipseWhoseEndIsBelowItsStartWrapsOnce)
{
    // Regression guard: an end parameter below the start drew the complementary arc.
    // Start 3/2 pi, end 1/2 pi: the right half of the ellipse, through parameter 0.
    const Lecture l = LireEntites(
        Entite("ELLIPSE", {"10", "50", "20", "50", "11", "20", "21", "0", "40", "0.5", "41",
                           std::to_string(1.5 * kPi), "42", std::to_string(0.5 * kPi)}));
    const auto profils = ProfilsSansOrigine(l);
    ASSERT_EQ(profils.size(), 1u);
    EXPECT_GE(profils[0].size(), 100u);
    for (const Pt &p : profils[0]) {
        EXPECT_GE(p.X, 50 - 1e-3) << "left half drawn";
        const double u = (p.X - 50) / 20, v = (p.Y - 50) / 10;
        EXPECT_NEAR(u * u + v * v, 1.0, 1e-4);
    }
    EXPECT_TRUE(Contient(profils[0], 70, 50, 1e-3));
}

TEST(LectureDxf, FirstTextNamesTheDrawing)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("t.dxf");
    EcrireOctets(chemin, Dxf(kOrigine + "0\nTEXT\n1\nAile gauche\r\n0\nTEXT\n1\nAutre\n"));
    const Lecture l = LireDessin(chemin);
    EXPECT_GT(l.Resultat, 0);
    EXPECT_EQ(l.Nom.substr(0, 14), std::string("Aile gauche\r\n") + '\0');
    // A value line longer than 254 characters: the name is cut, the group codes stay in step.
    const std::string longue(300, 'x');
    EcrireOctets(chemin,
                 Dxf(Entite("TEXT", {"1", longue}) +
                     Entite("LINE", {"999", longue, "10", "0", "20", "0", "11", "7", "21", "3"})));
    const Lecture c = LireDessin(chemin);
    EXPECT_EQ(c.Resultat, 2);
    EXPECT_FLOAT_EQ(c.Largeur, 7.0f);
    EXPECT_EQ(c.Nom.substr(0, 255), std::string(254, 'x') + '\0');
    // A buffer that is not blank is left alone.
    EXPECT_EQ(LireDessin(chemin, "Nom deja la").Nom, "Nom deja la");
}

TEST(LectureDxf, PolylineVerticesBulgesAndClosing)
{
    const std::string sommets = "0\nVERTEX\n10\n10\n20\n10\n42\n1\n0\nVERTEX\n10\n20\n20\n10\n"
                                "0\nVERTEX\n10\n20\n20\n20\n0\nVERTEX\n10\n0\n20\n0\n70\n16\n"
                                "0\nSEQEND\n";
    const auto profils = ProfilsSansOrigine(LireEntites("0\nPOLYLINE\n66\n1\n70\n1\n" + sommets));
    ASSERT_EQ(profils.size(), 1u);
    EXPECT_TRUE(Contient(profils[0], 15, 5, 1e-3)) << "bulge between the first two vertices";
    EXPECT_TRUE(Contient(profils[0], 20, 20));
    EXPECT_FALSE(Contient(profils[0], 0, 0, 1e-3)) << "spline frame vertex skipped";
    EXPECT_NEAR(profils[0].front().X, profils[0].back().X, 1e-4) << "closed";
    EXPECT_NEAR(profils[0].front().Y, profils[0].back().Y, 1e-4);
    // A hidden polyline adds nothing, and no closing point either.
    const std::string avant = Calques({{"OFF", -1}});
    EXPECT_TRUE(
        ProfilsSansOrigine(LireEntites("0\nPOLYLINE\n8\nOFF\n70\n1\n" + sommets, avant)).empty());
}
