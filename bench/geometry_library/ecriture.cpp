// The writers through the exported C interface: DXF of many short polylines, normalised .dat.
#include "tests/geometry_library/mordrix_loader.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace mordrix_test;

namespace {

// n points on a spiral, a new sequence code every 100 points.
std::vector<PointFichier> Spirale(int n)
{
    std::vector<PointFichier> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // t is both radius and angle in radians, so 1,000 points end at radius 10 and 100,000 at
        // radius 1,000.
        const double t = i * 0.01;
        uint16_t code[2];
        const int sequence = i / 100;
        // Point 2,700 is in sequence 27 and gets "BB"; after 676 sequences (67,600 points) the
        // codes start again at "AA", yet neighbouring sequences still differ.
        code[0] = static_cast<uint16_t>('A' + sequence / 26 % 26);
        code[1] = static_cast<uint16_t>('A' + sequence % 26);
        PointFichier p =
            Pf(static_cast<float>(t * std::cos(t)), static_cast<float>(t * std::sin(t)));
        p.CodeSequence[0] = code[0];
        p.CodeSequence[1] = code[1];
        points.push_back(p);
    }
    return points;
}

// Both formats share this call and differ only in the file name passed.
void Ecrire(benchmark::State &state, const char *nomFichier)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin(nomFichier);
    const char *c = chemin.c_str();
    // Built once before the loop, so the timing leaves out making the points.
    Tableau t = Tableau::De(Spirale(static_cast<int>(state.range(0))));
    TypeEcrireFichier *ecrire = MORDRIX(EcrireFichier);
    for (auto _ : state) {
        // The interface takes a char **, so each call gets a fresh writable copy of the name.
        char texte[] = "Spirale";
        char *nom = texte;
        benchmark::DoNotOptimize(ecrire(t.Adresse(), &c, &nom));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_EcrireDxf(benchmark::State &state)
{
    Ecrire(state, "spirale.dxf");
}

void BM_EcrireDat(benchmark::State &state)
{
    Ecrire(state, "spirale.dat");
}

} // namespace

BENCHMARK(BM_EcrireDxf)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EcrireDat)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
