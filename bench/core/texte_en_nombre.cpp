// Reading numbers from settings and project files: TexteEnNombre on typical texts.
#include "core/model/fonctions.h"
#include "core/model/format.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <vector>

namespace {

// Typical texts of the settings and project files: six decimals with a point, one decimal with
// a comma; `fin` is appended to each (a carriage return ends the lines of coordinate files).
std::vector<QString> TextesTypiques(QStringView fin)
{
    std::vector<QString> textes;
    for (int i = 0; i < 1000; ++i) {
        const double v = (i - 500) * 1.2345678;
        textes.push_back(FormaterNombre(v, u"#####0.000000").append(fin));
        textes.push_back(FormaterNombre(v / 7, u"##0.0", u",").append(fin));
    }
    return textes;
}

void LireTextes(benchmark::State &state, QStringView fin)
{
    const std::vector<QString> textes = TextesTypiques(fin);
    double somme = 0;
    for (auto _ : state) {
        for (const QString &t : textes) {
            somme += TexteEnNombre(t);
        }
    }
    benchmark::DoNotOptimize(somme);
    state.SetItemsProcessed(state.iterations() * int64_t(textes.size()));
}

void TexteEnNombreTypique(benchmark::State &state)
{
    LireTextes(state, u"");
}
BENCHMARK(TexteEnNombreTypique);

void TexteEnNombreFinDeLigne(benchmark::State &state)
{
    LireTextes(state, u"\r");
}
BENCHMARK(TexteEnNombreFinDeLigne);

void FormaterNombreFichier(benchmark::State &state)
{
    int64_t n = 0;
    float v = 0.0f;
    for (auto _ : state) {
        v += 0.173f;
        benchmark::DoNotOptimize(FormaterNombre(v, u"#####0.000000"));
        ++n;
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(FormaterNombreFichier);

} // namespace
