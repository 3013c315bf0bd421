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
#include <initializer_list>
#include <limits>
#include <numbers>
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

// Why a segment may be passed over (EcartsCroisements::Separes). IntersectionSegmentsNoeuds
// finds a crossing of a = a1 a2 with b = b1 b2 when its computed parameters t (along a) and u
// (along b) both lie between 0 and 1. Then the point Q = b1 + u (b2 - b1) of b lies within
// 16 eps (|b1 - a1| + |b2 - b1|) of the line of a (norms summing |dx| and |dy|, eps the unit
// rounding), and P = a1 + t (a2 - a1) of a within 16 eps (|b1 - a1| + |a2 - a1|) of the line
// of b: the cross products and the quotient round by a few eps of their terms. Where the two
// lines cut at an angle whose sine is s or more, P and Q both lie within those distances over s
// of where they cut, so a comes within their sum over s of b, and within that plus the
// pieces' distance off the line of j of that line. When a (its box) lies further from the line
// of j on one side, no piece of j is found crossing a. The angle between a and b is bounded
// from those of their segments i and j: a piece whose ends are each within e of its segment's
// line, and l long, turns off it by at most asin(2 e / l) <= pi e / l.
namespace {

constexpr double Eps = 0x1p-53;

bool Finis(std::initializer_list<double> v)
{
    for (double x : v) {
        if (!std::isfinite(x))
            return false;
    }
    return true;
}

// How far off its line, and how far turned off its direction (the sine), the pieces of a
// segment may be for the spans of EcartsCroisements::Candidats. Rounding leaves them some
// 1e-15 of the coordinates off; only pieces cut down to a few billionths of a millimetre turn.
constexpr double EcartMax = 1e-9;
constexpr double DeviationMax = 1e-6;
// Below this sine of their angle, a candidate may meet segment i anywhere along it.
constexpr double SinusMin = 1e-6;

double EcartPermis(double x, double y, double dx, double dy)
{
    return EcartMax * (std::fabs(x) + std::fabs(y) + std::fabs(dx) + std::fabs(dy));
}

} // namespace

EcartsCroisements::EcartsCroisements(const std::vector<NoeudPoint *> &debuts)
    : debuts_(debuts), fin_(debuts.empty() ? nullptr : debuts.back()->Suivant)
{
}

EcartsCroisements::Ligne EcartsCroisements::LigneDe(std::size_t k) const
{
    const NoeudPoint *p = debuts_[k], *q = k + 1 < debuts_.size() ? debuts_[k + 1] : fin_;
    return {p->X, p->Y, q->X - p->X, q->Y - p->Y};
}

double EcartsCroisements::Deviation(std::size_t k) const
{
    const double court = Court(k);
    if (court < 0) // never cut: its one piece is the segment
        return 0;
    return court > 0 ? 2 * Ecart(k) / court * (1 + 1e-12) : std::numeric_limits<double>::infinity();
}

void EcartsCroisements::Coupe(std::size_t k, const NoeudPoint *avant, double x, double y,
                              const NoeudPoint *apres)
{
    if (ecart_.empty()) {
        ecart_.assign(debuts_.size(), 0.0);
        court_.assign(debuts_.size(), -1.0);
    }
    const bool regulier = Regulier(k);
    const Ligne l = LigneDe(k);
    // How far (x, y) lies off the line: the cross product rounds by a few eps of its terms.
    const double ex = x - l.x, ey = y - l.y;
    const double n2 = l.dx * l.dx + l.dy * l.dy;
    const double erreur = 16 * Eps *
                          (std::fabs(ex) + std::fabs(ey) + std::fabs(x) + std::fabs(y) +
                           std::fabs(l.x) + std::fabs(l.y)) *
                          (std::fabs(l.dx) + std::fabs(l.dy));
    const double e = (std::fabs(ex * l.dy - ey * l.dx) + erreur) / std::sqrt(n2) * (1 + 1e-12);
    ecart_[k] = std::isnan(e) ? std::numeric_limits<double>::infinity() : std::max(ecart_[k], e);
    const double ax = x - avant->X, ay = y - avant->Y, bx = apres->X - x, by = apres->Y - y;
    const double court = std::sqrt(std::min(ax * ax + ay * ay, bx * bx + by * by)) * (1 - 1e-12);
    // A cut beyond the segment's ends (nearly parallel pieces meet far from where they seem
    // to) leaves its pieces no longer within its box: nothing is then told of it.
    const double t = (ex * l.dx + ey * l.dy) / n2;
    const bool dedans = t >= -1e-6 && t <= 1 + 1e-6 && std::isfinite(court);
    court_[k] = !dedans || !(court >= 0) ? 0 : court_[k] < 0 ? court : std::min(court_[k], court);
    if (regulier && !Regulier(k))
        ++irreguliers_;
}

bool EcartsCroisements::Regulier(std::size_t k) const
{
    const Ligne l = LigneDe(k);
    return Ecart(k) <= EcartPermis(l.x, l.y, l.dx, l.dy) && Deviation(k) <= DeviationMax;
}

// Where along i a candidate j may meet a piece of it: a crossing with a piece a of i puts a
// point of j within rho of a point of a (see Separes), and a lies within the allowed distance
// of the line of i. So the points of j that come that near the line of i, measured along i,
// come within rho of a's span along i.
void EcartsCroisements::Preparer()
{
    prepare_ = true;
    irreguliersVus_ = irreguliers_;
    portees_.clear();
    partout_.clear();
    actifs_.clear();
    prochain_ = 0;
    dernierDebut_ = -std::numeric_limits<double>::infinity();
    const Ligne li = LigneDe(i_);
    const double ni = std::sqrt(li.dx * li.dx + li.dy * li.dy);
    regulierI_ = Regulier(i_) && Finis({li.x, li.y, li.dx, li.dy}) && ni > 0;
    if (!regulierI_)
        return;
    const double ei = EcartPermis(li.x, li.y, li.dx, li.dy);
    for (std::size_t j : *candidats_) {
        const Ligne lj = LigneDe(j);
        const double nj = std::sqrt(lj.dx * lj.dx + lj.dy * lj.dy);
        const double sinus = std::fabs(li.dx * lj.dy - li.dy * lj.dx) / (ni * nj) - 1e-14 -
                             std::numbers::pi * DeviationMax;
        if (!Finis({lj.x, lj.y, lj.dx, lj.dy}) || !(nj > 0) || !Regulier(j) ||
            !(sinus >= SinusMin)) {
            partout_.push_back(j);
            continue;
        }
        const double ej = EcartPermis(lj.x, lj.y, lj.dx, lj.dy);
        // The ends of j as far as its pieces may reach.
        const double ax = lj.x - 1e-6 * lj.dx, ay = lj.y - 1e-6 * lj.dy;
        const double bx = lj.x + (1 + 1e-6) * lj.dx, by = lj.y + (1 + 1e-6) * lj.dy;
        const double marge = ei + ej + 1e-6 * (std::fabs(li.dx) + std::fabs(li.dy));
        const double largeur =
            (std::max({li.x, li.x + li.dx, ax, bx}) - std::min({li.x, li.x + li.dx, ax, bx}) +
             std::max({li.y, li.y + li.dy, ay, by}) - std::min({li.y, li.y + li.dy, ay, by}) +
             4 * marge) *
            (1 + 1e-5);
        const double echelle =
            largeur + std::fabs(li.x) + std::fabs(li.y) + std::fabs(lj.x) + std::fabs(lj.y);
        const double r = 128 * Eps * largeur / sinus + ei + ej + 1e-9 * echelle;
        const double ha = ((ax - li.x) * li.dy - (ay - li.y) * li.dx) / ni;
        const double hb = ((bx - li.x) * li.dy - (by - li.y) * li.dx) / ni;
        if ((ha > r && hb > r) || (ha < -r && hb < -r))
            continue; // j keeps off the line of i
        const double sa = ((ax - li.x) * li.dx + (ay - li.y) * li.dy) / ni;
        const double sb = ((bx - li.x) * li.dx + (by - li.y) * li.dy) / ni;
        double l0 = 0, l1 = 1;
        if (ha != hb) {
            l0 = (-r - ha) / (hb - ha);
            l1 = (r - ha) / (hb - ha);
            if (l0 > l1)
                std::swap(l0, l1);
            l0 = std::max(l0, 0.0);
            l1 = std::min(l1, 1.0);
        }
        double s0 = sa + l0 * (sb - sa), s1 = sa + l1 * (sb - sa);
        if (s0 > s1)
            std::swap(s0, s1);
        const Portee p{s0 - r - 1e-9 * echelle, s1 + r + 1e-9 * echelle, j};
        if (!Finis({p.debut, p.fin}))
            partout_.push_back(j);
        else
            portees_.push_back(p);
    }
    std::sort(portees_.begin(), portees_.end(),
              [](const Portee &a, const Portee &b) { return a.debut < b.debut; });
    const double n = static_cast<double>(candidats_->size());
    travail_ += static_cast<uint64_t>(n * (2 + std::log2(n + 1)));
}

bool EcartsCroisements::Etendue(const NoeudPoint *a, double &lo, double &hi) const
{
    const Ligne li = LigneDe(i_);
    const double ni = std::sqrt(li.dx * li.dx + li.dy * li.dy);
    const NoeudPoint *a2 = a->Suivant;
    const double sa = ((a->X - li.x) * li.dx + (a->Y - li.y) * li.dy) / ni;
    const double sb = ((a2->X - li.x) * li.dx + (a2->Y - li.y) * li.dy) / ni;
    const double marge = 1e-9 * (std::fabs(a->X) + std::fabs(a->Y) + std::fabs(a2->X) +
                                 std::fabs(a2->Y) + std::fabs(li.x) + std::fabs(li.y) + ni);
    lo = std::min(sa, sb) - marge;
    hi = std::max(sa, sb) + marge;
    return Finis({lo, hi});
}

bool EcartsCroisements::Retenir(const NoeudPoint *a)
{
    if (!prepare_ || irreguliers_ != irreguliersVus_)
        Preparer();
    double lo, hi;
    if (!regulierI_ || !Etendue(a, lo, hi))
        return false;
    etendue_[0] = lo;
    etendue_[1] = hi;
    // The pieces of i come in order along it: the spans are swept once, unless one goes back.
    if (lo < dernierDebut_) {
        actifs_.clear();
        prochain_ = 0;
    }
    dernierDebut_ = lo;
    while (prochain_ < portees_.size() && portees_[prochain_].debut <= hi)
        actifs_.push_back(prochain_++);
    retenus_.clear();
    constexpr double Infini = std::numeric_limits<double>::infinity();
    for (std::size_t j : partout_)
        retenus_.push_back({-Infini, Infini, j});
    for (std::size_t k = 0; k < actifs_.size();) {
        const Portee &p = portees_[actifs_[k]];
        if (p.fin < lo) {
            actifs_[k] = actifs_.back();
            actifs_.pop_back();
            continue;
        }
        if (p.debut <= hi)
            retenus_.push_back(p);
        ++k;
    }
    travail_ += actifs_.size() + retenus_.size();
    std::sort(retenus_.begin(), retenus_.end(),
              [](const Portee &x, const Portee &y) { return x.j < y.j; });
    return true;
}

bool EcartsCroisements::Separes(const NoeudPoint *a, std::size_t i, std::size_t j) const
{
    const NoeudPoint *a2 = a->Suivant;
    const Ligne li = LigneDe(i), lj = LigneDe(j);
    const double ej = Ecart(j);
    if (!Finis({a->X, a->Y, a2->X, a2->Y, li.x, li.y, li.dx, li.dy, lj.x, lj.y, lj.dx, lj.dy, ej}))
        return false;
    const double ni = std::sqrt(li.dx * li.dx + li.dy * li.dy);
    const double nj = std::sqrt(lj.dx * lj.dx + lj.dy * lj.dy);
    if (!(ni > 0 && nj > 0))
        return false;
    const double sinus = std::fabs(li.dx * lj.dy - li.dy * lj.dx) / (ni * nj) - 1e-14 -
                         std::numbers::pi / 2 * (Deviation(i) + Deviation(j));
    if (!(sinus >= 1e-6))
        return false;
    // The box of a, and of all that a and the pieces of j span.
    const double x0 = std::min(a->X, a2->X), x1 = std::max(a->X, a2->X);
    const double y0 = std::min(a->Y, a2->Y), y1 = std::max(a->Y, a2->Y);
    const double marge = ej + 1e-6 * (std::fabs(lj.dx) + std::fabs(lj.dy));
    const double ux0 = std::min({x0, lj.x, lj.x + lj.dx}) - marge;
    const double ux1 = std::max({x1, lj.x, lj.x + lj.dx}) + marge;
    const double uy0 = std::min({y0, lj.y, lj.y + lj.dy}) - marge;
    const double uy1 = std::max({y1, lj.y, lj.y + lj.dy}) + marge;
    const double rho = 128 * Eps * ((ux1 - ux0) + (uy1 - uy0)) / sinus + ej;
    // How far a lies off the line of j, when both its ends lie on one side.
    const double ax = a->X - lj.x, ay = a->Y - lj.y, bx = a2->X - lj.x, by = a2->Y - lj.y;
    const double ca = ax * lj.dy - ay * lj.dx, cb = bx * lj.dy - by * lj.dx;
    const double erreur = 16 * Eps *
                          (std::fabs(ax) + std::fabs(ay) + std::fabs(bx) + std::fabs(by) +
                           std::fabs(a->X) + std::fabs(a->Y) + std::fabs(a2->X) + std::fabs(a2->Y) +
                           2 * (std::fabs(lj.x) + std::fabs(lj.y))) *
                          (std::fabs(lj.dx) + std::fabs(lj.dy));
    const double seuil = rho * nj * (1 + 1e-12) + erreur;
    if ((ca > seuil && cb > seuil) || (ca < -seuil && cb < -seuil))
        return true;
    // Or beyond either end of j, along it (the pieces of j keep within its ends).
    const double la = ax * lj.dx + ay * lj.dy, lb = bx * lj.dx + by * lj.dy;
    const double long2 = nj * nj;
    const double bout = 1e-6 * long2 + seuil;
    return (la < -bout && lb < -bout) ||
           (la > long2 * (1 + 1e-12) + bout && lb > long2 * (1 + 1e-12) + bout);
}
