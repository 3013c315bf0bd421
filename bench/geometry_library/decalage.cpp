// Offset and pocketing through the exported C interface, each next to Clipper's offset of the
// same input (when the build found Clipper) so that the ratio comes from one run on one machine.
// Shapes: a wing section, a wavy circle, and noisy circles of 5,000, 20,000 and 200,000 vertices.
// Target: one pass at or below Clipper's time on every shape.
#include "tests/geometry_library/formes_decalage.h"
#include "tests/geometry_library/mordrix_loader.h"

#include <benchmark/benchmark.h>

#include <cmath>

#ifdef TARVELO_AVEC_CLIPPER
#include <clipper.hpp>
#endif

using namespace mordrix_test;

namespace {

const std::vector<PointFichier> &Forme(int64_t n)
{
    static const std::vector<std::vector<PointFichier>> formes = {
        ProfilAile(), CercleOndule(2000), CercleBruite(5000), CercleBruite(20000),
        CercleBruite(200000)};
    return formes[static_cast<std::size_t>(n)];
}

void Formes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"shape"});
    for (int n = 0; n < 5; ++n)
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

void Decaler(benchmark::State &state, const std::vector<PointFichier> &points, float distance,
             int32_t recouvrement)
{
    TypeDecalSequence *decaler = MORDRIX(DecalSequence);
    float tolerance = 0.001f;
    int32_t sequences = 0;
    std::size_t sortie = 0;
    for (auto _ : state) {
        Tableau t = Tableau::De(points);
        sequences = decaler(t.Adresse(), &tolerance, &distance, &recouvrement);
        sortie = t.Nombre();
    }
    state.counters["sequences"] = sequences;
    state.counters["points"] = static_cast<double>(sortie);
}

// One pass at 1 mm outwards. Shapes: 0 wing section, 1 wavy circle (2,000 vertices), 2-4 noisy
// circles of 5,000, 20,000 and 200,000 vertices.
void BM_DecalageUnePasse(benchmark::State &state)
{
    Decaler(state, Forme(state.range(0)), 1, -1);
}
BENCHMARK(BM_DecalageUnePasse)->Apply(Formes);

// Pocketing at 1 mm with 50 % overlap (passes every mm until nothing is left). The noisy circle
// of 200,000 vertices takes one to two minutes: 49 passes of 1 to 10 s.
void BM_DecalagePoche(benchmark::State &state)
{
    Decaler(state, Forme(state.range(0)), 1, 50);
}
BENCHMARK(BM_DecalagePoche)->Apply(Formes);

// What refusing absurd requests (-107) costs: 0 a 10 mm square moved by 25 m, 1 the pocket of a
// block 10 m wide about a 1 mm island at a 1.2 mm step.
void BM_DecalageRefus(benchmark::State &state)
{
    const std::vector<PointFichier> carre = {Pf(0, 0), Pf(10, 0), Pf(10, 10), Pf(0, 10), Pf(0, 0)};
    if (state.range(0) == 0)
        Decaler(state, carre, 25000, -1);
    else
        Decaler(state, BlocAvecIlot(), 1.2f, 50);
}
BENCHMARK(BM_DecalageRefus)->DenseRange(0, 1)->ArgNames({"request"})->Unit(benchmark::kMillisecond);

#ifdef TARVELO_AVEC_CLIPPER
// Clipper works on integers: micrometres here. The arc tolerance gives as many points per
// rounded corner as the library's own arcs (a quarter turn in 13 steps at 1 mm).
constexpr double Echelle = 1000;

ClipperLib::Path CheminClipper(const std::vector<PointFichier> &points)
{
    ClipperLib::Path chemin;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        chemin.emplace_back(static_cast<ClipperLib::cInt>(std::llround(points[i].X * Echelle)),
                            static_cast<ClipperLib::cInt>(std::llround(points[i].Y * Echelle)));
    return chemin;
}

ClipperLib::Paths DecalerClipper(const ClipperLib::Path &chemin, double distance)
{
    ClipperLib::ClipperOffset offset(2, 2.0);
    offset.AddPath(chemin, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    offset.Execute(solution, distance * Echelle);
    return solution;
}

void BM_ClipperUnePasse(benchmark::State &state)
{
    const ClipperLib::Path chemin = CheminClipper(Forme(state.range(0)));
    std::size_t points = 0, chemins = 0;
    for (auto _ : state) {
        const ClipperLib::Paths solution = DecalerClipper(chemin, 1);
        chemins = solution.size();
        points = 0;
        for (const ClipperLib::Path &p : solution)
            points += p.size();
    }
    state.counters["sequences"] = static_cast<double>(chemins);
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ClipperUnePasse)->Apply(Formes);

// The same pocket: offsets of the shape inwards by 1, 2, 3 ... mm until nothing is left.
void BM_ClipperPoche(benchmark::State &state)
{
    const ClipperLib::Path chemin = CheminClipper(Forme(state.range(0)));
    std::size_t chemins = 0;
    for (auto _ : state) {
        chemins = 0;
        for (double e = 1;; e += 1) {
            const ClipperLib::Paths solution = DecalerClipper(chemin, -e);
            if (solution.empty())
                break;
            chemins += solution.size();
        }
    }
    state.counters["sequences"] = static_cast<double>(chemins);
}
// Clipper needs minutes per pass on the noisy circles of 20,000 vertices and more (the
// 200,000 take it close to two minutes for one pass): pocketing is measured up to 5,000.
BENCHMARK(BM_ClipperPoche)->DenseRange(0, 2)->ArgNames({"shape"})->Unit(benchmark::kMillisecond);
#endif

} // namespace
