// Putting drawings into cutting order, through the exported C interface:
//  - SeqOrganize (nesting and nearest order) from 100 to 100,000 profiles;
//  - SeqOrganize on thin slanted triangles from near one corner, whose boxes hold one another
//    by the thousand while only a triangle of nearly the same slope holds a smaller one;
//  - LireFichier on a small DXF whose nested INSERTs expand to 40,000 LINEs, each a piece of
//    its own that the welding joins into 10,000 squares before they are nested and ordered;
//  - LireFichier on a 775-byte DXF of the reading fuzz corpus whose block insertions make
//    87,000 short profiles of that kind, slanted segments whose boxes hold one another.
// (The fuzz corpora through the whole LireFichier path: corpus_lecture.cpp.)
#include "tests/geometry_library/mordrix_loader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

using namespace mordrix_test;

namespace {

// A grid of square frames, each an outer square holding a smaller one, drawn in a shuffled
// order: 2 * cadres sequences of 5 points.
std::vector<PointSeq> Cadres(int cadres)
{
    std::vector<PointSeq> points;
    points.reserve(static_cast<std::size_t>(cadres) * 10);
    const int cote = 1 + static_cast<int>(std::sqrt(cadres));
    int16_t numero = 0;
    for (int k = 0; k < cadres; ++k) {
        const int i = static_cast<int>((static_cast<int64_t>(k) * 7919) % cadres);
        const float x = static_cast<float>(i % cote) * 20;
        const float y = static_cast<float>(i / cote) * 20;
        for (float marge : {0.0f, 4.0f}) {
            const float a = x + marge, b = y + marge, c = 10 - 2 * marge;
            for (auto [px, py] :
                 {std::pair{a, b}, {a + c, b}, {a + c, b + c}, {a, b + c}, {a, b}}) {
                points.push_back(Ps(px, py, numero));
            }
            ++numero;
        }
    }
    return points;
}

// Thin triangles from near the origin, in 200 directions and of lengths over four orders of
// magnitude, each starting at the middle of its far side: a triangle's box lies inside the boxes
// of most longer ones, but only a longer one of the same direction holds that point.
std::vector<PointSeq> Eventails(int profils)
{
    std::mt19937 aleatoire(5);
    std::uniform_real_distribution<double> reel(0, 1);
    std::vector<PointSeq> points;
    points.reserve(static_cast<std::size_t>(profils) * 5);
    for (int k = 0; k < profils; ++k) {
        const double angle = 0.05 + 1.4 * static_cast<double>(aleatoire() % 200) / 200;
        const double longueur = 10 * std::pow(10.0, 4 * reel(aleatoire));
        const double x0 = 0.01 * reel(aleatoire), y0 = 0.01 * reel(aleatoire);
        const double c = std::cos(angle), s = std::sin(angle), e = 0.002 * longueur;
        const double mx = x0 + longueur * c, my = y0 + longueur * s;
        const auto numero = static_cast<int16_t>(k);
        for (auto [x, y] : {std::pair{mx, my},
                            {mx - e * s, my + e * c},
                            {x0, y0},
                            {mx + e * s, my - e * c},
                            {mx, my}}) {
            points.push_back(Ps(static_cast<float>(x), static_cast<float>(y), numero));
        }
    }
    return points;
}

void Organiser(benchmark::State &state, const std::vector<PointSeq> &source)
{
    TypeSeqOrganize *organiser = MORDRIX(SeqOrganize);
    for (auto _ : state) {
        state.PauseTiming();
        Tableau t = Tableau::De(source);
        state.ResumeTiming();
        benchmark::DoNotOptimize(organiser(t.Adresse()));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.size()));
    state.counters["profiles"] = static_cast<double>(state.range(0));
}

void BM_SeqOrganize(benchmark::State &state)
{
    Organiser(state, Cadres(static_cast<int>(state.range(0) / 2)));
}
BENCHMARK(BM_SeqOrganize)
    ->Arg(100)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond);

void BM_SeqOrganize_BoitesEmboitees(benchmark::State &state)
{
    Organiser(state, Eventails(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_SeqOrganize_BoitesEmboitees)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(30'000)
    ->Unit(benchmark::kMillisecond);

int32_t Lire(const std::string &chemin)
{
    Tableau tableau(sizeof(PointFichier), 2);
    const char *texte = chemin.c_str();
    float f[4];
    std::string nom(260, ' ');
    char *tampon = nom.data();
    return MORDRIX(LireFichier)(tableau.Adresse(), &texte, &f[0], &f[1], &f[2], &f[3], &tampon);
}

// A block of one unit square drawn as four LINEs (two of them backwards), placed 10 times in a
// row, that row 10 times in a column, and so on: 10,000 squares from 44 entities.
std::string DxfInsertions()
{
    std::string t = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nC\n10\n0\n20\n0\n";
    char tampon[160];
    const double lignes[4][4] = {{0, 0, 1, 0}, {1, 1, 1, 0}, {1, 1, 0, 1}, {0, 0, 0, 1}};
    for (const auto &l : lignes) {
        std::snprintf(tampon, sizeof tampon, "0\nLINE\n8\n0\n10\n%g\n20\n%g\n11\n%g\n21\n%g\n",
                      l[0], l[1], l[2], l[3]);
        t += tampon;
    }
    t += "0\nENDBLK\n";
    const char *niveaux[] = {"C", "R1", "R2", "R3", "R4"};
    for (int n = 1; n < 5; ++n) {
        t += std::string("0\nBLOCK\n2\n") + niveaux[n] + "\n10\n0\n20\n0\n";
        const double pas = n <= 2 ? 2 : 20;
        for (int k = 0; k < 10; ++k) {
            const double x = n % 2 == 1 ? k * pas : 0, y = n % 2 == 0 ? k * pas : 0;
            std::snprintf(tampon, sizeof tampon, "0\nINSERT\n8\n0\n2\n%s\n10\n%g\n20\n%g\n",
                          niveaux[n - 1], x, y);
            t += tampon;
        }
        t += "0\nENDBLK\n";
    }
    return t + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nR4\n10\n0\n20\n0\n" +
           "0\nENDSEC\n0\nEOF\n";
}

// Reads the DXF `texte` through LireFichier once per iteration.
void LireDxf(benchmark::State &state, const std::string &texte)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("dessin.dxf");
    EcrireOctets(chemin, texte);
    int32_t n = 0;
    for (auto _ : state) {
        n = Lire(chemin);
        benchmark::DoNotOptimize(n);
    }
    state.counters["records"] = n;
    state.counters["bytes"] = static_cast<double>(texte.size());
}

void BM_LireFichier_Insertions40000Lignes(benchmark::State &state)
{
    LireDxf(state, DxfInsertions());
}
BENCHMARK(BM_LireFichier_Insertions40000Lignes)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LireFichier_Imbrication775Octets(benchmark::State &state)
{
    // The whole-path corpus file starts with the byte that chooses its format.
    const std::filesystem::path source =
        std::filesystem::path(TARVELO_FIXTURES_DIR).parent_path().parent_path() / "fuzz" /
        "corpus" / "lecture_fichier" / "imbrication_775";
    LireDxf(state, LireOctets(source.string()).substr(1));
}
BENCHMARK(BM_LireFichier_Imbrication775Octets)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
