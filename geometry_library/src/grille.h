#pragma once
// A spatial index over axis-aligned boxes, so that the offset compares a segment only with the
// segments (or points) whose boxes meet its own instead of with all of them. It only narrows the
// candidates: every test stays the exact one, so results do not depend on the index.
//
// Few boxes go into a uniform grid of cells (a query looks at the few cells it covers); many go
// into a packed R-tree, whose levels keep queries fast where the boxes crowd into small areas,
// as the points of many arcs about neighbouring vertices do, and where a grid's cells would hold
// hundreds of them.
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
        return {Min(x1, x2), Min(y1, y2), Max(x1, x2), Max(y1, y2)};
    }
    // std::fmin and std::fmax (a number wins over NaN), which the compiler does not inline.
    static double Min(double a, double b) { return std::isnan(a) ? b : b < a ? b : a; }
    static double Max(double a, double b) { return std::isnan(a) ? b : a < b ? b : a; }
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

// The smallest box holding both.
inline Boite Union(const Boite &a, const Boite &b)
{
    return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax),
            std::max(a.ymax, b.ymax)};
}

class GrilleBoites
{
public:
    // At most this many items go into a grid; beyond, the tree serves better (queries of a
    // large reach, as a pocket's late passes make, narrow down faster in it).
    static constexpr std::size_t ItemsGrilleMax = 2048;

    // Indexes the boxes (their positions in the vector are the item numbers). Boxes with a
    // non-finite bound are candidates of every query. `portee` is the reach of the usual query
    // about a point (0 when the queries are boxes like the items): it sizes the grid's cells.
    // `echelle` widens the grid's cells beyond that choice, for an owner whose queries gather
    // their items from a span of cells rather than cell by cell.
    void Construire(std::vector<Boite> boites, double portee = 0, double echelle = 1);

    // Calls f(item) once for every item whose box may meet q (a superset of those that do),
    // until f returns true. Returns whether f stopped the walk. A query that is not finite
    // visits every item. The order is unspecified.
    template <class F> bool Parcourir(const Boite &q, F &&f)
    {
        const auto rencontre = [&](const Boite &b) { return b.Rencontre(q); };
        if (grille_)
            return Balayer(q, !q.Finie(), rencontre, f);
        return Marcher(!q.Finie(), rencontre, f);
    }

    // The same for the items whose box may come within r of (x, y): a disk instead of the box
    // around it, which leaves out the corners.
    template <class F> bool ParcourirDisque(double x, double y, double r, F &&f)
    {
        const Disque disque(x, y, r);
        const auto rencontre = [&](const Boite &b) { return disque.Rencontre(b); };
        if (grille_)
            return Balayer(disque.q, !disque.q.Finie(), rencontre, f);
        return Marcher(!disque.q.Finie(), rencontre, f);
    }

    // The least and greatest item in the grid's cells that the box q covers (as a walk of q
    // would visit them), or false when that is not so simply told: no grid, items whose box is
    // not finite, q not finite or wider than most of the grid. Each cell lists its items in
    // increasing order: its first and last. Where the items are segments of chains in their
    // order, the items near a point mostly span a short stretch of numbers.
    bool Plage(const Boite &q, uint32_t &premier, uint32_t &dernier)
    {
        if (!grille_ || !partout_.empty() || elements_.empty() || !q.Finie())
            return false;
        const std::size_t c0 = Colonne(q.xmin), c1 = Colonne(q.xmax);
        const std::size_t r0 = Rangee(q.ymin), r1 = Rangee(q.ymax);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > elements_.size())
            return false;
        premier = UINT32_MAX;
        dernier = 0;
        for (std::size_t r = r0; r <= r1; ++r) {
            for (std::size_t c = c0; c <= c1; ++c) {
                const std::size_t cellule = r * colonnes_ + c;
                ++travail_;
                if (debuts_[cellule] < debuts_[cellule + 1]) {
                    premier = std::min(premier, contenu_[debuts_[cellule]]);
                    dernier = std::max(dernier, contenu_[debuts_[cellule + 1] - 1]);
                }
            }
        }
        return true;
    }
    // Work to charge to the budget, for a caller that looks at items itself.
    void AjouterTravail(uint64_t n) { travail_ += n; }

    // ParcourirDisque in the R-tree's order (a fixed function of the boxes), for the callers
    // whose answer depends on which item comes first.
    template <class F> bool ParcourirDisqueEnOrdre(double x, double y, double r, F &&f)
    {
        if (!arbre_)
            ConstruireArbre();
        const Disque disque(x, y, r);
        return Marcher(
            !disque.q.Finie(), [&](const Boite &b) { return disque.Rencontre(b); }, f);
    }

    // Whether ParcourirDisque already walks in the order of ParcourirDisqueEnOrdre.
    bool EnOrdre() const { return !grille_; }

    // Items looked at since the last call: the work the caller charges to its budget.
    uint64_t PrendreTravail()
    {
        const uint64_t t = travail_;
        travail_ = 0;
        return t;
    }

private:
    struct Disque
    {
        double x, y, m2;
        Boite q;
        Disque(double px, double py, double r) : x(px), y(py), q(Boite{px, py, px, py}.Elargie(r))
        {
            const double m = 0.5 * (q.xmax - q.xmin); // r and the rounding margin
            m2 = m * m;
        }
        bool Rencontre(const Boite &b) const
        {
            // Boxes and point are finite here (else the walk visits everything), so no NaN can
            // appear and the plain maximum, which the compiler inlines, will do.
            const double dx = std::max({0.0, b.xmin - x, x - b.xmax});
            const double dy = std::max({0.0, b.ymin - y, y - b.ymax});
            return dx * dx + dy * dy <= m2;
        }
    };

    bool PreparerGrille(double portee, double echelle);
    void ConstruireArbre();

    // (The clamped position goes through a signed integer: one instruction, where an unsigned
    // conversion takes several.)
    std::size_t Colonne(double x) const
    {
        return static_cast<std::size_t>(
            static_cast<int64_t>(std::clamp((x - x0_) * inverse_, 0.0, derniereColonne_)));
    }
    std::size_t Rangee(double y) const
    {
        return static_cast<std::size_t>(
            static_cast<int64_t>(std::clamp((y - y0_) * inverse_, 0.0, derniereRangee_)));
    }

    template <class T, class F> bool Balayer(const Boite &q, bool tout, T &&rencontre, F &&f)
    {
        for (uint32_t i : partout_) {
            ++travail_;
            if (f(static_cast<std::size_t>(i)))
                return true;
        }
        if (tout) {
            for (uint32_t i : elements_) {
                ++travail_;
                if (f(static_cast<std::size_t>(i)))
                    return true;
            }
            return false;
        }
        if (elements_.empty())
            return false;
        // An item spans several cells: the stamp of this query keeps it from coming twice.
        if (++requete_ == 0) {
            std::fill(vu_.begin(), vu_.end(), 0);
            requete_ = 1;
        }
        const std::size_t c0 = Colonne(q.xmin), c1 = Colonne(q.xmax);
        const std::size_t r0 = Rangee(q.ymin), r1 = Rangee(q.ymax);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > elements_.size()) {
            // A query wider than most of the grid: the items themselves are fewer than its
            // cells.
            for (uint32_t i : elements_) {
                ++travail_;
                if (rencontre(boites_[i]) && f(static_cast<std::size_t>(i)))
                    return true;
            }
            return false;
        }
        for (std::size_t r = r0; r <= r1; ++r) {
            for (std::size_t c = c0; c <= c1; ++c) {
                const std::size_t cellule = r * colonnes_ + c;
                ++travail_;
                for (uint32_t k = debuts_[cellule]; k < debuts_[cellule + 1]; ++k) {
                    const uint32_t i = contenu_[k];
                    if (vu_[i] == requete_)
                        continue;
                    vu_[i] = requete_;
                    ++travail_;
                    if (rencontre(boites_[i]) && f(static_cast<std::size_t>(i)))
                        return true;
                }
            }
        }
        return false;
    }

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
                    if ((tout || rencontre(boites_[ordre_[k]])) &&
                        f(static_cast<std::size_t>(ordre_[k])))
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
    std::vector<uint32_t> elements_; // finite items

    // The grid: cells of side 1 / inverse_ from (x0_, y0_), row by row; the items of cell c are
    // contenu_[debuts_[c] .. debuts_[c + 1]).
    bool grille_ = false;
    double x0_ = 0, y0_ = 0, inverse_ = 1;
    std::size_t colonnes_ = 0, rangees_ = 0;
    double derniereColonne_ = 0, derniereRangee_ = 0; // colonnes_ - 1 and rangees_ - 1
    std::vector<uint32_t> debuts_, contenu_;
    std::vector<uint32_t> vu_; // the last query that met each item
    uint32_t requete_ = 0;

    // The R-tree (built at once for many items, on the first ordered query for few).
    bool arbre_ = false;
    std::vector<uint32_t> ordre_; // finite items in leaf order
    std::vector<Noeud> noeuds_;
    uint32_t racine_ = 0;
    std::vector<uint32_t> pile_;
    uint64_t travail_ = 0;
};
