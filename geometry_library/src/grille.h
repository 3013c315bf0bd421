#pragma once
// A uniform grid over axis-aligned boxes, so that the offset compares a segment only with the
// segments (or points) whose boxes meet its own instead of with all of them. It only narrows the
// candidates: every test stays the exact one, so results do not depend on the grid.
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

class GrilleBoites
{
public:
    // Indexes the boxes (their positions in the vector are the item numbers). Boxes with a
    // non-finite bound, or too large for the grid, are candidates of every query.
    void Construire(const std::vector<Boite> &boites);

    // Calls f(item) once for every item whose box may meet q (a superset of those that do),
    // until f returns true. Returns whether f stopped the walk.
    template <class F> bool Parcourir(const Boite &q, F &&f)
    {
        if (++tampon_ == 0) {
            std::fill(vus_.begin(), vus_.end(), 0);
            tampon_ = 1;
        }
        auto visiter = [&](uint32_t i) {
            if (vus_[i] == tampon_)
                return false;
            vus_[i] = tampon_;
            return f(static_cast<std::size_t>(i));
        };
        for (uint32_t i : partout_) {
            if (visiter(i))
                return true;
        }
        long cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
        const bool tout = !q.Finie();
        if (!tout && (cellules_.empty() || !Cellules(q, cx0, cy0, cx1, cy1)))
            return false;
        if (tout || (cx1 - cx0 + 1) * (cy1 - cy0 + 1) > static_cast<long>(boites_.size())) {
            // A query wider than the grid is worth: test every item whose box meets it.
            for (std::size_t i = 0; i < boites_.size(); ++i) {
                if ((tout || !boites_[i].Finie() || boites_[i].Rencontre(q)) &&
                    visiter(static_cast<uint32_t>(i)))
                    return true;
            }
            return false;
        }
        for (long cy = cy0; cy <= cy1; ++cy) {
            for (long cx = cx0; cx <= cx1; ++cx) {
                const std::size_t c = static_cast<std::size_t>(cy * nx_ + cx);
                for (uint32_t k = debut_[c]; k < debut_[c + 1]; ++k) {
                    if (visiter(cellules_[k]))
                        return true;
                }
            }
        }
        return false;
    }

private:
    // Range of cells a finite box covers, clamped to the grid; false when it misses the grid.
    bool Cellules(const Boite &q, long &cx0, long &cy0, long &cx1, long &cy1) const;

    std::vector<Boite> boites_;
    std::vector<uint32_t> partout_;  // items tested by every query
    std::vector<uint32_t> debut_;    // cell c holds cellules_[debut_[c] .. debut_[c + 1])
    std::vector<uint32_t> cellules_; // item numbers, cell by cell
    std::vector<uint32_t> vus_;
    uint32_t tampon_ = 0;
    double x0_ = 0, y0_ = 0, pas_ = 1;
    long nx_ = 0, ny_ = 0;
};
