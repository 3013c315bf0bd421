// Polygon fitting: the worked examples (one pixel, an axis-parallel rectangle), short chains,
// coinciding vertices, and the corner check.
#include "vectoriser/model/lissage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

std::vector<PointFichier> Chaine(std::initializer_list<std::pair<float, float>> points)
{
    std::vector<PointFichier> c;
    for (const auto &[x, y] : points)
        c.push_back(PointFichier{x, y, {0, 0}, {0, 0}});
    return c;
}

// The closed staircase round a w x h rectangle from its lower-left corner (x0, y0),
// counter-clockwise, as the tracing gives it: 2 (w + h) + 1 vertices.
std::vector<PointFichier> Rectangle(float x0, float y0, int w, int h)
{
    std::vector<PointFichier> c;
    const auto ajouter = [&](float x, float y) { c.push_back(PointFichier{x, y, {0, 0}, {0, 0}}); };
    for (int i = 0; i < w; ++i)
        ajouter(x0 + float(i), y0);
    for (int i = 0; i < h; ++i)
        ajouter(x0 + float(w), y0 + float(i));
    for (int i = 0; i < w; ++i)
        ajouter(x0 + float(w - i), y0 + float(h));
    for (int i = 0; i < h; ++i)
        ajouter(x0, y0 + float(h - i));
    ajouter(x0, y0);
    return c;
}

// The closed polygon through the corners, each side sampled at unit steps along its longer axis.
std::vector<PointFichier> Polygone(std::initializer_list<std::pair<float, float>> coins)
{
    const std::vector<std::pair<float, float>> s(coins);
    std::vector<PointFichier> c;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const auto [x0, y0] = s[i];
        const auto [x1, y1] = s[i + 1];
        const int n = int(std::lround(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))));
        for (int k = 0; k < n; ++k)
            c.push_back(PointFichier{x0 + (x1 - x0) * float(k) / float(n),
                                     y0 + (y1 - y0) * float(k) / float(n),
                                     {0, 0},
                                     {0, 0}});
    }
    c.push_back(c.front());
    return c;
}

} // namespace

TEST(Lissage, UnPixel)
{
    struct Cas
    {
        int lissage;
        std::vector<std::pair<float, float>> attendu;
    } cas[] = {
        {10, {{5, 8}, {5, 8}}},
        {100, {{5, 8}, {5, 8}}},
        // Every run has two vertices; the last run and the first are both horizontal, so the
        // closing corner takes the first run's end.
        {1, {{6, 7}, {6, 7}, {6, 8}, {6, 7}}},
    };
    for (const Cas &k : cas) {
        std::vector<PointFichier> c = Chaine({{5, 7}, {6, 7}, {6, 8}, {5, 8}, {5, 7}});
        const int32_t m = LisserContour(c, ToleranceLissage, k.lissage);
        ASSERT_EQ(m, int32_t(k.attendu.size())) << "lissage " << k.lissage;
        for (size_t i = 0; i < k.attendu.size(); ++i) {
            EXPECT_EQ(c[i].X, k.attendu[i].first) << "lissage " << k.lissage << " point " << i;
            EXPECT_EQ(c[i].Y, k.attendu[i].second) << "lissage " << k.lissage << " point " << i;
        }
    }
}

TEST(Lissage, RectangleAuxQuatreCoins)
{
    for (int lissage : {1, 10}) {
        std::vector<PointFichier> c = Rectangle(3, 4, 40, 20);
        ASSERT_EQ(c.size(), 121u);
        ASSERT_EQ(LisserContour(c, ToleranceLissage, lissage), 5) << "lissage " << lissage;
        const std::pair<float, float> coins[] = {{3, 4}, {43, 4}, {43, 24}, {3, 24}, {3, 4}};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(c[i].X, coins[i].first) << "lissage " << lissage << " point " << i;
            EXPECT_FLOAT_EQ(c[i].Y, coins[i].second) << "lissage " << lissage << " point " << i;
        }
    }
    // A larger budget lets runs cut across the corners: the vertices move off them, but by less
    // than a fifth of a pixel.
    std::vector<PointFichier> c = Rectangle(3, 4, 40, 20);
    const int32_t m = LisserContour(c, ToleranceLissage, 100);
    ASSERT_GE(m, 5);
    const std::pair<float, float> coins[] = {{3, 4}, {43, 4}, {43, 24}, {3, 24}};
    for (const auto &[x, y] : coins) {
        double proche = 1e9;
        for (int32_t i = 0; i < m; ++i)
            proche = std::min(proche,
                              std::hypot(double(c[size_t(i)].X) - x, double(c[size_t(i)].Y) - y));
        EXPECT_LT(proche, 0.2) << x << "," << y;
    }
}

TEST(Lissage, MoinsDeQuatrePointsRestentTelsQuels)
{
    std::vector<PointFichier> c = Chaine({{1, 1}, {2, 1}, {1, 1}});
    const std::vector<PointFichier> avant = c;
    EXPECT_EQ(LisserContour(c, ToleranceLissage, 10), 3);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[1].X, avant[1].X);
}

TEST(Lissage, UnSegmentDeSommetsConfondusPrevientEtContinue)
{
    std::vector<PointFichier> c = Chaine({{2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}});
    int alertes = 0;
    const int32_t m = LisserContour(c, ToleranceLissage, 10, [&] { ++alertes; });
    EXPECT_EQ(alertes, 1);
    EXPECT_GE(m, 2);
}

TEST(Lissage, UnCoinTropLoinEstRameneALaJonction)
{
    // Two long, nearly parallel sides: their lines cross far away, so the vertex falls back to
    // the junction of the two runs.
    std::vector<PointFichier> c;
    for (int i = 0; i <= 30; ++i)
        c.push_back(PointFichier{float(i), 0, {0, 0}, {0, 0}});
    for (int i = 1; i <= 30; ++i)
        c.push_back(PointFichier{30.0f + float(i), float(i / 10), {0, 0}, {0, 0}});
    for (int i = 59; i >= 0; --i)
        c.push_back(PointFichier{float(i), 3.0f + float(i) * 0.0f + 10.0f, {0, 0}, {0, 0}});
    c.push_back(c.front());
    const int32_t m = LisserContour(c, ToleranceLissage, 10);
    for (int32_t i = 0; i < m; ++i) {
        EXPECT_GE(c[size_t(i)].X, -3.0f) << i;
        EXPECT_LE(c[size_t(i)].X, 63.0f) << i;
    }
}

TEST(Lissage, UnCoinProcheDeLaJonctionEstGarde)
{
    // With the smoothing at 50 the bottom run ends at (14, 2.06), on the slanted side; the lines
    // of the two runs cross 2.2 pixels from there, more than t but within sqrt(2) t: the crossing
    // is the vertex, not the junction.
    std::vector<PointFichier> c = Polygone({{0, 0}, {11, 0}, {27, 11}, {0, 11}, {0, 0}});
    ASSERT_EQ(LisserContour(c, ToleranceLissage, 50), 5);
    EXPECT_NEAR(c[1].X, 12.2147f, 1e-3f);
    EXPECT_NEAR(c[1].Y, 0.7616f, 1e-3f);
}
