#include "geometry_library/src/grille.h"

#include <algorithm>

namespace {

constexpr std::size_t Branches = 16;

double CentreX(const Boite &b)
{
    return 0.5 * b.xmin + 0.5 * b.xmax;
}
double CentreY(const Boite &b)
{
    return 0.5 * b.ymin + 0.5 * b.ymax;
}

Boite Union(const Boite &a, const Boite &b)
{
    return {std::min(a.xmin, b.xmin), std::min(a.ymin, b.ymin), std::max(a.xmax, b.xmax),
            std::max(a.ymax, b.ymax)};
}

// Orders `ordre` (indexes into `boites`) in sort-tile-recursive order: vertical slices by
// centre x, each sorted by centre y, so that runs of Branches entries are compact.
void OrdreStr(std::vector<uint32_t> &ordre, const std::vector<Boite> &boites)
{
    const std::size_t n = ordre.size();
    const std::size_t paquets = (n + Branches - 1) / Branches;
    const std::size_t tranches =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(std::sqrt(paquets))));
    const std::size_t parTranche = tranches * Branches;
    std::sort(ordre.begin(), ordre.end(),
              [&](uint32_t a, uint32_t b) { return CentreX(boites[a]) < CentreX(boites[b]); });
    for (std::size_t debut = 0; debut < n; debut += parTranche) {
        const auto d = ordre.begin() + static_cast<std::ptrdiff_t>(debut);
        const auto f = ordre.begin() + static_cast<std::ptrdiff_t>(std::min(n, debut + parTranche));
        std::sort(d, f,
                  [&](uint32_t a, uint32_t b) { return CentreY(boites[a]) < CentreY(boites[b]); });
    }
}

} // namespace

void GrilleBoites::Construire(const std::vector<Boite> &boites)
{
    boites_ = boites;
    partout_.clear();
    elements_.clear();
    noeuds_.clear();
    travail_ = 0;
    for (std::size_t i = 0; i < boites.size(); ++i) {
        if (boites[i].Finie())
            elements_.push_back(static_cast<uint32_t>(i));
        else
            partout_.push_back(static_cast<uint32_t>(i));
    }
    if (elements_.empty())
        return;
    OrdreStr(elements_, boites_);

    // Leaves, then each level above from the one below, until one node remains.
    std::vector<uint32_t> niveau;
    for (std::size_t k = 0; k < elements_.size(); k += Branches) {
        const uint32_t nombre = static_cast<uint32_t>(std::min(Branches, elements_.size() - k));
        Boite b = boites_[elements_[k]];
        for (uint32_t j = 1; j < nombre; ++j)
            b = Union(b, boites_[elements_[k + j]]);
        niveau.push_back(static_cast<uint32_t>(noeuds_.size()));
        noeuds_.push_back({b, static_cast<uint32_t>(k), nombre, true});
    }
    std::vector<Boite> boitesNoeuds;
    while (niveau.size() > 1) {
        boitesNoeuds.resize(noeuds_.size());
        for (uint32_t i : niveau)
            boitesNoeuds[i] = noeuds_[i].boite;
        OrdreStr(niveau, boitesNoeuds);
        // Children of one parent must be contiguous: copy them to the end in their new order.
        std::vector<uint32_t> suivant;
        for (std::size_t k = 0; k < niveau.size(); k += Branches) {
            const std::size_t nombre = std::min(Branches, niveau.size() - k);
            const auto premier = static_cast<uint32_t>(noeuds_.size());
            for (std::size_t j = 0; j < nombre; ++j)
                noeuds_.push_back(noeuds_[niveau[k + j]]);
            Boite b = noeuds_[premier].boite;
            for (std::size_t j = 1; j < nombre; ++j)
                b = Union(b, noeuds_[premier + j].boite);
            suivant.push_back(static_cast<uint32_t>(noeuds_.size()));
            noeuds_.push_back({b, premier, static_cast<uint32_t>(nombre), false});
        }
        niveau.swap(suivant);
    }
    racine_ = niveau.front();
}
