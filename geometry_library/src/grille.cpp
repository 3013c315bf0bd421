#include "geometry_library/src/grille.h"

#include <algorithm>

namespace {
// An item spanning more cells than this is tested by every query instead of being copied into
// all of them.
constexpr long CellulesMaxParBoite = 64;
} // namespace

void GrilleBoites::Construire(const std::vector<Boite> &boites)
{
    boites_ = boites;
    partout_.clear();
    debut_.clear();
    cellules_.clear();
    vus_.assign(boites.size(), 0);
    tampon_ = 0;
    nx_ = ny_ = 0;

    double xmin = INFINITY, ymin = INFINITY, xmax = -INFINITY, ymax = -INFINITY;
    std::size_t finies = 0;
    for (const Boite &b : boites) {
        if (!b.Finie())
            continue;
        ++finies;
        xmin = std::min(xmin, b.xmin);
        ymin = std::min(ymin, b.ymin);
        xmax = std::max(xmax, b.xmax);
        ymax = std::max(ymax, b.ymax);
    }
    const double largeur = xmax - xmin, hauteur = ymax - ymin;
    if (finies == 0 || !std::isfinite(largeur) || !std::isfinite(hauteur)) {
        for (std::size_t i = 0; i < boites.size(); ++i)
            partout_.push_back(static_cast<uint32_t>(i));
        return;
    }
    // About one item per cell, on a square mesh.
    const double aire = std::max(largeur * hauteur, 1e-300);
    pas_ = std::sqrt(aire / static_cast<double>(finies));
    pas_ = std::max({pas_, largeur / 4096, hauteur / 4096, 1e-12});
    x0_ = xmin;
    y0_ = ymin;
    nx_ = std::clamp(static_cast<long>(largeur / pas_) + 1, 1L, 4097L);
    ny_ = std::clamp(static_cast<long>(hauteur / pas_) + 1, 1L, 4097L);

    std::vector<uint32_t> compte(static_cast<std::size_t>(nx_ * ny_) + 1, 0);
    std::vector<char> partout(boites.size(), 0);
    for (std::size_t i = 0; i < boites.size(); ++i) {
        long cx0, cy0, cx1, cy1;
        if (!boites[i].Finie() || !Cellules(boites[i], cx0, cy0, cx1, cy1) ||
            (cx1 - cx0 + 1) * (cy1 - cy0 + 1) > CellulesMaxParBoite) {
            partout[i] = 1;
            partout_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (long cy = cy0; cy <= cy1; ++cy)
            for (long cx = cx0; cx <= cx1; ++cx)
                ++compte[static_cast<std::size_t>(cy * nx_ + cx)];
    }
    debut_.assign(compte.size(), 0);
    uint32_t total = 0;
    for (std::size_t c = 0; c + 1 < compte.size(); ++c) {
        debut_[c] = total;
        total += compte[c];
    }
    debut_.back() = total;
    cellules_.resize(total);
    std::vector<uint32_t> place(debut_.begin(), debut_.end() - 1);
    for (std::size_t i = 0; i < boites.size(); ++i) {
        if (partout[i])
            continue;
        long cx0, cy0, cx1, cy1;
        Cellules(boites[i], cx0, cy0, cx1, cy1);
        for (long cy = cy0; cy <= cy1; ++cy)
            for (long cx = cx0; cx <= cx1; ++cx)
                cellules_[place[static_cast<std::size_t>(cy * nx_ + cx)]++] =
                    static_cast<uint32_t>(i);
    }
}

bool GrilleBoites::Cellules(const Boite &q, long &cx0, long &cy0, long &cx1, long &cy1) const
{
    if (nx_ == 0)
        return false;
    // Clamp in double before converting: a far box must not overflow the cell numbers.
    auto cellule = [&](double v, double origine, long n) {
        const double c = std::floor((v - origine) / pas_);
        return static_cast<long>(std::clamp(c, -1.0, static_cast<double>(n)));
    };
    cx0 = cellule(q.xmin, x0_, nx_);
    cx1 = cellule(q.xmax, x0_, nx_);
    cy0 = cellule(q.ymin, y0_, ny_);
    cy1 = cellule(q.ymax, y0_, ny_);
    if (cx1 < 0 || cy1 < 0 || cx0 >= nx_ || cy0 >= ny_)
        return false;
    cx0 = std::max(cx0, 0L);
    cy0 = std::max(cy0, 0L);
    cx1 = std::min(cx1, nx_ - 1);
    cy1 = std::min(cy1, ny_ - 1);
    return true;
}
