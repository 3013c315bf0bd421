// The box index of the offset: whichever structure it picks (a grid for few boxes, a tree for
// many or crowded ones), a query must reach every box that meets it, once.
#include "geometry_library/src/grille.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

// A fixed sequence of numbers in [0, 1).
class Hasard
{
public:
    double operator()()
    {
        etat_ = etat_ * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(etat_ >> 11) / static_cast<double>(uint64_t{1} << 53);
    }

private:
    uint64_t etat_ = 0x9E3779B97F4A7C15u;
};

// Segment boxes: short ones along a circle, with a few long diagonals, a dense spot of `tas`
// boxes or boxes that are not finite, as the cases ask.
std::vector<Boite> Boites(std::size_t n, bool diagonales, int tas, bool infinies)
{
    Hasard h;
    std::vector<Boite> boites;
    for (std::size_t i = 0; i < n; ++i) {
        const double a = 2 * M_PI * static_cast<double>(i) / static_cast<double>(n);
        const double x = 50 * std::cos(a), y = 50 * std::sin(a);
        boites.push_back(Boite::Segment(x, y, x + h() - 0.5, y + h() - 0.5));
    }
    if (diagonales) {
        for (int i = 0; i < 20; ++i)
            boites.push_back(Boite::Segment(-60 + 6 * i, -60, 60, -60 + 6 * i));
    }
    { // boxes within a hundredth of a millimetre, far from the rest
        for (int i = 0; i < tas; ++i)
            boites.push_back(Boite::Segment(500 + 0.01 * h(), 500, 500 + 0.01 * h(), 500.001));
    }
    if (infinies) {
        const double inf = std::numeric_limits<double>::infinity();
        boites.push_back({0, 0, inf, 1});
        boites.push_back({-inf, -inf, inf, inf});
    }
    return boites;
}

double DistanceBoite(const Boite &b, double x, double y)
{
    const double dx = std::max({0.0, b.xmin - x, x - b.xmax});
    const double dy = std::max({0.0, b.ymin - y, y - b.ymax});
    return std::hypot(dx, dy);
}

} // namespace

TEST(GrilleBoites, QueriesReachEveryMeetingBoxOnce)
{
    struct Cas
    {
        const char *quoi;
        std::size_t n;
        bool diagonales;
        int tas;
        bool infinies;
        int plage;      // whether the span of item numbers is told (1, 0; -1: either)
        double echelle; // of the grid's cells
    };
    for (const Cas &c : {Cas{"few boxes (grid)", 300, false, 0, false, 1, 1},
                         Cas{"few boxes, wider cells", 300, false, 0, false, 1, 1.25},
                         Cas{"long diagonals", 300, true, 0, false, -1, 1},
                         Cas{"not finite", 300, false, 0, true, 0, 1},
                         Cas{"dense spot (tree)", 300, false, 3000, false, 0, 1},
                         Cas{"few, but a dense spot (tree)", 300, false, 200, false, 0, 1.25},
                         Cas{"many boxes (tree)", 20000, false, 0, false, 0, 1}}) {
        SCOPED_TRACE(c.quoi);
        const std::vector<Boite> boites = Boites(c.n, c.diagonales, c.tas, c.infinies);
        GrilleBoites index;
        index.Construire(boites, 1, c.echelle);
        Hasard h;
        bool plages = false;
        for (int q = 0; q < 200; ++q) {
            const double x = 120 * h() - 60, y = 120 * h() - 60, r = 3 * h();
            const Boite boite = Boite{x, y, x + h(), y + h()}.Elargie(0);
            std::multiset<std::size_t> parBoite, parDisque, enOrdre;
            index.Parcourir(boite, [&](std::size_t k) { return parBoite.insert(k), false; });
            index.ParcourirDisque(x, y, r,
                                  [&](std::size_t k) { return parDisque.insert(k), false; });
            index.ParcourirDisqueEnOrdre(x, y, r,
                                         [&](std::size_t k) { return enOrdre.insert(k), false; });
            for (std::size_t k = 0; k < boites.size(); ++k) {
                const bool fini = boites[k].Finie();
                if (!fini || boites[k].Rencontre(boite)) {
                    ASSERT_EQ(parBoite.count(k), 1u) << "box query " << q << ", item " << k;
                }
                if (!fini || DistanceBoite(boites[k], x, y) <= r) {
                    ASSERT_EQ(parDisque.count(k), 1u) << "disk query " << q << ", item " << k;
                }
                ASSERT_LE(parBoite.count(k), 1u);
                ASSERT_LE(parDisque.count(k), 1u);
            }
            // Both disk walks narrow by the same test: they reach the same items.
            EXPECT_EQ(parDisque, enOrdre) << "query " << q;
            // Every item that meets the box lies in the span of numbers its cells hold.
            uint32_t premier = 0, dernier = 0;
            if (index.Plage(boite, premier, dernier)) {
                plages = true;
                for (std::size_t k = 0; k < boites.size(); ++k) {
                    if (boites[k].Rencontre(boite)) {
                        ASSERT_LE(premier, k) << "span of query " << q;
                        ASSERT_LE(k, dernier) << "span of query " << q;
                    }
                }
            }
        }
        if (c.plage >= 0) {
            EXPECT_EQ(plages, c.plage == 1);
        }
        // A query that is not finite reaches everything.
        std::multiset<std::size_t> tout;
        index.Parcourir(Boite{0, 0, std::nan(""), 1},
                        [&](std::size_t k) { return tout.insert(k), false; });
        EXPECT_EQ(tout.size(), boites.size());
        EXPECT_EQ(std::set<std::size_t>(tout.begin(), tout.end()).size(), boites.size());
    }
}

// A walk stops where the caller says so, in either structure.
TEST(GrilleBoites, WalkStopsWhenAsked)
{
    for (std::size_t n : {std::size_t{100}, std::size_t{20000}}) {
        GrilleBoites index;
        index.Construire(Boites(n, false, 0, false));
        int vus = 0;
        EXPECT_TRUE(index.Parcourir(Boite{-100, -100, 100, 100}, [&](std::size_t) {
            return ++vus == 3;
        })) << n;
        EXPECT_EQ(vus, 3) << n;
    }
}
