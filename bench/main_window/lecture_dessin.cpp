// A DXF drawing of 20,000 points (20 closed, rippled profiles of 1,000 points) read through the
// geometry library into oriented, simplified source profiles, as a click in the library tree
// does.
#include "main_window/model/lien_mordrix.h"
#include "main_window/model/ouverture.h"
#include "main_window/model/profils_source.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cmath>

namespace {

std::vector<PointFichier> Profils()
{
    std::vector<PointFichier> points;
    for (int k = 0; k < 20; ++k) {
        for (int i = 0; i < 1000; ++i) {
            const double a = 2.0 * M_PI * (i % 999) / 999.0;
            const double r = 40.0 + 2.0 * std::sin(50.0 * a);
            PointFichier p{};
            p.X = static_cast<float>(100.0 * k + r * std::cos(a));
            p.Y = static_cast<float>(50.0 + r * std::sin(a));
            p.Commande[0] = 'P';
            p.Commande[1] = 'D';
            p.CodeSequence[0] = ' ';
            p.CodeSequence[1] = static_cast<uint16_t>('A' + k);
            points.push_back(p);
        }
    }
    return points;
}

void LireDxf20000Points(benchmark::State &state)
{
    DefinirDossierMordrix(QStringLiteral(TARVELO_BIN_DIR));
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("profils.dxf");
    const std::optional<int32_t> ecrit = AppelerEcrireFichier(Profils(), chemin, QString());
    if (!ecrit || *ecrit != MORDRIX_OK) {
        state.SkipWithError("drawing not written");
        return;
    }
    for (auto _ : state) {
        if (ChargerFichierSource(chemin, OrigineChargement::Arbre) != ResultatChargement::Charge) {
            state.SkipWithError("drawing not read");
            return;
        }
        benchmark::DoNotOptimize(SequencesSource.data());
    }
    state.counters["profils"] = double(SequencesSource.size());
    std::size_t points = 0;
    for (const Sequence &s : SequencesSource) {
        points += s.Points.size();
    }
    state.counters["points gardes"] = double(points);
}
BENCHMARK(LireDxf20000Points)->Unit(benchmark::kMillisecond);

} // namespace
