#include "geometry_library/src/nettoyage.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// How the scan works: from the anchor A, the chord end E moves forward one record at a time and
// every record C strictly between A and E must pass the chord test; the first failure (or a
// corner) makes the record just before E the new anchor. Rescanning every C for every E is
// quadratic, so a long straight run would cost n^2 tests. BorneAngulaire proves, for most E, that
// every C passes without testing them one by one: all C lie within the angle [phiMin, phiMax]
// seen from A and within rhoMax of A, so their distance to the chord AE is at most
// rhoMax * sin(largest angle to AE). The proof keeps a factor 2 of margin on the tolerance and
// is used only when rounding cannot reach that margin; otherwise the records are tested.
class BorneAngulaire
{
public:
    BorneAngulaire(double refX, double refY) : refX_(refX), refY_(refY)
    {
        valide_ = refX != 0 || refY != 0;
    }

    void Ajouter(double cx, double cy)
    {
        const double rho = std::hypot(cx, cy);
        const double phi = Angle(cx, cy);
        rhoMax_ = std::max(rhoMax_, rho);
        phiMin_ = std::min(phiMin_, phi);
        phiMax_ = std::max(phiMax_, phi);
        if (!std::isfinite(rho) || !std::isfinite(phi))
            valide_ = false;
    }

    // True when every point added lies closer than tolerance / 2 to the chord from A to (ex, ey)
    // and projects inside it.
    bool Couvre(double ex, double ey, double carre, double tolerance) const
    {
        if (!valide_)
            return false;
        const double l = ex * ex + ey * ey;
        if (!(l >= 4 * carre))
            return false;
        const double rhoE = std::sqrt(l);
        const double phiE = Angle(ex, ey);
        const double delta = std::max(phiMax_ - phiE, phiE - phiMin_);
        if (!(delta < 1.0) || !(rhoMax_ <= rhoE))
            return false;
        return rhoMax_ * std::sin(delta) < 0.5 * tolerance;
    }

private:
    double Angle(double cx, double cy) const
    {
        return std::atan2(refX_ * cy - refY_ * cx, refX_ * cx + refY_ * cy);
    }

    double refX_, refY_;
    bool valide_;
    double rhoMax_ = 0;
    double phiMin_ = std::numeric_limits<double>::infinity();
    double phiMax_ = -std::numeric_limits<double>::infinity();
};

// Squared distance from (cx, cy) to the segment from (ax, ay) to (ex, ey) of squared length l.
inline double CarreSegment(double ax, double ay, double ex, double ey, double l, double cx,
                           double cy)
{
    double u = ((cx - ax) * (ex - ax) + (cy - ay) * (ey - ay)) / l;
    u = std::clamp(u, 0.0, 1.0);
    const double px = ax + u * (ex - ax) - cx;
    const double py = ay + u * (ey - ay) - cy;
    return px * px + py * py;
}

// Chord test of C against A -> E. The file cleaning adds a second chance (E close to the segment
// A -> C) so that a path doubling back on itself collapses; the synchronised marking does not.
template <bool DeuxiemeTest>
bool PasseCorde(double ax, double ay, double ex, double ey, double cx, double cy, double carre)
{
    const double l = (ex - ax) * (ex - ax) + (ey - ay) * (ey - ay);
    const double ca = (cx - ax) * (cx - ax) + (cy - ay) * (cy - ay);
    if (l < carre)
        return ca < carre;
    if (CarreSegment(ax, ay, ex, ey, l, cx, cy) < carre)
        return true;
    if constexpr (DeuxiemeTest) {
        // C on A: the segment A -> C is the point A, at distance l from E.
        const double d = ca == 0 ? l : CarreSegment(ax, ay, cx, cy, ca, ex, ey);
        return d < carre;
    }
    return false;
}

// Whether coordinates stay small enough that rounding in the chord tests (a few units of the
// last place of the largest coordinate) cannot reach the margin of BorneAngulaire.
bool BornesSures(const CheminPlan &c, double tolerance)
{
    double grand = 0;
    for (std::size_t i = 0; i < c.n; ++i) {
        if (!std::isfinite(c.x[i]) || !std::isfinite(c.y[i]))
            return false;
        grand = std::max({grand, std::fabs(c.x[i]), std::fabs(c.y[i])});
    }
    return std::isfinite(tolerance) && tolerance > 0 &&
           64 * std::numeric_limits<double>::epsilon() * grand < 0.25 * tolerance;
}

// Runs the anchor scan and calls ancre(index, corner mark) for every new anchor.
template <bool Fichier, class Ancre>
void Balayer(const CheminPlan &c, double carre, double tolerance, Ancre &&ancre)
{
    const bool rapide = BornesSures(c, tolerance);
    const std::size_t n = c.n;
    std::size_t a = 0;
    while (a + 2 < n) {
        const double ax = c.x[a], ay = c.y[a];
        BorneAngulaire borne(c.x[a + 1] - ax, c.y[a + 1] - ay);
        borne.Ajouter(c.x[a + 1] - ax, c.y[a + 1] - ay);
        std::size_t e = a + 2;
        bool marque = false;
        bool fini = false;
        for (;;) {
            bool arret = false;
            if (rapide && borne.Couvre(c.x[e] - ax, c.y[e] - ay, carre, tolerance)) {
                // Every record before e - 1 was already checked for a corner at its own step.
                if (Fichier && c.coin[e - 1]) {
                    marque = true;
                    arret = true;
                }
            } else {
                for (std::size_t k = a + 1; k < e; ++k) {
                    if (Fichier && c.coin[k]) {
                        marque = true;
                        arret = true;
                        break;
                    }
                    if (!PasseCorde<Fichier>(ax, ay, c.x[e], c.y[e], c.x[k], c.y[k], carre)) {
                        arret = true;
                        break;
                    }
                }
            }
            if (arret)
                break;
            if (e == n - 1) {
                fini = true;
                break;
            }
            borne.Ajouter(c.x[e] - ax, c.y[e] - ay);
            ++e;
        }
        if (fini)
            break;
        a = e - 1;
        ancre(a, marque);
    }
}

} // namespace

std::vector<PointGarde> NettoyerChemin(const CheminPlan &chemin, double tolerance)
{
    std::vector<PointGarde> gardes;
    gardes.push_back({0, false});
    const double carre = tolerance * tolerance;
    Balayer<true>(chemin, carre, std::fabs(tolerance), [&](std::size_t i, bool coin) {
        gardes.push_back({i, coin});
    });
    const std::size_t dernier = chemin.n - 1;
    const std::size_t k = gardes.back().indice;
    const double seuil = static_cast<double>(1e-6f);
    if (std::fabs(chemin.x[k] - chemin.x[dernier]) >= seuil ||
        std::fabs(chemin.y[k] - chemin.y[dernier]) >= seuil)
        gardes.push_back({dernier, false});
    return gardes;
}

void MarquerPointsUtiles(const CheminPlan &chemin, double carre, std::vector<uint8_t> &marques)
{
    marques[0] = 1;
    Balayer<false>(chemin, carre, std::sqrt(carre), [&](std::size_t i, bool) { marques[i] = 1; });
    marques[chemin.n - 1] = 1;
}
