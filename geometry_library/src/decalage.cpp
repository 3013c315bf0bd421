#include "geometry_library/src/decalage.h"

#include "geometry_library/src/geometrie.h"
#include "geometry_library/src/grille.h"
#include "geometry_library/src/organisation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct Point2
{
    double x, y;
};

bool EstCoin(const NoeudPoint *p)
{
    return p->Drapeaux == DRAPEAU_COIN;
}

// Equal points always coincide, whatever the tolerance (a tolerance of 0 or below would
// otherwise let a zero-length segment through, whose offset line does not exist).
bool Coincident(const NoeudPoint *p, const NoeudPoint *q, double t)
{
    return (p->X == q->X && p->Y == q->Y) ||
           (std::fabs(p->X - q->X) < t && std::fabs(p->Y - q->Y) < t);
}

bool Marque(const NoeudPoint *p, int32_t marque)
{
    return (p->Drapeaux & marque) != 0;
}

// Arc points: the chord may leave the true arc by at most ToleranceCordeDecalage (mm), no step
// turns by more than PasAngleMaxDecalage (the too-close filter allows for this much sagitta),
// and no chord is longer than CordeMaxDecalage (mm), so that a huge radius still asks for
// points in proportion to its length.
constexpr double ToleranceCordeDecalage = 0.002;
constexpr double PasAngleMaxDecalage = std::numbers::pi / 22;
constexpr double CordeMaxDecalage = 0.5;

// Largest turn between two points of an arc of radius r.
double PasArc(double r)
{
    double pas = 2 * std::acos(1 - std::min(ToleranceCordeDecalage / r, 1.0));
    pas = std::min(pas, PasAngleMaxDecalage);
    if (CordeMaxDecalage < 2 * r)
        pas = std::min(pas, 2 * std::asin(CordeMaxDecalage / (2 * r)));
    return pas;
}

// Points strictly between the ends of an arc turning by `balayage` (radians) whose largest step
// is `pas` (PasArc of its radius).
double PointsArc(double balayage, double pas)
{
    const double n = std::ceil(balayage / pas - 1e-9) - 1;
    return n > 0 ? n : 0;
}

// Squared distance under which a point of the raw offset is "dedans": nearer an input segment
// than any chord of an arc about its end comes, less a margin for rounding. A point of the
// result may lie that near, where the chords of two arcs cross.
double LimDedans(double d2)
{
    const double c = std::cos(PasArc(std::sqrt(d2)) / 2);
    return d2 * c * c * (1 - 1e-6);
}

// Squared distance under which a segment of the raw offset that lies that near the inputs all
// along takes no part in the crossing search (ElaguerDecalageBrut). The too-close filter must
// then catch every piece through it, whatever that piece's points: the points it lets pass lie
// no nearer than LimDedans, and a segment between two of them as short as a chord, whose own
// points it does not ask about, dips a sagitta nearer; this limit is below that. Where the
// raw offset keeps a corner sharp, whose point and segments the filter holds only to 0.96 d2,
// it is below that too.
double LimElagage(double d2, const NoeudSequence *brut)
{
    double lim = d2 * (std::cos(PasArc(std::sqrt(d2))) - 1e-5);
    for (const NoeudPoint *p = brut->Tete; p != nullptr; p = p->Suivant) {
        if (EstCoin(p))
            return std::min(lim, 0.9 * d2);
    }
    return lim;
}

// The arc about (qx, qy) from u to v at radius |d|, counter-clockwise for d > 0 and clockwise
// otherwise: the angles of its ends and its sweep (0 for none).
struct AnglesArc
{
    double a1, a2, balayage;
};
AnglesArc Angles(double qx, double qy, Point2 u, Point2 v, double d)
{
    constexpr double DeuxPi = 2 * std::numbers::pi;
    double a1, a2;
    if (d > 0) {
        a1 = std::atan2(u.y - qy, u.x - qx);
        a2 = std::atan2(v.y - qy, v.x - qx);
        if (a1 > a2)
            a2 += DeuxPi;
    } else {
        a1 = std::atan2(qy - u.y, qx - u.x);
        a2 = std::atan2(qy - v.y, qx - v.x);
        if (a1 <= a2) {
            a1 += DeuxPi;
        } else {
            a1 += DeuxPi;
            a2 += DeuxPi;
        }
    }
    // Such a corner turns by at most a half turn; more is the rounding of a straight run (ends
    // a hair apart on the wrong side).
    double balayage = std::fabs(a2 - a1);
    if (!(balayage <= std::numbers::pi * (1 + 1e-9)))
        balayage = 0;
    return {a1, a2, balayage};
}

Boite BoiteSegment(const NoeudPoint *a)
{
    return Boite::Segment(a->X, a->Y, a->Suivant->X, a->Suivant->Y);
}

// The segments of every input, indexed, with the questions the offset asks about them.
class IndexEntrees
{
public:
    explicit IndexEntrees(const std::vector<NoeudSequence *> &entrees)
    {
        std::size_t n = 0;
        for (const NoeudSequence *s : entrees) {
            for (const NoeudPoint *p = s->Tete; p != nullptr && p->Suivant != nullptr;
                 p = p->Suivant)
                ++n;
        }
        segments_.resize(n);
        // (Only the queries of a grid read the ends and boxes kept apart.)
        const bool bouts = n <= GrilleBoites::ItemsGrilleMax;
        if (bouts)
            bouts_.resize(n);
        entreeDe_.resize(n);
        std::vector<Boite> boitesSegments(n);
        std::size_t k = 0;
        for (const NoeudSequence *s : entrees) {
            const auto e = static_cast<uint32_t>(entrees_.size());
            for (const NoeudPoint *p = s->Tete; p != nullptr && p->Suivant != nullptr;
                 p = p->Suivant, ++k) {
                const Bouts b = BoutsDe(p);
                segments_[k] = p;
                if (bouts)
                    bouts_[k] = b;
                entreeDe_[k] = e;
                boitesSegments[k] = {b.xmin, b.ymin, b.xmax, b.ymax};
            }
            entrees_.push_back(s);
        }
        // Wider cells than the grid's own choice: the raw offset's questions take the span of
        // segment numbers in their cells, which fewer, larger cells give at less cost.
        grilleSegments_.Construire(std::move(boitesSegments), 0, 1.25);
        // Many segments get a tree for the points that start them too; the few of a grid have
        // those points sorted by x, which answers a box at the cost of a binary search and of
        // the points in its width.
        if (grilleSegments_.EnOrdre()) {
            std::vector<Boite> boitesDebuts;
            for (const NoeudPoint *p : segments_)
                boitesDebuts.push_back({p->X, p->Y, p->X, p->Y});
            grilleDebuts_.Construire(std::move(boitesDebuts));
        } else {
            if (!bouts) {
                // Many segments whose boxes are mostly not finite.
                bouts_.resize(n);
                for (std::size_t j = 0; j < n; ++j)
                    bouts_[j] = BoutsDe(segments_[j]);
            }
            debutsParX_.resize(n);
            std::size_t finis = 0;
            for (std::size_t j = 0; j < n; ++j) {
                const Bouts &b = bouts_[j];
                if (std::isfinite(b.ax) && std::isfinite(b.ay))
                    debutsParX_[finis++] = {b.ax, b.ay, static_cast<uint32_t>(j)};
                else
                    debutsPartout_.push_back(static_cast<uint32_t>(j));
            }
            debutsParX_.resize(finis);
            TrierParX(debutsParX_);
        }
    }

    // PointDansPolygone (x, y) against input k, along the shortest ray from (x, y) out of the
    // input's box (in +x, -x, +y or -y), asking only the segments that may meet it. Another
    // direction toggles on other edges but gives the same answer away from the outline, which
    // is where the pieces asked about lie.
    bool DansEntree(std::size_t k, double x, double y)
    {
        const NoeudSequence *s = entrees_[k];
        const NoeudPoint *premier = s->Tete, *dernier = s->Queue;
        if (premier == dernier || premier == nullptr || dernier == nullptr)
            return false;
        const double longueurs[4] = {s->Xmax - x, x - s->Xmin, s->Ymax - y, y - s->Ymin};
        const int sens = static_cast<int>(std::min_element(longueurs, longueurs + 4) - longueurs);
        // Coordinates turned so that the ray runs in +u at v.
        auto u = [&](const NoeudPoint *p) {
            return sens == 0 ? p->X : sens == 1 ? -p->X : sens == 2 ? p->Y : -p->Y;
        };
        auto v = [&](const NoeudPoint *p) { return sens < 2 ? p->Y : p->X; };
        const double pu = sens == 0 ? x : sens == 1 ? -x : sens == 2 ? y : -y;
        const double pv = sens < 2 ? y : x;
        bool dedans = false;
        auto arete = [&](const NoeudPoint *a, const NoeudPoint *b) {
            ++tests_;
            const double av = v(a), bv = v(b);
            if ((av <= pv && pv < bv) || (bv <= pv && pv < av)) {
                if (pu < u(a) + (pv - av) * (u(b) - u(a)) / (bv - av))
                    dedans = !dedans;
            }
        };
        arete(dernier, premier);
        const double l = std::fmax(longueurs[sens], 0.0);
        const Boite rayon = sens == 0   ? Boite{x, y, x + l, y}
                            : sens == 1 ? Boite{x - l, y, x, y}
                            : sens == 2 ? Boite{x, y, x, y + l}
                                        : Boite{x, y - l, x, y};
        grilleSegments_.Parcourir(rayon.Elargie(0), [&](std::size_t j) {
            if (entreeDe_[j] == k)
                arete(segments_[j], segments_[j]->Suivant);
            return false;
        });
        return dedans;
    }

    std::size_t Nombre() const { return segments_.size(); }
    SegmentsEntrees Segments() const { return {segments_, entreeDe_, entrees_}; }
    // The segment that starts at the input point p, or -1.
    long Rang(const NoeudPoint *p)
    {
        // Asked vertex after vertex along the inputs: mostly one of the next few segments.
        for (std::size_t k = rangSuivant_; k < segments_.size() && k < rangSuivant_ + 4; ++k) {
            if (segments_[k] == p) {
                rangSuivant_ = k + 1;
                return static_cast<long>(k);
            }
        }
        if (rangs_.empty()) {
            for (std::size_t k = 0; k < segments_.size(); ++k)
                rangs_.emplace_back(segments_[k], k);
            std::sort(rangs_.begin(), rangs_.end(), [](const auto &a, const auto &b) {
                return std::less<const NoeudPoint *>()(a.first, b.first);
            });
        }
        const auto it = std::lower_bound(rangs_.begin(), rangs_.end(), p,
                                         [](const auto &e, const NoeudPoint *q) {
                                             return std::less<const NoeudPoint *>()(e.first, q);
                                         });
        if (it == rangs_.end() || it->first != p)
            return -1;
        rangSuivant_ = it->second + 1;
        return static_cast<long>(it->second);
    }

    // The segment k: squared distance from a point.
    double Distance2(std::size_t k, double x, double y) const
    {
        return DistanceCarreeSegment(x, y, segments_[k]);
    }

    // An input segment nearer (x, y) than sqrt(lim), preferring one also nearer (ax, ay) when
    // `avec` is set (among the first few found); -1 when none. `lesDeux` tells whether the
    // answer holds both points.
    long Proche(double x, double y, double lim, bool avec, double ax, double ay, bool &lesDeux)
    {
        lesDeux = false;
        if (!grilleSegments_.EnOrdre()) {
            // Which segment answers depends on the order of the walk only when several are
            // near: mostly none or one is, and any walk finds it.
            long premier = -1;
            const bool plusieurs =
                grilleSegments_.ParcourirDisque(x, y, std::sqrt(lim), [&](std::size_t k) {
                    ++tests_;
                    if (!(Distance2(k, x, y) < lim))
                        return false;
                    if (premier >= 0)
                        return true;
                    premier = static_cast<long>(k);
                    return false;
                });
            if (!plusieurs) {
                lesDeux = premier >= 0 && avec &&
                          Distance2(static_cast<std::size_t>(premier), ax, ay) < lim;
                return premier;
            }
        }
        return ProcheEnOrdre(x, y, lim, avec, ax, ay, lesDeux);
    }

    static double PorteeBrut(double lim, double d)
    {
        return std::max(std::sqrt(lim), std::fabs(d));
    }

    // Proche for the points of the raw offset, which come one after the other along the inputs,
    // at distance d (`rayon` is PorteeBrut(lim, d)). Also tells in `loin` (when it can tell
    // cheaply, and the answer is -1) whether no input segment comes within |d| in the sense of
    // DansBalayage, so that the point needs no DansBalayage later (false when it cannot tell).
    long ProcheBrut(double x, double y, double lim, double rayon, bool avec, double ax, double ay,
                    bool &lesDeux, bool &loin, double d)
    {
        loin = false;
        if (grilleSegments_.EnOrdre())
            return Proche(x, y, lim, avec, ax, ay, lesDeux);
        // The segments near one point are kept for the next ones within a quarter of the reach
        // of it (so they are those within 1.25 reaches, and a little more against rounding:
        // each one kept is asked again at every point, so a wider margin costs more than it
        // saves). Where that reach holds many segments (a late pass of a pocket), a walk that
        // stops at the second one near serves better, and `loin` is not told.
        if (rayon != proches_.rayon) {
            proches_.rayon = rayon;
            proches_.nombreux = false;
            proches_.gardes.clear();
        }
        if (!proches_.nombreux) {
            const double ex = x - proches_.x, ey = y - proches_.y;
            if (proches_.gardes.empty() || ex * ex + ey * ey > 0.0625 * rayon * rayon)
                Garder(x, y, rayon);
        }
        if (proches_.nombreux)
            return Proche(x, y, lim, avec, ax, ay, lesDeux);
        // Each kept segment is measured as Mesurer does, from its copy.
        const double limBalayage = d * d * (1 - 1e-9);
        long premier = -1;
        bool atteint = false;
        tests_ += proches_.gardes.size();
        for (const Garde &g : proches_.gardes) {
            const double u = g.l > 0 ? ((x - g.ax) * g.ux + (y - g.ay) * g.uy) / g.l : 0;
            const double uc = std::clamp(u, 0.0, 1.0);
            const double dx = g.ax + uc * g.ux - x, dy = g.ay + uc * g.uy - y;
            const double segment = dx * dx + dy * dy;
            if (!(segment < lim)) {
                double atteinte = segment;
                if (!(u > 0 && u < 1)) {
                    const double vx = x - (u <= 0 ? g.ax : g.bx);
                    const double vy = y - (u <= 0 ? g.ay : g.by);
                    atteinte = vx * vx + vy * vy;
                }
                atteint = atteint || atteinte < limBalayage;
                continue;
            }
            if (premier >= 0) {
                // (The tests after this one were not made.)
                tests_ -=
                    static_cast<uint64_t>(proches_.gardes.data() + proches_.gardes.size() - &g - 1);
                return ProcheEnOrdre(x, y, lim, avec, ax, ay, lesDeux);
            }
            premier = static_cast<long>(g.k);
        }
        lesDeux =
            premier >= 0 && avec && Distance2(static_cast<std::size_t>(premier), ax, ay) < lim;
        loin = premier < 0 && !atteint;
        return premier;
    }

    // The arcs of this pass: about (qx, qy) from angle a1 by steps of `pas` (signed), n + 1
    // chords at radius |d| (the points are q + d (cos, sin) of those angles).
    void NouvellePasse(double d)
    {
        arcs_.clear();
        arcs_.reserve(segments_.size() + entrees_.size()); // at most one per vertex
        rangSuivant_ = 0;
        pasArc_ = PasArc(std::fabs(d));
    }
    void AjouterArc(const NoeudPoint *q, double a1, double pas, double chordes)
    {
        arcs_.push_back({{q->X, q->Y}, {a1, pas, chordes}, {}, {}, false});
        arcsTries_ = false;
    }
    // An arc that turns by less than one step: its angles are worked out when first asked.
    void AjouterArc(const NoeudPoint *q, Point2 u, Point2 v)
    {
        arcs_.push_back({{q->X, q->Y}, {}, u, v, true});
        arcsTries_ = false;
    }

    // Whether (x, y) lies inside the area the raw offset at distance d sweeps about the inputs:
    // nearer a segment than d, except that about a vertex rounded by an arc, the arc's chords
    // bound it. The raw offset runs on the edge of that area, and what lies strictly inside it
    // is not part of the result.
    bool DansBalayage(double x, double y, double d)
    {
        const double lim = d * d * (1 - 1e-9);
        // Neighbouring queries are mostly answered by the same segment: it is asked first.
        if (dernier_ < segments_.size() && Couvre(dernier_, x, y, d, lim))
            return true;
        return grilleSegments_.ParcourirDisque(x, y, std::fabs(d), [&](std::size_t k) {
            if (!Couvre(k, x, y, d, lim))
                return false;
            dernier_ = k;
            return true;
        });
    }

    // Whether the segment from a to its successor crosses an input segment.
    bool Croise(const NoeudPoint *a)
    {
        const Boite b = BoiteSegment(a);
        return grilleSegments_.Parcourir(b.Elargie(0), [&](std::size_t k) {
            ++tests_;
            double x, y;
            return IntersectionSegmentsNoeuds(a, segments_[k], &x, &y) == STATUT_CROISEMENT;
        });
    }

    // Whether a point that starts an input segment is nearer the segment from a to its
    // successor than sqrt(lim).
    bool DebutProche(const NoeudPoint *a, double lim)
    {
        const Boite b = BoiteSegment(a);
        const Boite q = b.Elargie(std::sqrt(lim));
        auto question = [&](std::size_t k) {
            ++tests_;
            return DistanceCarreeSegment(segments_[k]->X, segments_[k]->Y, a) < lim;
        };
        if (grilleSegments_.EnOrdre())
            return grilleDebuts_.Parcourir(q, question);
        // The same points as the tree would give: those not finite, then those in q (all
        // when q is not finite).
        for (uint32_t k : debutsPartout_) {
            if (question(k))
                return true;
        }
        const bool finie = q.Finie();
        auto it = debutsParX_.begin();
        if (finie)
            it = std::lower_bound(debutsParX_.begin(), debutsParX_.end(), q.xmin,
                                  [](const Debut &e, double x) { return e.x < x; });
        for (; it != debutsParX_.end() && (!finie || it->x <= q.xmax); ++it) {
            ++tests_;
            if ((!finie || (q.ymin <= it->y && it->y <= q.ymax)) && question(it->k))
                return true;
        }
        return false;
    }

    // Comparisons and index steps since the last call, for the budget.
    uint64_t PrendreTravail()
    {
        const uint64_t t =
            tests_ + grilleSegments_.PrendreTravail() + grilleDebuts_.PrendreTravail();
        tests_ = 0;
        return t;
    }

private:
    // Proche in the order of the tree, for when several segments are near.
    __attribute__((noinline)) long ProcheEnOrdre(double x, double y, double lim, bool avec,
                                                 double ax, double ay, bool &lesDeux)
    {
        long trouve = -1;
        int reste = 16;
        grilleSegments_.ParcourirDisqueEnOrdre(x, y, std::sqrt(lim), [&](std::size_t k) {
            ++tests_;
            if (!(Distance2(k, x, y) < lim))
                return false;
            if (!avec || Distance2(k, ax, ay) < lim) {
                trouve = static_cast<long>(k);
                lesDeux = avec;
                return true;
            }
            if (trouve < 0)
                trouve = static_cast<long>(k);
            return --reste == 0;
        });
        return trouve;
    }

    // Keeps the segments whose boxes come within 1.3 rayon of (x, y), with their ends, unless
    // there are more than ProchesMax.
    __attribute__((noinline)) void Garder(double x, double y, double rayon)
    {
        proches_.x = x;
        proches_.y = y;
        proches_.gardes.clear();
        const auto garder = [&](uint32_t k) {
            const Bouts &s = bouts_[k];
            const double ux = s.bx - s.ax, uy = s.by - s.ay;
            proches_.gardes.push_back({s.ax, s.ay, ux, uy, ux * ux + uy * uy, s.bx, s.by, k});
        };
        const double r = 1.3 * rayon;
        // A little more than the reach and the rounding margin of the grid's disk: every
        // segment the grid would give is among those kept.
        const double m = r * (1 + 1e-12) + 3e-9 * (std::fabs(x) + std::fabs(y));
        uint32_t premier, dernier;
        if (grilleSegments_.Plage({x - m, y - m, x + m, y + m}, premier, dernier)) {
            if (premier > dernier) {
                proches_.nombreux = false;
                return;
            }
            if (dernier - premier < ProchesMax) {
                grilleSegments_.AjouterTravail(dernier - premier + 1);
                proches_.nombreux = false;
                const double x0 = x - m, x1 = x + m, y0 = y - m, y1 = y + m;
                for (uint32_t k = premier; k <= dernier; ++k) {
                    const Bouts &s = bouts_[k];
                    if (s.xmin <= x1 && x0 <= s.xmax && s.ymin <= y1 && y0 <= s.ymax)
                        garder(k);
                }
                return;
            }
        }
        uint32_t trouves[ProchesMax + 1];
        std::size_t n = 0;
        proches_.nombreux = grilleSegments_.ParcourirDisque(x, y, r, [&](std::size_t k) {
            trouves[n++] = static_cast<uint32_t>(k);
            return n > ProchesMax;
        });
        for (std::size_t i = 0; i < n; ++i)
            garder(trouves[i]);
    }

    // Squared distances from (x, y) to segment k: as Distance2 measures it (`segment`), and
    // from the foot of the perpendicular when it falls inside the segment (`sommet` null), else
    // from the end beyond which it falls (`sommet`), as the area of DansBalayage is bounded.
    struct Distances
    {
        double segment, atteinte;
        const NoeudPoint *sommet;
    };
    // (Asked for most points of a pass: inlined into each caller.)
    __attribute__((always_inline)) Distances Mesurer(std::size_t k, double x, double y) const
    {
        const NoeudPoint *a = segments_[k], *b = a->Suivant;
        const double ux = b->X - a->X, uy = b->Y - a->Y;
        const double l = ux * ux + uy * uy;
        const double u = l > 0 ? ((x - a->X) * ux + (y - a->Y) * uy) / l : 0;
        const double uc = std::clamp(u, 0.0, 1.0);
        const double dx = a->X + uc * ux - x, dy = a->Y + uc * uy - y;
        const double segment = dx * dx + dy * dy;
        if (u > 0 && u < 1)
            return {segment, segment, nullptr};
        const NoeudPoint *v = u <= 0 ? a : b;
        const double vx = x - v->X, vy = y - v->Y;
        return {segment, vx * vx + vy * vy, v};
    }

    // Whether segment k's part of the area of DansBalayage holds (x, y).
    bool Couvre(std::size_t k, double x, double y, double d, double lim)
    {
        ++tests_;
        const Distances e = Mesurer(k, x, y);
        if (!(e.atteinte < lim))
            return false;
        const NoeudPoint *v = e.sommet;
        if (v == nullptr)
            return true;
        const double dx = x - v->X, dy = y - v->Y;
        if (!arcsTries_) {
            std::sort(arcs_.begin(), arcs_.end(),
                      [](const ArcSommet &a, const ArcSommet &b) { return a.sommet < b.sommet; });
            arcsTries_ = true;
        }
        const auto [debut, fin] = std::equal_range(
            arcs_.begin(), arcs_.end(), ArcSommet{{v->X, v->Y}, {}, {}, {}, false},
            [](const ArcSommet &a, const ArcSommet &b) { return a.sommet < b.sommet; });
        bool arc = false; // whether the vertex is rounded at all
        for (auto it = debut; it != fin; ++it) {
            if (it->differe)
                Resoudre(*it, d);
            if (it->arc.chordes == 0)
                continue;
            arc = true;
            if (it->arc.Couvre(dx, dy, d))
                return true;
        }
        return !arc;
    }

    struct ArcBalaye
    {
        double a1, pas, chordes;
        // Whether (dx, dy) from the vertex, nearer than |d|, lies within the arc's polygon (the
        // vertex and its points). Outside the arc's wedge, the segments on either side answer.
        bool Couvre(double dx, double dy, double d) const
        {
            double phi = d > 0 ? std::atan2(dy, dx) : std::atan2(-dy, -dx);
            const double t = std::remainder(phi - a1, 2 * std::numbers::pi) / pas;
            if (!(t >= 0 && t <= chordes))
                return false;
            const double k = std::min(std::floor(t), chordes - 1);
            phi = a1 + (k + 0.5) * pas;
            const double wx = d * std::cos(phi), wy = d * std::sin(phi);
            return dx * wx + dy * wy < d * d * std::cos(pas / 2) * (1 - 1e-9);
        }
    };

    // The arcs of the pass by the coordinates of their vertex (sorted before the first query),
    // so that every input point at those coordinates finds them.
    struct ArcSommet
    {
        std::pair<double, double> sommet;
        ArcBalaye arc; // no chord: no arc (a corner that turns the other way)
        Point2 u, v;   // the ends of an arc whose angles are
        bool differe;  // not yet worked out
    };
    // Works out a deferred arc as Ajout::Arc would have.
    void Resoudre(ArcSommet &e, double d) const
    {
        const AnglesArc angles = Angles(e.sommet.first, e.sommet.second, e.u, e.v, d);
        const double n = PointsArc(angles.balayage, pasArc_);
        e.arc = {0, 0, 0};
        if (angles.balayage > 0)
            e.arc = {angles.a1, (angles.a2 - angles.a1) / (n + 1), n + 1};
        e.differe = false;
    }

    // The segments whose boxes come within 1.3 rayon of (x, y) (none: none known), unless there
    // are more than ProchesMax (`nombreux`, then kept for no point at that reach): each one
    // with its start, direction, squared length and end.
    static constexpr std::size_t ProchesMax = 64;
    struct Garde
    {
        double ax, ay, ux, uy, l, bx, by;
        uint32_t k;
    };
    struct Proches
    {
        double x, y, rayon;
        bool nombreux;
        std::vector<Garde> gardes;
    };
    Proches proches_{0, 0, 0, false, {}};
    struct Bouts
    {
        double ax, ay, bx, by;
        double xmin, ymin, xmax, ymax;
    };
    std::vector<Bouts> bouts_; // the ends of each segment
    static Bouts BoutsDe(const NoeudPoint *p)
    {
        const NoeudPoint *q = p->Suivant;
        const Boite b = Boite::Segment(p->X, p->Y, q->X, q->Y);
        return {p->X, p->Y, q->X, q->Y, b.xmin, b.ymin, b.xmax, b.ymax};
    }
    std::vector<ArcSommet> arcs_;
    bool arcsTries_ = true;
    double pasArc_ = 0;              // PasArc of the pass's distance
    std::size_t dernier_ = SIZE_MAX; // the segment that answered the last DansBalayage
    std::vector<const NoeudPoint *> segments_;
    std::vector<std::pair<const NoeudPoint *, std::size_t>> rangs_; // by address, when asked
    std::size_t rangSuivant_ = 0;
    std::vector<uint32_t> entreeDe_; // the input each segment belongs to
    std::vector<const NoeudSequence *> entrees_;
    GrilleBoites grilleSegments_;
    GrilleBoites grilleDebuts_; // for many segments
    struct Debut
    {
        double x, y;
        uint32_t k;
    };
    // Sorts by x. A profile mostly runs one way in x and then back (round from its trailing
    // edge): its few monotone runs are merged rather than sorted afresh.
    static void TrierParX(std::vector<Debut> &debuts)
    {
        constexpr std::size_t SuitesMax = 8;
        const auto avant = [](const Debut &a, const Debut &b) { return a.x < b.x; };
        std::size_t bornes[SuitesMax + 1] = {0};
        std::size_t suites = 0;
        for (std::size_t i = 0; i < debuts.size();) {
            if (suites == SuitesMax) {
                std::sort(debuts.begin(), debuts.end(), avant);
                return;
            }
            std::size_t fin = i + 1;
            if (fin < debuts.size() && avant(debuts[fin], debuts[i])) {
                while (fin < debuts.size() && avant(debuts[fin], debuts[fin - 1]))
                    ++fin;
                std::reverse(debuts.begin() + static_cast<long>(i),
                             debuts.begin() + static_cast<long>(fin));
            } else {
                while (fin < debuts.size() && !avant(debuts[fin], debuts[fin - 1]))
                    ++fin;
            }
            bornes[++suites] = fin;
            i = fin;
        }
        for (std::size_t k = 2; k <= suites; ++k)
            std::inplace_merge(debuts.begin(), debuts.begin() + static_cast<long>(bornes[k - 1]),
                               debuts.begin() + static_cast<long>(bornes[k]), avant);
    }
    std::vector<Debut> debutsParX_;       // for few: the finite ones by x
    std::vector<uint32_t> debutsPartout_; // and the others
    uint64_t tests_ = 0;
};

// The line a x + b y + c = 0 through p and p1, moved by d to the right of p -> p1.
struct LigneDecalee
{
    double a, b, c;

    LigneDecalee(const NoeudPoint *p, const NoeudPoint *p1, double d)
    {
        a = p1->Y - p->Y;
        b = p->X - p1->X;
        c = p->Y * p1->X - p1->Y * p->X - d * std::sqrt(a * a + b * b);
    }
    // Foot of the perpendicular from q; `repli` when the line has no direction (q and its
    // successor equal, which only a corner point can leave behind).
    Point2 Pied(const NoeudPoint *q, Point2 repli) const
    {
        Point2 f;
        if (PiedPerpendiculaire(a, b, c, q->X, q->Y, &f.x, &f.y) != STATUT_CROISEMENT)
            return repli;
        return f;
    }
};

// Counts segment comparisons against the budget in batches.
class CompteurTests
{
public:
    explicit CompteurTests(BudgetDecalage &budget) : budget_(budget) {}
    ~CompteurTests() { budget_.tests -= std::min<int64_t>(n_, budget_.tests); }
    void Un() { Ajouter(1); }
    void Ajouter(uint64_t n)
    {
        n_ += static_cast<int64_t>(std::min<uint64_t>(n, uint64_t{1} << 40));
        if (n_ >= 4096) {
            budget_.PrendreTests(n_);
            n_ = 0;
        }
    }

private:
    BudgetDecalage &budget_;
    int64_t n_ = 0;
};

// Appends points to a sequence, all with one id.
//
// Most of a raw offset of a dense or noisy profile lies nearer the input than the distance and
// is cut away by the filters, after its crossings have been searched at great cost. The points
// are therefore sorted as they come: a point nearer an input segment than the distance is
// "dedans". Such points are never in the result, and a run of them that stays within the reach
// of one input segment (a convex region that holds no point of the result) is stored as its two
// ends; that segment is marked "dedans" too and takes no part in the crossing search. What the
// filters keep does not change.
class Ajout
{
public:
    Ajout(NoeudSequence *destination, int32_t id, double d, IndexEntrees &index,
          BudgetDecalage &budget, CompteurTests &compteur)
        : dest_(destination), queue_(destination->Queue), id_(id), d_(d), lim_(LimDedans(d * d)),
          portee_(IndexEntrees::PorteeBrut(lim_, d)), pasArc_(PasArc(std::fabs(d))),
          tangentePas_(std::tan(0.99 * pasArc_)), index_(index), budget_(budget),
          compteur_(compteur)
    {
    }
    // Appends p; a `fixe` point (or a corner) is kept as it is, takes no part in the runs and is
    // checked by the filters.
    NoeudPoint *operator()(Point2 p, int32_t drapeaux = 0, bool fixe = false)
    {
        // Every point costs a comparison, also those that only move the end of a run.
        compteur_.Un();
        if (fixe || drapeaux != 0) {
            segment_ = -1;
            tentatif_ = false;
            return Nouveau(p, drapeaux);
        }
        if (segment_ >= 0 &&
            index_.Distance2(static_cast<std::size_t>(segment_), p.x, p.y) < lim_) {
            if (tentatif_) {
                queue_->X = p.x;
                queue_->Y = p.y;
                return queue_;
            }
            queue_->Drapeaux |= MARQUE_SEGMENT_DEDANS;
            tentatif_ = true;
            return Nouveau(p, MARQUE_DEDANS);
        }
        const bool avec = queue_ != nullptr && Marque(queue_, MARQUE_DEDANS);
        bool lesDeux = false;
        long k = -1;
        // The run mostly goes on within reach of a neighbour of its segment, or of the vertex
        // the point is drawn about: those are asked first.
        if (avec) {
            for (long centre : {segment_, pres_}) {
                for (long ecart = -6; centre >= 0 && k < 0 && ecart <= 6; ++ecart) {
                    const long j = centre + ecart;
                    compteur_.Un();
                    if (j >= 0 && static_cast<std::size_t>(j) < index_.Nombre() &&
                        index_.Distance2(static_cast<std::size_t>(j), p.x, p.y) < lim_ &&
                        index_.Distance2(static_cast<std::size_t>(j), queue_->X, queue_->Y) <
                            lim_) {
                        k = j;
                        lesDeux = true;
                    }
                }
            }
        }
        bool loin = false;
        if (k < 0) {
            k = index_.ProcheBrut(p.x, p.y, lim_, portee_, avec, avec ? queue_->X : 0,
                                  avec ? queue_->Y : 0, lesDeux, loin, d_);
            compteur_.Ajouter(index_.PrendreTravail());
        }
        segment_ = k;
        tentatif_ = lesDeux;
        if (k < 0)
            return Nouveau(p, loin ? MARQUE_DEHORS | MARQUE_LOIN : MARQUE_DEHORS);
        if (lesDeux)
            queue_->Drapeaux |= MARQUE_SEGMENT_DEDANS;
        return Nouveau(p, MARQUE_DEDANS);
    }
    // The points that follow are drawn about the input point q.
    void Pres(const NoeudPoint *q) { pres_ = index_.Rang(q); }
    // Arc about q from u to v (end points not repeated), counter-clockwise for d > 0 and
    // clockwise otherwise, at radius |d|, for a corner that turns away from the offset side.
    void Arc(const NoeudPoint *q, Point2 u, Point2 v)
    {
        const double d = d_;
        // Most corners of a dense profile turn by less than one step and get no point: told
        // from the products of the two radii, without their angles, which the index works out
        // only if a query about the vertex needs them.
        const double ux = u.x - q->X, uy = u.y - q->Y, vx = v.x - q->X, vy = v.y - q->Y;
        const double scalaire = ux * vx + uy * vy;
        if (scalaire > 0 && std::fabs(ux * vy - uy * vx) < scalaire * tangentePas_) {
            index_.AjouterArc(q, u, v);
            return;
        }
        const AnglesArc angles = Angles(q->X, q->Y, u, v, d);
        const double a1 = angles.a1;
        const double n = PointsArc(angles.balayage, pasArc_);
        budget_.Verifier(n);
        const long points = static_cast<long>(n);
        // An arc point costs a sine, a cosine and a distance besides its own comparison: some
        // four comparisons' time.
        compteur_.Ajouter(static_cast<uint64_t>(3 * points));
        const double pas = (angles.a2 - a1) / (n + 1);
        if (angles.balayage > 0)
            index_.AjouterArc(q, a1, pas, n + 1);
        for (long k = 1; k <= points; ++k) {
            const double theta = a1 + static_cast<double>(k) * pas;
            (*this)({q->X + d * std::cos(theta), q->Y + d * std::sin(theta)});
        }
    }

private:
    NoeudPoint *Nouveau(Point2 p, int32_t drapeaux)
    {
        budget_.PrendrePoints(1);
        InsererNoeudPoint(&queue_, p.x, p.y, id_, drapeaux);
        if (dest_->Tete == nullptr)
            dest_->Tete = queue_;
        dest_->Queue = queue_;
        return queue_;
    }

    NoeudSequence *dest_;
    NoeudPoint *queue_;
    int32_t id_;
    double d_;
    double lim_;
    double portee_; // the reach of the questions about its points
    double pasArc_;
    double tangentePas_; // of a little less than the step: a corner that turns less gets no point
    IndexEntrees &index_;
    BudgetDecalage &budget_;
    long segment_ = -1;     // an input segment near the last point, or -1
    bool tentatif_ = false; // the last point may move on along that segment's reach
    long pres_ = -1;        // the segment from the vertex being drawn about
    CompteurTests &compteur_;
};

Point2 Position(const NoeudPoint *p)
{
    return {p->X, p->Y};
}

bool Croisement(Point2 p1, Point2 p2, Point2 p3, Point2 p4, Point2 &x)
{
    return IntersectionSegmentsValeurs(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, &x.x,
                                       &x.y) == STATUT_CROISEMENT;
}

// Whether the path turns at q, from the direction of p -> q to that of q -> r, away from the
// offset side (an arc rounds such a corner; the other corners are inner ones). A U-turn counts
// as one.
bool CoinExterieur(Point2 p, const NoeudPoint *q, const NoeudPoint *r, double d)
{
    const double ux = q->X - p.x, uy = q->Y - p.y;
    const double vx = r->X - q->X, vy = r->Y - q->Y;
    const double z = ux * vy - uy * vx;
    if (z != 0)
        return z * d > 0;
    return ux * vx + uy * vy < 0;
}

// The raw offset of one source sequence (Fermee known) handed to `ajout`: each
// segment moved by d, outer corners rounded by an arc about the vertex, inner corners cut at
// the crossing of the moved segments (or, when the moved segments are too short to cross, led
// through the vertex, which the filters then cut away), corner points kept sharp.
void DecalageBrutSequence(const NoeudSequence *source, double d, double t, Ajout &ajout)
{
    const NoeudPoint *premier = source->Tete;
    if (premier == nullptr)
        return;
    const NoeudPoint *p = premier;
    while (p->Suivant != nullptr && Coincident(p, p->Suivant, t))
        p = p->Suivant;
    if (p->Suivant == nullptr) {
        ajout(Position(premier), 0, true);
        return;
    }
    const NoeudPoint *p1 = p->Suivant;
    const LigneDecalee ligne(p, p1, d);
    const Point2 f0 = ligne.Pied(p, Position(p));
    NoeudPoint *noeudF0 = ajout(f0, 0, true);

    const NoeudPoint *q = p1;
    while (q->Suivant != nullptr && !EstCoin(q) && Coincident(q, q->Suivant, t))
        q = q->Suivant;
    if (q->Suivant == nullptr) {
        ajout(ligne.Pied(q, f0));
        return;
    }
    Point2 e1 = ligne.Pied(q, f0);
    Point2 s1 = f0;
    Point2 avant = Position(p); // the vertex before q
    const Point2 eFirst = e1;
    // Around the vertex q, from the end e1 of one moved segment to the start s2 of the next.
    auto contourner = [&](const NoeudPoint *sommet, Point2 s2, const NoeudPoint *r) {
        ajout(e1);
        if (CoinExterieur(avant, sommet, r, d))
            ajout.Arc(sommet, e1, s2);
        else
            ajout(Position(sommet));
        ajout(s2);
    };
    while (q->Suivant != nullptr) {
        ajout.Pres(q);
        const NoeudPoint *q2 = q->Suivant;
        const LigneDecalee suivante(q, q2, d);
        const Point2 s2 = suivante.Pied(q, e1);
        const Point2 e2 = suivante.Pied(q2, s2);
        Point2 x;
        if (EstCoin(q)) {
            ajout(e1, DRAPEAU_COIN);
        } else if (Croisement(s1, e1, s2, e2, x)) {
            ajout(x);
        } else {
            contourner(q, s2, q2);
        }
        avant = Position(q);
        q = q2;
        while (q->Suivant != nullptr && Coincident(q, q->Suivant, t) && !EstCoin(q))
            q = q->Suivant;
        s1 = s2;
        e1 = e2;
    }
    if (!source->Fermee) {
        ajout(e1);
        return;
    }
    Point2 x;
    if (Croisement(s1, e1, f0, eFirst, x)) {
        noeudF0->X = x.x;
        noeudF0->Y = x.y;
        ajout(x);
    } else {
        contourner(q, f0, p1);
    }
}

// Whether no two segments of the chain that take part in the crossing search (not marked
// "dedans"), other than consecutive ones, have meeting boxes (as DecouperAuxCroisements widens
// them) and cross: then the walk below has nothing to cut. Most offsets have no crossing at all,
// and this tells so in one sweep: the boxes in order of their left sides, each compared with
// those that start before its right side ends. The chain runs in few stretches that each go one
// way in x, and each stretch is nearly in that order already, so the order costs a merge of the
// stretches rather than a sort. False also when the chain has too many stretches for that to
// pay, or a box that is not finite.
bool SansCroisement(const NoeudSequence *o, CompteurTests &compteur)
{
    constexpr std::size_t SuitesMax = 48;
    struct Element
    {
        Boite boite;
        const NoeudPoint *debut;
        std::size_t i; // position in the chain
    };
    const auto avant = [](const Element &a, const Element &b) {
        return a.boite.xmin < b.boite.xmin;
    };
    std::size_t segments = 0;
    for (const NoeudPoint *p = o->Tete; p->Suivant != nullptr; p = p->Suivant)
        ++segments;
    std::vector<Element> elements;
    elements.reserve(segments);
    std::size_t bornes[SuitesMax + 1] = {0}; // the stretches in `elements`
    std::size_t suites = 0;
    int sensSuite = 0; // of the stretch under way: 1 or -1 (0: none, or a segment upright in x)
    // Along a stretch the segments follow one another in x, and their boxes' left sides do too
    // but for the rounding margins: an insertion puts the few out of place right.
    auto finirSuite = [&] {
        const std::size_t debut = bornes[suites];
        if (sensSuite < 0)
            std::reverse(elements.begin() + static_cast<long>(debut), elements.end());
        for (std::size_t k = debut + 1; k < elements.size(); ++k) {
            if (!avant(elements[k], elements[k - 1]))
                continue;
            const Element e = elements[k];
            std::size_t l = k;
            for (; l > debut && avant(e, elements[l - 1]); --l)
                elements[l] = elements[l - 1];
            elements[l] = e;
        }
        bornes[++suites] = elements.size();
        sensSuite = 0;
    };
    std::size_t m = 0;
    bool enCours = false;
    for (const NoeudPoint *p = o->Tete; p->Suivant != nullptr; p = p->Suivant, ++m) {
        if (Marque(p, MARQUE_SEGMENT_DEDANS)) {
            if (enCours)
                finirSuite();
            enCours = false;
            continue;
        }
        const Boite b = BoiteSegment(p).Elargie(0);
        if (!b.Finie())
            return false;
        const double dx = p->Suivant->X - p->X;
        const int s = dx > 0 ? 1 : dx < 0 ? -1 : 0;
        if (!enCours || sensSuite == 0 || s != sensSuite) {
            if (enCours)
                finirSuite();
            if (suites == SuitesMax)
                return false;
            enCours = true;
            sensSuite = s;
        }
        elements.push_back({b, p, m});
    }
    if (enCours)
        finirSuite();
    compteur.Ajouter(m + suites * suites);
    // The stretches merged pairwise until one is left.
    std::vector<Element> tampon;
    if (suites > 1)
        tampon.resize(elements.size());
    while (suites > 1) {
        std::size_t n = 0;
        for (std::size_t k = 0; k < suites; k += 2) {
            const std::size_t fin = k + 1 < suites ? bornes[k + 2] : bornes[k + 1];
            const auto e = elements.begin();
            std::merge(e + static_cast<long>(bornes[k]), e + static_cast<long>(bornes[k + 1]),
                       e + static_cast<long>(bornes[k + 1]), e + static_cast<long>(fin),
                       tampon.begin() + static_cast<long>(bornes[k]), avant);
            bornes[++n] = fin;
        }
        suites = n;
        elements.swap(tampon);
    }
    // Each box against those whose left side is not beyond its right side: with the y test,
    // every pair whose boxes meet.
    const std::size_t n = elements.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Element &a = elements[k];
        for (std::size_t l = k + 1; l < n && elements[l].boite.xmin <= a.boite.xmax; ++l) {
            compteur.Un();
            const Element &b = elements[l];
            if (!(a.boite.ymin <= b.boite.ymax && b.boite.ymin <= a.boite.ymax))
                continue;
            const bool ordre = a.i < b.i;
            const Element &premier = ordre ? a : b, &second = ordre ? b : a;
            double x, y;
            if (second.i >= premier.i + 2 &&
                IntersectionSegmentsNoeuds(premier.debut, second.debut, &x, &y) ==
                    STATUT_CROISEMENT)
                return false;
        }
    }
    return true;
}

// Splits the sequence at every crossing of two of its segments into a list of sequences with
// consecutive ids (the sequence itself stays the first of them). Segments marked "dedans" lie
// where no result can be and are left out: a crossing between two of them would only split a
// piece that the filters drop anyway.
//
// How it works: every segment a is compared with every later segment b except the one right
// after it, in chain order; a crossing inserts a marker after a and after b, and a goes on
// shortened. A segment after a crossing is a piece of one of the original segments, so a grid
// over the original segments' boxes gives, for each a, the original segments that can hold a
// crossing; their pieces are visited in chain order, which keeps the result of the plain
// pairwise walk.
//
// Where the raw offset tangles, one original segment may be cut into thousands of pieces, and
// each of its pieces compared with each piece of its neighbours. The pieces of an original
// segment lie along it in chain order, so they are kept in an array ordered along its main axis,
// and only those whose extent on that axis meets the box of a are compared: the others cannot
// cross it.
void DecouperAuxCroisements(NoeudSequence *o, BudgetDecalage &budget)
{
    if (o->Tete == nullptr)
        return;
    CompteurTests compteur(budget);
    if (SansCroisement(o, compteur))
        return;
    const int32_t id0 = o->Tete->Identifiant;
    std::vector<NoeudPoint *> debuts; // first node of each original segment
    for (NoeudPoint *p = o->Tete; p->Suivant != nullptr; p = p->Suivant)
        debuts.push_back(p);
    const std::size_t m = debuts.size();
    std::vector<Boite> boites(m);
    for (std::size_t i = 0; i < m; ++i)
        boites[i] = BoiteSegment(debuts[i]).Elargie(0);
    EcartsCroisements ecarts(debuts);
    std::vector<Boite> boitesCherchees; // the segments that take part
    std::vector<std::size_t> numeros;   // their positions in `debuts`
    // Each original segment: its pieces in chain order (filled when first asked), and its main
    // axis (0 for x, 1 for y) with the sign of its direction along it.
    std::vector<std::vector<NoeudPoint *>> morceaux(m);
    std::vector<int8_t> axe(m), sens(m);
    for (std::size_t i = 0; i < m; ++i) {
        const NoeudPoint *p = debuts[i], *q = p->Suivant;
        axe[i] = std::fabs(q->X - p->X) >= std::fabs(q->Y - p->Y) ? 0 : 1;
        sens[i] = (axe[i] == 0 ? q->X - p->X : q->Y - p->Y) >= 0 ? 1 : -1;
        if (!Marque(debuts[i], MARQUE_SEGMENT_DEDANS)) {
            boitesCherchees.push_back(boites[i]);
            numeros.push_back(i);
        }
    }
    GrilleBoites grille;
    grille.Construire(std::move(boitesCherchees));

    // Building the index sorts the segments: charged like a few comparisons per segment.
    compteur.Ajouter(static_cast<uint64_t>(m) + static_cast<uint64_t>(numeros.size()) * 20);
    // An original segment not yet cut is its own one piece, and keeps no array.
    auto pieces = [&](std::size_t j) -> std::vector<NoeudPoint *> & {
        std::vector<NoeudPoint *> &v = morceaux[j];
        if (v.empty())
            v.push_back(debuts[j]);
        return v;
    };
    auto nombrePieces = [&](std::size_t j) { return std::max<std::size_t>(morceaux[j].size(), 1); };
    auto piece = [&](std::size_t j, std::size_t k) {
        return morceaux[j].empty() ? debuts[j] : morceaux[j][k];
    };
    // Position of a node along segment j's main axis, growing in chain order.
    auto cle = [&](std::size_t j, const NoeudPoint *p) {
        return sens[j] * (axe[j] == 0 ? p->X : p->Y);
    };
    std::vector<std::size_t> candidats;
    std::size_t candidatsDe = m;
    std::size_t i = 0;
    std::size_t rangA = 0; // position of a among the pieces of segment i
    NoeudPoint *a = nullptr;
    // Compares a with the pieces of segment j from position k on, skipping those whose extent
    // along j's axis misses a's box (with the same rounding margin as the grid).
    auto parcourir = [&](std::size_t j, std::size_t k) {
        const Boite ba = BoiteSegment(a).Elargie(0);
        double lo = axe[j] == 0 ? ba.xmin : ba.ymin, hi = axe[j] == 0 ? ba.xmax : ba.ymax;
        if (sens[j] < 0) {
            const double l = lo;
            lo = -hi;
            hi = -l;
        }
        std::vector<NoeudPoint *> &v = morceaux[j];
        const bool fini = std::isfinite(lo) && std::isfinite(hi);
        if (fini && v.size() > 8) {
            // The last piece that starts at or before lo (the pieces before it end there).
            auto it =
                std::upper_bound(v.begin() + static_cast<long>(std::min(k, v.size())), v.end(), lo,
                                 [&](double x, const NoeudPoint *p) { return x < cle(j, p); });
            const std::size_t r = static_cast<std::size_t>(it - v.begin());
            k = std::max(k, r > 0 ? r - 1 : 0);
            compteur.Ajouter(static_cast<uint64_t>(std::log2(static_cast<double>(v.size()))));
        }
        for (; k < nombrePieces(j); ++k) {
            NoeudPoint *b = piece(j, k);
            if (b->Suivant == nullptr)
                break;
            if (fini && v.size() > 8 && cle(j, b) > hi) // the next ones start further still
                break;
            if (Marque(b, MARQUE_SEGMENT_DEDANS))
                continue;
            compteur.Un();
            double x, y;
            if (IntersectionSegmentsNoeuds(a, b, &x, &y) != STATUT_CROISEMENT)
                continue;
            budget.PrendrePoints(2);
            ecarts.Coupe(i, a, x, y, a->Suivant);
            ecarts.Coupe(j, b, x, y, b->Suivant);
            NoeudPoint *marqueA = a;
            InsererNoeudPoint(&marqueA, x, y, -id0, MARQUE_CROISEMENT);
            pieces(j);
            std::vector<NoeudPoint *> &va = pieces(i);
            va.insert(va.begin() + static_cast<long>(rangA) + 1, marqueA);
            if (j == i && k > rangA)
                ++k;
            NoeudPoint *marqueB = b;
            InsererNoeudPoint(&marqueB, x, y, -id0, MARQUE_CROISEMENT);
            v.insert(v.begin() + static_cast<long>(k) + 1, marqueB);
            // The shortened a goes on with the pieces after b's marker.
            ++k;
        }
    };
    for (a = o->Tete; a != nullptr && a->Suivant != nullptr; a = a->Suivant) {
        if (i + 1 < m && a == debuts[i + 1]) {
            ++i;
            rangA = 0;
        } else if (a != o->Tete) {
            ++rangA;
        }
        if (Marque(a, MARQUE_SEGMENT_DEDANS))
            continue;
        // Pieces of this original segment and of the next one are walked in full, from the
        // one after a's successor.
        const std::size_t nI = nombrePieces(i);
        parcourir(i, rangA + 2);
        if (i + 1 < m)
            parcourir(i + 1, rangA + 2 > nI ? rangA + 2 - nI : 0);
        if (i + 2 >= m)
            continue;
        if (candidatsDe != i) {
            candidatsDe = i;
            candidats.clear();
            grille.Parcourir(boites[i], [&](std::size_t k) {
                const std::size_t j = numeros[k];
                if (j >= i + 2 &&
                    (!boites[j].Finie() || !boites[i].Finie() || boites[j].Rencontre(boites[i])))
                    candidats.push_back(j);
                return false;
            });
            std::sort(candidats.begin(), candidats.end());
            ecarts.Candidats(i, candidats);
            // The sort costs about log2(n) comparisons per candidate.
            const double n = static_cast<double>(candidats.size());
            compteur.Ajouter(grille.PrendreTravail() +
                             static_cast<uint64_t>(n * (1 + std::log2(n + 1))));
        }
        // a is often a short piece of segment i: the candidates whose box it misses are passed
        // over whole.
        const Boite ba = BoiteSegment(a).Elargie(0);
        ecarts.PourRetenus(a, [&](std::size_t j) {
            compteur.Un();
            // (Telling apart costs about as much as asking a few pieces.)
            if ((!ba.Finie() || !boites[j].Finie() || ba.Rencontre(boites[j])) &&
                (nombrePieces(j) <= 8 || !ecarts.Separes(a, i, j)))
                parcourir(j, 0);
        });
        compteur.Ajouter(ecarts.PrendreTravail());
    }

    // Cut at the markers: each marker ends a piece, and a copy of it starts the next.
    int32_t courant = id0;
    NoeudSequence *sequence = o;
    for (NoeudPoint *p = o->Tete; p != nullptr;) {
        const bool marqueur = p->Identifiant < 0;
        p->Identifiant = courant;
        if (!marqueur) {
            p = p->Suivant;
            continue;
        }
        budget.PrendrePoints(1);
        NoeudPoint *copie = p;
        InsererNoeudPoint(&copie, p->X, p->Y, courant + 1, MARQUE_CROISEMENT);
        NoeudSequence *nouvelle = sequence;
        InsererNoeudSequence(&nouvelle, copie);
        nouvelle->Queue = sequence->Queue;
        sequence->Queue = p;
        p->Suivant = nullptr;
        copie->Precedent = nullptr;
        sequence = nouvelle;
        ++courant;
        p = copie->Suivant;
    }
}

// Answers of DansBalayage at crossing points: each crossing ends two pieces and starts two
// others, and its answer is asked for each of them.
struct CleCroisement
{
    double x, y;
    bool operator==(const CleCroisement &) const = default;
};
struct HachageCroisement
{
    std::size_t operator()(const CleCroisement &c) const
    {
        return std::hash<double>()(c.x) * 31 + std::hash<double>()(c.y);
    }
};
using ReponsesCroisements = std::unordered_map<CleCroisement, bool, HachageCroisement>;

// Whether the piece comes nearer the inputs than the offset allows or crosses one. Points that
// the raw offset already sorted need no new query. A segment no longer than a chord of an arc,
// whose ends passed, can come nearer an input point only by about the sagitta the arcs are
// allowed, and needs no check of its own. A corner point kept sharp and its segments may cut
// nearer, and are held to a looser limit.
bool TropProche(const NoeudSequence *piece, IndexEntrees &index, double d, CompteurTests &compteur,
                ReponsesCroisements &croisements)
{
    const double d2 = d * d;
    for (const NoeudPoint *p = piece->Tete; p != nullptr; p = p->Suivant) {
        if (Marque(p, MARQUE_DEDANS))
            return true;
    }
    const double limCoin = 0.96 * d2;
    const double lim = LimDedans(d2);
    const double corde = 2 * std::sin(PasArc(std::sqrt(d2)) / 2);
    const double court2 = corde * corde * d2;
    // The points first: most pieces that go are caught by one of them, without the dearer
    // questions about their segments.
    for (const NoeudPoint *p = piece->Tete; p != nullptr; p = p->Suivant) {
        bool proche = false;
        if (EstCoin(p)) {
            bool lesDeux;
            proche = index.Proche(p->X, p->Y, limCoin, false, 0, 0, lesDeux) >= 0;
        } else if (Marque(p, MARQUE_CROISEMENT)) {
            const auto [it, nouveau] = croisements.try_emplace({p->X, p->Y}, false);
            if (nouveau)
                it->second = index.DansBalayage(p->X, p->Y, d);
            compteur.Un();
            proche = it->second;
        } else if (!Marque(p, MARQUE_LOIN)) {
            proche = index.DansBalayage(p->X, p->Y, d);
        }
        compteur.Ajouter(index.PrendreTravail());
        if (proche)
            return true;
    }
    for (const NoeudPoint *p = piece->Tete; p != nullptr && p->Suivant != nullptr; p = p->Suivant) {
        const NoeudPoint *q = p->Suivant;
        const double l2 = (q->X - p->X) * (q->X - p->X) + (q->Y - p->Y) * (q->Y - p->Y);
        // A segment whose ends lie d or more from every input crosses none when it is shorter
        // than 2d: a crossing point would lie on an input within half its length of one end.
        // Up to 1.5d leaves a wide margin (unless d is down at the rounding of the coordinates,
        // where the test of the crossing itself could err).
        const bool loin = Marque(p, MARQUE_LOIN) && Marque(q, MARQUE_LOIN) && l2 <= 2.25 * d2 &&
                          std::fabs(d) > 1e-6 * (std::fabs(p->X) + std::fabs(p->Y));
        const bool proche = (!loin && index.Croise(p)) ||
                            (!(l2 <= court2 && !EstCoin(p) && !EstCoin(q)) &&
                             index.DebutProche(p, EstCoin(p) || EstCoin(q) ? limCoin : lim));
        compteur.Ajouter(index.PrendreTravail());
        if (proche)
            return true;
    }
    return false;
}

void SupprimerMorceau(ListeSequences &morceaux, NoeudSequence *&morceau)
{
    LibererChaine(&morceau->Tete);
    NoeudSequence *suivant = morceau->Suivant;
    if (morceaux.tete == morceau) {
        SupprimerNoeudSequence(&morceaux.tete);
    } else {
        NoeudSequence *curseur = morceau;
        SupprimerNoeudSequence(&curseur);
    }
    morceau = suivant;
}

// Joins the pieces whose end is exactly where another starts (the two sides of a crossing), or
// failing that, nearest within `pont` (across a small piece dropped above), end to start and
// never turned round: where more than two pieces meet at one crossing, a first-come welding
// that may turn pieces could leave an outline open. The pieces keep valid boxes: those it
// lengthens are measured again, the others were measured before and are left as they were.
void SouderBoutABout(ListeSequences &morceaux, double pont, BudgetDecalage &budget)
{
    std::vector<NoeudSequence *> liste;
    for (NoeudSequence *s = morceaux.tete; s != nullptr; s = s->Suivant)
        liste.push_back(s);
    struct Debut
    {
        double x, y;
        std::size_t k;
        bool operator<(const Debut &b) const { return x < b.x || (x == b.x && y < b.y); }
    };
    std::vector<Debut> debuts;
    for (std::size_t k = 0; k < liste.size(); ++k)
        debuts.push_back({liste[k]->Tete->X, liste[k]->Tete->Y, k});
    std::sort(debuts.begin(), debuts.end());
    std::vector<char> pris(liste.size(), 0);
    // The unused piece that starts where q is, else the nearest one that starts within `pont`.
    auto suite = [&](const NoeudPoint *q) -> long {
        long meilleur = -1;
        double d2 = pont * pont;
        auto it = std::lower_bound(debuts.begin(), debuts.end(), Debut{q->X - pont, q->Y, 0});
        for (; it != debuts.end() && it->x <= q->X + pont; ++it) {
            if (pris[it->k])
                continue;
            const double e2 = (it->x - q->X) * (it->x - q->X) + (it->y - q->Y) * (it->y - q->Y);
            if (e2 == 0)
                return static_cast<long>(it->k);
            if (e2 <= d2) {
                d2 = e2;
                meilleur = static_cast<long>(it->k);
            }
        }
        return meilleur;
    };
    for (std::size_t k = 0; k < liste.size(); ++k) {
        if (pris[k])
            continue;
        pris[k] = 1;
        NoeudSequence *e = liste[k];
        bool change = false;
        while (e->Queue->X != e->Tete->X || e->Queue->Y != e->Tete->Y) {
            const long j = suite(e->Queue);
            if (j < 0) {
                // The outline closes across a gap as narrow as the ones bridged above.
                const double fx = e->Tete->X - e->Queue->X, fy = e->Tete->Y - e->Queue->Y;
                if (fx * fx + fy * fy <= pont * pont && e->Tete->Suivant != nullptr &&
                    e->Tete->Suivant != e->Queue) {
                    budget.PrendrePoints(1);
                    NoeudPoint *q = e->Queue;
                    InsererNoeudPoint(&q, e->Tete->X, e->Tete->Y, e->Tete->Identifiant, 0);
                    e->Queue = q;
                    change = true;
                }
                break;
            }
            pris[static_cast<std::size_t>(j)] = 1;
            NoeudSequence *s = liste[static_cast<std::size_t>(j)];
            for (NoeudPoint *p = s->Tete; p != nullptr; p = p->Suivant)
                p->Identifiant = e->Tete->Identifiant;
            e->Queue->Suivant = s->Tete;
            s->Tete->Precedent = e->Queue;
            e->Queue = s->Queue;
            s->Tete = nullptr;
            s->Queue = nullptr;
            change = true;
        }
        if (change)
            CalculEncombrement(e);
    }
    for (NoeudSequence *s = morceaux.tete; s != nullptr;) {
        if (s->Tete == nullptr)
            SupprimerMorceau(morceaux, s);
        else
            s = s->Suivant;
    }
}

// An input sequence ready for the passes.
struct Entree
{
    NoeudSequence *sequence;
};

// One offset pass of all inputs at distance d: the raw offsets in one chain, split at their
// crossings, filtered (box of the first input, distance to every input, side of each closed
// input that encloses an area), and welded. `mesurees` turns false when the welding of ends may
// have left pieces whose boxes are no longer measured.
void DecalageListeSequences(int32_t id, const std::vector<Entree> &entrees, IndexEntrees &index,
                            double d, double t, ListeSequences &morceaux, BudgetDecalage &budget,
                            bool &mesurees)
{
    if (entrees.empty() || entrees.front().sequence->Tete == nullptr)
        return;
    InsererNoeudSequence(&morceaux.tete, nullptr);
    NoeudSequence *o = morceaux.tete;
    const double d2 = d * d;
    index.NouvellePasse(d);
    {
        CompteurTests compteur(budget);
        for (const Entree &entree : entrees) {
            Ajout ajout(o, id, d, index, budget, compteur);
            DecalageBrutSequence(entree.sequence, d, t, ajout);
        }
    }
    if (ElagageUtile(o)) {
        CompteurTests compteur(budget);
        compteur.Ajouter(ElaguerDecalageBrut(
            o, LimElagage(d2, o), index.Segments(), [&](double x, double y, double lim) {
                bool lesDeux;
                return index.Proche(x, y, lim, false, 0, 0, lesDeux);
            }));
        compteur.Ajouter(index.PrendreTravail());
    }
    DecouperAuxCroisements(o, budget);
    for (NoeudSequence *s = morceaux.tete; s != nullptr; s = s->Suivant)
        CalculEncombrement(s);

    const NoeudSequence *f = entrees.front().sequence;
    double g;
    if (f->Fermee)
        g = (f->Aire2 > 0 ? d : -d) + 2 * t;
    else
        g = std::fabs(d) + t;
    CompteurTests compteur(budget);
    ReponsesCroisements croisements;
    for (NoeudSequence *s = morceaux.tete; s != nullptr;) {
        bool garder = s->Tete != nullptr && s->Xmax <= f->Xmax + g && s->Xmin >= f->Xmin - g &&
                      s->Ymax <= f->Ymax + g && s->Ymin >= f->Ymin - g;
        if (garder)
            garder = !TropProche(s, index, d, compteur, croisements);
        // A closed input without area (a lone point, a line drawn there and back) has no
        // inside to keep the pieces out of.
        for (std::size_t k = 0; garder && k < entrees.size(); ++k) {
            const NoeudSequence *in = entrees[k].sequence;
            if (!in->Fermee || in->Aire2 == 0)
                continue;
            const bool interieur = index.DansEntree(k, s->Tete->X, s->Tete->Y);
            compteur.Ajouter(index.PrendreTravail());
            garder = interieur ? in->Aire2 * d < 0 : in->Aire2 * d > 0;
        }
        if (garder) {
            for (NoeudPoint *p = s->Tete; p != nullptr; p = p->Suivant)
                p->Drapeaux &= ~(MARQUE_CROISEMENT | MARQUE_DEDANS | MARQUE_DEHORS |
                                 MARQUE_SEGMENT_DEDANS | MARQUE_LOIN);
            s = s->Suivant;
        } else {
            SupprimerMorceau(morceaux, s);
        }
    }
    // Welding end to start looks the pieces up in a sorted array; what is left is welded pair
    // by pair (below).
    auto nombre = [&] {
        double n = 0;
        for (const NoeudSequence *s = morceaux.tete; s != nullptr; s = s->Suivant)
            ++n;
        return n;
    };
    const double n = nombre();
    compteur.Ajouter(static_cast<uint64_t>(n * (1 + std::log2(n + 1))));
    if (morceaux.tete == nullptr)
        return;
    const double pont = 4 * std::sin(PasArc(std::fabs(d)) / 2) * std::fabs(d);
    SouderBoutABout(morceaux, pont, budget);
    // The arcs are drawn inside their circles, so where the arcs of neighbouring vertices
    // overlap, small holes open between their chords, and short pieces of their outlines are
    // left over. Nearer the input than the distance somewhere, the holes no wider than four
    // chords and the open pieces no longer than sixteen (an offset of closed outlines is closed),
    // they are not part of the result. Where thousands of vertices crowd along a noisy outline,
    // such leftovers run to about ten chords (a quarter of that for the holes).
    bool toutesFermees = true;
    for (const Entree &entree : entrees)
        toutesFermees = toutesFermees && entree.sequence->Fermee;
    for (NoeudSequence *s = morceaux.tete; s != nullptr;) {
        const double largeur = std::hypot(s->Xmax - s->Xmin, s->Ymax - s->Ymin);
        bool trou = s->Fermee ? largeur <= 2 * pont : toutesFermees && largeur <= 8 * pont;
        if (trou) {
            trou = false;
            bool lesDeux;
            for (const NoeudPoint *p = s->Tete; p != nullptr && !trou; p = p->Suivant)
                trou = !EstCoin(p) &&
                       index.Proche(p->X, p->Y, d2 * (1 - 1e-6), false, 0, 0, lesDeux) >= 0;
            compteur.Ajouter(index.PrendreTravail());
        }
        if (trou)
            SupprimerMorceau(morceaux, s);
        else
            s = s->Suivant;
    }
    if (morceaux.tete != nullptr) {
        const double restants = nombre();
        compteur.Ajouter(static_cast<uint64_t>(restants * restants));
        // A lone piece has nothing to be joined to.
        if (morceaux.tete->Suivant != nullptr) {
            JoindreExtremites(morceaux.tete);
            mesurees = false;
        }
    }
}

// Whether every point of the sequence coincides with the next one (a lone point).
bool UnSeulPoint(const NoeudSequence *s, double t)
{
    const NoeudPoint *p = s->Tete;
    while (p != nullptr && p->Suivant != nullptr && Coincident(p, p->Suivant, t))
        p = p->Suivant;
    return p == nullptr || p->Suivant == nullptr;
}

} // namespace

void DecalerSequences(ListeSequences &entrees, double t, double d, int32_t recouvrement,
                      ChainePoints &sortie, BudgetDecalage &budget)
{
    if (entrees.tete == nullptr)
        return;
    for (NoeudSequence *s = entrees.tete; s != nullptr; s = s->Suivant) {
        SimplifierSequence(s, t);
        CalculEncombrement(s);
    }
    // A lone point among profiles has no offset of its own and does not change theirs; only a
    // drawing of nothing but points gives points.
    std::vector<Entree> actives;
    for (NoeudSequence *s = entrees.tete; s != nullptr; s = s->Suivant) {
        if (!UnSeulPoint(s, t))
            actives.push_back({s});
    }
    if (actives.empty()) {
        for (NoeudSequence *s = entrees.tete; s != nullptr; s = s->Suivant)
            actives.push_back({s});
    }
    NoeudSequence *premiere = actives.front().sequence;
    double w = d * premiere->Aire2;
    const bool poche = recouvrement >= 0 && recouvrement < 100;
    if (poche) {
        // The offset runs into the first sequence and away from the others.
        if (w > 0) {
            InverserSequence(premiere);
            w = -w;
        }
        for (std::size_t k = 1; k < actives.size(); ++k) {
            if (d * actives[k].sequence->Aire2 < 0)
                InverserSequence(actives[k].sequence);
        }
    }
    std::vector<NoeudSequence *> sequences;
    for (const Entree &e : actives)
        sequences.push_back(e.sequence);
    IndexEntrees index(sequences);

    // Passes end when one leaves nothing, and in any case once the offset has crossed the whole
    // first profile (its diagonal plus one distance; at once when that box is not finite) or
    // after PassesMaxDecalage passes: an open first profile would otherwise give pieces for ever.
    const double diagonale =
        std::hypot(premiere->Xmax - premiere->Xmin, premiere->Ymax - premiere->Ymin);
    ListeSequences resultat;
    NoeudSequence *dernier = nullptr;
    int32_t id = 1;
    double e = d;
    bool toutesFermees = true;
    for (const Entree &entree : actives)
        toutesFermees = toutesFermees && entree.sequence->Fermee;
    bool mesurees = true; // whether every profile of the result keeps its measured box
    for (int passe = 1;; ++passe) {
        ListeSequences morceaux;
        budget.OuvrirPasse();
        DecalageListeSequences(id, actives, index, e, t, morceaux, budget, mesurees);
        int64_t gardes = 0;
        for (const NoeudSequence *s = morceaux.tete; s != nullptr; s = s->Suivant) {
            for (const NoeudPoint *p = s->Tete; p != nullptr; p = p->Suivant)
                ++gardes;
        }
        budget.FermerPasse(gardes);
        if (morceaux.tete == nullptr)
            break;
        // The area left to clear lies within this pass's closed profiles; when each of them is
        // narrower than two steps, no point of it is a step away from them (give or take the
        // chord tolerance), and the next pass, often the dearest (where the moved sides of the
        // whole shape meet), would be empty.
        const double pas = (100.0 - recouvrement) * d / 50;
        // (Only a pocket asks; the sorting below works the boxes out again.)
        bool etroit = poche && toutesFermees;
        for (NoeudSequence *s = morceaux.tete; s != nullptr && etroit; s = s->Suivant) {
            CalculEncombrement(s);
            etroit = s->Fermee && std::min(s->Xmax - s->Xmin, s->Ymax - s->Ymin) <
                                      2 * (std::fabs(pas) + ToleranceCordeDecalage);
        }
        if (dernier == nullptr) {
            resultat.tete = morceaux.tete;
        } else {
            dernier->Suivant = morceaux.tete;
            morceaux.tete->Precedent = dernier;
        }
        morceaux.tete = nullptr;
        dernier = dernier == nullptr ? resultat.tete : dernier;
        while (dernier->Suivant != nullptr)
            dernier = dernier->Suivant;
        id = dernier->Tete->Identifiant + 1;
        e += pas;
        if (!poche || etroit || passe >= PassesMaxDecalage ||
            !(std::fabs(e) <= diagonale + std::fabs(d)))
            break;
    }
    LibererSequences(&entrees.tete);
    if (resultat.tete == nullptr)
        return;

    // Sorting and nesting compare the sequences pair by pair.
    double n = 0;
    for (const NoeudSequence *s = resultat.tete; s != nullptr; s = s->Suivant)
        ++n;
    budget.PrendreTests(static_cast<int64_t>(std::min(n * n, 1e18)));
    // A lone profile has nothing to be sorted or nested with; its box, which the flattening
    // asks for its turn, is measured already unless the welding of ends changed it.
    if (resultat.tete->Suivant != nullptr || !mesurees)
        TrierEtImbriquer(&resultat.tete);
    sortie.tete = AplatirSequences(&resultat.tete, [&](NoeudSequence *s, int) {
        SimplifierSequence(s, t);
        // Every profile turns like the oriented first input.
        if (d * s->Aire2 * w < 0)
            InverserSequence(s);
    });
}
