// Work-area model on a chain of 100,000 points (100 profiles of 1,000): the redraw's display
// list, the point snap of the split tool and one undo snapshot.
#include "work_area/model/zone_travail.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Expects a fresh model: profiles are appended and NbSelection is added to, so a second call on
// the same model would double both.
void Preparer(ZoneTravail &z)
{
    z.Vue.LargeurPixels = 1000;
    z.Vue.HauteurPixels = 500;
    z.CadrerZoneTransf(0, 980, 0, 510);
    for (int i = 0; i < 100; ++i) {
        Sequence s;
        s.Points.resize(1000);
        for (int k = 0; k < 1000; ++k) {
            // Dividing by 999 brings the last point back onto the first, up to rounding, which
            // closes the ellipse.
            const double a = 2 * 3.14159265358979 * k / 999;
            // Centres lie 9 apart with a half-width of 4, so neighbours never touch: the first
            // spans 46 to 54, the second 55 to 63, and the last ends at 945, inside the framed
            // 980.
            s.Points[static_cast<size_t>(k)].X = static_cast<float>(50 + 9 * i + 4 * std::cos(a));
            s.Points[static_cast<size_t>(k)].Y = static_cast<float>(250 + 200 * std::sin(a));
        }
        // Selects profiles 0, 7, up to 98: 15 of the 100.
        s.Etat = i % 7 == 0 ? EtatSelectionne : 0;
        z.NbSelection += s.EstSelectionnee() ? 1 : 0;
        CalculerEncombrementSequence(s);
        z.SequencesTransf.push_back(std::move(s));
    }
}

void BM_ListeDeTrace100000Points(benchmark::State &state)
{
    ZoneTravail z;
    Preparer(z);
    for (auto _ : state) {
        // Reset before each call so that every iteration starts from the same flag value.
        z.SauverEtatAuTrace = false;
        z.TraceTransf(0);
        benchmark::DoNotOptimize(z.TracePersistant.data());
    }
    state.counters["instructions"] = static_cast<double>(z.TracePersistant.size());
}
BENCHMARK(BM_ListeDeTrace100000Points)->Unit(benchmark::kMillisecond);

void BM_AccrochePoint100000Points(benchmark::State &state)
{
    ZoneTravail z;
    Preparer(z);
    z.OutilCourant = Outil::Couper;
    for (auto _ : state) {
        // The pointer position is the same each time, so every iteration repeats one search.
        z.MouseMove(0, 0, 500, 50);
        benchmark::DoNotOptimize(z.Pointage.IndexPointAccroche);
    }
}
BENCHMARK(BM_AccrochePoint100000Points)->Unit(benchmark::kMillisecond);

void BM_InstantaneAnnulation100000Points(benchmark::State &state)
{
    ZoneTravail z;
    Preparer(z);
    for (auto _ : state) {
        z.SauverEtatAnnulation();
        benchmark::DoNotOptimize(z.EtatsAnnulation.data());
    }
}
BENCHMARK(BM_InstantaneAnnulation100000Points)->Unit(benchmark::kMillisecond);

} // namespace
