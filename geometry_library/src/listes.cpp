#include "geometry_library/src/listes.h"

#include "geometry_library/src/tableau.h"

#include <vector>

namespace {

// Both node types link the same way through Suivant and Precedent.
template <class Noeud> void LierApresCurseur(Noeud **curseur, Noeud *nouveau)
{
    if (Noeud *avant = *curseur) {
        nouveau->Precedent = avant;
        nouveau->Suivant = avant->Suivant;
        if (avant->Suivant != nullptr) {
            avant->Suivant->Precedent = nouveau;
        }
        avant->Suivant = nouveau;
    }
    *curseur = nouveau;
}

template <class Noeud> void SupprimerSousCurseur(Noeud **curseur)
{
    Noeud *noeud = *curseur;
    if (noeud == nullptr) {
        return;
    }
    if (noeud->Precedent != nullptr) {
        noeud->Precedent->Suivant = noeud->Suivant;
    }
    if (noeud->Suivant != nullptr) {
        noeud->Suivant->Precedent = noeud->Precedent;
    }
    *curseur = noeud->Precedent != nullptr ? noeud->Precedent : noeud->Suivant;
    delete noeud;
}

} // namespace

void InsererNoeudPoint(NoeudPoint **curseur, double x, double y, int32_t identifiant,
                       int32_t drapeaux)
{
    NoeudPoint *nouveau = new NoeudPoint;
    nouveau->X = x;
    nouveau->Y = y;
    nouveau->Identifiant = identifiant;
    nouveau->Drapeaux = drapeaux;
    LierApresCurseur(curseur, nouveau);
}

void SupprimerNoeudPoint(NoeudPoint **curseur)
{
    SupprimerSousCurseur(curseur);
}

void InsererNoeudSequence(NoeudSequence **curseur, NoeudPoint *premier)
{
    NoeudSequence *nouveau = new NoeudSequence;
    nouveau->Tete = premier;
    LierApresCurseur(curseur, nouveau);
}

void SupprimerNoeudSequence(NoeudSequence **curseur)
{
    SupprimerSousCurseur(curseur);
}

void LibererChaine(NoeudPoint **curseur)
{
    while (*curseur != nullptr) {
        SupprimerNoeudPoint(curseur);
    }
}

void LibererSequences(NoeudSequence **curseur)
{
    // Nested lists are freed with an explicit stack: nesting can be as deep as the drawing has
    // profiles.
    std::vector<NoeudSequence *> listes;
    if (*curseur != nullptr) {
        listes.push_back(*curseur);
    }
    *curseur = nullptr;
    while (!listes.empty()) {
        NoeudSequence *liste = listes.back();
        listes.pop_back();
        while (liste != nullptr) {
            if (liste->PremierEnfant != nullptr) {
                listes.push_back(liste->PremierEnfant);
                liste->PremierEnfant = nullptr;
            }
            NoeudPoint *point = liste->Tete;
            LibererChaine(&point);
            NoeudSequence *suivante = liste->Suivant;
            delete liste;
            liste = suivante;
        }
    }
}

namespace {

// Builds the runs of either record layout; `marque(i)` gives the sequence mark of record i and
// `coin(i)` whether it is a corner.
template <class Enregistrement, class Marque, class Coin>
NoeudSequence *ConstruireSequences(const Enregistrement *enregistrements, std::size_t n,
                                   Marque marque, Coin coin)
{
    ListeSequences liste;
    NoeudSequence *courante = nullptr;
    NoeudPoint *dernier = nullptr;
    int32_t identifiant = -1;
    for (std::size_t i = 0; i < n; ++i) {
        const Enregistrement &e = enregistrements[i];
        const int32_t drapeaux = coin(e) ? DRAPEAU_COIN : 0;
        if (i == 0 || marque(e) != marque(enregistrements[i - 1])) {
            ++identifiant;
            // The new run starts a chain of its own: the cursor starts empty.
            NoeudPoint *premier = nullptr;
            InsererNoeudPoint(&premier, e.X, e.Y, identifiant, drapeaux);
            try {
                InsererNoeudSequence(&courante, premier);
            } catch (...) {
                LibererChaine(&premier);
                throw;
            }
            if (liste.tete == nullptr) {
                liste.tete = courante;
            }
            dernier = premier;
        } else {
            InsererNoeudPoint(&dernier, e.X, e.Y, identifiant, drapeaux);
        }
        courante->Queue = dernier;
    }
    NoeudSequence *resultat = liste.tete;
    liste.tete = nullptr;
    return resultat;
}

} // namespace

NoeudSequence *ConstruireSequencesFichier(const PointFichier *enregistrements, std::size_t n)
{
    return ConstruireSequences(
        enregistrements, n, [](const PointFichier &e) { return OctetBas(e.CodeSequence[1]); },
        [](const PointFichier &e) { return OctetBas(e.Commande[1]) == MORDRIX_PLUME_COIN; });
}

NoeudSequence *ConstruireSequencesSeq(const PointSeq *enregistrements, std::size_t n)
{
    return ConstruireSequences(
        enregistrements, n, [](const PointSeq &e) { return e.SeqNumber; },
        [](const PointSeq &e) { return (e.Flags & MORDRIX_DRAPEAU_COIN) != 0; });
}
