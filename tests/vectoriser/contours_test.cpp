// Contour tracing: the worked one-cell contour, corner-touching cells, holes and islands with and
// without the inner outlines, raster order, edges of the picture, the pairing, and the cap on the
// number of contours.
#include "outils_vectorisation.h"
#include "vectoriser/model/contours.h"

#include <gtest/gtest.h>

namespace {

std::vector<ContourVecto> Tracer(const QStringList &lignes, bool interieurs,
                                 IssueTrace attendue = IssueTrace::Termine)
{
    MatriceNoirBlanc m = MatriceDepuisTexte(lignes);
    std::vector<ContourVecto> contours;
    EXPECT_EQ(TrouverContours(m, interieurs, contours, SuiviSilencieux()), attendue);
    if (attendue == IssueTrace::Termine) {
        EXPECT_EQ(std::count(m.Cellules.begin(), m.Cellules.end(), 1), 0)
            << "the tracing consumes the matrix";
    }
    return contours;
}

// Twice the signed area of a closed contour (positive counter-clockwise).
double AireDouble(const ContourVecto &c)
{
    double a = 0;
    for (size_t i = 0; i + 1 < c.Points.size(); ++i)
        a += double(c.Points[i].X) * c.Points[i + 1].Y - double(c.Points[i + 1].X) * c.Points[i].Y;
    return a;
}

} // namespace

TEST(Contours, UneCelluleDEncre)
{
    const std::vector<ContourVecto> c = Tracer({"...", ".#.", "..."}, false);
    ASSERT_EQ(c.size(), 1u);
    // The cell of row 2 from the top, column 2, is cell (2, 2) of a 3-high picture.
    const std::vector<PointContour> attendus = {
        {2, 2, 0}, {3, 2, 0}, {3, 3, 1}, {2, 3, 2}, {2, 2, 3}};
    EXPECT_EQ(c[0].Points, attendus);
    ASSERT_EQ(c[0].Couples.size(), 1u);
    EXPECT_EQ(c[0].Couples[0].PointHaut, (PointContour{3, 3, 1}));
    EXPECT_EQ(c[0].Couples[0].PointBas, (PointContour{2, 2, 3}));
    EXPECT_EQ(c[0].Xmin, 2);
    EXPECT_EQ(c[0].Xmax, 3);
    EXPECT_EQ(c[0].Ymin, 2);
    EXPECT_EQ(c[0].Ymax, 3);
}

TEST(Contours, MatriceVide)
{
    EXPECT_TRUE(Tracer({"....", "...."}, true).empty());
}

TEST(Contours, DeuxCellulesEnCoinSontDeuxRegions)
{
    EXPECT_EQ(Tracer({"#.", ".#"}, false).size(), 2u);
    EXPECT_EQ(Tracer({"##", ".#"}, false).size(), 1u);
}

TEST(Contours, TrousEtIlots)
{
    const QStringList anneau = {"#####", "#...#", "#...#", "#...#", "#####"};
    const QStringList anneauIlot = {"#######", "#.....#", "#.....#", "#..#..#",
                                    "#.....#", "#.....#", "#######"};
    struct Cas
    {
        const QStringList *image;
        bool interieurs;
        size_t contours;
    } cas[] = {
        {&anneau, false, 1}, {&anneau, true, 2}, {&anneauIlot, false, 1}, {&anneauIlot, true, 3}};
    for (const Cas &k : cas) {
        const std::vector<ContourVecto> c = Tracer(*k.image, k.interieurs);
        ASSERT_EQ(c.size(), k.contours) << "interieurs " << k.interieurs;
        for (const ContourVecto &contour : c) {
            EXPECT_GT(AireDouble(contour), 0) << "every walk keeps its ink on the left";
            EXPECT_EQ(contour.Points.front().X, contour.Points.back().X);
            EXPECT_EQ(contour.Points.front().Y, contour.Points.back().Y);
            EXPECT_EQ(contour.Points.back().Direction, 3);
        }
    }
    // Outer outline first, then the hole (3 x 3 cells), then the island (one cell).
    const std::vector<ContourVecto> c = Tracer(anneauIlot, true);
    EXPECT_DOUBLE_EQ(AireDouble(c[0]), 2 * 49);
    EXPECT_DOUBLE_EQ(AireDouble(c[1]), 2 * 25);
    EXPECT_DOUBLE_EQ(AireDouble(c[2]), 2 * 1);
}

TEST(Contours, OrdreDeBalayageDuBasVersLeHaut)
{
    // Bottom of the picture first, then left to right.
    const std::vector<ContourVecto> c = Tracer({"#...#", ".....", "..#.."}, false);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].Points[0], (PointContour{3, 1, 0}));
    EXPECT_EQ(c[1].Points[0], (PointContour{1, 3, 0}));
    EXPECT_EQ(c[2].Points[0], (PointContour{5, 3, 0}));
}

TEST(Contours, LEncreAuBordDeLImageResteDansLaMatrice)
{
    const std::vector<ContourVecto> c = Tracer({"###", "###"}, false);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].Xmin, 1);
    EXPECT_EQ(c[0].Xmax, 4);
    EXPECT_EQ(c[0].Ymin, 1);
    EXPECT_EQ(c[0].Ymax, 3);
    EXPECT_EQ(c[0].Points.size(), 11u);
}

// The pairing is searched by row; on a comb the quadratic form and the bucketed one must give
// the same runs: every up vertex paired with the nearest down vertex to its left on its row.
TEST(Contours, AppariementDUnPeigne)
{
    const std::vector<ContourVecto> c = Tracer({"#.#.#.#", "#.#.#.#", "#######"}, false);
    ASSERT_EQ(c.size(), 1u);
    size_t cellules = 0;
    for (const CoupleContour &k : c[0].Couples) {
        EXPECT_EQ(k.PointHaut.Y, k.PointBas.Y + 1);
        EXPECT_LT(k.PointBas.X, k.PointHaut.X);
        float plusProche = -1;
        for (const PointContour &p : c[0].Points)
            if (p.Direction == 3 && p.Y == k.PointBas.Y && p.X < k.PointHaut.X)
                plusProche = std::max(plusProche, p.X);
        EXPECT_EQ(k.PointBas.X, plusProche);
        cellules += size_t(k.PointHaut.X - k.PointBas.X);
    }
    EXPECT_EQ(cellules, 7u + 4u + 4u);
}

// The pairing written literally: for each up vertex in walking order, the down vertex of the row
// below its end with the largest X left of it, the first met among equals. The bucketed pairing
// must give exactly these couples, in the same order, on random pictures.
TEST(Contours, AppariementIdentiqueALaFormeLitterale)
{
    uint32_t graine = 12345;
    const auto hasard = [&graine] {
        graine = graine * 1664525u + 1013904223u;
        return graine >> 16;
    };
    for (int essai = 0; essai < 20; ++essai) {
        QStringList lignes;
        for (int r = 0; r < 30; ++r) {
            QString l;
            for (int c = 0; c < 40; ++c)
                l += hasard() % 100 < 45 ? u'#' : u'.';
            lignes << l;
        }
        const std::vector<ContourVecto> contours = Tracer(lignes, essai % 2 == 1);
        ASSERT_FALSE(contours.empty());
        for (const ContourVecto &c : contours) {
            std::vector<CoupleContour> litteral;
            for (const PointContour &u : c.Points) {
                if (u.Direction != 1)
                    continue;
                const PointContour *meilleur = nullptr;
                for (const PointContour &d : c.Points)
                    if (d.Direction == 3 && d.Y + 1 == u.Y && d.X < u.X &&
                        (meilleur == nullptr || d.X > meilleur->X))
                        meilleur = &d;
                ASSERT_NE(meilleur, nullptr);
                litteral.push_back({u, *meilleur});
            }
            ASSERT_EQ(c.Couples.size(), litteral.size());
            for (size_t i = 0; i < litteral.size(); ++i) {
                EXPECT_EQ(c.Couples[i].PointHaut, litteral[i].PointHaut);
                EXPECT_EQ(c.Couples[i].PointBas, litteral[i].PointBas);
            }
        }
    }
}

// Regression guard: the 32768th contour overflowed the 16-bit count and crashed the run. The
// tracing now stops with TropDeContours once 32767 contours are found.
TEST(Contours, ArretPropreAuDelaDe32767Contours)
{
    // A checkerboard of isolated cells: 182 x 182 ink cells on a 363 x 363 picture = 33124.
    QStringList lignes;
    for (int r = 0; r < 363; ++r) {
        QString l;
        for (int c = 0; c < 363; ++c)
            l += (r % 2 == 0 && c % 2 == 0) ? u'#' : u'.';
        lignes << l;
    }
    MatriceNoirBlanc m = MatriceDepuisTexte(lignes);
    std::vector<ContourVecto> contours;
    EXPECT_EQ(TrouverContours(m, false, contours, SuiviSilencieux()), IssueTrace::TropDeContours);
    EXPECT_EQ(contours.size(), size_t(NbContoursMaxi));

    // Positive twin: one row fewer of cells stays under the cap.
    lignes = lignes.mid(0, 359);
    m = MatriceDepuisTexte(lignes);
    EXPECT_EQ(TrouverContours(m, false, contours, SuiviSilencieux()), IssueTrace::Termine);
    EXPECT_EQ(contours.size(), 180u * 182u);
}
