#include "geometry_library/src/lecture_sortie.h"

#include "geometry_library/src/tableau.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kGrandeListe = size_t{1} << 20; // points, 40 MB of list

// While a large list is written out, its pages go back to the system as fast as the records
// bring new pages of the caller's array into memory, so that the list and the array are never
// whole at once. Pages of the array that are in memory already (the heap reuses what the caller
// freed, and clears it) raise nothing: none of the list goes back for them, or the next reading
// would pay a page fault for each list page given back.
class RestitutionAuRythme
{
public:
    RestitutionAuRythme(const void *donnees, size_t octets)
    {
        static const auto kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        page_ = kPage;
        const auto debut = reinterpret_cast<uintptr_t>(donnees);
        const uintptr_t base = debut & ~(uintptr_t{page_} - 1);
        avant_ = debut - base;
        presentes_.resize((avant_ + octets + page_ - 1) / page_);
        if (mincore(reinterpret_cast<void *>(base), presentes_.size() * page_, presentes_.data()) !=
            0) {
            // Unknown: every page counts as new.
            std::fill(presentes_.begin(), presentes_.end(), 0);
        }
    }
    // Before the records up to byte `fin` of the array are written.
    void Avant(size_t fin) noexcept
    {
        const size_t jusqua = std::min(presentes_.size(), (avant_ + fin + page_ - 1) / page_);
        size_t nouvelles = 0;
        for (; suivante_ < jusqua; ++suivante_) {
            nouvelles += (presentes_[suivante_] & 1) == 0;
        }
        if (nouvelles != 0) {
            restitution_.Permettre(nouvelles * page_);
        }
    }

private:
    RestitutionPagesPoints restitution_;
    size_t page_ = 0;
    size_t avant_ = 0; // bytes of the first page before the array
    std::vector<unsigned char> presentes_;
    size_t suivante_ = 0; // first page not yet counted
};

// The points where a walk of the list leaves the part of memory it was in: a list in cutting
// order jumps between pieces that were read far apart in the file, and on a list larger than
// the caches each jump waits for memory. The first walk notes them; the second asks for them a
// few jumps ahead, so that it never waits.
class SautsDeLaListe
{
public:
    // Each point kept, in list order.
    void Noter(const NoeudPoint *p)
    {
        const auto adresse = reinterpret_cast<uintptr_t>(p);
        if (adresse - precedent_ + kLoin > 2 * kLoin && sauts_.size() < kMax) {
            sauts_.push_back(p);
        }
        precedent_ = adresse;
    }
    // The jumps noted by the organisation instead (ApercuChaine).
    void Prendre(std::vector<const NoeudPoint *> &&sauts) noexcept
    {
        sauts_ = std::move(sauts);
        if (sauts_.size() > kMax) {
            sauts_.resize(kMax);
        }
    }
    void Commencer() const noexcept
    {
        for (size_t i = 0; i < kAvance && i < sauts_.size(); ++i) {
            __builtin_prefetch(sauts_[i]);
        }
    }
    // Each point as the second walk reaches it.
    void Passer(const NoeudPoint *p) noexcept
    {
        if (suivant_ < sauts_.size() && p == sauts_[suivant_]) {
            ++suivant_;
            if (suivant_ + kAvance - 1 < sauts_.size()) {
                __builtin_prefetch(sauts_[suivant_ + kAvance - 1]);
            }
        }
    }

private:
    static constexpr uintptr_t kLoin = 4096;
    static constexpr size_t kAvance = 4;
    static constexpr size_t kMax = size_t{1} << 17; // 1 MiB of addresses; beyond, no help
    std::vector<const NoeudPoint *> sauts_;
    uintptr_t precedent_ = 0;
    size_t suivant_ = 0;
};

// Hands every point of the chain, front to back, to `ecrire(point, changement)` (changement: its
// sequence differs from the point before) and frees it once written; with `sansDoublons`, a point
// of the same sequence as the point written before it and within 1e-6 of it in x and in y is
// freed unwritten. At most `nombre` records of `taille` bytes fill the array at `donnees`: a
// large list gives pages back as they do.
template <class Ecrire>
void EcrireEtLiberer(ChainePoints &chaine, SautsDeLaListe &sauts, const void *donnees,
                     size_t nombre, size_t taille, bool sansDoublons, Ecrire &&ecrire)
{
    sauts.Commencer();
    std::optional<RestitutionAuRythme> restitution;
    if (nombre >= kGrandeListe) {
        restitution.emplace(donnees, nombre * taille);
    }
    constexpr size_t kPas = 256;
    int32_t avant = 0;
    double xAvant = 0, yAvant = 0;
    size_t ecrits = 0;
    while (chaine.tete != nullptr) {
        if (restitution && ecrits % kPas == 0) {
            restitution->Avant((ecrits + kPas) * taille);
        }
        NoeudPoint *p = chaine.tete;
        sauts.Passer(p);
        const bool changement = ecrits > 0 && p->Identifiant != avant;
        const bool doublon = sansDoublons && ecrits > 0 && !changement &&
                             ConfonduALaSortie(p->X, p->Y, xAvant, yAvant);
        if (!doublon && ecrits < nombre) {
            ecrire(*p, changement);
            avant = p->Identifiant;
            xAvant = p->X;
            yAvant = p->Y;
            ++ecrits;
        }
        chaine.tete = p->Suivant;
        if (chaine.tete != nullptr) {
            chaine.tete->Precedent = nullptr;
        }
        delete p;
    }
}

} // namespace

int32_t SortirPointsLus(ChainePoints &chaine, MxSafeArray *tableau, FamilleEnregistrement famille,
                        EtenduePoints *etendue, ApercuChaine *apercu)
{
    if (chaine.tete == nullptr) {
        return MORDRIX_ERR_RIEN_LU;
    }
    // One walk over the list (millions of points lie far apart in memory): the box of every
    // point, near-duplicates of the point kept before them within one sequence dropped, and the
    // single point of a sequence marked with a pen-up copy in the French-named records. Whether
    // a point is alone is known once the next point kept is.
    EtenduePoints boite{chaine.tete->X, chaine.tete->X, chaine.tete->Y, chaine.tete->Y};
    const bool copies = famille == FamilleEnregistrement::Fichier;
    size_t nombre = 0;
    SautsDeLaListe sauts;
    NoeudPoint *dernier = nullptr; // the last point kept
    bool dernierSeulAvant = false; // it starts its sequence
    const auto finirDernier = [&](const NoeudPoint *suivant) {
        if (copies && dernierSeulAvant &&
            (suivant == nullptr || suivant->Identifiant != dernier->Identifiant)) {
            NoeudPoint *curseur = dernier;
            InsererNoeudPoint(&curseur, dernier->X, dernier->Y, dernier->Identifiant,
                              DRAPEAU_PLUME_LEVEE);
            ++nombre;
        }
    };
    const bool connue = apercu != nullptr && apercu->Complet && !(copies && apercu->PointSeul);
    if (connue) {
        // No copy to make, and the box and the count are known: the points are dropped as they
        // are written.
        boite = {apercu->Xmin, apercu->Xmax, apercu->Ymin, apercu->Ymax};
        nombre = apercu->Nombre;
        sauts.Prendre(std::move(apercu->Sauts));
    }
    for (NoeudPoint *p = connue ? nullptr : chaine.tete; p != nullptr;) {
        boite.Xmin = std::min(boite.Xmin, p->X);
        boite.Xmax = std::max(boite.Xmax, p->X);
        boite.Ymin = std::min(boite.Ymin, p->Y);
        boite.Ymax = std::max(boite.Ymax, p->Y);
        NoeudPoint *suivant = p->Suivant;
        const bool memeSequence = dernier != nullptr && p->Identifiant == dernier->Identifiant;
        if (memeSequence && ConfonduALaSortie(p->X, p->Y, dernier->X, dernier->Y)) {
            NoeudPoint *curseur = p;
            SupprimerNoeudPoint(&curseur);
        } else {
            if (dernier != nullptr) {
                finirDernier(p);
            }
            dernier = p;
            sauts.Noter(p);
            dernierSeulAvant = !memeSequence;
            ++nombre;
        }
        p = suivant;
    }
    if (dernier != nullptr) {
        finirDernier(nullptr);
    }

    const double xmin = boite.Xmin, ymin = boite.Ymin;
    int32_t statut = 0;
    if (famille == FamilleEnregistrement::Fichier) {
        statut = ReecrireTableau<PointFichier>(tableau, nombre, [&](PointFichier *r) {
            uint32_t numero = 0;
            EcrireEtLiberer(chaine, sauts, r, nombre, sizeof(PointFichier), connue,
                            [&](const NoeudPoint &p, bool changement) {
                                numero += changement;
                                r->X = static_cast<float>(p.X - xmin);
                                r->Y = static_cast<float>(p.Y - ymin);
                                EcrireCommande(*r, (p.Drapeaux & DRAPEAU_PLUME_LEVEE)
                                                       ? MORDRIX_PLUME_LEVEE
                                                       : MORDRIX_PLUME_BAS);
                                CodeSequencePourNumero(numero, r->CodeSequence);
                                ++r;
                            });
        });
    } else {
        statut = ReecrireTableau<PointSeq>(tableau, nombre, [&](PointSeq *r) {
            uint16_t numero = 0;
            EcrireEtLiberer(chaine, sauts, r, nombre, sizeof(PointSeq), connue,
                            [&](const NoeudPoint &p, bool changement) {
                                numero = static_cast<uint16_t>(numero + changement);
                                r->X = static_cast<float>(p.X - xmin);
                                r->Y = static_cast<float>(p.Y - ymin);
                                r->Flags = 0;
                                r->SeqNumber = static_cast<int16_t>(numero);
                                ++r;
                            });
        });
    }
    LibererChaine(&chaine.tete);
    if (statut != 0) {
        return statut;
    }
    if (etendue != nullptr) {
        *etendue = boite;
    }
    return static_cast<int32_t>(std::min<size_t>(nombre, INT32_MAX));
}
