// Corridor simplification of a drawing file's points: the worst case is a long straight run,
// where every chord grows to the end and re-tests all the points it spans.
#include "core/model/sequences.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

std::vector<PointFichier> Ligne(int n)
{
    std::vector<PointFichier> points(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        points[std::size_t(i)].X = float(i) * 0.5f;
        points[std::size_t(i)].Y = float(i) * 0.25f;
    }
    return points;
}

void SimplifierPointsColineaires(benchmark::State &state)
{
    const std::vector<PointFichier> ligne = Ligne(int(state.range(0)));
    for (auto _ : state) {
        std::vector<PointFichier> points = ligne;
        benchmark::DoNotOptimize(SimplifierPoints(points, 0.1f));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SimplifierPointsColineaires)->Arg(20000)->Unit(benchmark::kMillisecond);

void SimplifierPointsCercle(benchmark::State &state)
{
    const int n = int(state.range(0));
    std::vector<PointFichier> cercle(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double a = 2.0 * M_PI * i / n;
        cercle[std::size_t(i)].X = float(100.0 * std::cos(a));
        cercle[std::size_t(i)].Y = float(100.0 * std::sin(a));
    }
    for (auto _ : state) {
        std::vector<PointFichier> points = cercle;
        benchmark::DoNotOptimize(SimplifierPoints(points, 200.0f / 500.0f));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SimplifierPointsCercle)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
