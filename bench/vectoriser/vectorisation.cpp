// The vectoriser on a 6000 x 4000 picture (the scanned-page fixture enlarged): threshold and
// tracing, the whole run, and Debian's potrace run as a separate program on the same black and
// white picture (PBM), polygon output (corner threshold 0, no speckle removal: the same
// topology). Counters: milliseconds per megapixel and vertex counts of both.
//
//   build/bin/bench_vectorisation --benchmark_counters_tabular=true
#include "vectoriser/model/vectorisation.h"
#include "vectoriser/model/contours.h"
#include "vectoriser/model/seuil.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>

namespace {

constexpr int Largeur = 6000, Hauteur = 4000;
constexpr double MegaPixels = Largeur * Hauteur / 1e6;

const QImage &Image()
{
    static const QImage image = [] {
        QImageReader lecteur(QStringLiteral(TARVELO_FIXTURES_DIR "/images/page_texte.jpg"));
        return lecteur.read()
            .scaled(Largeur, Hauteur, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }();
    return image;
}

void CompteurMsParMegaPixel(benchmark::State &state)
{
    state.counters["ms_par_MP"] =
        benchmark::Counter(MegaPixels / 1e3, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

void BM_SeuilEtTrace_6000x4000(benchmark::State &state)
{
    const QImage &image = Image();
    size_t contours = 0;
    for (auto _ : state) {
        MatriceNoirBlanc m;
        ConvertirNoirEtBlancMatrice(image, int(state.range(0)), m, SuiviSilencieux());
        std::vector<ContourVecto> c;
        TrouverContours(m, true, c, SuiviSilencieux());
        contours = c.size();
        benchmark::DoNotOptimize(c.data());
    }
    state.counters["contours"] = double(contours);
    CompteurMsParMegaPixel(state);
}
// Threshold 100: the letters. Threshold 235: specks of the paper's noise come in too (some 1,850
// contours).
BENCHMARK(BM_SeuilEtTrace_6000x4000)->Arg(100)->Arg(235)->Unit(benchmark::kMillisecond);

void BM_Vectoriser_6000x4000(benchmark::State &state)
{
    const QImage &image = Image();
    ParametresVectorisation p;
    p.Interieurs = true;
    p.Lissage = int(state.range(0));
    size_t profils = 0, sommets = 0;
    for (auto _ : state) {
        const ResultatVectorisation r = Vectoriser(image, p, SuiviSilencieux());
        profils = r.Profils.size();
        sommets = 0;
        for (const Sequence &s : r.Profils)
            sommets += s.Points.size() > 1 ? s.Points.size() - 1 : 1;
    }
    state.counters["profils"] = double(profils);
    state.counters["sommets"] = double(sommets);
    CompteurMsParMegaPixel(state);
}
BENCHMARK(BM_Vectoriser_6000x4000)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

// The picture thresholded as the vectoriser does, written as a plain bitmap for potrace.
QString EcrirePbm(const QString &dossier)
{
    const QImage &image = Image();
    MatriceNoirBlanc m;
    ConvertirNoirEtBlancMatrice(image, 100, m, SuiviSilencieux());
    QImage mono(Largeur, Hauteur, QImage::Format_Mono);
    mono.setColor(0, qRgb(255, 255, 255));
    mono.setColor(1, qRgb(0, 0, 0));
    for (int r = 0; r < Hauteur; ++r)
        for (int c = 0; c < Largeur; ++c)
            mono.setPixel(c, r, m(c + 1, Hauteur - r));
    const QString chemin = dossier + QStringLiteral("/page.pbm");
    mono.save(chemin, "PBM");
    return chemin;
}

// Vertices of potrace's GeoJSON polygons: with corner threshold 0 every corner comes with the
// midpoint of the side before it, so a ring of n coordinates has (n - 1) / 2 vertices.
size_t SommetsGeoJson(const QByteArray &json)
{
    size_t sommets = 0;
    qsizetype i = 0;
    while ((i = json.indexOf("[[", i)) >= 0) {
        const qsizetype fin = json.indexOf("] ]", i);
        if (fin < 0)
            break;
        const qsizetype n = json.mid(i, fin - i).count("], [") + 1;
        sommets += size_t((n - 1) / 2);
        i = fin;
    }
    return sommets;
}

void BM_Potrace_6000x4000(benchmark::State &state)
{
    const QString potrace = QStandardPaths::findExecutable(QStringLiteral("potrace"));
    if (potrace.isEmpty()) {
        state.SkipWithError("potrace is not installed (apt-get install potrace)");
        return;
    }
    QTemporaryDir dossier;
    const QString pbm = EcrirePbm(dossier.path());
    const QString sortie = dossier.filePath(QStringLiteral("page.json"));
    size_t sommets = 0;
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        const int code = QProcess::execute(
            potrace, {QStringLiteral("-b"), QStringLiteral("geojson"), QStringLiteral("-a"),
                      QStringLiteral("0"), QStringLiteral("-t"), QStringLiteral("0"),
                      QStringLiteral("-o"), sortie, pbm});
        const auto fin = std::chrono::steady_clock::now();
        if (code != 0) {
            state.SkipWithError("potrace failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(fin - debut).count());
    }
    QFile f(sortie);
    if (f.open(QIODevice::ReadOnly))
        sommets = SommetsGeoJson(f.readAll());
    state.counters["sommets"] = double(sommets);
    CompteurMsParMegaPixel(state);
}
BENCHMARK(BM_Potrace_6000x4000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
