#pragma once
// A spatial index over axis-aligned boxes, so that the offset compares a segment only with the
// segments (or points) whose boxes meet its own instead of with all of them. It only narrows the
// candidates: every test stays the exact one, so results do not depend on the index.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

struct Boite
{
    double xmin, ymin, xmax, ymax;

    static Boite Segment(double x1, double y1, double x2, double y2)
    {
        return {std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2)};
    }
    // Widened by r plus a relative margin that absorbs rounding on the boundary.
    Boite Elargie(double r) const
    {
        const double m = r + 1e-9 * (std::fabs(xmin) + std::fabs(xmax) + std::fabs(ymin) +
                                     std::fabs(ymax) + (xmax - xmin) + (ymax - ymin));
        return {xmin - m, ymin - m, xmax + m, ymax + m};
    }
    bool Finie() const
    {
        return std::isfinite(xmin) && std::isfinite(ymin) && std::isfinite(xmax) &&
               std::isfinite(ymax);
    }
    bool Rencontre(const Boite &b) const
    {
        return xmin <= b.xmax && b.xmin <= xmax && ymin <= b.ymax && b.ymin <= ymax;
    }
};

// A packed R-tree over boxes (sort-tile-recursive: leaves of neighbouring boxes, parents of
// neighbouring leaves), so that queries stay fast when the boxes crowd into small areas, as the
// points of many arcs about neighbouring vertices do.
class GrilleBoites
{
public:
    // Indexes the boxes (their positions in the vector are the item numbers). Boxes with a
    // non-finite bound are candidates of every query.
    void Construire(const std::vector<Boite> &boites);

    // Calls f(item) once for every item whose box may meet q (a superset of those that do),
    // until f returns true. Returns whether f stopped the walk. A query that is not finite
    // visits every item.
    template <class F> bool Parcourir(const Boite &q, F &&f)
    {
        return Marcher(
            !q.Finie(), [&](const Boite &b) { return b.Rencontre(q); }, f);
    }

    // The same for the items whose box may come within r of (x, y): a disk instead of the box
    // around it, which leaves out the corners.
    template <class F> bool ParcourirDisque(double x, double y, double r, F &&f)
    {
        const Boite q = Boite{x, y, x, y}.Elargie(r);
        const double m = 0.5 * (q.xmax - q.xmin); // r and the rounding margin
        const double m2 = m * m;
        return Marcher(
            !q.Finie(),
            [&](const Boite &b) {
                // Boxes and point are finite here (else the walk visits everything), so no
                // NaN can appear and the plain maximum, which the compiler inlines, will do.
                const double dx = std::max({0.0, b.xmin - x, x - b.xmax});
                const double dy = std::max({0.0, b.ymin - y, y - b.ymax});
                return dx * dx + dy * dy <= m2;
            },
            f);
    }

    // Items looked at since the last call: the work the caller charges to its budget.
    uint64_t PrendreTravail()
    {
        const uint64_t t = travail_;
        travail_ = 0;
        return t;
    }

private:
    template <class T, class F> bool Marcher(bool tout, T &&rencontre, F &&f)
    {
        for (uint32_t i : partout_) {
            ++travail_;
            if (f(static_cast<std::size_t>(i)))
                return true;
        }
        if (noeuds_.empty())
            return false;
        pile_.clear();
        pile_.push_back(racine_);
        while (!pile_.empty()) {
            const Noeud &n = noeuds_[pile_.back()];
            pile_.pop_back();
            ++travail_;
            if (!tout && !rencontre(n.boite))
                continue;
            if (n.feuille) {
                for (uint32_t k = n.premier; k < n.premier + n.nombre; ++k) {
                    ++travail_;
                    if ((tout || rencontre(boites_[elements_[k]])) &&
                        f(static_cast<std::size_t>(elements_[k])))
                        return true;
                }
            } else {
                for (uint32_t k = n.premier + n.nombre; k-- > n.premier;)
                    pile_.push_back(k);
            }
        }
        return false;
    }

    struct Noeud
    {
        Boite boite;
        uint32_t premier; // first item (leaf) or first child node
        uint32_t nombre;
        bool feuille;
    };

    std::vector<Boite> boites_;
    std::vector<uint32_t> partout_;  // items tested by every query
    std::vector<uint32_t> elements_; // finite items in leaf order
    std::vector<Noeud> noeuds_;
    uint32_t racine_ = 0;
    std::vector<uint32_t> pile_;
    uint64_t travail_ = 0;
};
