#pragma once
// Profiles of many vertices that the offset tests and benchmarks share.
#include "tests/geometry_library/mordrix_loader.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace mordrix_test {

// A wavy circle of n vertices (radius 40 +- 3 mm, 7 lobes): outer and inner corners.
inline std::vector<PointFichier> CercleOndule(int n)
{
    std::vector<PointFichier> points;
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * (i % n) / n;
        const double r = 40 + 3 * std::sin(7 * a);
        points.push_back(
            Pf(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))));
    }
    return points;
}

// A circle of radius 50 (100 mm across) with n vertices, each moved radially by up to
// +-0.02 mm, as traced or scanned outlines come; a fixed seed, so that every run sees the same
// profile.
inline std::vector<PointFichier> CercleBruite(int n)
{
    uint64_t graine = 0x9E3779B97F4A7C15u;
    auto hasard = [&] { // -1 .. 1
        graine = graine * 6364136223846793005u + 1442695040888963407u;
        return static_cast<double>(graine >> 11) / static_cast<double>(uint64_t{1} << 52) - 1;
    };
    std::vector<PointFichier> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = 50 + 0.02 * hasard();
        points.push_back(
            Pf(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))));
    }
    points.push_back(points.front());
    return points;
}

// A cambered wing section 200 mm long (2 % camber at 40 %, 12 % thick), 200 points round from
// the trailing edge over the top and back under, counter-clockwise.
inline std::vector<PointFichier> ProfilAile()
{
    const double corde = 200, m = 0.02, p = 0.4, e = 0.12;
    const int n = 100;
    auto point = [&](double x, bool dessus) {
        const double yt = 5 * e *
                          (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x +
                           0.2843 * x * x * x - 0.1036 * x * x * x * x);
        const double yc = x < p ? m / (p * p) * (2 * p * x - x * x)
                                : m / ((1 - p) * (1 - p)) * (1 - 2 * p + 2 * p * x - x * x);
        const double pente =
            x < p ? 2 * m / (p * p) * (p - x) : 2 * m / ((1 - p) * (1 - p)) * (p - x);
        const double th = std::atan(pente);
        const double s = dessus ? 1 : -1;
        return Pf(static_cast<float>(corde * (x - s * yt * std::sin(th))),
                  static_cast<float>(corde * (yc + s * yt * std::cos(th))));
    };
    std::vector<PointFichier> points;
    for (int i = 0; i <= n; ++i) { // top, trailing edge to nose
        const double x = 0.5 * (1 + std::cos(M_PI * i / n));
        points.push_back(point(x, true));
    }
    for (int i = 1; i <= n; ++i) { // bottom, nose to trailing edge
        const double x = 0.5 * (1 - std::cos(M_PI * i / n));
        points.push_back(point(x, false));
    }
    points.back() = points.front();
    return points;
}

// The pocket no one means: a block 10 m wide (" A") about an island of 1 mm (" B"), which
// a small tool step turns into thousands of passes, each longer than the one before.
inline std::vector<PointFichier> BlocAvecIlot()
{
    std::vector<PointFichier> points;
    for (const auto &[x, y] : {std::pair{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}})
        points.push_back(Pf(static_cast<float>(x), static_cast<float>(y), " A"));
    for (const auto &[x, y] :
         {std::pair{5000, 5000}, {5001, 5000}, {5001, 5001}, {5000, 5001}, {5000, 5000}})
        points.push_back(Pf(static_cast<float>(x), static_cast<float>(y), " B"));
    return points;
}

} // namespace mordrix_test
