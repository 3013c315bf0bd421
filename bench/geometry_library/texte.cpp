// Text outlines through the exported C interface: a line of 100 characters in "Arial".
#include "tests/geometry_library/mordrix_loader.h"

#include <benchmark/benchmark.h>

using namespace mordrix_test;

namespace {

// Target: under 50 ms.
void BM_TexteLigne(benchmark::State &state)
{
    TypeTexte *texte = MORDRIX(Texte);
    const std::string ligne = "Decoupe au fil chaud: 100 caracteres, majuscules ABCDEFGH, "
                              "chiffres 0123456789 et ponctuation (;:!?)";
    const char *t = ligne.c_str();
    const char *police = "Arial";
    float espacement = 1;
    int32_t style = 0;
    int32_t n = 0;
    for (auto _ : state) {
        Tableau tableau(sizeof(PointFichier), 2);
        n = texte(tableau.Adresse(), &t, &police, &espacement, &style);
    }
    state.counters["caracteres"] = static_cast<double>(ligne.size());
    state.counters["points"] = n;
}
BENCHMARK(BM_TexteLigne)->Unit(benchmark::kMillisecond);

} // namespace
