// Reading numbers from settings and project files: TexteEnNombre on typical texts.
#include "core/model/fonctions.h"
#include "core/model/format.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <vector>

namespace {

std::vector<QString> TextesTypiques()
{
    std::vector<QString> textes;
    for (int i = 0; i < 1000; ++i) {
        const double v = (i - 500) * 1.2345678;
        textes.push_back(FormaterNombre(v, u"#####0.000000"));
        textes.push_back(FormaterNombre(v / 7, u"##0.0", u","));
    }
    return textes;
}

void TexteEnNombreTypique(benchmark::State &state)
{
    const std::vector<QString> textes = TextesTypiques();
    double somme = 0;
    for (auto _ : state) {
        for (const QString &t : textes) {
            somme += TexteEnNombre(t);
        }
    }
    benchmark::DoNotOptimize(somme);
    state.SetItemsProcessed(state.iterations() * int64_t(textes.size()));
}
BENCHMARK(TexteEnNombreTypique);

// Lines of coordinate files end with a carriage return, which ends the number.
void TexteEnNombreFinDeLigne(benchmark::State &state)
{
    std::vector<QString> textes = TextesTypiques();
    for (QString &t : textes) {
        t.append(u'\r');
    }
    double somme = 0;
    for (auto _ : state) {
        for (const QString &t : textes) {
            somme += TexteEnNombre(t);
        }
    }
    benchmark::DoNotOptimize(somme);
    state.SetItemsProcessed(state.iterations() * int64_t(textes.size()));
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
