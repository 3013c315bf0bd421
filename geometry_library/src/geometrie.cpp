#include "geometry_library/src/geometrie.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

bool EstCoin(const NoeudPoint *point)
{
    return point->Drapeaux == DRAPEAU_COIN;
}

// Unlinks and frees a point that has neighbours on both sides.
void RetirerPointInterieur(NoeudPoint *point)
{
    NoeudPoint *curseur = point;
    SupprimerNoeudPoint(&curseur);
}

// Removes every non-corner point strictly between `debut` and `fin`.
void RetirerEntre(NoeudPoint *debut, const NoeudPoint *fin)
{
    NoeudPoint *point = debut->Suivant;
    while (point != nullptr && point != fin) {
        NoeudPoint *suivant = point->Suivant;
        if (!EstCoin(point)) {
            RetirerPointInterieur(point);
        }
        point = suivant;
    }
}

double DistanceCarree(const NoeudPoint *a, const NoeudPoint *b)
{
    const double dx = b->X - a->X;
    const double dy = b->Y - a->Y;
    return dx * dx + dy * dy;
}

// Cheap proof that every point between an anchor and the current end lies well within the
// tolerance of the segment joining them, so that straight runs are simplified in linear time.
// The points are summed up against a reference direction taken once per anchor: their largest
// distance across it and their extent along it. A point at p along that direction and h across
// lies within h + p |e0 - e| of a segment of direction e and length L >= p (or within h - p of
// its start when p < 0). When the bound is not at most half the tolerance, the points are
// checked one by one as before, so the result never changes.
class ResumeCorde
{
public:
    void Oublier() { valide_ = false; }

    // Starts the summary of the points strictly between `ancre` and `fin`.
    void Commencer(const NoeudPoint *ancre, const NoeudPoint *fin)
    {
        const double ex = fin->X - ancre->X, ey = fin->Y - ancre->Y;
        const double l = std::sqrt(ex * ex + ey * ey);
        ancre_ = ancre;
        ux_ = ex / l;
        uy_ = ey / l;
        travers_ = 0;
        pmin_ = 0;
        pmax_ = 0;
        nombre_ = 0;
        valide_ = true;
        for (const NoeudPoint *c = ancre->Suivant; c != nullptr && c != fin; c = c->Suivant) {
            Ajouter(c);
        }
    }

    void Ajouter(const NoeudPoint *c)
    {
        const double vx = c->X - ancre_->X, vy = c->Y - ancre_->Y;
        const double p = vx * ux_ + vy * uy_;
        travers_ = std::max(travers_, std::fabs(vx * uy_ - vy * ux_));
        pmin_ = std::min(pmin_, p);
        pmax_ = std::max(pmax_, p);
        ++nombre_;
    }

    bool ValidePour(const NoeudPoint *ancre) const { return valide_ && ancre == ancre_; }

    // Points summed up since the anchor (some may have been removed since).
    int64_t Nombre() const { return nombre_; }

    // True when every summed point is sure to lie within the tolerance of the segment from the
    // anchor to `fin`, rounding included.
    bool ToutPres(const NoeudPoint *fin, double tolerance) const
    {
        if (nombre_ == 0) {
            return false;
        }
        const double ex = fin->X - ancre_->X, ey = fin->Y - ancre_->Y;
        const double l = std::sqrt(ex * ex + ey * ey);
        const double echelle = std::fabs(ancre_->X) + std::fabs(ancre_->Y) + l;
        if (!(l > 0) || !(pmax_ <= l) || !(echelle * 1e-9 < tolerance)) {
            return false;
        }
        const double dx = ex / l - ux_, dy = ey / l - uy_;
        const double ecart = std::sqrt(dx * dx + dy * dy);
        const double borne = travers_ + std::max(pmax_ * ecart, -pmin_);
        return borne <= 0.5 * tolerance;
    }

private:
    const NoeudPoint *ancre_ = nullptr;
    double ux_ = 0, uy_ = 0, travers_ = 0, pmin_ = 0, pmax_ = 0;
    int64_t nombre_ = 0;
    bool valide_ = false;
};

// Some point between `ancre` and `fin` is off their chord: the point before `fin` becomes the
// anchor and the points before it go.
NoeudPoint *AvancerAncre(NoeudPoint *ancre, NoeudPoint *fin)
{
    NoeudPoint *nouvelleAncre = fin->Precedent;
    RetirerEntre(ancre, nouvelleAncre);
    return nouvelleAncre;
}

// Squared distance from (x, y) to the segment from `ancre` to `ancre` + (ex, ey), whose squared
// length is l > 0.
double DistanceCarreeCorde(double x, double y, const NoeudPoint *ancre, double ex, double ey,
                           double l)
{
    double u = ((x - ancre->X) * ex + (y - ancre->Y) * ey) / l;
    if (u < 0) {
        u = 0;
    } else if (u > 1) {
        u = 1;
    }
    const double dx = x - (ancre->X + u * ex);
    const double dy = y - (ancre->Y + u * ey);
    return dx * dx + dy * dy;
}

// The exact test a point must pass to be dropped: the decisions rest on it alone.
bool HorsCorde(const NoeudPoint *c, const NoeudPoint *ancre, double ex, double ey, double l,
               double t2)
{
    return DistanceCarreeCorde(c->X, c->Y, ancre, ex, ey, l) > t2;
}

// Answers "does every point strictly between the anchor and `fin` pass the exact test against
// their chord?" with few tests on runs that bend gently (a curve sampled far finer than the
// tolerance), where ResumeCorde's single reference direction is too coarse and every new end
// would test all the points since the anchor again. The points since the anchor are kept in
// order and summed up in aligned blocks of 8, 16, 32... points, each by the rectangle holding its
// points along the direction from its first point to its last, which hugs a gently bending block.
// The distance to a segment is convex, so no point of a block lies farther from the chord than
// the farthest corner of its rectangle: a block whose corners are within the tolerance, less a
// margin for rounding, passes whole; any other block is split in halves, down to blocks of 8
// whose points take the exact test. A block is never failed from its rectangle, so the answer is
// always the one of testing every point.
class ArbreCorde
{
public:
    // Call whenever a point since the anchor may have been freed.
    void Oublier() { ancre_ = nullptr; }

    bool ToutPres(const NoeudPoint *ancre, const NoeudPoint *fin, double t2, double tolerance)
    {
        Suivre(ancre, fin);
        ex_ = fin->X - ancre->X;
        ey_ = fin->Y - ancre->Y;
        l_ = ex_ * ex_ + ey_ * ey_;
        t2_ = t2;
        const double echelle =
            std::fabs(ancre->X) + std::fabs(ancre->Y) + std::sqrt(l_) + std::fabs(tolerance);
        const double marge = echelle * 1e-9;
        // Without a sound margin (huge coordinates, odd tolerance) every point is tested.
        limite2_ = marge < 0.5 * tolerance ? (tolerance - marge) * (tolerance - marge) : -1.0;
        const std::size_t n = points_.size();
        const std::size_t feuilles = n / TAILLE_FEUILLE;
        std::size_t debut = 0;
        for (int j = std::bit_width(feuilles) - 1; j >= 0; --j) {
            const std::size_t largeur = std::size_t{1} << j;
            if ((feuilles & largeur) != 0) {
                if (!BlocPres(j, debut >> j)) {
                    return false;
                }
                debut += largeur;
            }
        }
        return TousPres(feuilles * TAILLE_FEUILLE, n);
    }

private:
    static constexpr std::size_t TAILLE_FEUILLE = 8;

    struct Bloc
    {
        double ox, oy, ux, uy, pmin, pmax, hmin, hmax;
        bool borne; // false when a coordinate is not finite: the points are tested
    };

    // Brings the points up to the one before `fin`, starting afresh for a new anchor.
    void Suivre(const NoeudPoint *ancre, const NoeudPoint *fin)
    {
        if (ancre != ancre_) {
            ancre_ = ancre;
            points_.clear();
            for (std::vector<Bloc> &niveau : niveaux_) {
                niveau.clear();
            }
        }
        const NoeudPoint *c = points_.empty() ? ancre->Suivant : points_.back()->Suivant;
        for (; c != nullptr && c != fin; c = c->Suivant) {
            Ajouter(c);
        }
    }

    void Ajouter(const NoeudPoint *c)
    {
        points_.push_back(c);
        const std::size_t n = points_.size();
        if (n % TAILLE_FEUILLE != 0) {
            return;
        }
        // Every block this point completes, from its leaf up.
        std::size_t indice = n / TAILLE_FEUILLE - 1;
        for (std::size_t j = 0;; ++j) {
            if (niveaux_.size() <= j) {
                niveaux_.emplace_back();
            }
            const std::size_t taille = TAILLE_FEUILLE << j;
            niveaux_[j].push_back(Resumer(indice * taille, (indice + 1) * taille));
            if (indice % 2 == 0) {
                break;
            }
            indice /= 2;
        }
    }

    Bloc Resumer(std::size_t debut, std::size_t fin) const
    {
        const NoeudPoint *o = points_[debut];
        const NoeudPoint *d = points_[fin - 1];
        Bloc b{o->X, o->Y, 1, 0, 0, 0, 0, 0, true};
        const double dx = d->X - o->X, dy = d->Y - o->Y;
        const double longueur = std::sqrt(dx * dx + dy * dy);
        if (longueur > 0 && std::isfinite(longueur)) {
            b.ux = dx / longueur;
            b.uy = dy / longueur;
        }
        for (std::size_t k = debut; k < fin; ++k) {
            const double vx = points_[k]->X - b.ox, vy = points_[k]->Y - b.oy;
            const double p = vx * b.ux + vy * b.uy;
            const double h = vy * b.ux - vx * b.uy;
            if (!std::isfinite(p) || !std::isfinite(h)) {
                b.borne = false;
                return b;
            }
            b.pmin = std::min(b.pmin, p);
            b.pmax = std::max(b.pmax, p);
            b.hmin = std::min(b.hmin, h);
            b.hmax = std::max(b.hmax, h);
        }
        return b;
    }

    bool CoinsPres(const Bloc &b) const
    {
        for (const double p : {b.pmin, b.pmax}) {
            for (const double h : {b.hmin, b.hmax}) {
                const double x = b.ox + p * b.ux - h * b.uy;
                const double y = b.oy + p * b.uy + h * b.ux;
                if (!(DistanceCarreeCorde(x, y, ancre_, ex_, ey_, l_) <= limite2_)) {
                    return false;
                }
            }
        }
        return true;
    }

    bool TousPres(std::size_t debut, std::size_t fin) const
    {
        for (std::size_t k = debut; k < fin; ++k) {
            if (HorsCorde(points_[k], ancre_, ex_, ey_, l_, t2_)) {
                return false;
            }
        }
        return true;
    }

    bool BlocPres(int niveau, std::size_t indice) const
    {
        const Bloc &b = niveaux_[static_cast<std::size_t>(niveau)][indice];
        if (b.borne && CoinsPres(b)) {
            return true;
        }
        if (niveau == 0) {
            return TousPres(indice * TAILLE_FEUILLE, (indice + 1) * TAILLE_FEUILLE);
        }
        return BlocPres(niveau - 1, 2 * indice) && BlocPres(niveau - 1, 2 * indice + 1);
    }

    const NoeudPoint *ancre_ = nullptr;
    std::vector<const NoeudPoint *> points_;
    std::vector<std::vector<Bloc>> niveaux_; // niveaux_[j][i]: points [i, i + 1) * 8 * 2^j
    double ex_ = 0, ey_ = 0, l_ = 0, t2_ = 0, limite2_ = -1;
};

} // namespace

void CalculEncombrement(NoeudSequence *sequence)
{
    if (sequence == nullptr || sequence->Tete == nullptr) {
        return;
    }
    const NoeudPoint *premier = sequence->Tete;
    double xmin = premier->X, xmax = premier->X, ymin = premier->Y, ymax = premier->Y;
    double aire2 = 0;
    const NoeudPoint *precedent = premier;
    for (const NoeudPoint *point = premier->Suivant; point != nullptr; point = point->Suivant) {
        if (point->X < xmin) {
            xmin = point->X;
        }
        if (point->X > xmax) {
            xmax = point->X;
        }
        if (point->Y < ymin) {
            ymin = point->Y;
        }
        if (point->Y > ymax) {
            ymax = point->Y;
        }
        aire2 += precedent->X * point->Y - precedent->Y * point->X;
        precedent = point;
    }
    const NoeudPoint *dernier = sequence->Queue != nullptr ? sequence->Queue : precedent;
    // The closing tolerance is the single-precision 0.001; a difference equal to it is closed.
    const double borne = static_cast<double>(0.001f);
    const bool ouverte =
        std::fabs(premier->X - dernier->X) > borne || std::fabs(premier->Y - dernier->Y) > borne;
    if (ouverte) {
        aire2 += dernier->X * premier->Y - premier->X * dernier->Y;
    }
    sequence->Xmin = xmin;
    sequence->Xmax = xmax;
    sequence->Ymin = ymin;
    sequence->Ymax = ymax;
    sequence->Aire2 = aire2;
    sequence->Fermee = ouverte ? 0 : 1;
}

void InverserSequence(NoeudSequence *sequence)
{
    if (sequence == nullptr || sequence->Tete == nullptr) {
        return;
    }
    NoeudPoint *ancienneTete = sequence->Tete;
    NoeudPoint *dernier = ancienneTete;
    for (NoeudPoint *point = ancienneTete; point != nullptr;) {
        NoeudPoint *suivant = point->Suivant;
        point->Suivant = point->Precedent;
        point->Precedent = suivant;
        dernier = point;
        point = suivant;
    }
    sequence->Tete = dernier;
    sequence->Queue = ancienneTete;
    sequence->Aire2 = -sequence->Aire2;
}

void SimplifierSequence(NoeudSequence *sequence, double tolerance)
{
    if (sequence == nullptr || sequence->Tete == nullptr || sequence->Tete->Suivant == nullptr) {
        return;
    }
    NoeudPoint *premier = sequence->Tete;
    if (premier->Suivant->Suivant == nullptr) {
        // Two points: compared with the tolerance itself, not its square.
        NoeudPoint *second = premier->Suivant;
        if (DistanceCarree(premier, second) < tolerance && !EstCoin(second)) {
            premier->Suivant = nullptr;
            delete second;
            sequence->Queue = premier;
        }
        return;
    }
    constexpr int64_t kPointsPourArbre = 32;
    const double t2 = tolerance * tolerance;
    NoeudPoint *ancre = premier;
    bool enAttente = false;
    ResumeCorde resume;
    ArbreCorde arbre;
    for (NoeudPoint *fin = premier->Suivant->Suivant; fin != nullptr; fin = fin->Suivant) {
        const double l = DistanceCarree(ancre, fin);
        const double ex = fin->X - ancre->X;
        const double ey = fin->Y - ancre->Y;
        if (l < t2) {
            resume.Oublier();
            arbre.Oublier();
        } else if (ancre->Suivant != fin->Precedent || resume.ValidePour(ancre)) {
            // The summaries, unless one point lies between and none is under way: the scan below
            // tests it for less than summing it up would cost (a summary only spares tests, and
            // starts afresh from the anchor when a later end needs it). Points removed since the
            // summary began only make it looser, never wrong.
            if (resume.ValidePour(ancre)) {
                resume.Ajouter(fin->Precedent);
            } else {
                resume.Commencer(ancre, fin);
            }
            if (resume.ToutPres(fin, tolerance)) {
                enAttente = true;
                continue;
            }
            // A short run costs less to scan than to sum up in blocks.
            if (resume.Nombre() >= kPointsPourArbre) {
                if (arbre.ToutPres(ancre, fin, t2, tolerance)) {
                    enAttente = enAttente || ancre->Suivant != fin;
                } else {
                    ancre = AvancerAncre(ancre, fin);
                    enAttente = false;
                }
                continue;
            }
        }
        for (NoeudPoint *c = ancre->Suivant; c != nullptr && c != fin;) {
            NoeudPoint *suivant = c->Suivant;
            if (l < t2) {
                if (DistanceCarree(ancre, c) < t2) {
                    if (!EstCoin(c)) {
                        RetirerPointInterieur(c);
                    }
                    enAttente = false;
                    break;
                }
                if (enAttente) {
                    ancre = AvancerAncre(ancre, fin);
                    enAttente = false;
                    break;
                }
            } else {
                if (HorsCorde(c, ancre, ex, ey, l, t2)) {
                    ancre = AvancerAncre(ancre, fin);
                    enAttente = false;
                    break;
                }
                enAttente = true;
            }
            c = suivant;
        }
    }
    if (enAttente) {
        NoeudPoint *dernier = ancre;
        while (dernier->Suivant != nullptr) {
            dernier = dernier->Suivant;
        }
        RetirerEntre(ancre, dernier);
    }
}

int PointDansPolygone(double x, double y, const NoeudPoint *premier, const NoeudPoint *dernier)
{
    if (premier == dernier || premier == nullptr || dernier == nullptr) {
        return 0;
    }
    bool dedans = false;
    auto arete = [&](const NoeudPoint *a, const NoeudPoint *b) {
        if (AreteCroiseADroite(x, y, a->X, a->Y, b->X, b->Y)) {
            dedans = !dedans;
        }
    };
    arete(dernier, premier);
    for (const NoeudPoint *a = premier; a->Suivant != nullptr; a = a->Suivant) {
        arete(a, a->Suivant);
    }
    return dedans ? 1 : 0;
}

int IntersectionSegmentsValeurs(double x1, double y1, double x2, double y2, double x3, double y3,
                                double x4, double y4, double *x, double *y)
{
    const double rx = x2 - x1, ry = y2 - y1;
    const double sx = x4 - x3, sy = y4 - y3;
    const double denominateur = rx * sy - ry * sx;
    if (denominateur == 0) {
        return STATUT_PARALLELE;
    }
    const double qx = x3 - x1, qy = y3 - y1;
    const double t = (qx * sy - qy * sx) / denominateur;
    const double u = (qx * ry - qy * rx) / denominateur;
    if (t > 1e-6 && t < 0.999999 && u > 1e-6 && u < 0.999999) {
        *x = x1 + t * rx;
        *y = y1 + t * ry;
        return STATUT_CROISEMENT;
    }
    return STATUT_HORS_SEGMENT;
}

int IntersectionSegmentsNoeuds(const NoeudPoint *a, const NoeudPoint *b, double *x, double *y)
{
    const NoeudPoint *a2 = a->Suivant;
    const NoeudPoint *b2 = b->Suivant;
    return IntersectionSegmentsValeurs(a->X, a->Y, a2->X, a2->Y, b->X, b->Y, b2->X, b2->Y, x, y);
}

int PiedPerpendiculaire(double a, double b, double c, double px, double py, double *x, double *y)
{
    if (b != 0) {
        const double e = a / b;
        const double d = c / b;
        *x = (px - e * (py + d)) / (e * e + 1);
        *y = -e * *x - d;
        return STATUT_CROISEMENT;
    }
    if (a != 0) {
        *x = -c / a;
        *y = py;
        return STATUT_CROISEMENT;
    }
    return STATUT_HORS_SEGMENT;
}

double DistanceCarreePointSegment(double x, double y, const NoeudPoint *a)
{
    const NoeudPoint *b = a->Suivant;
    const double ex = b->X - a->X;
    const double ey = b->Y - a->Y;
    const double l = ex * ex + ey * ey;
    double px = a->X, py = a->Y;
    if (!(l < static_cast<double>(0.1f))) {
        double u = ((x - a->X) * ex + (y - a->Y) * ey) / l;
        if (u < 0) {
            u = 0;
        } else if (u > 1) {
            u = 1;
        }
        px = a->X + u * ex;
        py = a->Y + u * ey;
    }
    const double dx = x - px;
    const double dy = y - py;
    return dx * dx + dy * dy;
}
