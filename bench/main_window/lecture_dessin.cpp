// A DXF drawing of 20,000 points (20 closed, rippled profiles of 1,000 points) read through the
// geometry library into oriented, simplified source profiles, as a click in the library tree
// does.
#include "bench/main_window/profils_ondules.h"
#include "main_window/model/lien_mordrix.h"
#include "main_window/model/ouverture.h"
#include "main_window/model/profils_source.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

void LireDxf20000Points(benchmark::State &state)
{
    DefinirDossierMordrix(QStringLiteral(TARVELO_BIN_DIR));
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath("profils.dxf");
    const std::optional<int32_t> ecrit = AppelerEcrireFichier(ProfilsOndules(), chemin, QString());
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
