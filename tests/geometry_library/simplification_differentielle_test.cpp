// The simplification against the plain scan it replaces: every point between the anchor and each
// new end tested against their chord, with no summary. The two must keep the same points, bit
// for bit, on every kind of path: the summaries only spare tests.
#include "geometry_library/listes_outils.h"
#include "geometry_library/src/geometrie.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <tuple>

using namespace mordrix_test;

namespace {

// Exact match, not a bit test: a point with other flag bits set beside the corner value is not
// protected from removal.
bool EstCoinReference(const NoeudPoint *point)
{
    return point->Drapeaux == DRAPEAU_COIN;
}

// Removes what lies strictly between the two nodes and spares corners, so both ends stay usable.
// The next node is read before the removal, because the current one may be gone afterwards.
void RetirerEntreReference(NoeudPoint *debut, const NoeudPoint *fin)
{
    NoeudPoint *point = debut->Suivant;
    while (point != nullptr && point != fin) {
        NoeudPoint *suivant = point->Suivant;
        if (!EstCoinReference(point)) {
            NoeudPoint *curseur = point;
            SupprimerNoeudPoint(&curseur);
        }
        point = suivant;
    }
}

double DistanceCarreeReference(const NoeudPoint *a, const NoeudPoint *b)
{
    const double dx = b->X - a->X;
    const double dy = b->Y - a->Y;
    return dx * dx + dy * dy;
}

// Holds an anchor and moves an end along the path from the third node on. While the points between
// them stay within the tolerance of the chord they are pending; one too far off makes the node
// before the end the new anchor and drops the others. With tolerance 1 and the path (0,0) (1,0.5)
// (2,0) (3,5), the end (2,0) leaves (1,0.5) pending; for the end (3,5) the point (2,0) is about
// 1.7 off, so it becomes the anchor and (1,0.5) goes.
void SimplifierParBalayage(NoeudSequence *sequence, double tolerance)
{
    if (sequence == nullptr || sequence->Tete == nullptr || sequence->Tete->Suivant == nullptr) {
        return;
    }
    NoeudPoint *premier = sequence->Tete;
    // The loop below starts at the third node, so a two-point path is settled here. The second
    // node is deleted directly, which is why the tail has to be set back to the first.
    if (premier->Suivant->Suivant == nullptr) {
        NoeudPoint *second = premier->Suivant;
        if (DistanceCarreeReference(premier, second) < tolerance && !EstCoinReference(second)) {
            premier->Suivant = nullptr;
            delete second;
            sequence->Queue = premier;
        }
        return;
    }
    const double t2 = tolerance * tolerance;
    NoeudPoint *ancre = premier;
    bool enAttente = false;
    for (NoeudPoint *fin = premier->Suivant->Suivant; fin != nullptr; fin = fin->Suivant) {
        const double l = DistanceCarreeReference(ancre, fin);
        const double ex = fin->X - ancre->X;
        const double ey = fin->Y - ancre->Y;
        for (NoeudPoint *c = ancre->Suivant; c != nullptr && c != fin;) {
            NoeudPoint *suivant = c->Suivant;
            // A chord shorter than the tolerance gives no usable direction, so distances are taken
            // from the anchor instead. With a tolerance above 0, a zero length also lands here,
            // which keeps the division by l away from 0.
            if (l < t2) {
                if (DistanceCarreeReference(ancre, c) < t2) {
                    if (!EstCoinReference(c)) {
                        NoeudPoint *curseur = c;
                        SupprimerNoeudPoint(&curseur);
                    }
                    enAttente = false;
                    break;
                }
                // The path had pending points, left the tolerance around the anchor and came back.
                // The node before the end is kept as the new anchor, so the detour leaves a trace.
                if (enAttente) {
                    NoeudPoint *nouvelleAncre = fin->Precedent;
                    RetirerEntreReference(ancre, nouvelleAncre);
                    ancre = nouvelleAncre;
                    enAttente = false;
                    break;
                }
            } else {
                // Clamping to 0..1 measures a point beyond either end to that end, not to the
                // endless line, which is what catches a path that doubles back.
                double u = ((c->X - ancre->X) * ex + (c->Y - ancre->Y) * ey) / l;
                if (u < 0) {
                    u = 0;
                } else if (u > 1) {
                    u = 1;
                }
                const double dx = c->X - (ancre->X + u * ex);
                const double dy = c->Y - (ancre->Y + u * ey);
                // Strictly greater: a point exactly one tolerance away stays within. A NaN
                // distance fails the test too, so that point becomes pending.
                if (dx * dx + dy * dy > t2) {
                    // The end itself is not settled yet: it lies between the new anchor and the
                    // next end and is tested there.
                    NoeudPoint *nouvelleAncre = fin->Precedent;
                    RetirerEntreReference(ancre, nouvelleAncre);
                    ancre = nouvelleAncre;
                    enAttente = false;
                    break;
                }
                enAttente = true;
            }
            c = suivant;
        }
    }
    // No later end closed the last run, so its pending points go here; the last node of the path
    // stays.
    if (enAttente) {
        NoeudPoint *dernier = ancre;
        while (dernier->Suivant != nullptr) {
            dernier = dernier->Suivant;
        }
        RetirerEntreReference(ancre, dernier);
    }
}

// The kept points as bit patterns, flags and ids, so that -0 or a NaN that moved shows.
using Empreinte = std::vector<std::tuple<uint64_t, uint64_t, int32_t, int32_t>>;

// Builds a new chain on each call, because simplifying changes it in place. Links and tail are
// checked as well, since equal points alone would not show a broken list.
Empreinte Garder(const std::vector<PtChaine> &points, double tolerance, bool reference)
{
    ListeSequences s;
    s.tete = Sequence(points);
    if (reference) {
        SimplifierParBalayage(s.tete, tolerance);
    } else {
        SimplifierSequence(s.tete, tolerance);
    }
    EXPECT_TRUE(LiensCoherents(s.tete->Tete));
    EXPECT_EQ(s.tete->Queue->Suivant, nullptr);
    Empreinte e;
    for (const NoeudPoint *p = s.tete->Tete; p != nullptr; p = p->Suivant) {
        e.emplace_back(std::bit_cast<uint64_t>(p->X), std::bit_cast<uint64_t>(p->Y), p->Identifiant,
                       p->Drapeaux);
    }
    return e;
}

struct Trace
{
    std::mt19937_64 hasard;
    std::vector<PtChaine> points;
    double coins = 0; // share of points flagged as corners

    double Uniforme(double a, double b) { return std::uniform_real_distribution<>(a, b)(hasard); }

    void Ajouter(double x, double y)
    {
        // The draw is made even when the share is 0, so the same seed gives the same coordinates
        // with and without corners.
        const int32_t drapeaux = Uniforme(0, 1) < coins ? DRAPEAU_COIN : 0;
        // The index serves as id and tells apart points that share their coordinates.
        points.push_back({x, y, static_cast<int32_t>(points.size()), drapeaux});
    }
};

// An arc of `n` points over `angle` radians, each pushed off it by up to `bruit`.
void Arc(Trace &t, double cx, double cy, double rayon, double debut, double angle, int n,
         double bruit)
{
    // Dividing by n - 1 puts the last point at the full angle, so n must be at least 2.
    for (int i = 0; i < n; ++i) {
        const double a = debut + angle * i / (n - 1);
        const double r = rayon + (bruit > 0 ? t.Uniforme(-bruit, bruit) : 0);
        t.Ajouter(cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

TEST(SimplificationDifferentielle, KeepsExactlyThePointsOfThePlainScan)
{
    struct Cas
    {
        std::string quoi;
        double tolerance;
        std::vector<PtChaine> points;
    };
    std::vector<Cas> cas;
    const double tw = static_cast<double>(0.0001f); // the welding tolerance of the reader
    for (uint64_t graine = 1; graine <= 6; ++graine) {
        const std::string g = " #" + std::to_string(graine);
        for (const double coins : {0.0, 0.05}) {
            const std::string c = coins > 0 ? " with corners" : "";
            {
                Trace t{std::mt19937_64(graine), {}, coins};
                double x = 0, y = 0;
                const double pas = t.Uniforme(0.1, 10) * tw;
                for (int i = 0; i < 3000; ++i) {
                    x += t.Uniforme(-pas, pas);
                    y += t.Uniforme(-pas, pas);
                    t.Ajouter(x, y);
                }
                cas.push_back({"random walk" + c + g, tw, t.points});
            }
            {
                // Sampled far finer than the tolerance: long runs that only just bend, and
                // noise close to the tolerance that puts points next to the limit.
                Trace t{std::mt19937_64(graine), {}, coins};
                // Seeds 3 and 6 give no noise, 1 and 4 give 0.45 of the tolerance, 2 and 5 give
                // 0.9.
                const double bruit = (graine % 3) * 0.45 * tw;
                Arc(t, 3, -2, t.Uniforme(5, 400), t.Uniforme(0, 6), 0.05, 6000, bruit);
                Arc(t, 3, -2, t.Uniforme(5, 400), t.Uniforme(0, 6), -0.05, 6000, bruit);
                cas.push_back({"noisy arcs" + c + g, tw, t.points});
            }
            {
                Trace t{std::mt19937_64(graine), {}, coins};
                const double dx = t.Uniforme(-1, 1), dy = t.Uniforme(-1, 1);
                for (int i = 0; i < 4000; ++i) {
                    // b shifts the point at right angles to the run, by 3 tolerances at i = 250,
                    // 750 and so on, otherwise by at most 0.6. The direction is not of unit
                    // length, so it scales both step and shift.
                    const double b = i % 500 == 250 ? 3 * tw : t.Uniforme(-0.6, 0.6) * tw;
                    t.Ajouter(i * 1e-3 * dx - b * dy, i * 1e-3 * dy + b * dx);
                }
                cas.push_back({"straight run with a few bumps" + c + g, tw, t.points});
            }
        }
    }
    {
        // Sharp corners between straight runs, and a run that doubles back on itself.
        Trace t{std::mt19937_64(7), {}, 0};
        for (int k = 0; k < 40; ++k) {
            const double a = k * 2.3;
            const double x0 = t.points.empty() ? 0 : t.points.back().x;
            const double y0 = t.points.empty() ? 0 : t.points.back().y;
            // Starting at 1 avoids repeating the joint, the last point of the previous run.
            for (int i = 1; i <= 200; ++i) {
                t.Ajouter(x0 + i * 0.01 * std::cos(a), y0 + i * 0.01 * std::sin(a));
            }
        }
        for (int i = 0; i < 500; ++i) {
            t.Ajouter(t.points.back().x + (i < 250 ? 0.01 : -0.01), t.points.back().y);
        }
        cas.push_back({"corners and a doubling back", 0.001, t.points});
    }
    {
        // Integer points one tolerance off their chord, and ends exactly one tolerance from the
        // anchor: every comparison lands on its tie.
        Trace t{std::mt19937_64(8), {}, 0};
        for (int i = 0; i < 3000; ++i) {
            const int r = static_cast<int>(t.hasard() % 7);
            // Three points in a row share one x. Draws 0 to 2 give y = -1, 0, 1, draws 3 and 4
            // give 0, 5 gives 2 and 6 gives -2.
            t.Ajouter(i / 3, r < 3 ? r - 1 : (r < 5 ? 0 : (r == 5 ? 2 : -2)));
        }
        cas.push_back({"tolerance ties on a grid", 1, t.points});
        Trace u{std::mt19937_64(9), {}, 0};
        for (int i = 0; i < 2000; ++i) {
            // Only nine places for 2000 points, so points repeat and an end can fall exactly on
            // its anchor.
            u.Ajouter(static_cast<double>(u.hasard() % 3), static_cast<double>(u.hasard() % 3));
        }
        cas.push_back({"a cloud of points one tolerance apart", 1, u.points});
    }
    {
        // Far from the origin the rounding of the coordinates is near the tolerance.
        for (const double loin : {1e6, 1e9, 1e15}) {
            Trace t{std::mt19937_64(10), {}, 0};
            // Near 1e15 neighbouring doubles are 0.125 apart, far more than the tolerance, so the
            // arc snaps to a coarse grid and many points coincide.
            Arc(t, loin, -loin, 200, 0, 0.1, 8000, 0.3 * tw);
            cas.push_back({"arc at " + std::to_string(loin), tw, t.points});
        }
        Trace t{std::mt19937_64(11), {}, 0};
        // For angles this small the cosine rounds to 1, so x stays at 1e300 while y runs from 0 to
        // about 1e10.
        Arc(t, 0, 0, 1e300, 0, 1e-290, 500, 0);
        cas.push_back({"huge radius", tw, t.points});
        Trace u{std::mt19937_64(13), {}, 0};
        for (int i = 0; i < 300; ++i) {
            // A squared length near 1e400 becomes infinite, and infinity over infinity is NaN,
            // which passes both the clamp and the limit test.
            u.Ajouter(u.Uniforme(-1e200, 1e200), u.Uniforme(-1e200, 1e200));
        }
        cas.push_back({"squared lengths that overflow", tw, u.points});
    }
    {
        // Points that are not numbers take the scan's answer too.
        Trace t{std::mt19937_64(12), {}, 0};
        Arc(t, 0, 0, 200, 0, 0.05, 4000, 0.2 * tw);
        // Between finite ends a NaN point counts as within the limit, while an infinite one is
        // infinitely far off and forces a new anchor.
        t.points[1500].x = std::numeric_limits<double>::quiet_NaN();
        t.points[2500].y = std::numeric_limits<double>::infinity();
        t.points[2600].x = -std::numeric_limits<double>::infinity();
        cas.push_back({"NaN and infinities in an arc", tw, t.points});
    }
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        const Empreinte attendu = Garder(c.points, c.tolerance, true);
        const Empreinte obtenu = Garder(c.points, c.tolerance, false);
        // The sizes give a readable number on failure; comparing to a bool below keeps the tuples
        // out of the message.
        EXPECT_EQ(obtenu.size(), attendu.size());
        EXPECT_TRUE(obtenu == attendu);
    }
}

} // namespace
