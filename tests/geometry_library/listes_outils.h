#pragma once
// Builders and readers for the library's working lists in tests of its internal routines.
#include "geometry_library/src/listes.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace mordrix_test {

struct PtChaine
{
    double x, y;
    int32_t id = 0;
    int32_t drapeaux = 0;
};

// A point chain in the given order; returns its first point (free with ChainePoints).
inline NoeudPoint *Chaine(const std::vector<PtChaine> &points)
{
    NoeudPoint *premier = nullptr;
    NoeudPoint *curseur = nullptr;
    for (const PtChaine &p : points) {
        InsererNoeudPoint(&curseur, p.x, p.y, p.id, p.drapeaux);
        if (premier == nullptr) {
            premier = curseur;
        }
    }
    return premier;
}

// A stand-alone sequence node over a new chain (free with ListeSequences).
inline NoeudSequence *Sequence(const std::vector<PtChaine> &points)
{
    NoeudSequence *s = nullptr;
    InsererNoeudSequence(&s, Chaine(points));
    NoeudPoint *dernier = s->Tete;
    while (dernier != nullptr && dernier->Suivant != nullptr) {
        dernier = dernier->Suivant;
    }
    s->Queue = dernier;
    return s;
}

// A sequence list, one node per group of points, ids 0, 1, 2 ...
inline NoeudSequence *ListeDe(const std::vector<std::vector<std::pair<double, double>>> &groupes)
{
    NoeudSequence *premier = nullptr;
    NoeudSequence *curseur = nullptr;
    int32_t id = 0;
    for (const auto &groupe : groupes) {
        std::vector<PtChaine> points;
        for (const auto &[x, y] : groupe) {
            points.push_back({x, y, id});
        }
        NoeudSequence *s = Sequence(points);
        if (curseur != nullptr) {
            curseur->Suivant = s;
            s->Precedent = curseur;
        } else {
            premier = s;
        }
        curseur = s;
        ++id;
    }
    return premier;
}

// The coordinates along a chain from `premier` to its end.
inline std::vector<std::pair<double, double>> Coordonnees(const NoeudPoint *premier)
{
    std::vector<std::pair<double, double>> points;
    for (const NoeudPoint *p = premier; p != nullptr; p = p->Suivant) {
        points.emplace_back(p->X, p->Y);
    }
    return points;
}

// Whether every Precedent mirrors the Suivant before it and the first point has none.
inline bool LiensCoherents(const NoeudPoint *premier)
{
    if (premier == nullptr || premier->Precedent != nullptr) {
        return premier == nullptr;
    }
    for (const NoeudPoint *p = premier; p->Suivant != nullptr; p = p->Suivant) {
        if (p->Suivant->Precedent != p) {
            return false;
        }
    }
    return true;
}

} // namespace mordrix_test
