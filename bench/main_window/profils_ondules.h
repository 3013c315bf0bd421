#pragma once
// A drawing of 20,000 points for the reading benchmarks: 20 closed profiles of 1,000 points,
// each a circle of 40 mm with ripples of 2 mm, so that the simplification keeps most points.
#include "core/model/sequences.h"

#include <cmath>
#include <vector>

inline std::vector<PointFichier> ProfilsOndules()
{
    std::vector<PointFichier> points;
    points.reserve(20000);
    for (int k = 0; k < 20; ++k) {
        for (int i = 0; i < 1000; ++i) {
            const double a = 2.0 * M_PI * (i % 999) / 999.0;
            const double r = 40.0 + 2.0 * std::sin(50.0 * a);
            PointFichier p{};
            p.X = static_cast<float>(100.0 * k + r * std::cos(a));
            p.Y = static_cast<float>(50.0 + r * std::sin(a));
            p.Commande[0] = 'P';
            p.Commande[1] = 'D';
            p.CodeSequence[0] = ' ';
            p.CodeSequence[1] = static_cast<uint16_t>('A' + k);
            points.push_back(p);
        }
    }
    return points;
}
