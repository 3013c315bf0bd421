#include "geometry_library/src/organisation.h"

#include "geometry_library/src/geometrie.h"
#include "geometry_library/src/tableau.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Start value of the searches for a smallest value.
constexpr double TRES_GRAND = 9.99999999e107;

bool SeRejoignent(const NoeudPoint *a, const NoeudPoint *b)
{
    return std::fabs(a->X - b->X) < TOLERANCE_SOUDURE && std::fabs(a->Y - b->Y) < TOLERANCE_SOUDURE;
}

void DonnerIdentifiant(NoeudSequence *sequence, int32_t identifiant)
{
    for (NoeudPoint *point = sequence->Tete; point != nullptr; point = point->Suivant) {
        point->Identifiant = identifiant;
    }
}

// Takes a sequence out of its list (it is never the list's first node here) and frees the node.
void RetirerDeLaListe(NoeudSequence *sequence)
{
    NoeudSequence *curseur = sequence;
    SupprimerNoeudSequence(&curseur);
}

// Cuts a flat chain into a sequence list at every change of id. On failure the chain and the
// nodes built so far are freed.
NoeudSequence *CouperEnSequences(NoeudPoint *premier)
{
    ListeSequences liste;
    NoeudSequence *courante = nullptr;
    NoeudPoint *reste = premier;
    try {
        while (reste != nullptr) {
            InsererNoeudSequence(&courante, reste);
            if (liste.tete == nullptr) {
                liste.tete = courante;
            }
            NoeudPoint *dernier = reste;
            while (dernier->Suivant != nullptr &&
                   dernier->Suivant->Identifiant == dernier->Identifiant) {
                dernier = dernier->Suivant;
            }
            courante->Queue = dernier;
            reste = dernier->Suivant;
            dernier->Suivant = nullptr;
            if (reste != nullptr) {
                reste->Precedent = nullptr;
            }
        }
    } catch (...) {
        LibererChaine(&reste);
        throw;
    }
    NoeudSequence *resultat = liste.tete;
    liste.tete = nullptr;
    return resultat;
}

// Starts a closed sequence at its largest x (then smallest y, then first met), keeping the
// former first and last points side by side and closing on a copy of the new start.
void CommencerAuPointLePlusADroite(NoeudSequence *sequence)
{
    NoeudPoint *choisi = sequence->Tete;
    for (NoeudPoint *point = sequence->Tete->Suivant; point != nullptr; point = point->Suivant) {
        if (point->X > choisi->X || (point->X == choisi->X && point->Y < choisi->Y)) {
            choisi = point;
        }
    }
    if (choisi == sequence->Tete) {
        return;
    }
    // The copy is made before any link changes, so a failed allocation leaves the chain whole.
    NoeudPoint *copie = nullptr;
    InsererNoeudPoint(&copie, choisi->X, choisi->Y, choisi->Identifiant, 0);
    NoeudPoint *tete = sequence->Tete;
    NoeudPoint *queue = sequence->Queue;
    queue->Suivant = tete;
    tete->Precedent = queue;
    NoeudPoint *avant = choisi->Precedent;
    avant->Suivant = copie;
    copie->Precedent = avant;
    choisi->Precedent = nullptr;
    sequence->Tete = choisi;
    sequence->Queue = copie;
}

// Distance between two boxes for the ordering: the smallest of the squared distances between
// same corners.
double DistanceCoins(const NoeudSequence *a, const NoeudSequence *b)
{
    auto carre = [](double dx, double dy) { return dx * dx + dy * dy; };
    const double d1 = carre(a->Xmin - b->Xmin, a->Ymin - b->Ymin);
    const double d2 = carre(a->Xmax - b->Xmax, a->Ymax - b->Ymax);
    const double d3 = carre(a->Xmax - b->Xmax, a->Ymin - b->Ymin);
    const double d4 = carre(a->Xmin - b->Xmin, a->Ymax - b->Ymax);
    return std::min(std::min(d1, d2), std::min(d3, d4));
}

// Relinks `noeuds` as one sibling list in that order; the first node carries `parent`.
NoeudSequence *Relier(const std::vector<NoeudSequence *> &noeuds, NoeudSequence *parent)
{
    NoeudSequence *precedent = nullptr;
    for (NoeudSequence *noeud : noeuds) {
        noeud->Precedent = precedent;
        noeud->Suivant = nullptr;
        noeud->Parent = nullptr;
        if (precedent != nullptr) {
            precedent->Suivant = noeud;
        }
        precedent = noeud;
    }
    if (noeuds.empty()) {
        return nullptr;
    }
    noeuds.front()->Parent = parent;
    return noeuds.front();
}

// Orders one list of siblings by nearest jumps from (x, y); returns the new first node.
NoeudSequence *OrdonnerUneListe(NoeudSequence *premier, double x, double y)
{
    std::vector<NoeudSequence *> restants;
    for (NoeudSequence *s = premier; s != nullptr; s = s->Suivant) {
        restants.push_back(s);
    }
    std::vector<NoeudSequence *> choisis;
    choisis.reserve(restants.size());
    NoeudSequence *parent = premier->Parent;
    std::size_t meilleur = 0;
    double meilleureDistance = TRES_GRAND;
    for (std::size_t i = 0; i < restants.size(); ++i) {
        const double dx = restants[i]->Xmin - x;
        const double dy = restants[i]->Ymin - y;
        const double d = dx * dx + dy * dy;
        if (d < meilleureDistance) {
            meilleureDistance = d;
            meilleur = i;
        }
    }
    while (true) {
        NoeudSequence *choisi = restants[meilleur];
        choisis.push_back(choisi);
        restants.erase(restants.begin() + static_cast<std::ptrdiff_t>(meilleur));
        if (restants.empty()) {
            break;
        }
        meilleur = 0;
        meilleureDistance = TRES_GRAND;
        for (std::size_t i = 0; i < restants.size(); ++i) {
            const double d = DistanceCoins(choisi, restants[i]);
            if (d < meilleureDistance) {
                meilleureDistance = d;
                meilleur = i;
            }
        }
    }
    return Relier(choisis, parent);
}

} // namespace

void JoindreExtremites(NoeudSequence *liste)
{
    for (NoeudSequence *e = liste; e != nullptr; e = e->Suivant) {
        NoeudSequence *s = e->Suivant;
        bool retournee = false;
        while (s != nullptr) {
            if (SeRejoignent(e->Queue, s->Tete)) {
                DonnerIdentifiant(s, e->Tete->Identifiant);
                e->Queue->Suivant = s->Tete;
                s->Tete->Precedent = e->Queue;
                e->Queue = s->Queue;
                RetirerDeLaListe(s);
                s = e->Suivant;
                retournee = false;
            } else if (SeRejoignent(e->Tete, s->Queue)) {
                DonnerIdentifiant(s, e->Tete->Identifiant);
                s->Queue->Suivant = e->Tete;
                e->Tete->Precedent = s->Queue;
                e->Tete = s->Tete;
                RetirerDeLaListe(s);
                s = e->Suivant;
                retournee = false;
            } else if (!retournee &&
                       (SeRejoignent(e->Queue, s->Queue) || SeRejoignent(e->Tete, s->Tete))) {
                // Reversed, the piece now meets E end to start and joins on the next test.
                InverserSequence(s);
                retournee = true;
            } else {
                s = s->Suivant;
                retournee = false;
            }
        }
    }
}

void ImbriquerContours(NoeudSequence **curseur)
{
    NoeudSequence *s = *curseur;
    while (s != nullptr && s->Suivant != nullptr) {
        NoeudSequence *suivante = s->Suivant;
        for (NoeudSequence *p = s->Suivant; p != nullptr; p = p->Suivant) {
            const bool boiteContient = p->Xmin <= s->Xmin && s->Xmax <= p->Xmax &&
                                       p->Ymin <= s->Ymin && s->Ymax <= p->Ymax;
            if (!boiteContient ||
                PointDansPolygone(s->Tete->X, s->Tete->Y, p->Tete, p->Queue) != 1) {
                continue;
            }
            // Out of the top-level list...
            if (s->Precedent != nullptr) {
                s->Precedent->Suivant = s->Suivant;
            } else {
                *curseur = s->Suivant;
            }
            s->Suivant->Precedent = s->Precedent;
            // ... and first of P's children, taking over the Parent mark.
            NoeudSequence *ancien = p->PremierEnfant;
            s->Precedent = nullptr;
            s->Suivant = ancien;
            s->Parent = p;
            if (ancien != nullptr) {
                ancien->Precedent = s;
                ancien->Parent = nullptr;
            }
            p->PremierEnfant = s;
            break;
        }
        s = suivante;
    }
}

void OrdonnerPlusProche(NoeudSequence **curseur, double x, double y)
{
    struct Tache
    {
        NoeudSequence **liste;
        double x, y;
    };
    std::vector<Tache> taches{{curseur, x, y}};
    while (!taches.empty()) {
        const Tache tache = taches.back();
        taches.pop_back();
        if (*tache.liste == nullptr) {
            continue;
        }
        *tache.liste = OrdonnerUneListe(*tache.liste, tache.x, tache.y);
        for (NoeudSequence *s = *tache.liste; s != nullptr; s = s->Suivant) {
            if (s->PremierEnfant != nullptr) {
                taches.push_back({&s->PremierEnfant, s->Xmin, s->Ymin});
            }
        }
    }
}

void TrierEtImbriquer(NoeudSequence **curseur)
{
    if (*curseur == nullptr) {
        return;
    }
    if ((*curseur)->Suivant == nullptr) {
        CalculEncombrement(*curseur);
        return;
    }
    double xDepart = TRES_GRAND, yDepart = TRES_GRAND;
    std::vector<NoeudSequence *> noeuds;
    for (NoeudSequence *s = *curseur; s != nullptr; s = s->Suivant) {
        CalculEncombrement(s);
        xDepart = std::min(xDepart, s->Xmin);
        yDepart = std::min(yDepart, s->Ymin);
        noeuds.push_back(s);
    }
    // Smallest box first; equal areas keep their order. A box of no finite area sorts last.
    auto aire = [](const NoeudSequence *s) {
        const double a = (s->Xmax - s->Xmin) * (s->Ymax - s->Ymin);
        return std::isnan(a) ? HUGE_VAL : a;
    };
    std::stable_sort(
        noeuds.begin(), noeuds.end(),
        [&](const NoeudSequence *a, const NoeudSequence *b) { return aire(a) < aire(b); });
    *curseur = Relier(noeuds, nullptr);
    ImbriquerContours(curseur);
    OrdonnerPlusProche(curseur, xDepart, yDepart);
}

NoeudPoint *AplatirSequences(NoeudSequence **curseur, const EtapeAplatissement &etape)
{
    ListeSequences arbre;
    arbre.tete = *curseur;
    *curseur = nullptr;
    ChainePoints chaine;
    NoeudPoint *queue = nullptr;
    // Post-order walk with an explicit stack: children first, then the sequence itself.
    struct Cadre
    {
        NoeudSequence *sequence;
        int profondeur;
        bool enfantsFaits;
    };
    std::vector<Cadre> pile{{arbre.tete, 0, false}};
    while (!pile.empty()) {
        Cadre &cadre = pile.back();
        NoeudSequence *s = cadre.sequence;
        if (s == nullptr) {
            pile.pop_back();
            continue;
        }
        const int profondeur = cadre.profondeur;
        if (!cadre.enfantsFaits) {
            cadre.enfantsFaits = true;
            pile.push_back({s->PremierEnfant, profondeur + 1, false});
            continue;
        }
        cadre.sequence = s->Suivant;
        cadre.enfantsFaits = false;
        if (etape) {
            etape(s, profondeur);
        }
        // The sequence leaves the tree: detach it so the owner never reaches it twice.
        if (s == arbre.tete) {
            arbre.tete = s->Suivant;
        }
        if (s->Precedent != nullptr) {
            s->Precedent->Suivant = s->Suivant;
        }
        if (s->Suivant != nullptr) {
            s->Suivant->Precedent = s->Precedent;
            s->Suivant->Parent = s->Parent;
        }
        if (s->Parent != nullptr && s->Parent->PremierEnfant == s) {
            s->Parent->PremierEnfant = s->Suivant;
        }
        if (s->Tete != nullptr) {
            if (queue != nullptr) {
                queue->Suivant = s->Tete;
                s->Tete->Precedent = queue;
            } else {
                chaine.tete = s->Tete;
            }
            queue = s->Queue != nullptr ? s->Queue : s->Tete;
            while (queue->Suivant != nullptr) {
                queue = queue->Suivant;
            }
        }
        delete s;
    }
    NoeudPoint *premier = chaine.tete;
    chaine.tete = nullptr;
    return premier;
}

void OrganiserSequences(NoeudPoint **curseur)
{
    if (*curseur == nullptr) {
        return;
    }
    ListeSequences liste;
    NoeudPoint *premier = *curseur;
    *curseur = nullptr;
    liste.tete = CouperEnSequences(premier);
    JoindreExtremites(liste.tete);
    const bool plusieurs = liste.tete->Suivant != nullptr;
    for (NoeudSequence *s = liste.tete; s != nullptr; s = s->Suivant) {
        SimplifierSequence(s, TOLERANCE_SOUDURE);
        CalculEncombrement(s);
        if (s->Fermee == 1) {
            CommencerAuPointLePlusADroite(s);
            if (s->Aire2 < 0) {
                InverserSequence(s);
            }
        } else if (plusieurs) {
            if (s->Aire2 < 0) {
                InverserSequence(s);
            }
        } else if (s->Queue->X > s->Tete->X) {
            InverserSequence(s);
        }
    }
    TrierEtImbriquer(&liste.tete);
    // Holes (odd depth) run the other way round from the profiles holding them.
    *curseur = AplatirSequences(&liste.tete, [](NoeudSequence *s, int profondeur) {
        if (profondeur % 2 == 1) {
            InverserSequence(s);
        }
    });
}

int32_t SeqOrganize(MxSafeArray **points)
{
    return ProtegerExport<int32_t>([&]() -> int32_t {
        MxSafeArray *tableau = TableauVerifie(points, sizeof(PointSeq));
        if (tableau == nullptr) {
            return MORDRIX_ERR_ACCES_TABLEAU;
        }
        ListeSequences liste;
        {
            AccesTableau acces(tableau);
            if (!acces.Ouvert()) {
                return MORDRIX_ERR_ACCES_TABLEAU;
            }
            if (acces.Nombre() == 0) {
                return MORDRIX_OK;
            }
            liste.tete = ConstruireSequencesSeq(acces.Enregistrements<PointSeq>(), acces.Nombre());
        }
        for (NoeudSequence *s = liste.tete; s != nullptr; s = s->Suivant) {
            CalculEncombrement(s);
        }
        TrierEtImbriquer(&liste.tete);
        ChainePoints chaine;
        chaine.tete = AplatirSequences(&liste.tete);
        // Points repeated in place within one sequence are dropped (compared with the last
        // point kept).
        const double proche = static_cast<double>(1e-6f);
        std::size_t nombre = 0;
        for (NoeudPoint *point = chaine.tete; point != nullptr;) {
            NoeudPoint *garde = point->Precedent;
            if (garde != nullptr && garde->Identifiant == point->Identifiant &&
                std::fabs(point->X - garde->X) < proche &&
                std::fabs(point->Y - garde->Y) < proche) {
                NoeudPoint *suivant = point->Suivant;
                NoeudPoint *curseur = point;
                SupprimerNoeudPoint(&curseur);
                point = suivant;
                continue;
            }
            ++nombre;
            point = point->Suivant;
        }
        const int32_t statut =
            ReecrireTableau<PointSeq>(tableau, nombre, [&](PointSeq *enregistrements) {
                int16_t numero = 0;
                std::size_t i = 0;
                for (const NoeudPoint *point = chaine.tete; point != nullptr;
                     point = point->Suivant, ++i) {
                    if (point->Precedent != nullptr &&
                        point->Identifiant != point->Precedent->Identifiant) {
                        ++numero;
                    }
                    enregistrements[i].X = static_cast<float>(point->X);
                    enregistrements[i].Y = static_cast<float>(point->Y);
                    enregistrements[i].Flags = static_cast<int16_t>(point->Drapeaux & DRAPEAU_COIN);
                    enregistrements[i].SeqNumber = numero;
                }
            });
        return statut != 0 ? statut : MORDRIX_OK;
    });
}
