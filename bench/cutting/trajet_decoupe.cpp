// Join, simplify and clip a chain of 20,000 points: what the cut view does at every redraw.
#include "cutting/model/trajet_decoupe.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// 20 profiles of 1,000 points: wavy runs whose crests leave the top of the working area, so the
// simplification keeps most points and the clipping has crossings to insert and points to drop.
std::vector<Sequence> ChaineOndulee()
{
    std::vector<Sequence> chaine(20);
    for (std::size_t k = 0; k < chaine.size(); ++k) {
        for (int i = 0; i < 1000; ++i) {
            PointSequence p;
            p.X = 10.0f + 0.9f * float(i) + 3.0f * float(k);
            p.Y = 250.0f + 280.0f * std::sin(float(i) * 0.05f + float(k));
            chaine[k].Points.push_back(p);
        }
    }
    return chaine;
}

void BM_AssemblageEtTroncature(benchmark::State &state)
{
    const std::vector<Sequence> chaine = ChaineOndulee();
    MesuresMachine machine;
    machine.CourseX = 980;
    machine.CourseY = 510;
    machine.MargeOrigineBloc = 5;
    machine.MargeFilPlateau = 1;
    const ZoneUtile zone = ZoneUtileMachine(machine);
    for (auto _ : state) {
        ResultatAssemblage r = AssemblageSequencesTransfPourDecoupe(chaine, 3000);
        benchmark::DoNotOptimize(TronquerTrajetZoneUtile(r.Assemblee, zone));
        benchmark::DoNotOptimize(r.Assemblee.Points.data());
    }
}
BENCHMARK(BM_AssemblageEtTroncature)->Unit(benchmark::kMillisecond);

} // namespace
