// A full preparation of a 20,000-point cut path: offset, clipping, approach and return, final
// path with speeds, 20,000 salvos, duration and information text.
#include "cutting/model/decoupe.h"

#include "core/model/image_table.h"
#include "core/model/salves.h"
#include "core/model/type_machine.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Sets up the global machine table and path once, then times only PreparerCoupe, which gets its
// settings from p and leaves its salvos in the global SalvesDecoupe.
void BM_PreparationComplete(benchmark::State &state)
{
    // Starts from a blank table so that nothing set by an earlier benchmark in the same process
    // carries over.
    TableMachineCourante = TableMachine{};
    TableMachineCourante.Nom = QStringLiteral("(Defaut)");
    if (LireTableMachine(TableMachineCourante.Nom, nullptr, TableMachineCourante) !=
            ChargementReussi ||
        !PreparerTableInterpolateur()) {
        state.SkipWithError("built-in table not loaded");
        return;
    }
    // Comes after the load, since the speed divisors are worked out from the table now in force.
    CalculTableDiviseursVitesse();

    // A wave across the travel, inside the working area.
    SequenceAssemblee = Sequence();
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        PointSequence p;
        // X advances 0.048 per point, from 10 to 969.952 at i = 19999.
        p.X = 10.0f + 960.0f * float(i) / n;
        // Y stays between 10 and 390; one wave takes about 3,142 points, so the path holds a
        // little over six.
        p.Y = 200.0f + 190.0f * std::sin(float(i) * 0.002f);
        SequenceAssemblee.Points.push_back(p);
    }
    ParametresPreparationDecoupe p;
    p.Decoupe.Machine = MesuresMachineCourantes();
    p.Decoupe.Bloc = {900, 450};
    p.Decoupe.ChauffeCourante = 50;
    p.Decoupe.Decalage = OptionDecalage::Gauche;
    p.NbTransf = 1;
    p.NomMatiere = QStringLiteral("Par defaut");
    p.LibelleDuree = QStringLiteral("Durée :");
    p.Separateur = QStringLiteral(",");
    for (auto _ : state) {
        const PreparationDecoupe r = PreparerCoupe(p);
        // A refused preparation ends the run, so a failure is not reported as a fast time.
        if (!r.Lancable()) {
            state.SkipWithError("preparation failed");
            break;
        }
        benchmark::DoNotOptimize(SalvesDecoupe.data());
    }
    state.counters["salves"] = double(SalvesDecoupe.size());
}
BENCHMARK(BM_PreparationComplete)->Unit(benchmark::kMillisecond);

} // namespace
