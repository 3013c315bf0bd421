// Cut preparation of a 100,000-point path on the built-in "(Defaut)" table: steps of every
// point, one salvo per segment, the heat-up and end salvos. The path zigzags in 0.5 mm steps;
// its speed changes every 50 points (ramped salvos) and every 200th move is rapid.
#include "core/model/image_table.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

Sequence Chemin(int nbPoints)
{
    Sequence s;
    s.Points.reserve(std::size_t(nbPoints));
    for (int i = 0; i < nbPoints; ++i) {
        PointSequence p;
        p.X = float(i % 1000) * 0.5f;
        p.Y = float(i / 1000) * 2.0f + 3.0f * std::sin(float(i) * 0.01f);
        p.Vitesse = (i / 50) % 2 == 0 ? 4.0f : 2.5f;
        p.Rapide = i % 200 == 199;
        s.Points.push_back(p);
    }
    return s;
}

void PreparerDecoupe100000Points(benchmark::State &state)
{
    TableMachineCourante.Nom = QStringLiteral("(Defaut)");
    ChargerTypeMachine(TableMachineCourante.Nom, QStringLiteral("bench"));
    CalculTableDiviseursVitesse();
    const Sequence chemin = Chemin(100000);
    float duree = 0;
    for (auto _ : state) {
        duree = PreparerDecoupe(chemin, 2, 65);
        benchmark::DoNotOptimize(duree);
    }
    if (duree < 0) {
        state.SkipWithError("preparation failed");
    }
    state.counters["duree_s"] = duree;
    state.counters["salves"] = double(SalvesDecoupe.size());
}
BENCHMARK(PreparerDecoupe100000Points)->Unit(benchmark::kMillisecond);

} // namespace
