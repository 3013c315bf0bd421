#include "geometry_library/src/lecture_sortie.h"

#include "geometry_library/src/tableau.h"

#include <algorithm>
#include <cmath>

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

    const double xmin = boite.Xmin, ymin = boite.Ymin;
    int32_t statut = 0;
    if (famille == FamilleEnregistrement::Fichier) {
        statut = ReecrireTableau<PointFichier>(tableau, nombre, [&](PointFichier *r) {
            uint32_t numero = 0;
            for (const NoeudPoint *p = chaine.tete; p != nullptr; p = p->Suivant, ++r) {
                if (p->Precedent != nullptr && p->Precedent->Identifiant != p->Identifiant) {
                    ++numero;
                }
                r->X = static_cast<float>(p->X - xmin);
                r->Y = static_cast<float>(p->Y - ymin);
                EcrireCommande(*r, (p->Drapeaux & DRAPEAU_PLUME_LEVEE) ? MORDRIX_PLUME_LEVEE
                                                                       : MORDRIX_PLUME_BAS);
                CodeSequencePourNumero(numero, r->CodeSequence);
            }
        });
    } else {
        statut = ReecrireTableau<PointSeq>(tableau, nombre, [&](PointSeq *r) {
            uint16_t numero = 0;
            for (const NoeudPoint *p = chaine.tete; p != nullptr; p = p->Suivant, ++r) {
                if (p->Precedent != nullptr && p->Precedent->Identifiant != p->Identifiant) {
                    ++numero;
                }
                r->X = static_cast<float>(p->X - xmin);
                r->Y = static_cast<float>(p->Y - ymin);
                r->Flags = 0;
                r->SeqNumber = static_cast<int16_t>(numero);
            }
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
