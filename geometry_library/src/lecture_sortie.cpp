#include "geometry_library/src/lecture_sortie.h"

#include "geometry_library/src/tableau.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr size_t kGrandeListe = size_t{1} << 20; // points, 40 MB of list

// Hands every point of the chain, front to back, to `ecrire(point, changement)` (changement: its
// sequence differs from the point before) and frees it once written. With `restitution`, the
// list may give back as many bytes as the records of `taille` written take.
template <class Ecrire>
void EcrireEtLiberer(ChainePoints &chaine, RestitutionPagesPoints *restitution, size_t taille,
                     Ecrire &&ecrire)
{
    constexpr size_t kPas = 256;
    int32_t avant = 0;
    size_t ecrits = 0;
    while (chaine.tete != nullptr) {
        if (restitution != nullptr && ecrits % kPas == 0) {
            restitution->Permettre(kPas * taille);
        }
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
    // One walk over the list (millions of points lie far apart in memory): the box of every
    // point, near-duplicates of the point kept before them within one sequence dropped, and the
    // single point of a sequence marked with a pen-up copy in the French-named records. Whether
    // a point is alone is known once the next point kept is.
    EtenduePoints boite{chaine.tete->X, chaine.tete->X, chaine.tete->Y, chaine.tete->Y};
    const bool copies = famille == FamilleEnregistrement::Fichier;
    size_t nombre = 0;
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
        if (memeSequence && std::fabs(p->X - dernier->X) < 1e-6 &&
            std::fabs(p->Y - dernier->Y) < 1e-6) {
            NoeudPoint *curseur = p;
            SupprimerNoeudPoint(&curseur);
        } else {
            if (dernier != nullptr) {
                finirDernier(p);
            }
            dernier = p;
            dernierSeulAvant = !memeSequence;
            ++nombre;
        }
        p = suivant;
    }
    finirDernier(nullptr);

    const double xmin = boite.Xmin, ymin = boite.Ymin;
    int32_t statut = 0;
    // The list shrinks page by page as the array fills, so that both are never whole at once.
    std::optional<RestitutionPagesPoints> restitution;
    if (nombre >= kGrandeListe) {
        restitution.emplace();
    }
    RestitutionPagesPoints *rendre = restitution ? &*restitution : nullptr;
    if (famille == FamilleEnregistrement::Fichier) {
        statut = ReecrireTableau<PointFichier>(tableau, nombre, [&](PointFichier *r) {
            uint32_t numero = 0;
            EcrireEtLiberer(
                chaine, rendre, sizeof(PointFichier), [&](const NoeudPoint &p, bool changement) {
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
            EcrireEtLiberer(chaine, rendre, sizeof(PointSeq),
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
