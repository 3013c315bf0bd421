// The raw offset's segments that lie wholly within reach of the inputs are kept out of the
// crossing search, and so are pairs of pieces that cannot cross; one wrongly left out would
// change the offset, so both must be sound.
#include "geometry_library/listes_outils.h"
#include "geometry_library/src/decalage.h"
#include "geometry_library/src/geometrie.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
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

// A raw chain of three segments (0 and 2 are asked about, 1 joins them), whose segments are cut
// as the crossing search cuts them: at the point IntersectionSegmentsNoeuds finds with a cutter.
class Coupes
{
public:
    struct P
    {
        double x, y;
    };
    Coupes(P a1, P a2, P b1, P b2)
    {
        NoeudPoint *queue = nullptr;
        for (const P &p : {a1, a2, b1, b2}) {
            InsererNoeudPoint(&queue, p.x, p.y, 1, 0);
            if (chaine_.tete == nullptr)
                chaine_.tete = queue;
            debuts_.push_back(queue);
        }
        debuts_.pop_back();
        ecarts_ = std::make_unique<EcartsCroisements>(debuts_);
    }

    // Cuts the first piece of segment k that the cutter from c1 to c2 crosses.
    void Couper(std::size_t k, P c1, P c2)
    {
        for (NoeudPoint *p : Pieces(k)) {
            double x, y;
            if (IntersectionSegmentsValeurs(p->X, p->Y, p->Suivant->X, p->Suivant->Y, c1.x, c1.y,
                                            c2.x, c2.y, &x, &y) != STATUT_CROISEMENT)
                continue;
            ecarts_->Coupe(k, p, x, y, p->Suivant);
            InsererNoeudPoint(&p, x, y, 1, 0);
            return;
        }
    }
    // Cuts segment k at (x, y), wherever that is.
    void CouperEn(std::size_t k, double x, double y)
    {
        NoeudPoint *p = debuts_[k];
        ecarts_->Coupe(k, p, x, y, p->Suivant);
        InsererNoeudPoint(&p, x, y, 1, 0);
    }

    std::vector<NoeudPoint *> Pieces(std::size_t k) const
    {
        std::vector<NoeudPoint *> pieces;
        for (NoeudPoint *p = debuts_[k]; p != debuts_[k + 1]; p = p->Suivant)
            pieces.push_back(p);
        return pieces;
    }
    // Whether the piece a of segment 0 is told apart from segment 2.
    bool Separes(const NoeudPoint *a) const { return ecarts_->Separes(a, 0, 2); }
    // Whether segment 2 is given for the piece a.
    bool Retenu(const NoeudPoint *a)
    {
        ecarts_->Candidats(0, candidats_);
        bool retenu = false;
        ecarts_->PourRetenus(a, [&](std::size_t j) { retenu = retenu || j == 2; });
        return retenu;
    }

private:
    ChainePoints chaine_;
    std::vector<NoeudPoint *> debuts_;
    std::unique_ptr<EcartsCroisements> ecarts_;
    std::vector<std::size_t> candidats_{2};
};

TEST(EcartsCroisements, TellsApartOnlyPiecesThatCannotCross)
{
    struct Cas
    {
        const char *nom;
        Coupes::P b1, b2;
        std::vector<bool> separes; // the pieces of 0 from x = 0 to 2, 2 to 7 and 7 to 10
    };
    const Cas cas[] = {
        {"across the middle piece", {5, -5}, {5, 5}, {true, false, true}},
        {"stopping short of segment 0", {5, 1}, {5, 5}, {true, true, true}},
        {"through the end of a piece", {7, -5}, {7, 5}, {true, false, false}},
        {"at an angle, across the last piece", {8, -1}, {9, 1}, {true, true, false}},
        {"nearly along it: not told", {0, 1e-3}, {10, 1e-3 + 1e-9}, {false, false, false}},
    };
    for (const Cas &c : cas) {
        Coupes coupes({0, 0}, {10, 0}, c.b1, c.b2);
        coupes.Couper(0, {2, -1}, {2, 1});
        coupes.Couper(0, {7, -1}, {7, 1});
        const std::vector<NoeudPoint *> pieces = coupes.Pieces(0);
        ASSERT_EQ(pieces.size(), 3u) << c.nom;
        for (std::size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(coupes.Separes(pieces[k]), c.separes[k]) << c.nom << ", piece " << k;
            if (!c.separes[k]) {
                EXPECT_TRUE(coupes.Retenu(pieces[k])) << c.nom << ", piece " << k;
            }
        }
    }
    // A cut beyond the end of segment 2 (nearly parallel pieces can meet far away) leaves its
    // pieces outside its box: nothing is told of it any more.
    Coupes loin({0, 0}, {10, 0}, {5, 1}, {5, 5});
    loin.CouperEn(2, 5, 20);
    for (const NoeudPoint *a : loin.Pieces(0)) {
        EXPECT_FALSE(loin.Separes(a));
        EXPECT_TRUE(loin.Retenu(a));
    }
}

// Over many cuts, at every scale and angle, down to pieces that nearly touch and segments that
// run nearly parallel: wherever IntersectionSegmentsNoeuds finds a crossing of two pieces, they
// are neither told apart nor left out. And away from the crossing, most pieces are.
TEST(EcartsCroisements, NeverLeavesOutAPairThatCrosses)
{
    std::mt19937 hasard(11);
    std::uniform_real_distribution<double> u(0, 1);
    int croisements = 0, separes = 0, paires = 0;
    for (int essai = 0; essai < 3000; ++essai) {
        const double echelle = std::pow(10.0, -3 + 8 * u(hasard));
        const double ox = (u(hasard) < 0.5 ? 0 : 1e3 * echelle) * u(hasard), oy = ox * u(hasard);
        const double angle = std::pow(10.0, -10 * u(hasard)) * (u(hasard) < 0.5 ? 1 : -1);
        const double ai = 2 * M_PI * u(hasard);
        auto point = [&](double t, double a, double decalage) {
            return Coupes::P{ox + echelle * (t * std::cos(a) - decalage * std::sin(a)),
                             oy + echelle * (t * std::sin(a) + decalage * std::cos(a))};
        };
        // j crosses i about its middle, or stops a hair short of it.
        const double t0 = u(hasard), court = u(hasard) < 0.3 ? std::pow(10.0, -16 * u(hasard)) : 0;
        const Coupes::P x = point(t0, ai, 0);
        const double aj = ai + angle;
        const double l1 = u(hasard) + court, l2 = u(hasard);
        const Coupes::P b1{x.x - echelle * l1 * std::cos(aj), x.y - echelle * l1 * std::sin(aj)};
        const Coupes::P b2{x.x + echelle * l2 * std::cos(aj) * (court > 0 ? -court : 1),
                           x.y + echelle * l2 * std::sin(aj) * (court > 0 ? -court : 1)};
        Coupes coupes(point(0, ai, 0), point(1, ai, 0), b1, b2);
        // Cutters across both, some through where they cross.
        const int n = 1 + static_cast<int>(12 * u(hasard));
        for (int c = 0; c < n; ++c) {
            const double t = u(hasard) < 0.5 ? t0 + (u(hasard) - 0.5) * 1e-6 : u(hasard);
            const double ac = ai + M_PI / 2 + (u(hasard) - 0.5);
            const Coupes::P centre = point(t, ai, 0);
            const Coupes::P c1{centre.x - 2 * echelle * std::cos(ac),
                               centre.y - 2 * echelle * std::sin(ac)};
            const Coupes::P c2{centre.x + 2 * echelle * std::cos(ac),
                               centre.y + 2 * echelle * std::sin(ac)};
            coupes.Couper(u(hasard) < 0.5 ? 0 : 2, c1, c2);
        }
        for (NoeudPoint *a : coupes.Pieces(0)) {
            bool croise = false;
            for (NoeudPoint *b : coupes.Pieces(2)) {
                double cx, cy;
                croise = croise || IntersectionSegmentsNoeuds(a, b, &cx, &cy) == STATUT_CROISEMENT;
            }
            ++paires;
            if (croise) {
                ++croisements;
                ASSERT_FALSE(coupes.Separes(a)) << "trial " << essai;
                ASSERT_TRUE(coupes.Retenu(a)) << "trial " << essai;
            } else {
                separes += coupes.Separes(a) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(croisements, 1000);
    EXPECT_GT(separes, (paires - croisements) / 4);
}

} // namespace
