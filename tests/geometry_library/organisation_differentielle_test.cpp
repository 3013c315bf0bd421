// Welding, nesting and nearest ordering find their candidates through spatial indexes; the
// plain pairwise scans they replaced are kept here as the reference, and both run on many random
// drawings that must come out exactly alike (same sequences, same points, same ids, same order,
// same nesting), ties, tolerance boundaries, duplicates and special values included.
#include "geometry_library/listes_outils.h"
#include "geometry_library/src/geometrie.h"
#include "geometry_library/src/organisation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace mordrix_test;

namespace reference {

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

void RetirerDeLaListe(NoeudSequence *sequence)
{
    NoeudSequence *curseur = sequence;
    SupprimerNoeudSequence(&curseur);
}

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
            if (s->Precedent != nullptr) {
                s->Precedent->Suivant = s->Suivant;
            } else {
                *curseur = s->Suivant;
            }
            s->Suivant->Precedent = s->Precedent;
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

double DistanceCoins(const NoeudSequence *a, const NoeudSequence *b)
{
    auto carre = [](double dx, double dy) { return dx * dx + dy * dy; };
    const double d1 = carre(a->Xmin - b->Xmin, a->Ymin - b->Ymin);
    const double d2 = carre(a->Xmax - b->Xmax, a->Ymax - b->Ymax);
    const double d3 = carre(a->Xmax - b->Xmax, a->Ymin - b->Ymin);
    const double d4 = carre(a->Xmin - b->Xmin, a->Ymax - b->Ymax);
    return std::min(std::min(d1, d2), std::min(d3, d4));
}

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

NoeudSequence *OrdonnerUneListe(NoeudSequence *premier, double x, double y)
{
    std::vector<NoeudSequence *> restants;
    for (NoeudSequence *s = premier; s != nullptr; s = s->Suivant) {
        restants.push_back(s);
    }
    std::vector<NoeudSequence *> choisis;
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

void OrdonnerPlusProche(NoeudSequence **curseur, double x, double y)
{
    if (*curseur == nullptr) {
        return;
    }
    *curseur = OrdonnerUneListe(*curseur, x, y);
    for (NoeudSequence *s = *curseur; s != nullptr; s = s->Suivant) {
        reference::OrdonnerPlusProche(&s->PremierEnfant, s->Xmin, s->Ymin);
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
    auto aire = [](const NoeudSequence *s) {
        const double a = (s->Xmax - s->Xmin) * (s->Ymax - s->Ymin);
        return std::isnan(a) ? HUGE_VAL : a;
    };
    std::stable_sort(
        noeuds.begin(), noeuds.end(),
        [&](const NoeudSequence *a, const NoeudSequence *b) { return aire(a) < aire(b); });
    *curseur = Relier(noeuds, nullptr);
    reference::ImbriquerContours(curseur);
    reference::OrdonnerPlusProche(curseur, xDepart, yDepart);
}

} // namespace reference

namespace {

using Groupe = std::vector<std::pair<double, double>>;

const double kTolerance = TOLERANCE_SOUDURE;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfini = std::numeric_limits<double>::infinity();

// Every node, point and link of a list or tree written out exactly (hexadecimal floats), so two
// results compare as strings; a broken link shows as a mark.
void Decrire(const NoeudSequence *premier, const NoeudSequence *parent, int profondeur,
             std::string &texte)
{
    char tampon[160];
    const NoeudSequence *precedent = nullptr;
    for (const NoeudSequence *s = premier; s != nullptr; s = s->Suivant) {
        const bool lienBon = s->Precedent == precedent &&
                             s->Parent == (s == premier ? parent : nullptr) && s->Tete != nullptr &&
                             s->Tete->Precedent == nullptr && s->Queue != nullptr &&
                             s->Queue->Suivant == nullptr;
        std::snprintf(tampon, sizeof tampon, "%d%s [%a %a %a %a]", profondeur,
                      lienBon ? "" : " LIEN", s->Xmin, s->Ymin, s->Xmax, s->Ymax);
        texte += tampon;
        for (const NoeudPoint *p = s->Tete; p != nullptr; p = p->Suivant) {
            std::snprintf(tampon, sizeof tampon, " %a,%a#%d", p->X, p->Y, p->Identifiant);
            texte += tampon;
            if (p->Suivant != nullptr && p->Suivant->Precedent != p) {
                texte += " LIEN";
            }
        }
        texte += '\n';
        Decrire(s->PremierEnfant, s, profondeur + 1, texte);
        precedent = s;
    }
}

std::string Decrire(const NoeudSequence *premier)
{
    std::string texte;
    Decrire(premier, nullptr, 0, texte);
    return texte;
}

// Two equal lists built from the same groups, one for each implementation.
struct Paire
{
    ListeSequences indexee, reference;
    explicit Paire(const std::vector<Groupe> &groupes)
    {
        indexee.tete = ListeDe(groupes);
        reference.tete = ListeDe(groupes);
    }
};

// A number that lands on, just inside and just outside the welding tolerance, or far off.
double Ecart(std::mt19937 &aleatoire)
{
    const double ecarts[] = {0,
                             0,
                             0,
                             0.5 * kTolerance,
                             -0.5 * kTolerance,
                             std::nextafter(kTolerance, 0.0),
                             -std::nextafter(kTolerance, 0.0),
                             kTolerance,
                             -kTolerance,
                             1.001 * kTolerance,
                             2 * kTolerance,
                             -3 * kTolerance};
    return ecarts[aleatoire() % std::size(ecarts)];
}

// Random pieces whose ends come from a small pool of places, moved by a fraction of the
// tolerance: lines, polylines, zero-length lines, lone points, duplicates and reversed copies,
// with a few special and huge coordinates.
std::vector<Groupe> DessinASouder(std::mt19937 &aleatoire, int pieces)
{
    std::vector<std::pair<double, double>> lieux;
    const int nombreLieux = 1 + pieces / 2;
    for (int i = 0; i < nombreLieux; ++i) {
        const int sorte = static_cast<int>(aleatoire() % 40);
        double x = static_cast<double>(static_cast<int>(aleatoire() % 41) - 20) * 0.5;
        double y = static_cast<double>(static_cast<int>(aleatoire() % 41) - 20) * 0.5;
        if (sorte == 0) {
            x = kNaN;
        } else if (sorte == 1) {
            y = -kInfini;
        } else if (sorte == 2) {
            x = 1099511627776.0 + x; // 2^40: beyond it neighbouring doubles exceed the tolerance
        } else if (sorte == 3) {
            y = std::nextafter(1099511627776.0, 0.0);
        } else if (sorte == 4) {
            x = 1e300;
        } else if (sorte == 5) {
            x = 1e-5 * x; // a crowd of places inside one tolerance
            y = 1e-5 * y;
        } else if (sorte == 6) {
            y = -1073741824.0 + y; // 2^30: around it the search looks at every neighbouring cell
        }
        lieux.emplace_back(x, y);
    }
    auto lieu = [&]() {
        auto [x, y] = lieux[aleatoire() % lieux.size()];
        return std::pair{x + Ecart(aleatoire), y + Ecart(aleatoire)};
    };
    std::vector<Groupe> groupes;
    for (int i = 0; i < pieces; ++i) {
        const int sorte = static_cast<int>(aleatoire() % 10);
        Groupe groupe;
        if (sorte == 0 && !groupes.empty()) {
            groupe = groupes[aleatoire() % groupes.size()];
            if (aleatoire() % 2 == 0) {
                std::reverse(groupe.begin(), groupe.end());
            }
        } else if (sorte == 1) {
            groupe = {lieu()};
        } else if (sorte == 2) {
            const auto p = lieu();
            groupe = {p, p};
        } else if (sorte <= 4) {
            groupe.push_back(lieu());
            const int milieu = 1 + static_cast<int>(aleatoire() % 3);
            for (int k = 0; k < milieu; ++k) {
                groupe.emplace_back(static_cast<double>(aleatoire() % 100) * 0.25,
                                    static_cast<double>(aleatoire() % 100) * 0.25);
            }
            groupe.push_back(lieu());
        } else {
            groupe = {lieu(), lieu()};
        }
        groupes.push_back(groupe);
    }
    return groupes;
}

Groupe Polygone(double cx, double cy, double rayon, int cotes, double angle)
{
    Groupe groupe;
    for (int k = 0; k < cotes; ++k) {
        const double a = angle + 2 * M_PI * k / cotes;
        groupe.emplace_back(cx + rayon * std::cos(a), cy + rayon * std::sin(a));
    }
    groupe.push_back(groupe.front());
    return groupe;
}

// Random profiles for nesting and ordering: closed polygons nested in families and crossing
// each other, squares on a grid (equal boxes, equal distances), duplicates, open paths, lone
// points, and a few special coordinates.
std::vector<Groupe> DessinAImbriquer(std::mt19937 &aleatoire, int profils)
{
    std::uniform_real_distribution<double> centre(-60, 60), reel(0, 1);
    std::vector<Groupe> groupes;
    while (static_cast<int>(groupes.size()) < profils) {
        const int sorte = static_cast<int>(aleatoire() % 12);
        if (sorte <= 2) {
            // A family of nested polygons around one centre (a ring of holes now and then).
            const double cx = centre(aleatoire), cy = centre(aleatoire);
            double rayon = 2 + 30 * reel(aleatoire);
            const int niveaux = 1 + static_cast<int>(aleatoire() % 5);
            for (int n = 0; n < niveaux; ++n) {
                groupes.push_back(Polygone(cx, cy, rayon, 3 + static_cast<int>(aleatoire() % 6),
                                           reel(aleatoire)));
                if (aleatoire() % 4 == 0) {
                    for (int k = 0; k < 4; ++k) {
                        groupes.push_back(Polygone(cx + 0.5 * rayon * std::cos(k * M_PI / 2),
                                                   cy + 0.5 * rayon * std::sin(k * M_PI / 2),
                                                   0.2 * rayon, 4, 0.3));
                    }
                }
                rayon *= 0.4 + 0.5 * reel(aleatoire);
            }
        } else if (sorte <= 5) {
            // Axis-aligned squares on an integer grid: many equal boxes and equal distances.
            const double x = static_cast<double>(aleatoire() % 12) * 5;
            const double y = static_cast<double>(aleatoire() % 12) * 5;
            const double cote = static_cast<double>(1 + aleatoire() % 3) * 2;
            groupes.push_back({{x, y}, {x + cote, y}, {x + cote, y + cote}, {x, y + cote}, {x, y}});
        } else if (sorte == 6 && !groupes.empty()) {
            groupes.push_back(groupes[aleatoire() % groupes.size()]);
        } else if (sorte == 7) {
            Groupe ouvert;
            const int points = 2 + static_cast<int>(aleatoire() % 3);
            for (int k = 0; k < points; ++k) {
                ouvert.emplace_back(centre(aleatoire), centre(aleatoire));
            }
            groupes.push_back(ouvert);
        } else if (sorte == 8) {
            groupes.push_back({{std::round(centre(aleatoire)), std::round(centre(aleatoire))}});
        } else if (sorte == 9 && aleatoire() % 4 == 0) {
            Groupe special = Polygone(centre(aleatoire), centre(aleatoire), 3, 4, 0);
            const double valeurs[] = {kNaN, kInfini, -kInfini, 1e200};
            special[aleatoire() % special.size()].first = valeurs[aleatoire() % 4];
            groupes.push_back(special);
        } else {
            groupes.push_back(Polygone(centre(aleatoire), centre(aleatoire),
                                       1 + 20 * reel(aleatoire),
                                       3 + static_cast<int>(aleatoire() % 8), reel(aleatoire)));
        }
    }
    groupes.resize(static_cast<std::size_t>(profils));
    return groupes;
}

// Sizes from a handful up to well past the point where the indexes take over.
int Taille(std::mt19937 &aleatoire, int essai)
{
    const int bornes[] = {6, 30, 120, 600, 2500};
    return 1 + static_cast<int>(aleatoire() % static_cast<unsigned>(bornes[essai % 5]));
}

} // namespace

TEST(OrganisationDifferentielle, WeldingMatchesThePairwiseScan)
{
    std::mt19937 aleatoire(2026);
    for (int essai = 0; essai < 400; ++essai) {
        const std::vector<Groupe> groupes = DessinASouder(aleatoire, Taille(aleatoire, essai));
        Paire paire(groupes);
        JoindreExtremites(paire.indexee.tete);
        reference::JoindreExtremites(paire.reference.tete);
        ASSERT_EQ(Decrire(paire.indexee.tete), Decrire(paire.reference.tete))
            << "drawing " << essai << " of " << groupes.size() << " pieces";
    }
}

TEST(OrganisationDifferentielle, NestingAndOrderMatchThePairwiseScans)
{
    std::mt19937 aleatoire(1789);
    for (int essai = 0; essai < 300; ++essai) {
        const std::vector<Groupe> groupes = DessinAImbriquer(aleatoire, Taille(aleatoire, essai));
        Paire paire(groupes);
        TrierEtImbriquer(&paire.indexee.tete);
        reference::TrierEtImbriquer(&paire.reference.tete);
        ASSERT_EQ(Decrire(paire.indexee.tete), Decrire(paire.reference.tete))
            << "drawing " << essai << " of " << groupes.size() << " profiles";
    }
}

// The welded pieces of a drawing then nested and ordered: both steps as OrganiserSequences
// chains them, on pieces that close into profiles only once welded.
TEST(OrganisationDifferentielle, WeldedProfilesNestAndOrderAlike)
{
    std::mt19937 aleatoire(404);
    for (int essai = 0; essai < 60; ++essai) {
        std::vector<Groupe> pieces;
        for (const Groupe &profil : DessinAImbriquer(aleatoire, Taille(aleatoire, essai))) {
            for (std::size_t k = 0; k + 1 < profil.size(); ++k) {
                pieces.push_back({profil[k], profil[k + 1]});
                if (aleatoire() % 3 == 0) {
                    std::reverse(pieces.back().begin(), pieces.back().end());
                }
            }
            if (profil.size() == 1) {
                pieces.push_back(profil);
            }
        }
        std::shuffle(pieces.begin(), pieces.end(), aleatoire);
        Paire paire(pieces);
        JoindreExtremites(paire.indexee.tete);
        TrierEtImbriquer(&paire.indexee.tete);
        reference::JoindreExtremites(paire.reference.tete);
        reference::TrierEtImbriquer(&paire.reference.tete);
        ASSERT_EQ(Decrire(paire.indexee.tete), Decrire(paire.reference.tete))
            << "drawing " << essai << " of " << pieces.size() << " pieces";
    }
}

// Boxes crowding over one another, where most boxes holding a sequence's box fail the polygon
// test: long segments on one slanted line (whose first points lie on the other segments up to
// rounding), flat and upright segments, and large squares over them all; and segments spread
// over every scale, up to distances whose squares overflow.
TEST(OrganisationDifferentielle, CrowdedBoxesNestAndOrderAlike)
{
    std::mt19937 aleatoire(77);
    std::uniform_real_distribution<double> abscisse(-100, 100), reel(0, 1);
    for (int essai = 0; essai < 12; ++essai) {
        std::vector<Groupe> groupes;
        const int nombre = 300 + static_cast<int>(aleatoire() % 900);
        for (int k = 0; k < nombre; ++k) {
            double a = abscisse(aleatoire), b = abscisse(aleatoire);
            switch (aleatoire() % 6) {
            case 5: {
                const double x =
                    std::ldexp(1.0 + reel(aleatoire), static_cast<int>(aleatoire() % 700));
                groupes.push_back({{x, 1.0}, {3 * x, static_cast<double>(aleatoire() % 3)}});
                break;
            }
            case 0:
                groupes.push_back({{a, 3.0}, {b, 3.0}});
                break;
            case 1:
                groupes.push_back({{7.0, a}, {7.0, b}});
                break;
            case 2:
                groupes.push_back(Groupe{{-150 - a, -150 - b},
                                         {150 + b, -150 - b},
                                         {150 + b, 150 + a},
                                         {-150 - a, 150 + a},
                                         {-150 - a, -150 - b}});
                break;
            default:
                groupes.push_back({{a, 0.37 * a + 1}, {b, 0.37 * b + 1}});
                break;
            }
        }
        Paire paire(groupes);
        TrierEtImbriquer(&paire.indexee.tete);
        reference::TrierEtImbriquer(&paire.reference.tete);
        ASSERT_EQ(Decrire(paire.indexee.tete), Decrire(paire.reference.tete))
            << "drawing " << essai << " of " << groupes.size() << " profiles";
    }
}

// Open paths holding profiles: an open path is tested as a polygon closed by its chord, so a
// square inside a U open on its right, or in the lower half of a hook, nests in it by that chord
// alone. Each path's box holds many squares, so each polygon is tested over and over.
TEST(OrganisationDifferentielle, OpenPathsHoldProfilesByTheirChord)
{
    std::mt19937 aleatoire(31);
    std::uniform_real_distribution<double> reel(0, 1);
    for (int essai = 0; essai < 40; ++essai) {
        std::vector<Groupe> groupes;
        const int formes = 1 + static_cast<int>(aleatoire() % 6);
        for (int f = 0; f < formes; ++f) {
            const double x = 100.0 * f, cote = 20 + 40 * reel(aleatoire);
            Groupe forme;
            switch (aleatoire() % 3) {
            case 0: // open on the right: the chord closes it
                forme = {{x + cote, 0}, {x, 0}, {x, cote}, {x + cote, cote}};
                break;
            case 1: // open on the left
                forme = {{x, 0}, {x + cote, 0}, {x + cote, cote}, {x, cote}};
                break;
            default: // a hook whose chord closes the lower half of its right side
                forme = {
                    {x + cote, 0.5 * cote}, {x + cote, cote}, {x, cote}, {x, 0}, {x + cote, 0}};
                break;
            }
            groupes.push_back(forme);
            const int carres = 2 + static_cast<int>(aleatoire() % 30);
            for (int k = 0; k < carres; ++k) {
                const double cx = x + 1 + (cote - 3) * reel(aleatoire);
                const double cy = 1 + (cote - 3) * reel(aleatoire);
                groupes.push_back(
                    {{cx, cy}, {cx + 1, cy}, {cx + 1, cy + 1}, {cx, cy + 1}, {cx, cy}});
            }
        }
        std::shuffle(groupes.begin(), groupes.end(), aleatoire);
        Paire paire(groupes);
        TrierEtImbriquer(&paire.indexee.tete);
        reference::TrierEtImbriquer(&paire.reference.tete);
        ASSERT_EQ(Decrire(paire.indexee.tete), Decrire(paire.reference.tete))
            << "drawing " << essai << " of " << groupes.size() << " profiles";
    }
}

// Fans of thin triangles and of segments of three points, all from near one corner, in a few
// directions and over five orders of length: a profile's box lies inside the boxes of most
// longer ones, but only one of nearly its direction holds its first point, often hundreds of
// places further in the sorted list, past many boxes that hold its box and fail the polygon
// test.
TEST(OrganisationDifferentielle, FansOfNestedBoxesNestAlike)
{
    std::mt19937 aleatoire(775);
    std::uniform_real_distribution<double> reel(0, 1);
    for (int essai = 0; essai < 4; ++essai) {
        std::vector<Groupe> groupes;
        const int directions = 10 + static_cast<int>(aleatoire() % 40);
        const int nombre = 1500 + static_cast<int>(aleatoire() % 1500);
        for (int k = 0; k < nombre; ++k) {
            const double angle =
                0.05 + 1.4 * static_cast<double>(aleatoire() % directions) / directions;
            const double longueur = std::pow(10.0, 1 + 5 * reel(aleatoire));
            const double x0 = 0.01 * reel(aleatoire), y0 = 0.01 * reel(aleatoire);
            const double c = std::cos(angle), s = std::sin(angle);
            const double mx = x0 + longueur * c, my = y0 + longueur * s;
            if (aleatoire() % 2 == 0) {
                const double e = 0.002 * longueur;
                groupes.push_back({{mx, my},
                                   {mx - e * s, my + e * c},
                                   {x0, y0},
                                   {mx + e * s, my - e * c},
                                   {mx, my}});
            } else {
                groupes.push_back(
                    {{mx, my}, {x0, y0}, {x0 + longueur * c / 3, y0 + longueur * s / 3}});
            }
        }
        Paire paire(groupes);
        TrierEtImbriquer(&paire.indexee.tete);
        reference::TrierEtImbriquer(&paire.reference.tete);
        ASSERT_EQ(Decrire(paire.indexee.tete), Decrire(paire.reference.tete))
            << "drawing " << essai << " of " << groupes.size() << " profiles";
    }
}
