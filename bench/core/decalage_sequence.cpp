// Kerf offset of a long assembled cut path.
#include "core/model/decalage.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void CalculerDecalageLong(benchmark::State &state)
{
    const int n = int(state.range(0));
    // A wavy strip 0.05 mm per point along X: no two consecutive points within 0.01 mm.
    Sequence chemin;
    chemin.Points.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        chemin.Points[std::size_t(i)].X = float(i) * 0.05f;
        chemin.Points[std::size_t(i)].Y = float(20.0 * std::sin(i * 0.01));
    }
    const VitessesDecoupe vitesses{true, 3.0f, 3.0f};
    if (CalculerDecalageSequence(chemin, 0.6f, vitesses).Statut != StatutDecalage::Reussi) {
        state.SkipWithError("the path was refused");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalculerDecalageSequence(chemin, 0.6f, vitesses));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(CalculerDecalageLong)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
