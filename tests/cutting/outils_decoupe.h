#pragma once
// Small builders shared by the cut-path tests.
#include "cutting/model/trajet_decoupe.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

struct PointAttendu
{
    float X, Y;
    int16_t Code = 0;
    bool Rapide = false;
};

inline Sequence Chemin(std::initializer_list<PointXY> points)
{
    Sequence s;
    for (const PointXY &p : points) {
        PointSequence q;
        q.X = p.X;
        q.Y = p.Y;
        s.Points.push_back(q);
    }
    return s;
}

// Coordinates to 1e-3 mm, border codes and rapid flags exactly.
inline void ComparerChemin(const Sequence &s, const std::vector<PointAttendu> &attendu,
                           const std::string &cas, bool avecRapide = false)
{
    ASSERT_EQ(s.Points.size(), attendu.size()) << cas;
    for (std::size_t i = 0; i < attendu.size(); ++i) {
        EXPECT_NEAR(s.Points[i].X, attendu[i].X, 1e-3) << cas << ", point " << i;
        EXPECT_NEAR(s.Points[i].Y, attendu[i].Y, 1e-3) << cas << ", point " << i;
        EXPECT_EQ(s.Points[i].CodeBord, attendu[i].Code) << cas << ", point " << i;
        if (avecRapide) {
            EXPECT_EQ(s.Points[i].Rapide, attendu[i].Rapide) << cas << ", point " << i;
        }
    }
}

// The machine of the examples: travel 980 x 510, block 5 mm from the origin, clearance 15 mm.
inline MesuresMachine MachineExemple(bool origineEnHaut = false)
{
    MesuresMachine m;
    m.Nom = QStringLiteral("Atelier");
    m.CourseX = 980;
    m.CourseY = 510;
    m.OrigineEnHaut = origineEnHaut;
    m.MargeOrigineBloc = 5;
    m.MargeFilPlateau = 1;
    m.MargeFilBloc = 15;
    m.SaigneeParDefaut = 1;
    m.VitesseDecoupeParDefaut = 4;
    m.VitesseRapideParDefaut = 12;
    return m;
}
