// SeqOrganize through the exported C interface: nesting and nearest ordering are pairwise over
// the sequences, so the cost grows with the square of their number.
#include "tests/geometry_library/mordrix_loader.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace mordrix_test;

namespace {

// A grid of square frames, each an outer square holding a smaller one, drawn in a shuffled
// order: 2 * cadres sequences of 5 points.
std::vector<PointSeq> Cadres(int cadres)
{
    std::vector<PointSeq> points;
    points.reserve(static_cast<std::size_t>(cadres) * 10);
    const int cote = 1 + static_cast<int>(std::sqrt(cadres));
    int16_t numero = 0;
    for (int k = 0; k < cadres; ++k) {
        const int i = (k * 7919) % cadres; // visit the cells out of order
        const float x = static_cast<float>(i % cote) * 20;
        const float y = static_cast<float>(i / cote) * 20;
        for (float marge : {0.0f, 4.0f}) {
            const float a = x + marge, b = y + marge, c = 10 - 2 * marge;
            for (auto [px, py] :
                 {std::pair{a, b}, {a + c, b}, {a + c, b + c}, {a, b + c}, {a, b}}) {
                points.push_back(Ps(px, py, numero));
            }
            ++numero;
        }
    }
    return points;
}

void BM_SeqOrganize(benchmark::State &state)
{
    const std::vector<PointSeq> source = Cadres(static_cast<int>(state.range(0)));
    TypeSeqOrganize *organiser = MORDRIX(SeqOrganize);
    for (auto _ : state) {
        state.PauseTiming();
        Tableau t = Tableau::De(source);
        state.ResumeTiming();
        benchmark::DoNotOptimize(organiser(t.Adresse()));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
    state.counters["sequences"] = static_cast<double>(2 * state.range(0));
}

} // namespace

BENCHMARK(BM_SeqOrganize)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
