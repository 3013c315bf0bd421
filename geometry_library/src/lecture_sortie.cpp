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

size_t TaillePage()
{
    static const auto kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return kPage;
}

// Whether each page of [donnees, donnees + octets) is in memory (bit 0 of its byte), from the
// page holding `donnees` on. When the system cannot tell, every page counts as new.
std::vector<unsigned char> PagesPresentes(const void *donnees, size_t octets)
{
    const size_t page = TaillePage();
    const auto debut = reinterpret_cast<uintptr_t>(donnees);
    const uintptr_t base = debut - debut % page;
    std::vector<unsigned char> presentes((debut - base + octets + page - 1) / page);
    if (mincore(reinterpret_cast<void *>(base), presentes.size() * page, presentes.data()) != 0) {
        std::fill(presentes.begin(), presentes.end(), 0);
    }
    return presentes;
}

// While a large list is written out, its pages go back to the system as fast as the records
// bring new pages of the caller's array into memory, so that the list and the array are never
// whole at once. Pages of the array that are in memory already (the heap reuses what the caller
// freed, and clears it) raise nothing: none of the list goes back for them, or the next reading
// would pay a page fault for each list page given back.
class RestitutionAuRythme
{
public:
    RestitutionAuRythme(const void *donnees, size_t octets)
        : page_(TaillePage()), avant_(reinterpret_cast<uintptr_t>(donnees) % page_),
          presentes_(PagesPresentes(donnees, octets))
    {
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
// sequence differs from the point before) and frees it once written. At most `nombre` records
// of `taille` bytes fill the array at `donnees`: a large list gives pages back as they do.
template <class Ecrire>
void EcrireEtLiberer(ChainePoints &chaine, SautsDeLaListe &sauts, const void *donnees,
                     size_t nombre, size_t taille, Ecrire &&ecrire)
{
    sauts.Commencer();
    std::optional<RestitutionAuRythme> restitution;
    if (nombre >= kGrandeListe) {
        restitution.emplace(donnees, nombre * taille);
    }
    constexpr size_t kPas = 256;
    int32_t avant = 0;
    size_t ecrits = 0;
    while (chaine.tete != nullptr) {
        if (restitution && ecrits % kPas == 0) {
            restitution->Avant((ecrits + kPas) * taille);
        }
        NoeudPoint *p = chaine.tete;
        sauts.Passer(p);
        const bool changement = ecrits > 0 && p->Identifiant != avant;
        if (ecrits < nombre) {
            ecrire(*p, changement);
            avant = p->Identifiant;
            ++ecrits;
        }
        chaine.tete = p->Suivant;
        if (chaine.tete != nullptr) {
            chaine.tete->Precedent = nullptr;
        }
        delete p;
    }
}

// Writes `nombre` records of `famille` into `tableau`, moved to start at the box's corner:
// marche(donnees, taille, ecrire) calls ecrire(x, y, changement, plumeLevee) for each record in
// order (changement: its sequence differs from the record before).
template <class Marche>
int32_t EcrireEnregistrements(MxSafeArray *tableau, FamilleEnregistrement famille, size_t nombre,
                              const EtenduePoints &boite, Marche &&marche)
{
    const double xmin = boite.Xmin, ymin = boite.Ymin;
    if (famille == FamilleEnregistrement::Fichier) {
        return ReecrireTableau<PointFichier>(tableau, nombre, [&](PointFichier *r) {
            uint32_t numero = 0;
            marche(r, sizeof(PointFichier),
                   [&](double x, double y, bool changement, bool plumeLevee) {
                       numero += changement;
                       r->X = static_cast<float>(x - xmin);
                       r->Y = static_cast<float>(y - ymin);
                       EcrireCommande(*r, plumeLevee ? MORDRIX_PLUME_LEVEE : MORDRIX_PLUME_BAS);
                       CodeSequencePourNumero(numero, r->CodeSequence);
                       ++r;
                   });
        });
    }
    return ReecrireTableau<PointSeq>(tableau, nombre, [&](PointSeq *r) {
        uint16_t numero = 0;
        marche(r, sizeof(PointSeq), [&](double x, double y, bool changement, bool) {
            numero = static_cast<uint16_t>(numero + changement);
            r->X = static_cast<float>(x - xmin);
            r->Y = static_cast<float>(y - ymin);
            r->Flags = 0;
            r->SeqNumber = static_cast<int16_t>(numero);
            ++r;
        });
    });
}

int32_t Conclure(int32_t statut, size_t nombre, const EtenduePoints &boite, EtenduePoints *etendue)
{
    if (statut != 0) {
        return statut;
    }
    if (etendue != nullptr) {
        *etendue = boite;
    }
    return static_cast<int32_t>(std::min<size_t>(nombre, INT32_MAX));
}

// Bytes of the pages of [donnees, donnees + octets) that are not in memory yet.
size_t OctetsAbsents(const void *donnees, size_t octets)
{
    const std::vector<unsigned char> presentes = PagesPresentes(donnees, octets);
    const auto absentes = std::count_if(presentes.begin(), presentes.end(),
                                        [](unsigned char p) { return (p & 1) == 0; });
    return static_cast<size_t>(absentes) * TaillePage();
}

// The first point of a profile in the direction it is emitted.
const double *PremierDuProfil(const ProfilCompact &profil)
{
    return profil.Points + (profil.Inverse ? 2 * (profil.Nombre - 1) : 0);
}

// Walks the points of a compact drawing in cutting order: vu(x, y) for each, and
// garde(x, y, changement, plumeLevee) for each record the output makes of them. A point of the
// same sequence as the point kept before it and within 1e-6 of it in x and in y is dropped;
// with `copies`, a point alone in its sequence is followed by a pen-up copy.
template <class Vu, class Garde>
void Garder(const DessinCompact &dessin, bool copies, Vu &&vu, Garde &&garde)
{
    bool premier = true, seul = false;
    int32_t avant = 0;
    double xAvant = 0, yAvant = 0;
    for (const ProfilCompact *e = dessin.Premier; e != nullptr; e = e->Suivant) {
        const ProfilCompact &profil = *e;
        const int32_t identifiant = profil.Identifiant;
        const size_t dernier = 2 * (profil.Nombre - 1);
        for (size_t k = 0; k <= dernier; k += 2) {
            const double *p = profil.Points + (profil.Inverse ? dernier - k : k);
            const double x = p[0], y = p[1];
            vu(x, y);
            const bool changement = !premier && identifiant != avant;
            if (!premier && !changement && ConfonduALaSortie(x, y, xAvant, yAvant)) {
                continue;
            }
            if (changement && copies && seul) {
                garde(xAvant, yAvant, false, true);
            }
            garde(x, y, changement, false);
            seul = premier || changement;
            premier = false;
            avant = identifiant;
            xAvant = x;
            yAvant = y;
        }
    }
    if (!premier && copies && seul) {
        garde(xAvant, yAvant, false, true);
    }
}

} // namespace

int32_t SortirPointsLus(ChainePoints &chaine, MxSafeArray *tableau, FamilleEnregistrement famille,
                        EtenduePoints *etendue)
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
    for (NoeudPoint *p = chaine.tete; p != nullptr;) {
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

    const int32_t statut = EcrireEnregistrements(
        tableau, famille, nombre, boite, [&](const void *donnees, size_t taille, auto &&ecrire) {
            EcrireEtLiberer(
                chaine, sauts, donnees, nombre, taille, [&](const NoeudPoint &p, bool changement) {
                    ecrire(p.X, p.Y, changement, (p.Drapeaux & DRAPEAU_PLUME_LEVEE) != 0);
                });
        });
    LibererChaine(&chaine.tete);
    return Conclure(statut, nombre, boite, etendue);
}

int32_t SortirDessinCompact(DessinCompact &dessin, MxSafeArray *tableau,
                            FamilleEnregistrement famille, EtenduePoints *etendue)
{
    if (dessin.Premier == nullptr) {
        return MORDRIX_ERR_RIEN_LU;
    }
    // The same rules as SortirPointsLus, on points that cannot be taken out or added to: the
    // points dropped and the pen-up copies are found again as the records are written.
    const bool copies = famille == FamilleEnregistrement::Fichier;
    const ApercuChaine &apercu = dessin.Apercu;
    EtenduePoints boite{apercu.Xmin, apercu.Xmax, apercu.Ymin, apercu.Ymax};
    size_t nombre = apercu.Nombre;
    if (!apercu.Complet || (copies && apercu.PointSeul)) {
        // The notes cannot stand for the first walk: it is made.
        const double *p = PremierDuProfil(*dessin.Premier);
        boite = {p[0], p[0], p[1], p[1]};
        nombre = 0;
        Garder(
            dessin, copies,
            [&](double x, double y) {
                boite.Xmin = std::min(boite.Xmin, x);
                boite.Xmax = std::max(boite.Xmax, x);
                boite.Ymin = std::min(boite.Ymin, y);
                boite.Ymax = std::max(boite.Ymax, y);
            },
            [&](double, double, bool, bool) { ++nombre; });
    }
    const int32_t statut = EcrireEnregistrements(
        tableau, famille, nombre, boite, [&](const void *donnees, size_t taille, auto &&ecrire) {
            if (nombre >= kGrandeListe) {
                // The blocks the points waited in are kept for the next reading, unless these
                // records need the pages.
                RendreReserveAuSysteme(OctetsAbsents(donnees, nombre * taille));
            }
            size_t ecrits = 0;
            Garder(
                dessin, copies, [](double, double) {},
                [&](double x, double y, bool changement, bool plumeLevee) {
                    if (ecrits < nombre) {
                        ecrire(x, y, changement, plumeLevee);
                        ++ecrits;
                    }
                });
        });
    return Conclure(statut, nombre, boite, etendue);
}
