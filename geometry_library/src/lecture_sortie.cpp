#include "geometry_library/src/lecture_sortie.h"

#include "geometry_library/src/tableau.h"

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr size_t kGrandeListe = size_t{1} << 20; // points, 40 MB of list

// Hands every point of the chain, front to back, to `ecrire(point, changement)` (changement: its
// sequence differs from the point before) and frees it once written.
template <class Ecrire> void EcrireEtLiberer(ChainePoints &chaine, Ecrire &&ecrire)
{
    int32_t avant = 0;
    size_t ecrits = 0;
    while (chaine.tete != nullptr) {
        NoeudPoint *p = chaine.tete;
        ecrire(*p, ecrits > 0 && p->Identifiant != avant);
        avant = p->Identifiant;
        chaine.tete = p->Suivant;
        if (chaine.tete != nullptr) {
            chaine.tete->Precedent = nullptr;
        }
        delete p;
        ++ecrits;
    }
}

} // namespace

int32_t SortirPointsLus(ChainePoints &chaine, MxSafeArray *tableau, FamilleEnregistrement famille,
                        EtenduePoints *etendue)
{
    if (chaine.tete == nullptr) {
        return MORDRIX_ERR_RIEN_LU;
    }
    EtenduePoints boite{chaine.tete->X, chaine.tete->X, chaine.tete->Y, chaine.tete->Y};
    for (const NoeudPoint *p = chaine.tete; p != nullptr; p = p->Suivant) {
        boite.Xmin = std::min(boite.Xmin, p->X);
        boite.Xmax = std::max(boite.Xmax, p->X);
        boite.Ymin = std::min(boite.Ymin, p->Y);
        boite.Ymax = std::max(boite.Ymax, p->Y);
    }

    // Near-duplicates of the point before, within one sequence.
    for (NoeudPoint *p = chaine.tete->Suivant; p != nullptr;) {
        NoeudPoint *avant = p->Precedent;
        if (p->Identifiant == avant->Identifiant && std::fabs(p->X - avant->X) < 1e-6 &&
            std::fabs(p->Y - avant->Y) < 1e-6) {
            NoeudPoint *suivant = p->Suivant;
            NoeudPoint *curseur = p;
            SupprimerNoeudPoint(&curseur);
            p = suivant;
        } else {
            p = p->Suivant;
        }
    }

    // The French-named records mark the single point of a sequence with a pen-up copy.
    size_t nombre = 0;
    for (NoeudPoint *p = chaine.tete; p != nullptr; p = p->Suivant) {
        ++nombre;
        const bool seulAvant =
            p->Precedent == nullptr || p->Precedent->Identifiant != p->Identifiant;
        const bool seulApres = p->Suivant == nullptr || p->Suivant->Identifiant != p->Identifiant;
        if (famille == FamilleEnregistrement::Fichier && seulAvant && seulApres) {
            NoeudPoint *curseur = p;
            InsererNoeudPoint(&curseur, p->X, p->Y, p->Identifiant, DRAPEAU_PLUME_LEVEE);
            p = curseur;
            ++nombre;
        }
    }

#if defined(__GLIBC__)
    // The caller's array comes next, cleared by the allocator wherever it reuses the heap: on a
    // large drawing, the pages the reading and the organisation freed there would all be touched
    // again at once, on top of the whole list. Given back first, the array's pages come one by
    // one as it fills.
    if (nombre >= kGrandeListe) {
        malloc_trim(0);
    }
#endif
    const double xmin = boite.Xmin, ymin = boite.Ymin;
    int32_t statut = 0;
    if (famille == FamilleEnregistrement::Fichier) {
        statut = ReecrireTableau<PointFichier>(tableau, nombre, [&](PointFichier *r) {
            uint32_t numero = 0;
            EcrireEtLiberer(chaine, [&](const NoeudPoint &p, bool changement) {
                numero += changement;
                r->X = static_cast<float>(p.X - xmin);
                r->Y = static_cast<float>(p.Y - ymin);
                EcrireCommande(*r, (p.Drapeaux & DRAPEAU_PLUME_LEVEE) ? MORDRIX_PLUME_LEVEE
                                                                      : MORDRIX_PLUME_BAS);
                CodeSequencePourNumero(numero, r->CodeSequence);
                ++r;
            });
        });
    } else {
        statut = ReecrireTableau<PointSeq>(tableau, nombre, [&](PointSeq *r) {
            uint16_t numero = 0;
            EcrireEtLiberer(chaine, [&](const NoeudPoint &p, bool changement) {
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
