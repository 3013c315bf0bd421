// Files written by other programs (see tests/fixtures/README.md for where each comes from):
// each reads without error into the drawing it holds.
#include "geometry_library/lecture_outils.h"

#include <gtest/gtest.h>

using namespace mordrix_test;

namespace {

std::string Fixture(const std::string &nom)
{
    return std::string(TARVELO_FIXTURES_DIR) + "/dessins/" + nom;
}

bool Ferme(const std::vector<Pt> &p)
{
    return p.size() > 2 && std::fabs(p.front().X - p.back().X) < 1e-4 &&
           std::fabs(p.front().Y - p.back().Y) < 1e-4;
}

} // namespace

TEST(LectureFichiersReels, EachFileGivesTheDrawingItHolds)
{
    struct Cas
    {
        const char *Fichier;
        double Largeur, Hauteur; // mm, or the drawing's units
        size_t Profils;
        bool TousFermes;
    };
    // pstoedit's input (forme.ps): a square 10..110 pt, a circle of radius 30 pt around
    // (160, 60) and a triangle (130, 10) (190, 10) (160, 40): 180 x 100 pt, three closed paths.
    // Its DXF is in inches, its HPGL in plotter units of 1/40 mm rounded to whole units.
    const Cas cas[] = {
        {"pstoedit_forme.dxf", 180.0 / 72, 100.0 / 72, 3, true},
        {"pstoedit_forme_s.dxf", 180.0 / 72, 100.0 / 72, 3, true},
        {"pstoedit_forme.hpgl", (2681 - 141) / 40.0, (1552 - 141) / 40.0, 3, true},
        {"pstoedit_forme.eps", 180 * 25.4 / 72, 100 * 25.4 / 72, 3, true},
        // Inkscape's DXF export of formes.svg: a 40 x 30 rectangle at (10, 10) and a circle of
        // radius 15 around (75, 30), in mm.
        {"inkscape_formes.dxf", 80, 35, 2, true},
        // LibreCAD library: a closed triangle (LWPOLYLINE) 40 x 30.
        {"librecad_block4.dxf", 40, 30, 1, true},
        // Two circles, a line and an arc of radius 8 from 60 to 120 degrees.
        {"librecad_kin153.dxf", 8, 7.0717968, 4, false},
        // Four elliptical arcs whose end parameter is below the start, and two lines: the
        // extents hold only if each arc runs through parameter 0.
        {"librecad_alg16.dxf", 30.0368, 20.0553, 4, false},
    };
    for (const Cas &c : cas) {
        const Lecture l = LireDessin(Fixture(c.Fichier));
        ASSERT_GT(l.Resultat, 0) << c.Fichier;
        EXPECT_NEAR(l.Largeur, c.Largeur, 2e-3 * std::max(1.0, c.Largeur)) << c.Fichier;
        EXPECT_NEAR(l.Hauteur, c.Hauteur, 2e-3 * std::max(1.0, c.Hauteur)) << c.Fichier;
        const auto profils = Profils(l.Points);
        EXPECT_EQ(profils.size(), c.Profils) << c.Fichier;
        if (c.TousFermes) {
            for (const auto &p : profils) {
                EXPECT_TRUE(Ferme(p)) << c.Fichier;
            }
        }
    }
}

TEST(LectureFichiersReels, LibreCadSplinesCirclesAndArcs)
{
    const Lecture l = LireDessin(Fixture("librecad_kin116.dxf"));
    ASSERT_GT(l.Resultat, 0);
    // Two circles of radius 2.5, 9 mm apart on one vertical.
    std::vector<Pt> centres;
    for (const auto &p : Profils(l.Points)) {
        if (p.size() == 101 && Ferme(p)) {
            double cx = 0, cy = 0;
            for (size_t i = 0; i + 1 < p.size(); ++i) {
                cx += p[i].X / 100, cy += p[i].Y / 100;
            }
            for (const Pt &q : p) {
                EXPECT_NEAR(std::hypot(q.X - cx, q.Y - cy), 2.5, 1e-3);
            }
            centres.push_back({cx, cy});
        }
    }
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_NEAR(centres[0].X, centres[1].X, 1e-3);
    EXPECT_NEAR(std::fabs(centres[0].Y - centres[1].Y), 9, 1e-3);
}

TEST(LectureFichiersReels, XfoilAirfoilsWithTheirNames)
{
    const std::pair<const char *, const char *> profils[] = {{"xfoil_naca2412.dat", "NACA 2412"},
                                                             {"xfoil_naca0012.dat", "NACA 0012"}};
    for (const auto &[fichier, nom] : profils) {
        const Lecture l = LireDessin(Fixture(fichier));
        // 160 coordinate lines, E-notation for the small values, one profile in file order:
        // trailing edge, upper surface, leading edge at x = 0, lower surface, trailing edge.
        ASSERT_EQ(l.Resultat, 160) << fichier;
        EXPECT_EQ(l.Nom.substr(0, 10), std::string(nom) + " ") << fichier;
        EXPECT_NEAR(l.Largeur, 1.0, 1e-4) << fichier;
        EXPECT_NEAR(l.Points.front().X, 1.0, 1e-4) << fichier;
        EXPECT_NEAR(l.Points.back().X, 1.0, 1e-4) << fichier;
        EXPECT_EQ(Profils(l.Points).size(), 1u) << fichier;
    }
    EXPECT_NEAR(LireDessin(Fixture("xfoil_naca0012.dat")).Hauteur, 0.12, 1e-3) << "12 % thick";
}

TEST(LectureFichiersReels, GerbvDrillFiles)
{
    struct Cas
    {
        const char *Fichier;
        size_t Trous;
        double Largeur, Hauteur;
    };
    const Cas cas[] = {
        // Inch, four decimals: X3070 is 0.307 inch.
        {"gerbv_numpres.drl", 85, (3690 - 1650) * 0.00254, (2410 - 1150) * 0.00254},
        // Six digits between X and Y on the first hole: units of 0.000254 mm.
        {"gerbv_hellboard.drd", 360, (34885 - 505) * 0.000254, (39500 - 1500) * 0.000254},
        // Ten holes with both coordinates, one of them twice: nine holes.
        {"gerbv_ekf2_drill1.drl", 9, (76614 - 16705) * 0.00254, (45219 - 13400) * 0.00254},
    };
    for (const Cas &c : cas) {
        const Lecture l = LireDessin(Fixture(c.Fichier));
        ASSERT_GT(l.Resultat, 0) << c.Fichier;
        EXPECT_EQ(l.Points.size(), 2 * c.Trous) << c.Fichier << ": each hole and its pen-up copy";
        EXPECT_EQ(Profils(l.Points).size(), c.Trous) << c.Fichier;
        EXPECT_NEAR(l.Largeur, c.Largeur, 1e-3) << c.Fichier;
        EXPECT_NEAR(l.Hauteur, c.Hauteur, 1e-3) << c.Fichier;
    }
}
