// Cleaning through the exported C interface: a long straight run, which the chord scan has to
// prove point by point, and a noisy circle for comparison.
#include "tests/geometry_library/mordrix_loader.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace mordrix_test;

namespace {

void Nettoyer(benchmark::State &state, const std::vector<PointFichier> &points, float tolerance)
{
    TypeNettoyageFichier *nettoyer = MORDRIX(NettoyageFichier);
    for (auto _ : state) {
        Tableau t = Tableau::De(points);
        benchmark::DoNotOptimize(nettoyer(t.Adresse(), &tolerance));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// Target: 20,000 collinear points in under 0.3 s.
void BM_NettoyageDroite(benchmark::State &state)
{
    std::vector<PointFichier> points;
    for (int i = 0; i < state.range(0); ++i)
        points.push_back(Pf(static_cast<float>(i) * 0.01f, 0.5f * static_cast<float>(i) * 0.01f));
    Nettoyer(state, points, 0.01f);
}
BENCHMARK(BM_NettoyageDroite)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_NettoyageCercleBruite(benchmark::State &state)
{
    std::vector<PointFichier> points;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = 50 + 0.002 * ((i * 7919) % 11 - 5);
        points.push_back(
            Pf(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))));
    }
    Nettoyer(state, points, 0.05f);
}
BENCHMARK(BM_NettoyageCercleBruite)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
