// Cleaning through the exported C interface: a long straight run, which the chord scan has to
// prove point by point, and a noisy circle for comparison. Then the simplification of the reading
// path on a gently bending curve sampled far finer than its tolerance (as traced or spline
// outlines are), on its own and through LireFichier, at 10,000 to 160,000 points: the same arc
// with finer steps, so every run between kept points grows with the count.
#include "geometry_library/src/geometrie.h"
#include "geometry_library/src/organisation.h"
#include "tests/geometry_library/lecture_outils.h"
#include "tests/geometry_library/listes_outils.h"
#include "tests/geometry_library/mordrix_loader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

using namespace mordrix_test;

namespace {

void Nettoyer(benchmark::State &state, const std::vector<PointFichier> &points, float tolerance)
{
    TypeNettoyageFichier *nettoyer = MORDRIX(NettoyageFichier);
    for (auto _ : state) {
        Tableau t = Tableau::De(points);
        benchmark::DoNotOptimize(nettoyer(t.Adresse(), &tolerance));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

// Target: 20,000 collinear points in under 0.3 s.
void BM_NettoyageDroite(benchmark::State &state)
{
    std::vector<PointFichier> points;
    for (int i = 0; i < state.range(0); ++i)
        points.push_back(Pf(static_cast<float>(i) * 0.01f, 0.5f * static_cast<float>(i) * 0.01f));
    Nettoyer(state, points, 0.01f);
}
BENCHMARK(BM_NettoyageDroite)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_NettoyageCercleBruite(benchmark::State &state)
{
    std::vector<PointFichier> points;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i <= n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = 50 + 0.002 * ((i * 7919) % 11 - 5);
        points.push_back(
            Pf(static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))));
    }
    Nettoyer(state, points, 0.05f);
}
BENCHMARK(BM_NettoyageCercleBruite)->Arg(20000)->Unit(benchmark::kMillisecond);

// 20 mm of a circle of radius 200 mm in `n` points: about 50 runs of 0.4 mm between the points
// kept at the welding tolerance.
std::vector<PtChaine> ArcDoux(int n)
{
    std::vector<PtChaine> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = 0.1 * i / (n - 1);
        points.push_back({200 * std::cos(a), 200 * std::sin(a)});
    }
    return points;
}

void BM_SimplifierArcDoux(benchmark::State &state)
{
    const std::vector<PtChaine> points = ArcDoux(static_cast<int>(state.range(0)));
    int64_t gardes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ListeSequences s;
        s.tete = Sequence(points);
        state.ResumeTiming();
        SimplifierSequence(s.tete, TOLERANCE_SOUDURE);
        gardes = static_cast<int64_t>(Coordonnees(s.tete->Tete).size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["kept"] = static_cast<double>(gardes);
}
BENCHMARK(BM_SimplifierArcDoux)
    ->Arg(10'000)
    ->Arg(40'000)
    ->Arg(160'000)
    ->Unit(benchmark::kMillisecond);

void BM_LireFichier_LwpolylineArcDoux(benchmark::State &state)
{
    std::string polyligne = "0\nLWPOLYLINE\n8\n0\n70\n0\n";
    char tampon[80];
    for (const PtChaine &p : ArcDoux(static_cast<int>(state.range(0)))) {
        std::snprintf(tampon, sizeof tampon, "10\n%.12f\n20\n%.12f\n", p.x, p.y);
        polyligne += tampon;
    }
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("arc.dxf");
    EcrireOctets(chemin, Dxf(polyligne));
    int32_t n = 0;
    for (auto _ : state) {
        n = LireDessin(chemin).Resultat;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["records"] = n;
}
BENCHMARK(BM_LireFichier_LwpolylineArcDoux)
    ->Arg(10'000)
    ->Arg(40'000)
    ->Arg(160'000)
    ->Unit(benchmark::kMillisecond);

} // namespace
