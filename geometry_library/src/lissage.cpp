#include "geometry_library/src/lissage.h"

#include <cmath>

bool CheminLisseFerme(const float *x, const float *y, std::size_t n)
{
    return std::fabs(x[0] - x[n - 1]) < 0.0001f && std::fabs(y[0] - y[n - 1]) < 0.0001f;
}

std::size_t NombreEchantillons(const float *x, const float *y, std::size_t n)
{
    return CheminLisseFerme(x, y, n) ? 11 * (n - 1) : 11 * (n - 3) + 2;
}

// Hermite segment from P(g) to P(g + 1) with tangents tg and tg1 (each 0.25 times the chord of
// the neighbours), sampled at s = 0, 0.1, ..., 1; the last sample of one segment is the first of
// the next, so every inner vertex appears twice.
void LisserChemin(const float *x, const float *y, std::size_t n,
                  std::vector<EchantillonLisse> &sortie)
{
    sortie.clear();
    sortie.reserve(NombreEchantillons(x, y, n));
    const bool ferme = CheminLisseFerme(x, y, n);
    // A closed path wraps with the period n - 1 of its loop: before record 0 comes record n - 2,
    // after record n - 1 comes record 1.
    const std::ptrdiff_t periode = static_cast<std::ptrdiff_t>(n) - 1;
    auto indice = [&](std::ptrdiff_t i) -> std::size_t {
        if (ferme && (i < 0 || i > periode))
            i = ((i % periode) + periode) % periode;
        return static_cast<std::size_t>(i);
    };
    auto segment = [&](std::size_t g, double tgx, double tgy, double tg1x, double tg1y) {
        for (int k = 0; k <= 10; ++k) {
            const double s = static_cast<float>(k) / 10.0f;
            const double s2 = s * s, s3 = s2 * s;
            const double h00 = 2 * s3 - 3 * s2 + 1, h01 = 3 * s2 - 2 * s3;
            const double h10 = s3 - 2 * s2 + s, h11 = s3 - s2;
            const double px = h00 * x[g] + h01 * x[g + 1] + h10 * tgx + h11 * tg1x;
            const double py = h00 * y[g] + h01 * y[g + 1] + h10 * tgy + h11 * tg1y;
            sortie.push_back({static_cast<float>(px), static_cast<float>(py), g});
        }
    };
    auto tangente = [&](std::ptrdiff_t avant, std::ptrdiff_t apres, double &tx, double &ty) {
        tx = 0.25 * (static_cast<double>(x[indice(apres)]) - x[indice(avant)]);
        ty = 0.25 * (static_cast<double>(y[indice(apres)]) - y[indice(avant)]);
    };
    if (ferme) {
        for (std::size_t g = 0; g + 1 < n; ++g) {
            const auto gi = static_cast<std::ptrdiff_t>(g);
            double tx, ty, t1x, t1y;
            tangente(gi - 1, gi + 1, tx, ty);
            tangente(gi, gi + 2, t1x, t1y);
            segment(g, tx, ty, t1x, t1y);
        }
        return;
    }
    sortie.push_back({x[0], y[0], 0});
    for (std::size_t g = 1; g + 3 <= n; ++g) {
        const auto gi = static_cast<std::ptrdiff_t>(g);
        double tx, ty, t1x, t1y;
        // The first and last sampled segments start and end along the straight end segments.
        if (g == 1)
            tangente(0, 1, tx, ty);
        else
            tangente(gi - 1, gi + 1, tx, ty);
        if (g == n - 3)
            tangente(gi + 1, gi + 2, t1x, t1y);
        else
            tangente(gi, gi + 2, t1x, t1y);
        segment(g, tx, ty, t1x, t1y);
    }
    sortie.push_back({x[n - 1], y[n - 1], n - 1});
}
