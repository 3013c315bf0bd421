// The vectoriser on a 6000 x 4000 picture (the scanned-page fixture enlarged): threshold and
// tracing, the whole run, and libpotrace in the same process on the same black and white
// bitmap (polygon output: corner threshold 0, no curve optimisation, turn policy "white" so that
// ink is 4-connected as in the vectoriser, no speckle removal: the same topology). Each run of a
// whole tracing counts its vertices and measures the largest distance from its polygons to the
// bitmap's pixel edges, so that the times compare equal work; a table after the runs sets them
// side by side. Both start from the picture (the threshold is part of each run). Without
// libpotrace (libpotrace-dev) the comparison is left out.
//
//   build/bin/bench_vectorisation
#include "vectoriser/model/vectorisation.h"
#include "vectoriser/model/contours.h"
#include "vectoriser/model/seuil.h"

#include <benchmark/benchmark.h>

#include <QImageReader>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#ifdef TARVELO_AVEC_POTRACE
#include <potracelib.h>
#endif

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

// The ink matrix of the picture at a threshold, made once: the bitmap both tracers are measured
// against.
const MatriceNoirBlanc &Matrice(int seuil)
{
    static std::map<int, MatriceNoirBlanc> matrices;
    auto [it, nouvelle] = matrices.try_emplace(seuil);
    if (nouvelle)
        ConvertirNoirEtBlancMatrice(Image(), seuil, it->second, SuiviSilencieux());
    return it->second;
}

void CompteurMsParMegaPixel(benchmark::State &state)
{
    state.counters["ms_par_MP"] =
        benchmark::Counter(MegaPixels / 1e3, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

// Distance from a point to the nearest pixel edge between an ink cell and a background cell of
// the matrix, in the matrix's cell units (the vectoriser's output coordinates). The cells round
// the point's own are searched ring by ring until no nearer edge can lie further out.
double DistanceAuxBords(const MatriceNoirBlanc &m, double x, double y)
{
    const auto cx = static_cast<int64_t>(std::floor(x));
    const auto cy = static_cast<int64_t>(std::floor(y));
    const auto segment = [&](double x0, double y0, double x1, double y1) {
        const double px = std::clamp(x, std::min(x0, x1), std::max(x0, x1));
        const double py = std::clamp(y, std::min(y0, y1), std::max(y0, y1));
        return std::hypot(x - px, y - py);
    };
    double meilleure = std::numeric_limits<double>::infinity();
    for (int64_t r = 0; r < 64; ++r) {
        for (int64_t j = cy - r; j <= cy + r; ++j) {
            for (int64_t i = cx - r; i <= cx + r; ++i) {
                if (std::max(std::abs(i - cx), std::abs(j - cy)) != r || i < 1 || j < 1 ||
                    i > m.W + 1 || j > m.H + 1)
                    continue;
                // The cell's lower side (cells below and above) and left side (cells left and
                // right of it).
                if (m(i, j - 1) != m(i, j))
                    meilleure = std::min(meilleure, segment(double(i), double(j), i + 1.0, j));
                if (m(i - 1, j) != m(i, j))
                    meilleure = std::min(meilleure, segment(double(i), double(j), i, j + 1.0));
            }
        }
        // Every side of a cell of the next ring is at least r away.
        if (meilleure <= double(r))
            break;
    }
    return meilleure;
}

struct Mesure
{
    size_t Sommets = 0;
    double EcartMax = 0; // pixels
};

// Adds one closed polygon (vertices in order, the closing side implied) to the measure: its
// vertices, and its sides sampled every 1/8 pixel.
void MesurerPolygone(const MatriceNoirBlanc &m, const std::vector<std::pair<double, double>> &p,
                     Mesure &mesure)
{
    mesure.Sommets += p.size();
    for (size_t k = 0; k < p.size(); ++k) {
        const auto [x0, y0] = p[k];
        const auto [x1, y1] = p[(k + 1) % p.size()];
        const int n = std::max(1, int(std::ceil(std::hypot(x1 - x0, y1 - y0) * 8)));
        for (int s = 0; s < n; ++s) {
            const double t = double(s) / n;
            mesure.EcartMax = std::max(mesure.EcartMax,
                                       DistanceAuxBords(m, x0 + t * (x1 - x0), y0 + t * (y1 - y0)));
        }
    }
}

void CompteursMesure(benchmark::State &state, const Mesure &mesure)
{
    state.counters["sommets"] = double(mesure.Sommets);
    state.counters["ecart_max_px"] = mesure.EcartMax;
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
    p.Seuil = int(state.range(0));
    p.Interieurs = true;
    p.Lissage = int(state.range(1));
    ResultatVectorisation r;
    for (auto _ : state) {
        r = Vectoriser(image, p, SuiviSilencieux());
        benchmark::DoNotOptimize(r.Profils.data());
    }
    Mesure mesure;
    std::vector<std::pair<double, double>> polygone;
    for (const Sequence &s : r.Profils) {
        // Closed profiles repeat their first point last.
        const size_t n = s.Points.size() > 1 ? s.Points.size() - 1 : s.Points.size();
        polygone.clear();
        for (size_t k = 0; k < n; ++k)
            polygone.emplace_back(s.Points[k].X, s.Points[k].Y);
        MesurerPolygone(Matrice(p.Seuil), polygone, mesure);
    }
    state.counters["profils"] = double(r.Profils.size());
    CompteursMesure(state, mesure);
    CompteurMsParMegaPixel(state);
}
// Threshold, smoothing: the letters at three smoothings, and the letters with the paper's noise.
BENCHMARK(BM_Vectoriser_6000x4000)
    ->Args({100, 1})
    ->Args({100, 10})
    ->Args({100, 100})
    ->Args({235, 10})
    ->Unit(benchmark::kMillisecond);

#ifdef TARVELO_AVEC_POTRACE
// The ink matrix as libpotrace's bitmap: scanline y is the matrix's row y + 1 (bottom first, as
// libpotrace counts), the leftmost pixel in the most significant bit of the first word. Its
// coordinates are then the matrix's less one on each axis.
struct BitmapPotrace
{
    explicit BitmapPotrace(const MatriceNoirBlanc &m)
    {
        constexpr int Bits = std::numeric_limits<potrace_word>::digits;
        bitmap.w = int(m.W);
        bitmap.h = int(m.H);
        bitmap.dy = (bitmap.w + Bits - 1) / Bits;
        mots.assign(size_t(bitmap.dy) * size_t(bitmap.h), 0);
        bitmap.map = mots.data();
        for (int y = 0; y < bitmap.h; ++y) {
            potrace_word *ligne = bitmap.map + size_t(y) * size_t(bitmap.dy);
            const uint8_t *cellules = &m.Cellules[size_t((y + 1) * m.Pas() + 1)];
            for (int x0 = 0; x0 < bitmap.w; x0 += Bits) {
                const int n = std::min(Bits, bitmap.w - x0);
                potrace_word mot = 0;
                int k = 0;
                // Eight cells (bytes of 0 or 1) at once, the first in the highest bit (x86-64
                // is little-endian), so that making the bitmap costs little beside the tracing.
                for (; k + 8 <= n; k += 8) {
                    uint64_t huit = 0;
                    std::memcpy(&huit, cellules + x0 + k, 8);
                    mot = (mot << 8) | potrace_word((huit * 0x8040201008040201ULL) >> 56);
                }
                for (; k < n; ++k)
                    mot = (mot << 1) | potrace_word(cellules[x0 + k]);
                ligne[x0 / Bits] = mot << (Bits - n);
            }
        }
    }
    std::vector<potrace_word> mots;
    potrace_bitmap_t bitmap{};
};

void BM_Libpotrace_6000x4000(benchmark::State &state)
{
    const QImage &image = Image();
    const int seuil = int(state.range(0));
    potrace_param_t *parametres = potrace_param_default();
    parametres->turdsize = 0;
    parametres->turnpolicy = POTRACE_TURNPOLICY_WHITE;
    parametres->alphamax = 0.0;
    parametres->opticurve = 0;
    potrace_state_t *etat = nullptr;
    double secondesTrace = 0;
    for (auto _ : state) {
        // From the picture, as the vectoriser's run: the same threshold, then the bitmap.
        MatriceNoirBlanc m;
        ConvertirNoirEtBlancMatrice(image, seuil, m, SuiviSilencieux());
        const BitmapPotrace bitmap(m);
        if (etat)
            potrace_state_free(etat);
        const auto debut = std::chrono::steady_clock::now();
        etat = potrace_trace(parametres, &bitmap.bitmap);
        secondesTrace +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        if (!etat || etat->status != POTRACE_STATUS_OK) {
            state.SkipWithError("libpotrace failed");
            break;
        }
    }
    if (etat && etat->status == POTRACE_STATUS_OK) {
        Mesure mesure;
        size_t chemins = 0;
        std::vector<std::pair<double, double>> polygone;
        for (const potrace_path_t *c = etat->plist; c; c = c->next) {
            ++chemins;
            polygone.clear();
            // With corner threshold 0 every segment is a corner: c[k][1] is its vertex (a
            // curve's end point would stand for it otherwise).
            for (int k = 0; k < c->curve.n; ++k) {
                const potrace_dpoint_t &s =
                    c->curve.tag[k] == POTRACE_CORNER ? c->curve.c[k][1] : c->curve.c[k][2];
                polygone.emplace_back(s.x + 1, s.y + 1);
            }
            MesurerPolygone(Matrice(seuil), polygone, mesure);
        }
        state.counters["profils"] = double(chemins);
        // Of the run's time, what the tracing itself took (the rest: threshold and bitmap).
        state.counters["trace_ms"] =
            benchmark::Counter(secondesTrace * 1e3, benchmark::Counter::kAvgIterations);
        CompteursMesure(state, mesure);
    }
    if (etat)
        potrace_state_free(etat);
    potrace_param_free(parametres);
    CompteurMsParMegaPixel(state);
}
BENCHMARK(BM_Libpotrace_6000x4000)->Arg(100)->Arg(235)->Unit(benchmark::kMillisecond);
#endif

// The console table (with its counters in columns), and each whole tracing's processor time and
// measures kept for the comparison printed after it.
class Rapport : public benchmark::ConsoleReporter
{
public:
    Rapport() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    struct Ligne
    {
        double Ms = 0;
        double Sommets = 0;
        double EcartMax = 0;
    };
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const auto sommets = r.counters.find("sommets");
            const auto ecart = r.counters.find("ecart_max_px");
            if (r.error_occurred || r.run_type != Run::RT_Iteration ||
                sommets == r.counters.end() || ecart == r.counters.end())
                continue;
            lignes[r.benchmark_name()] = {r.GetAdjustedCPUTime(), sommets->second.value,
                                          ecart->second.value};
        }
    }
    std::map<std::string, Ligne> lignes;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Rapport rapport;
    benchmark::RunSpecifiedBenchmarks(&rapport);
    benchmark::Shutdown();
#ifndef TARVELO_AVEC_POTRACE
    std::printf("\nlibpotrace is not installed (apt-get install libpotrace-dev): the comparison "
                "with it is left out.\n");
#endif
    if (rapport.lignes.empty())
        return 0;
    std::printf("\nWhole tracing of the %d x %d page, from the picture, in one process\n"
                "(vectoriser: /threshold/smoothing; libpotrace: /threshold):\n",
                Largeur, Hauteur);
    std::printf("%-36s %10s %10s %14s\n", "", "CPU ms", "vertices", "max dist (px)");
    for (const auto &[nom, l] : rapport.lignes)
        std::printf("%-36s %10.0f %10.0f %14.3f\n", nom.c_str(), l.Ms, l.Sommets, l.EcartMax);
    return 0;
}
