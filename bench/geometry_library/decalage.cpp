// Offset and pocketing through the exported C interface, each next to Clipper's offset of the
// same input (when the build found Clipper) so that the ratio comes from one run on one machine.
#include "tests/geometry_library/mordrix_loader.h"

#include <benchmark/benchmark.h>

#include <cmath>

#ifdef TARVELO_AVEC_CLIPPER
#include <clipper.hpp>
#endif

using namespace mordrix_test;

namespace {

// A wavy circle of n vertices (radius 40 +- 3 mm, 7 lobes): outer and inner corners.
std::vector<PointFichier> CercleOndule(int n)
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

std::vector<PointFichier> Carre(float cote)
{
    return {Pf(0, 0), Pf(cote, 0), Pf(cote, cote), Pf(0, cote), Pf(0, 0)};
}

void Decaler(benchmark::State &state, const std::vector<PointFichier> &points, float distance,
             int32_t recouvrement)
{
    TypeDecalSequence *decaler = MORDRIX(DecalSequence);
    float tolerance = 0.001f;
    int32_t sequences = 0;
    std::size_t sortie = 0;
    for (auto _ : state) {
        Tableau t = Tableau::De(points);
        sequences = decaler(t.Adresse(), &tolerance, &distance, &recouvrement);
        sortie = t.Nombre();
    }
    state.counters["sequences"] = sequences;
    state.counters["points"] = static_cast<double>(sortie);
}

// Target: one pass over a 2,000-vertex profile in under 0.5 s.
void BM_DecalageUnePasse(benchmark::State &state)
{
    Decaler(state, CercleOndule(static_cast<int>(state.range(0))), 1, -1);
}
BENCHMARK(BM_DecalageUnePasse)->Arg(2000)->Unit(benchmark::kMillisecond);

// Target: a 100 mm square pocketed at 1 mm with 50 % overlap (50 passes) in under 3 s.
void BM_DecalagePoche(benchmark::State &state)
{
    Decaler(state, Carre(100), 1, 50);
}
BENCHMARK(BM_DecalagePoche)->Unit(benchmark::kMillisecond);

#ifdef TARVELO_AVEC_CLIPPER
// Clipper works on integers: micrometres here. The arc tolerance gives about as many points per
// rounded corner as the library's own arcs (a quarter turn in some 12 steps at 1 mm).
constexpr double Echelle = 1000;

ClipperLib::Path CheminClipper(const std::vector<PointFichier> &points)
{
    ClipperLib::Path chemin;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        chemin.emplace_back(static_cast<ClipperLib::cInt>(std::llround(points[i].X * Echelle)),
                            static_cast<ClipperLib::cInt>(std::llround(points[i].Y * Echelle)));
    return chemin;
}

void BM_ClipperUnePasse(benchmark::State &state)
{
    const ClipperLib::Path chemin = CheminClipper(CercleOndule(static_cast<int>(state.range(0))));
    std::size_t points = 0;
    for (auto _ : state) {
        ClipperLib::ClipperOffset offset(2, 2.0);
        offset.AddPath(chemin, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
        ClipperLib::Paths solution;
        offset.Execute(solution, 1 * Echelle);
        points = solution.empty() ? 0 : solution.front().size();
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ClipperUnePasse)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same pocket: offsets of the square inwards by 1, 2, 3 ... mm until nothing is left.
void BM_ClipperPoche(benchmark::State &state)
{
    const ClipperLib::Path chemin = CheminClipper(Carre(100));
    int passes = 0;
    for (auto _ : state) {
        passes = 0;
        for (double e = 1;; e += 1) {
            ClipperLib::ClipperOffset offset(2, 2.0);
            offset.AddPath(chemin, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
            ClipperLib::Paths solution;
            offset.Execute(solution, -e * Echelle);
            if (solution.empty())
                break;
            ++passes;
        }
    }
    state.counters["sequences"] = passes;
}
BENCHMARK(BM_ClipperPoche)->Unit(benchmark::kMillisecond);
#endif

} // namespace
