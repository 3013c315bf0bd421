#include "geometry_library/src/decalage.h"

#include "geometry_library/src/geometrie.h"
#include "geometry_library/src/grille.h"
#include "geometry_library/src/organisation.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

struct Point2
{
    double x, y;
};

bool EstCoin(const NoeudPoint *p)
{
    return p->Drapeaux == DRAPEAU_COIN;
}

// Equal points always coincide, whatever the tolerance (a tolerance of 0 or below would
// otherwise let a zero-length segment through, whose offset line does not exist).
bool Coincident(const NoeudPoint *p, const NoeudPoint *q, double t)
{
    return (p->X == q->X && p->Y == q->Y) ||
           (std::fabs(p->X - q->X) < t && std::fabs(p->Y - q->Y) < t);
}

// The line a x + b y + c = 0 through p and p1, moved by d to the right of p -> p1.
struct LigneDecalee
{
    double a, b, c;

    LigneDecalee(const NoeudPoint *p, const NoeudPoint *p1, double d)
    {
        a = p1->Y - p->Y;
        b = p->X - p1->X;
        c = p->Y * p1->X - p1->Y * p->X - d * std::sqrt(a * a + b * b);
    }
    // Foot of the perpendicular from q; `repli` when the line has no direction (q and its
    // successor equal, which only a corner point can leave behind).
    Point2 Pied(const NoeudPoint *q, Point2 repli) const
    {
        Point2 f;
        if (PiedPerpendiculaire(a, b, c, q->X, q->Y, &f.x, &f.y) != STATUT_CROISEMENT)
            return repli;
        return f;
    }
};

// Appends points to a sequence, all with one id.
class Ajout
{
public:
    Ajout(NoeudSequence *destination, int32_t id, BudgetDecalage &budget)
        : dest_(destination), queue_(destination->Queue), id_(id), budget_(budget)
    {
    }
    NoeudPoint *operator()(Point2 p, int32_t drapeaux = 0)
    {
        budget_.PrendrePoints(1);
        InsererNoeudPoint(&queue_, p.x, p.y, id_, drapeaux);
        if (dest_->Tete == nullptr)
            dest_->Tete = queue_;
        dest_->Queue = queue_;
        return queue_;
    }
    // Arc about q from u to v (end points not repeated) with 2 floor(|v - u|) + 10 points,
    // counter-clockwise for d > 0 and clockwise otherwise, at radius |d|.
    void Arc(const NoeudPoint *q, Point2 u, Point2 v, double d)
    {
        double n = 2 * std::floor(std::hypot(v.x - u.x, v.y - u.y)) + 10;
        if (!(n >= 10))
            n = 10;
        budget_.Verifier(n);
        constexpr double DeuxPi = 2 * std::numbers::pi;
        double a1, a2;
        if (d > 0) {
            a1 = std::atan2(u.y - q->Y, u.x - q->X);
            a2 = std::atan2(v.y - q->Y, v.x - q->X);
            if (a1 > a2)
                a2 += DeuxPi;
        } else {
            a1 = std::atan2(q->Y - u.y, q->X - u.x);
            a2 = std::atan2(q->Y - v.y, q->X - v.x);
            if (a1 <= a2) {
                a1 += DeuxPi;
            } else {
                a1 += DeuxPi;
                a2 += DeuxPi;
            }
        }
        const long points = static_cast<long>(n);
        const double pas = (a2 - a1) / (n + 1);
        for (long k = 1; k <= points; ++k) {
            const double theta = a1 + static_cast<double>(k) * pas;
            (*this)({q->X + d * std::cos(theta), q->Y + d * std::sin(theta)});
        }
    }

private:
    NoeudSequence *dest_;
    NoeudPoint *queue_;
    int32_t id_;
    BudgetDecalage &budget_;
};

Point2 Position(const NoeudPoint *p)
{
    return {p->X, p->Y};
}

bool Croisement(Point2 p1, Point2 p2, Point2 p3, Point2 p4, Point2 &x)
{
    return IntersectionSegmentsValeurs(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, &x.x,
                                       &x.y) == STATUT_CROISEMENT;
}

// The raw offset of one source sequence (Fermee known) appended to the destination: each
// segment moved by d, outer corners rounded by an arc about the vertex, inner corners cut at
// the crossing of the moved segments, corner points kept sharp.
void DecalageBrutSequence(const NoeudSequence *source, NoeudSequence *destination, int32_t id,
                          double d, double t, BudgetDecalage &budget)
{
    const NoeudPoint *premier = source->Tete;
    if (premier == nullptr)
        return;
    Ajout ajout(destination, id, budget);
    const NoeudPoint *p = premier;
    while (p->Suivant != nullptr && Coincident(p, p->Suivant, t))
        p = p->Suivant;
    if (p->Suivant == nullptr) {
        ajout(Position(premier));
        return;
    }
    const NoeudPoint *p1 = p->Suivant;
    const LigneDecalee ligne(p, p1, d);
    const Point2 f0 = ligne.Pied(p, Position(p));
    NoeudPoint *noeudF0 = ajout(f0);

    const NoeudPoint *q = p1;
    while (q->Suivant != nullptr && !EstCoin(q) && Coincident(q, q->Suivant, t))
        q = q->Suivant;
    if (q->Suivant == nullptr) {
        ajout(ligne.Pied(q, f0));
        return;
    }
    Point2 e1 = ligne.Pied(q, f0);
    Point2 s1 = f0;
    const Point2 eFirst = e1;
    while (q->Suivant != nullptr) {
        const NoeudPoint *q2 = q->Suivant;
        const LigneDecalee suivante(q, q2, d);
        const Point2 s2 = suivante.Pied(q, e1);
        const Point2 e2 = suivante.Pied(q2, s2);
        Point2 x;
        if (EstCoin(q)) {
            ajout(e1, DRAPEAU_COIN);
        } else if (Croisement(s1, e1, s2, e2, x)) {
            ajout(x);
        } else {
            ajout(e1);
            ajout.Arc(q, e1, s2, d);
            ajout(s2);
        }
        q = q2;
        while (q->Suivant != nullptr && Coincident(q, q->Suivant, t) && !EstCoin(q))
            q = q->Suivant;
        s1 = s2;
        e1 = e2;
    }
    if (!source->Fermee) {
        ajout(e1);
        return;
    }
    Point2 x;
    if (Croisement(s1, e1, f0, eFirst, x)) {
        noeudF0->X = x.x;
        noeudF0->Y = x.y;
        ajout(x);
    } else {
        ajout(e1);
        ajout.Arc(q, e1, f0, d);
        ajout(f0);
    }
}

// Counts segment comparisons against the budget in batches.
class CompteurTests
{
public:
    explicit CompteurTests(BudgetDecalage &budget) : budget_(budget) {}
    ~CompteurTests() { budget_.tests -= std::min<int64_t>(n_, budget_.tests); }
    void Un() { Ajouter(1); }
    void Ajouter(uint64_t n)
    {
        n_ += static_cast<int64_t>(std::min<uint64_t>(n, uint64_t{1} << 40));
        if (n_ >= 4096) {
            budget_.PrendreTests(n_);
            n_ = 0;
        }
    }

private:
    BudgetDecalage &budget_;
    int64_t n_ = 0;
};

Boite BoiteSegment(const NoeudPoint *a)
{
    return Boite::Segment(a->X, a->Y, a->Suivant->X, a->Suivant->Y);
}

// Splits the sequence at every crossing of two of its segments into a list of sequences with
// consecutive ids (the sequence itself stays the first of them).
//
// How it works: every segment a is compared with every later segment b except the one right
// after it, in chain order; a crossing inserts a marker after a and after b, and a goes on
// shortened. A segment after a crossing is a piece of one of the original segments, so a grid
// over the original segments' boxes gives, for each a, the original segments that can hold a
// crossing; their pieces are visited in chain order, which keeps the result of the plain
// pairwise walk.
void DecouperAuxCroisements(NoeudSequence *o, BudgetDecalage &budget)
{
    if (o->Tete == nullptr)
        return;
    const int32_t id0 = o->Tete->Identifiant;
    std::vector<NoeudPoint *> debuts; // first node of each original segment
    for (NoeudPoint *p = o->Tete; p->Suivant != nullptr; p = p->Suivant)
        debuts.push_back(p);
    const std::size_t m = debuts.size();
    std::vector<Boite> boites(m);
    for (std::size_t i = 0; i < m; ++i)
        boites[i] = BoiteSegment(debuts[i]).Elargie(0);
    GrilleBoites grille;
    grille.Construire(boites);

    CompteurTests compteur(budget);
    // Building the index sorts the segments: charged like a few comparisons per segment.
    compteur.Ajouter(static_cast<uint64_t>(m) * 20);
    std::vector<std::size_t> candidats;
    std::size_t candidatsDe = m;
    std::size_t i = 0;
    auto croiser = [&](NoeudPoint *a, NoeudPoint *&b) {
        compteur.Un();
        double x, y;
        if (IntersectionSegmentsNoeuds(a, b, &x, &y) != STATUT_CROISEMENT)
            return false;
        budget.PrendrePoints(2);
        NoeudPoint *marqueA = a;
        InsererNoeudPoint(&marqueA, x, y, -id0, 0);
        NoeudPoint *marqueB = b;
        InsererNoeudPoint(&marqueB, x, y, -id0, 0);
        // The shortened a goes on with the segments after b's marker.
        b = marqueB;
        return true;
    };
    for (NoeudPoint *a = o->Tete; a != nullptr && a->Suivant != nullptr; a = a->Suivant) {
        while (i + 1 < m && a == debuts[i + 1])
            ++i;
        NoeudPoint *b = a->Suivant->Suivant;
        // Pieces of this original segment and of the next one are walked in full.
        NoeudPoint *const limite = i + 2 < m ? debuts[i + 2] : nullptr;
        while (b != nullptr && b != limite && b->Suivant != nullptr) {
            croiser(a, b);
            b = b->Suivant;
        }
        if (i + 2 >= m)
            continue;
        if (candidatsDe != i) {
            candidatsDe = i;
            candidats.clear();
            grille.Parcourir(boites[i], [&](std::size_t j) {
                if (j >= i + 2 &&
                    (!boites[j].Finie() || !boites[i].Finie() || boites[j].Rencontre(boites[i])))
                    candidats.push_back(j);
                return false;
            });
            std::sort(candidats.begin(), candidats.end());
            // The sort costs about log2(n) comparisons per candidate.
            const double n = static_cast<double>(candidats.size());
            compteur.Ajouter(grille.PrendreTravail() +
                             static_cast<uint64_t>(n * (1 + std::log2(n + 1))));
        }
        for (std::size_t j : candidats) {
            NoeudPoint *const fin = j + 1 < m ? debuts[j + 1] : nullptr;
            for (b = debuts[j]; b != nullptr && b != fin && b->Suivant != nullptr; b = b->Suivant)
                croiser(a, b);
        }
    }

    // Cut at the markers: each marker ends a piece, and a copy of it starts the next.
    int32_t courant = id0;
    NoeudSequence *sequence = o;
    for (NoeudPoint *p = o->Tete; p != nullptr;) {
        const bool marqueur = p->Identifiant < 0;
        p->Identifiant = courant;
        if (!marqueur) {
            p = p->Suivant;
            continue;
        }
        budget.PrendrePoints(1);
        NoeudPoint *copie = p;
        InsererNoeudPoint(&copie, p->X, p->Y, courant + 1, 0);
        NoeudSequence *nouvelle = sequence;
        InsererNoeudSequence(&nouvelle, copie);
        nouvelle->Queue = sequence->Queue;
        sequence->Queue = p;
        p->Suivant = nullptr;
        copie->Precedent = nullptr;
        sequence = nouvelle;
        ++courant;
        p = copie->Suivant;
    }
}

// An input sequence with the grids the filters use: its segments and the points that start
// them.
struct EntreeIndexee
{
    NoeudSequence *sequence;
    std::vector<const NoeudPoint *> segments;
    GrilleBoites grilleSegments;
    GrilleBoites grilleDebuts;

    explicit EntreeIndexee(NoeudSequence *s) : sequence(s)
    {
        std::vector<Boite> boitesSegments, boitesDebuts;
        for (const NoeudPoint *p = s->Tete; p != nullptr && p->Suivant != nullptr; p = p->Suivant) {
            segments.push_back(p);
            boitesSegments.push_back(BoiteSegment(p));
            boitesDebuts.push_back({p->X, p->Y, p->X, p->Y});
        }
        grilleSegments.Construire(boitesSegments);
        grilleDebuts.Construire(boitesDebuts);
    }
};

// Whether the piece comes nearer the input than the offset allows or crosses it.
bool TropProche(const NoeudSequence *piece, EntreeIndexee &entree, double lim,
                CompteurTests &compteur)
{
    const double rayon = std::sqrt(lim);
    for (const NoeudPoint *p = piece->Tete; p != nullptr; p = p->Suivant) {
        if (p->Suivant != nullptr) {
            const Boite b = BoiteSegment(p);
            const bool croise = entree.grilleSegments.Parcourir(b.Elargie(0), [&](std::size_t k) {
                compteur.Un();
                double x, y;
                return IntersectionSegmentsNoeuds(p, entree.segments[k], &x, &y) ==
                       STATUT_CROISEMENT;
            });
            if (croise)
                return true;
            const bool debutProche =
                entree.grilleDebuts.Parcourir(b.Elargie(rayon), [&](std::size_t k) {
                    compteur.Un();
                    const NoeudPoint *q = entree.segments[k];
                    return DistanceCarreePointSegment(q->X, q->Y, p) < lim;
                });
            if (debutProche)
                return true;
        }
        const Boite ici{p->X, p->Y, p->X, p->Y};
        const bool proche = entree.grilleSegments.Parcourir(ici.Elargie(rayon), [&](std::size_t k) {
            compteur.Un();
            return DistanceCarreePointSegment(p->X, p->Y, entree.segments[k]) < lim;
        });
        compteur.Ajouter(entree.grilleSegments.PrendreTravail() +
                         entree.grilleDebuts.PrendreTravail());
        if (proche)
            return true;
    }
    return false;
}

void SupprimerMorceau(ListeSequences &morceaux, NoeudSequence *&morceau)
{
    LibererChaine(&morceau->Tete);
    NoeudSequence *suivant = morceau->Suivant;
    if (morceaux.tete == morceau) {
        SupprimerNoeudSequence(&morceaux.tete);
    } else {
        NoeudSequence *curseur = morceau;
        SupprimerNoeudSequence(&curseur);
    }
    morceau = suivant;
}

// One offset pass of all inputs at distance d: the raw offsets in one chain, split at their
// crossings, filtered (box of the first input, side of each closed input, distance to every
// input), and welded.
void DecalageListeSequences(int32_t id, std::vector<std::unique_ptr<EntreeIndexee>> &entrees,
                            double d, double t, ListeSequences &morceaux, BudgetDecalage &budget)
{
    if (entrees.empty() || entrees.front()->sequence->Tete == nullptr)
        return;
    InsererNoeudSequence(&morceaux.tete, nullptr);
    NoeudSequence *o = morceaux.tete;
    for (auto &entree : entrees)
        DecalageBrutSequence(entree->sequence, o, id, d, t, budget);
    DecouperAuxCroisements(o, budget);
    for (NoeudSequence *s = morceaux.tete; s != nullptr; s = s->Suivant)
        CalculEncombrement(s);

    const NoeudSequence *f = entrees.front()->sequence;
    double g;
    if (f->Fermee)
        g = (f->Aire2 > 0 ? d : -d) + 2 * t;
    else
        g = std::fabs(d) + t;
    for (NoeudSequence *s = morceaux.tete; s != nullptr;) {
        const bool dedans = s->Tete != nullptr && s->Xmax <= f->Xmax + g &&
                            s->Xmin >= f->Xmin - g && s->Ymax <= f->Ymax + g &&
                            s->Ymin >= f->Ymin - g;
        if (dedans)
            s = s->Suivant;
        else
            SupprimerMorceau(morceaux, s);
    }

    const double lim = 0.96 * d * d;
    CompteurTests compteur(budget);
    for (auto &entree : entrees) {
        const NoeudSequence *in = entree->sequence;
        for (NoeudSequence *s = morceaux.tete; s != nullptr;) {
            bool garder = s->Tete != nullptr;
            if (garder && in->Fermee) {
                compteur.Ajouter(entree->segments.size() + 1);
                const bool interieur =
                    PointDansPolygone(s->Tete->X, s->Tete->Y, in->Tete, in->Queue);
                garder = interieur ? in->Aire2 * d < 0 : in->Aire2 * d > 0;
            }
            if (garder)
                garder = !TropProche(s, *entree, lim, compteur);
            if (garder)
                s = s->Suivant;
            else
                SupprimerMorceau(morceaux, s);
        }
        if (morceaux.tete == nullptr)
            return;
    }
    // Welding compares the pieces pair by pair.
    double n = 0;
    for (const NoeudSequence *s = morceaux.tete; s != nullptr; s = s->Suivant)
        ++n;
    compteur.Ajouter(static_cast<uint64_t>(n * n));
    if (morceaux.tete != nullptr)
        JoindreExtremites(morceaux.tete);
}

} // namespace

void DecalerSequences(ListeSequences &entrees, double t, double d, int32_t recouvrement,
                      ChainePoints &sortie, BudgetDecalage &budget)
{
    NoeudSequence *premiere = entrees.tete;
    if (premiere == nullptr)
        return;
    for (NoeudSequence *s = premiere; s != nullptr; s = s->Suivant) {
        SimplifierSequence(s, t);
        CalculEncombrement(s);
    }
    double w = d * premiere->Aire2;
    const bool poche = recouvrement >= 0 && recouvrement < 100;
    if (poche) {
        // The offset runs into the first sequence and away from the others.
        if (w > 0) {
            InverserSequence(premiere);
            w = -w;
        }
        for (NoeudSequence *s = premiere->Suivant; s != nullptr; s = s->Suivant) {
            if (d * s->Aire2 < 0)
                InverserSequence(s);
        }
    }
    std::vector<std::unique_ptr<EntreeIndexee>> index;
    for (NoeudSequence *s = premiere; s != nullptr; s = s->Suivant)
        index.push_back(std::make_unique<EntreeIndexee>(s));

    // Passes end when one leaves nothing, and in any case once the offset has crossed the whole
    // first profile (its diagonal plus one distance; at once when that box is not finite) or
    // after PassesMaxDecalage passes: an open first profile would otherwise give pieces for ever.
    const double diagonale =
        std::hypot(premiere->Xmax - premiere->Xmin, premiere->Ymax - premiere->Ymin);
    ListeSequences resultat;
    NoeudSequence *dernier = nullptr;
    int32_t id = 1;
    double e = d;
    for (int passe = 1;; ++passe) {
        ListeSequences morceaux;
        DecalageListeSequences(id, index, e, t, morceaux, budget);
        if (morceaux.tete == nullptr)
            break;
        if (dernier == nullptr) {
            resultat.tete = morceaux.tete;
        } else {
            dernier->Suivant = morceaux.tete;
            morceaux.tete->Precedent = dernier;
        }
        morceaux.tete = nullptr;
        dernier = dernier == nullptr ? resultat.tete : dernier;
        while (dernier->Suivant != nullptr)
            dernier = dernier->Suivant;
        id = dernier->Tete->Identifiant + 1;
        e += (100.0 - recouvrement) * d / 50;
        if (!poche || passe >= PassesMaxDecalage || !(std::fabs(e) <= diagonale + std::fabs(d)))
            break;
    }
    index.clear();
    LibererSequences(&entrees.tete);
    if (resultat.tete == nullptr)
        return;

    // Sorting and nesting compare the sequences pair by pair.
    double n = 0;
    for (const NoeudSequence *s = resultat.tete; s != nullptr; s = s->Suivant)
        ++n;
    budget.PrendreTests(static_cast<int64_t>(std::min(n * n, 1e18)));
    TrierEtImbriquer(&resultat.tete);
    sortie.tete = AplatirSequences(&resultat.tete, [&](NoeudSequence *s, int) {
        SimplifierSequence(s, t);
        // Every profile turns like the oriented first input.
        if (d * s->Aire2 * w < 0)
            InverserSequence(s);
    });
}
