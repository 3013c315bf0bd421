// The raw offset's segments that lie wholly within reach of the inputs are kept out of the
// crossing search; one wrongly marked would change the offset, so marking must be sound.
#include "geometry_library/listes_outils.h"
#include "geometry_library/src/decalage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

using namespace mordrix_test;

namespace {

// Inputs as the offset indexes them, with a witness query that walks them all.
class Entrees
{
public:
    explicit Entrees(const std::vector<std::vector<PtChaine>> &profils)
    {
        for (const auto &points : profils) {
            NoeudSequence *s = Sequence(points);
            s->Fermee = points.front().x == points.back().x && points.front().y == points.back().y;
            for (const NoeudPoint *p = s->Tete; p->Suivant != nullptr; p = p->Suivant) {
                segments_.push_back(p);
                entreeDe_.push_back(static_cast<uint32_t>(entrees_.size()));
            }
            entrees_.push_back(s);
            listes_.emplace_back();
            listes_.back().tete = s;
        }
    }

    SegmentsEntrees Vue() const { return {segments_, entreeDe_, entrees_}; }

    long Temoin(double x, double y, double lim) const
    {
        for (std::size_t k = 0; k < segments_.size(); ++k) {
            if (DistanceCarreeSegment(x, y, segments_[k]) < lim)
                return static_cast<long>(k);
        }
        return -1;
    }

    // Whether (x, y) is nearer than sqrt(lim) to a segment that may prove it: not the last one
    // of an open input.
    bool Atteint(double x, double y, double lim) const
    {
        for (std::size_t k = 0; k < segments_.size(); ++k) {
            const bool dernierOuvert =
                !entrees_[entreeDe_[k]]->Fermee &&
                (k + 1 == segments_.size() || entreeDe_[k + 1] != entreeDe_[k]);
            if (!dernierOuvert && DistanceCarreeSegment(x, y, segments_[k]) < lim)
                return true;
        }
        return false;
    }

    // Marks the raw chain and tells, segment by segment, which were marked.
    std::vector<bool> Elaguer(const std::vector<PtChaine> &brut, double lim) const
    {
        ListeSequences liste;
        liste.tete = Sequence(brut);
        ElaguerDecalageBrut(liste.tete, lim, Vue(),
                            [&](double x, double y, double l) { return Temoin(x, y, l); });
        std::vector<bool> marques;
        for (const NoeudPoint *p = liste.tete->Tete; p->Suivant != nullptr; p = p->Suivant)
            marques.push_back((p->Drapeaux & MARQUE_SEGMENT_DEDANS) != 0);
        return marques;
    }

private:
    std::vector<const NoeudPoint *> segments_;
    std::vector<uint32_t> entreeDe_;
    std::vector<const NoeudSequence *> entrees_;
    std::deque<ListeSequences> listes_; // frees the inputs
};

PtChaine Dedans(double x, double y)
{
    return {x, y, 0, MARQUE_DEDANS};
}

// A closed square 10 mm wide, and an open run of two segments along y = 0 from x = 20 to 40.
TEST(ElagageDecalage, MarksOnlySegmentsWhollyWithinReach)
{
    const Entrees entrees(
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{20, 0}, {30, 0}, {40, 0}}});
    const double lim = 4; // within 2 mm
    struct Cas
    {
        const char *nom;
        PtChaine a, b;
        bool marque;
    };
    const Cas cas[] = {
        {"along one side", Dedans(2, 1), Dedans(8, 1.5), true},
        {"round a corner, near one side and then the other", Dedans(0.5, 3), Dedans(3, 0.5), true},
        {"across the middle, out of reach there", Dedans(1, 8), Dedans(8, 1), false},
        {"ends not known to be near", {2, 1}, {8, 1}, false},
        {"one end not known to be near", Dedans(2, 1), {8, 1}, false},
        {"by the first segment of an open run", Dedans(22, 1), Dedans(28, 1), true},
        {"by the last segment of an open run, whose end starts none", Dedans(32, 1), Dedans(38, 1),
         false},
    };
    for (const Cas &c : cas) {
        EXPECT_EQ(entrees.Elaguer({c.a, c.b}, lim), std::vector<bool>{c.marque}) << c.nom;
    }
    // A segment already marked stays so, and each segment of a chain is judged on its own.
    PtChaine marque = Dedans(1, 8);
    marque.drapeaux |= MARQUE_SEGMENT_DEDANS;
    EXPECT_EQ(entrees.Elaguer({marque, Dedans(8, 1), Dedans(8, 1.5), Dedans(2, 1)}, lim),
              (std::vector<bool>{true, true, true}));
    EXPECT_EQ(entrees.Elaguer({Dedans(2, 1), Dedans(8, 1), Dedans(1, 8), Dedans(1, 2)}, lim),
              (std::vector<bool>{true, false, true}));
}

// Where the reach is down at the rounding of the coordinates, nearness measured at the ends says
// nothing of the points between: nothing is marked.
TEST(ElagageDecalage, MarksNothingWhereTheReachIsBelowTheRounding)
{
    const Entrees loin({{{1e4, 0}, {1e4 + 10, 0}, {1e4 + 10, 10}, {1e4, 10}, {1e4, 0}}});
    EXPECT_EQ(loin.Elaguer({Dedans(1e4 + 2, 1e-6), Dedans(1e4 + 8, 1e-6)}, 1e-10),
              std::vector<bool>{false});
    EXPECT_EQ(loin.Elaguer({Dedans(1e4 + 2, 1), Dedans(1e4 + 8, 1.5)}, 4), std::vector<bool>{true});
}

// About the middle of a noisy ring, chords are covered by the reach of many input segments
// together. Every chord marked must lie within reach all along (checked point by point), and
// the chords that lie close along the ring are found.
TEST(ElagageDecalage, MarkedChordsOfANoisyRingLieWithinReachAllAlong)
{
    std::mt19937 hasard(7);
    std::uniform_real_distribution<double> bruit(-0.02, 0.02), angle(0, 2 * M_PI), rayon(0, 50),
        ecart(0, 0.3);
    const int n = 2000;
    std::vector<PtChaine> anneau;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, r = 50 + bruit(hasard);
        anneau.push_back({r * std::cos(a), r * std::sin(a)});
    }
    anneau.push_back(anneau.front());
    const Entrees entrees({anneau});
    const double lim = 48.5 * 48.5;
    std::vector<PtChaine> brut;
    for (int i = 0; i < 400; ++i) {
        const double a = angle(hasard), r = rayon(hasard);
        brut.push_back(Dedans(r * std::cos(a), r * std::sin(a)));
    }
    const std::vector<bool> marques = entrees.Elaguer(brut, lim);
    int marquees = 0;
    for (std::size_t i = 0; i + 1 < brut.size(); ++i) {
        if (!marques[i])
            continue;
        ++marquees;
        for (int t = 0; t <= 200; ++t) {
            const double u = t / 200.0;
            const double x = brut[i].x + u * (brut[i + 1].x - brut[i].x);
            const double y = brut[i].y + u * (brut[i + 1].y - brut[i].y);
            ASSERT_TRUE(entrees.Atteint(x, y, lim)) << "chord " << i << " at " << u;
        }
    }
    EXPECT_GT(marquees, 0);

    // Chords of 0.5 mm across the direction of the middle, 1.6 to 1.9 mm from it: at 48.5 mm,
    // only the input segments about their own direction reach them.
    std::vector<PtChaine> pres;
    for (int i = 0; i < 100; ++i) {
        const double a = angle(hasard), r = 1.6 + ecart(hasard);
        const double x = r * std::cos(a), y = r * std::sin(a);
        pres.push_back(Dedans(x - 0.25 * std::sin(a), y + 0.25 * std::cos(a)));
        pres.push_back(Dedans(x + 0.25 * std::sin(a), y - 0.25 * std::cos(a)));
    }
    const std::vector<bool> marquesPres = entrees.Elaguer(pres, lim);
    for (std::size_t i = 0; i < pres.size(); i += 2)
        EXPECT_TRUE(marquesPres[i]) << "chord " << i / 2;
}

} // namespace
