#pragma once
// Small builders for the work-area model tests: profiles from coordinates and a work area with
// a known view (1 pixel = 1 mm unless a test frames otherwise).
#include "work_area/model/zone_travail.h"

#include <initializer_list>
#include <utility>

inline Sequence Profil(std::initializer_list<std::pair<float, float>> points, bool choisi = false)
{
    Sequence s;
    for (const auto &[x, y] : points) {
        PointSequence p;
        p.X = x;
        p.Y = y;
        s.Points.push_back(p);
    }
    CalculerEncombrementSequence(s);
    s.Etat = choisi ? EtatSelectionne : 0;
    return s;
}

// A work area of the built-in default machine (travel 980 x 510, margins 15 / 1 / 5) whose view
// shows 0..1000 x 0..500 mm on 1000 x 500 pixels.
inline void PreparerZone(ZoneTravail &z)
{
    z.Vue.LargeurPixels = 1000;
    z.Vue.HauteurPixels = 500;
    z.Vue.ScaleLeft = 0;
    z.Vue.ScaleTop = 500;
    z.Vue.ScaleWidth = 1000;
    z.Vue.ScaleHeight = -500;
    z.TaillePixelTransf = 1;
}

inline void PlacerChaine(ZoneTravail &z, std::vector<Sequence> chaine)
{
    z.SequencesTransf = std::move(chaine);
    z.NbSelection = 0;
    for (const Sequence &s : z.SequencesTransf) {
        z.NbSelection += s.EstSelectionnee() ? 1 : 0;
    }
}

inline std::vector<std::pair<float, float>> Coordonnees(const Sequence &s)
{
    std::vector<std::pair<float, float>> c;
    for (const PointSequence &p : s.Points) {
        c.emplace_back(p.X, p.Y);
    }
    return c;
}

// Numbers of the messages the work area asked to show since the last call.
inline std::vector<int> PrendreNumerosMessages(ZoneTravail &z)
{
    std::vector<int> n;
    for (const MessageZone &m : z.PrendreMessages()) {
        n.push_back(m.Numero);
    }
    return n;
}
