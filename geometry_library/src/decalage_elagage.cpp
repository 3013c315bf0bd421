// Where a pocket's passes come near the middle of the shape, the raw offsets of a noisy outline
// (segments of a few microns whose normals tilt every way) are flung across the whole middle and
// cross one another by the million. Nearly all of those segments lie, from end to end, nearer the
// input than the distance, where no result can be: marked "dedans" before the crossing search,
// they take no part in it, and its cost follows the few segments that can bound the result.
//
// Why the result stays the same: every point of a marked segment lies within sqrt(lim) of an
// input segment s (the segment is cut into parts whose two ends are both that near one same s,
// and the distance to a segment is convex along a line). Every crossing it would have put on
// another raw segment b lies there too; the pieces of b on either side of such a crossing end in
// a point the too-close filter drops. Without the crossing, the one piece of b through it still
// comes that near s: it crosses s, or one of its points comes that near s, or an end of s comes
// that near one of its segments (the closest approach of two segments that do not cross), and
// the filter asks each of those, with limits looser than lim. So that the end of s is asked, s is
// never the last segment of an open input, whose end starts no segment.
#include "geometry_library/src/decalage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

struct Point
{
    double x, y;
};

class Elagage
{
public:
    Elagage(double lim, const SegmentsEntrees &entrees,
            const std::function<long(double x, double y, double lim)> &temoin)
        : lim_(lim), segments_(entrees.segments), entreeDe_(entrees.entreeDe),
          entrees_(entrees.entrees), temoin_(temoin),
          plages_(entrees.entrees.size(), {entrees.segments.size(), 0})
    {
        for (std::size_t k = 0; k < segments_.size(); ++k) {
            auto &[debut, fin] = plages_[entreeDe_[k]];
            debut = std::min(debut, k);
            fin = std::max(fin, k + 1);
            const NoeudPoint *a = segments_[k], *b = a->Suivant;
            echelle_ = std::max(
                {echelle_, std::fabs(a->X), std::fabs(a->Y), std::fabs(b->X), std::fabs(b->Y)});
        }
        tests_ = segments_.size() / 4;
    }

    // Whether the distances from a and b to the inputs are worked out finely enough for
    // the limit: not where it is down at the rounding of the coordinates (a distance of a
    // few ulps), where "nearer than sqrt(lim)" says nothing of the points between.
    bool Mesurable(Point a, Point b) const
    {
        const double e =
            std::max({echelle_, std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
        return lim_ > 1e-12 * e * e;
    }

    // An input segment nearer (x, y) than sqrt(lim), or -1.
    long Temoin(Point a) { return temoin_(a.x, a.y, lim_); }

    // Whether every point from a to b lies within sqrt(lim) of an input segment, given one
    // near a (ka) and one near b (kb). Where no one segment is near both ends, the two halves
    // are asked in turn, `profondeur` times over: about the middle of a noisy outline, a raw
    // segment is often covered by the reach of several input segments and of none alone.
    bool Couvert(Point a, long ka, Point b, long kb, int profondeur)
    {
        if (Commun(a, ka, b, kb))
            return true;
        if (profondeur == 0)
            return false;
        const Point m{0.5 * (a.x + b.x), 0.5 * (a.y + b.y)};
        const long km = Temoin(m);
        return km >= 0 && Couvert(a, ka, m, km, profondeur - 1) &&
               Couvert(m, km, b, kb, profondeur - 1);
    }

    uint64_t Tests() const { return tests_; }

private:
    double Distance2(std::size_t k, Point a)
    {
        ++tests_;
        return DistanceCarreeSegment(a.x, a.y, segments_[k]);
    }
    // Whether segment k may prove a raw segment "dedans" (see above).
    bool Valide(std::size_t k) const
    {
        const std::size_t e = entreeDe_[k];
        return entrees_[e]->Fermee || k + 1 < plages_[e].second;
    }
    bool Pres(long k, Point a, Point b)
    {
        return k >= 0 && Distance2(static_cast<std::size_t>(k), a) < lim_ &&
               Distance2(static_cast<std::size_t>(k), b) < lim_ &&
               Valide(static_cast<std::size_t>(k));
    }

    // Whether one input segment lies within sqrt(lim) of both a and b.
    bool Commun(Point a, long ka, Point b, long kb)
    {
        if (Pres(ka, a, b) || Pres(kb, a, b))
            return true;
        const std::size_t e = entreeDe_[static_cast<std::size_t>(ka)];
        if (e != entreeDe_[static_cast<std::size_t>(kb)])
            return false;
        const auto [debut, fin] = plages_[e];
        const std::size_t m = fin - debut;
        const std::size_t avant =
            (static_cast<std::size_t>(kb) + m - static_cast<std::size_t>(ka)) % m;
        const bool ferme = entrees_[e]->Fermee;
        return ((kb > ka || ferme) && Chercher(ka, 1, avant, a, b)) ||
               ((kb < ka || ferme) && Chercher(ka, -1, m - avant, a, b));
    }

    // Along the input that holds ka, from ka by `sens` (+1 or -1) over `etapes` segments to one
    // near b: the distance to a grows and the distance to b shrinks, and segments near both lie
    // about where they are equal. Bisection on which of the two is nearer finds that place on a
    // smooth outline, and on a noisy one the segments about it, among which those the noise
    // moved furthest from a and b are near both.
    bool Chercher(long ka, int sens, std::size_t etapes, Point a, Point b)
    {
        const std::size_t debut = plages_[entreeDe_[static_cast<std::size_t>(ka)]].first;
        const std::size_t m = plages_[entreeDe_[static_cast<std::size_t>(ka)]].second - debut;
        const std::size_t depart = static_cast<std::size_t>(ka) - debut;
        // The segment `etape` steps on: 1 when it is near both, 0 when nearer a, 2 when nearer
        // b, 3 when not a number.
        auto essai = [&](std::size_t etape) {
            const std::size_t k = debut + (depart + (sens > 0 ? etape : m - etape)) % m;
            const double da = Distance2(k, a), db = Distance2(k, b);
            if (da < lim_ && db < lim_)
                return Valide(k) ? 1 : 0;
            return da <= db ? 0 : da > db ? 2 : 3;
        };
        std::size_t bas = 0, haut = etapes;
        while (haut - bas > 1) {
            const std::size_t milieu = bas + (haut - bas) / 2;
            const int r = essai(milieu);
            if (r == 1)
                return true;
            if (r == 3)
                return false;
            (r == 0 ? bas : haut) = milieu;
        }
        constexpr std::size_t Voisins = 32;
        for (std::size_t e = bas > Voisins ? bas - Voisins : 0; e <= haut + Voisins && e < m; ++e) {
            if (e != bas && e != haut && essai(e) == 1)
                return true;
        }
        return false;
    }

    double lim_;
    const std::vector<const NoeudPoint *> &segments_;
    const std::vector<uint32_t> &entreeDe_;
    const std::vector<const NoeudSequence *> &entrees_;
    const std::function<long(double, double, double)> &temoin_;
    std::vector<std::pair<std::size_t, std::size_t>> plages_; // each input's [debut, fin)
    double echelle_ = 0; // the largest coordinate of the inputs
    uint64_t tests_ = 0;
};

} // namespace

bool ElagageUtile(const NoeudSequence *brut)
{
    constexpr double PartDedans = 0.9;
    std::size_t n = 0, dedans = 0;
    for (const NoeudPoint *p = brut->Tete; p != nullptr && p->Suivant != nullptr; p = p->Suivant) {
        ++n;
        dedans += (p->Drapeaux & MARQUE_SEGMENT_DEDANS) != 0 ? 1 : 0;
    }
    return n > 0 && static_cast<double>(dedans) >= PartDedans * static_cast<double>(n);
}

uint64_t ElaguerDecalageBrut(NoeudSequence *brut, double lim, const SegmentsEntrees &entrees,
                             const std::function<long(double x, double y, double lim)> &temoin)
{
    if (brut->Tete == nullptr || !(lim > 0) || !std::isfinite(lim))
        return 0;
    Elagage elagage(lim, entrees, temoin);
    constexpr int Profondeur = 4;
    constexpr long Inconnu = -2;
    long k = Inconnu; // an input segment near the start of the current raw segment, or -1
    for (NoeudPoint *p = brut->Tete; p->Suivant != nullptr; p = p->Suivant) {
        NoeudPoint *q = p->Suivant;
        if ((p->Drapeaux & MARQUE_SEGMENT_DEDANS) != 0 || (p->Drapeaux & MARQUE_DEDANS) == 0 ||
            (q->Drapeaux & MARQUE_DEDANS) == 0) {
            k = Inconnu;
            continue;
        }
        const Point a{p->X, p->Y}, b{q->X, q->Y};
        if (!elagage.Mesurable(a, b)) {
            k = Inconnu;
            continue;
        }
        if (k == Inconnu)
            k = elagage.Temoin(a);
        const long kb = k >= 0 ? elagage.Temoin(b) : -1;
        if (kb >= 0 && elagage.Couvert(a, k, b, kb, Profondeur))
            p->Drapeaux |= MARQUE_SEGMENT_DEDANS;
        k = kb < 0 ? Inconnu : kb;
    }
    return elagage.Tests();
}
