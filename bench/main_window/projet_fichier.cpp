// Project files of 50,000 points: writing the whole document and reading it back with every
// check.
#include "main_window/model/projet.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cmath>

namespace {

// 50 closed profiles of 1,000 points each, border codes set now and then.
std::vector<Sequence> Chaine()
{
    // Each profile is a circle of radius 40, and the circles stand 100 apart along X, so profile
    // 49 is centred on X = 4900.
    std::vector<Sequence> chaine(50);
    for (std::size_t k = 0; k < chaine.size(); ++k) {
        Sequence &s = chaine[k];
        s.Points.resize(1000);
        for (std::size_t i = 0; i < s.Points.size(); ++i) {
            // Dividing by 999 rather than 1000 brings the last point (i = 999) to a full turn,
            // back onto the first point up to rounding, which closes the profile.
            const double a = 2.0 * M_PI * double(i) / 999.0;
            s.Points[i].X = static_cast<float>(100.0 * double(k) + 40.0 * std::cos(a));
            s.Points[i].Y = static_cast<float>(50.0 + 40.0 * std::sin(a));
            // Gives code 2 to points 0, 97, 194 and so on up to 970, which is 11 points in each
            // profile.
            s.Points[i].CodeBord = static_cast<int16_t>(i % 97 == 0 ? 2 : 0);
        }
        // Comes after the loop because the extent is worked out from points that must already be
        // filled in.
        CalculerEncombrementSequence(s);
    }
    return chaine;
}

// The chain is built once before the loop, so a pass times the writing alone. Every pass writes to
// the same path.
void EcrireProjet50000Points(benchmark::State &state)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("projet.zpj");
    const std::vector<Sequence> chaine = Chaine();
    for (auto _ : state) {
        benchmark::DoNotOptimize(EcritureProjet(chemin, chaine, 770, 390, 1, 2));
    }
}
BENCHMARK(EcrireProjet50000Points)->Unit(benchmark::kMillisecond);

void LireProjet50000Points(benchmark::State &state)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("projet.zpj");
    if (!EcritureProjet(chemin, Chaine(), 770, 390, 1, 2)) {
        state.SkipWithError("project not written");
        return;
    }
    // The project read is local to the pass, so releasing its sequences counts in the time too.
    for (auto _ : state) {
        std::optional<ProjetLu> projet = LireProjet(chemin);
        if (!projet) {
            state.SkipWithError("project not read");
            return;
        }
        benchmark::DoNotOptimize(projet->Sequences.data());
    }
}
BENCHMARK(LireProjet50000Points)->Unit(benchmark::kMillisecond);

} // namespace
