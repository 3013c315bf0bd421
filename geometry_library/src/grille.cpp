#include "geometry_library/src/grille.h"

#include <algorithm>
#include <utility>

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

// A grid holds at most this many entries per item (a long diagonal box spans many cells) and
// this many in one cell; beyond either, the tree serves better.
constexpr std::size_t EntreesParItemMax = 16;
constexpr uint32_t ParCelluleMax = 64;

void GrilleBoites::Construire(std::vector<Boite> boites, double portee, double echelle)
{
    boites_ = std::move(boites);
    partout_.clear();
    elements_.clear();
    noeuds_.clear();
    ordre_.clear();
    debuts_.clear();
    contenu_.clear();
    grille_ = false;
    arbre_ = false;
    travail_ = 0;
    elements_.reserve(boites_.size());
    for (std::size_t i = 0; i < boites_.size(); ++i) {
        if (boites_[i].Finie())
            elements_.push_back(static_cast<uint32_t>(i));
        else
            partout_.push_back(static_cast<uint32_t>(i));
    }
    if (elements_.size() <= ItemsGrilleMax && PreparerGrille(portee, echelle))
        grille_ = true;
    else
        ConstruireArbre();
}

bool GrilleBoites::PreparerGrille(double portee, double echelle)
{
    const std::size_t n = elements_.size();
    if (n == 0) {
        colonnes_ = rangees_ = 0;
        return true;
    }
    Boite tout = boites_[elements_.front()];
    double cotes = 0;
    for (uint32_t i : elements_) {
        tout = Union(tout, boites_[i]);
        cotes += std::max(boites_[i].xmax - boites_[i].xmin, boites_[i].ymax - boites_[i].ymin);
    }
    const double largeur = tout.xmax - tout.xmin, hauteur = tout.ymax - tout.ymin;
    const double nn = static_cast<double>(n);
    // Cells about as wide as a query and as the items, and no more than about 2n of them.
    double pas = echelle * std::max({portee, cotes / nn, std::sqrt(largeur * hauteur / (2 * nn)),
                                     largeur / (2 * nn), hauteur / (2 * nn)});
    if (!std::isfinite(pas) || !std::isfinite(largeur) || !std::isfinite(hauteur))
        return false;
    if (!(pas > 0))
        pas = 1;
    x0_ = tout.xmin;
    y0_ = tout.ymin;
    inverse_ = 1 / pas;
    colonnes_ = static_cast<std::size_t>(largeur * inverse_) + 1;
    rangees_ = static_cast<std::size_t>(hauteur * inverse_) + 1;
    derniereColonne_ = static_cast<double>(colonnes_ - 1);
    derniereRangee_ = static_cast<double>(rangees_ - 1);
    // Counting sort of the (cell, item) pairs, cell by cell: each cell's count goes to its end,
    // and the items are placed from the last one down, so that each cell lists its items in
    // increasing order.
    debuts_.assign(colonnes_ * rangees_ + 1, 0);
    struct Plage
    {
        uint32_t c0, c1, r0, r1;
    };
    std::vector<Plage> plages(n);
    std::size_t entrees = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const Boite &b = boites_[elements_[k]];
        const Plage p{static_cast<uint32_t>(Colonne(b.xmin)),
                      static_cast<uint32_t>(Colonne(b.xmax)), static_cast<uint32_t>(Rangee(b.ymin)),
                      static_cast<uint32_t>(Rangee(b.ymax))};
        plages[k] = p;
        // Items crowding into a few cells (a dense spot in a wide drawing) would make every
        // query there look at all of them.
        if (p.c0 == p.c1 && p.r0 == p.r1) {
            // Most items are short and lie in one cell.
            if (++entrees > EntreesParItemMax * n ||
                ++debuts_[p.r0 * colonnes_ + p.c0] > ParCelluleMax)
                return false;
            continue;
        }
        entrees += (p.c1 - p.c0 + 1) * (p.r1 - p.r0 + 1);
        if (entrees > EntreesParItemMax * n)
            return false;
        for (std::size_t r = p.r0; r <= p.r1; ++r)
            for (std::size_t c = p.c0; c <= p.c1; ++c)
                if (++debuts_[r * colonnes_ + c] > ParCelluleMax)
                    return false;
    }
    for (std::size_t c = 1; c < debuts_.size(); ++c)
        debuts_[c] += debuts_[c - 1];
    contenu_.resize(entrees);
    for (std::size_t k = n; k-- > 0;) {
        const Plage &p = plages[k];
        if (p.c0 == p.c1 && p.r0 == p.r1) {
            contenu_[--debuts_[p.r0 * colonnes_ + p.c0]] = elements_[k];
            continue;
        }
        for (std::size_t r = p.r0; r <= p.r1; ++r)
            for (std::size_t c = p.c0; c <= p.c1; ++c)
                contenu_[--debuts_[r * colonnes_ + c]] = elements_[k];
    }
    vu_.assign(boites_.size(), 0);
    requete_ = 0;
    return true;
}

void GrilleBoites::ConstruireArbre()
{
    arbre_ = true;
    noeuds_.clear();
    ordre_ = elements_;
    if (ordre_.empty())
        return;
    OrdreStr(ordre_, boites_);

    // Leaves, then each level above from the one below, until one node remains.
    std::vector<uint32_t> niveau;
    for (std::size_t k = 0; k < ordre_.size(); k += Branches) {
        const uint32_t nombre = static_cast<uint32_t>(std::min(Branches, ordre_.size() - k));
        Boite b = boites_[ordre_[k]];
        for (uint32_t j = 1; j < nombre; ++j)
            b = Union(b, boites_[ordre_[k + j]]);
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
