// Reading DXF files through LireFichier (loaded by name, as the program does): a 20 MB drawing
// of closed LWPOLYLINEs, 20,000 LINE entities in shuffled order that the organising welds into
// 200 closed profiles, and one straight run of 40,000 points. The reader alone (no organising,
// no array) is measured on the same 20 MB file, and so is Debian's libdxflib when it is
// installed, with the ratio of the times.
#include "geometry_library/src/lecture.h"
#include "tests/geometry_library/mordrix_loader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#ifdef TARVELO_AVEC_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

using namespace mordrix_test;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Closed LWPOLYLINEs of 200 vertices (wavy rings on a grid) until the file reaches `octets`.
std::string DxfPolylignes(size_t octets)
{
    std::string t = "0\nSECTION\n2\nENTITIES\n";
    t.reserve(octets + 4096);
    char tampon[64];
    int n = 0;
    while (t.size() < octets) {
        const double cx = (n % 100) * 30.0, cy = (n / 100) * 30.0;
        t += "0\nLWPOLYLINE\n8\n0\n90\n200\n70\n1\n";
        for (int i = 0; i < 200; ++i) {
            const double a = 2 * kPi * i / 200;
            const double r = 10 + 0.5 * std::sin(7 * a);
            std::snprintf(tampon, sizeof tampon, "10\n%.6f\n20\n%.6f\n", cx + r * std::cos(a),
                          cy + r * std::sin(a));
            t += tampon;
        }
        ++n;
    }
    return t + "0\nENDSEC\n0\nEOF\n";
}

// 200 closed polygons of 100 sides, each side a LINE, all lines shuffled and some reversed.
std::string DxfLignesMelangees()
{
    struct Segment
    {
        double X1, Y1, X2, Y2;
    };
    std::vector<Segment> segments;
    for (int k = 0; k < 200; ++k) {
        const double cx = (k % 20) * 50.0, cy = (k / 20) * 50.0;
        for (int i = 0; i < 100; ++i) {
            const double a = 2 * kPi * i / 100, b = 2 * kPi * (i + 1) / 100;
            segments.push_back({cx + 20 * std::cos(a), cy + 20 * std::sin(a), cx + 20 * std::cos(b),
                                cy + 20 * std::sin(b)});
        }
    }
    std::mt19937 aleas(12345);
    std::shuffle(segments.begin(), segments.end(), aleas);
    std::string t = "0\nSECTION\n2\nENTITIES\n";
    char tampon[160];
    for (Segment s : segments) {
        if (aleas() % 2) {
            std::swap(s.X1, s.X2);
            std::swap(s.Y1, s.Y2);
        }
        std::snprintf(tampon, sizeof tampon,
                      "0\nLINE\n8\n0\n10\n%.9f\n20\n%.9f\n11\n%.9f\n21\n%.9f\n", s.X1, s.Y1, s.X2,
                      s.Y2);
        t += tampon;
    }
    return t + "0\nENDSEC\n0\nEOF\n";
}

// The generated files, written once per run into a temporary folder.
struct Fichiers
{
    DossierTemporaire Dossier;
    std::string Polylignes, Lignes, TextePolylignes;
    Fichiers()
    {
        Polylignes = Dossier.Chemin("polylignes.dxf");
        Lignes = Dossier.Chemin("lignes.dxf");
        TextePolylignes = DxfPolylignes(20u << 20);
        EcrireOctets(Polylignes, TextePolylignes);
        EcrireOctets(Lignes, DxfLignesMelangees());
    }
};

Fichiers &LesFichiers()
{
    static Fichiers fichiers;
    return fichiers;
}

// Mean seconds per read of the benchmarks below, for the ratios.
double gSecondesLireFichier = 0, gSecondesLecteur = 0;

int32_t Lire(const std::string &chemin, Tableau &tableau)
{
    const char *texte = chemin.c_str();
    float f[4];
    std::string nom(260, ' ');
    char *tampon = nom.data();
    return MORDRIX(LireFichier)(tableau.Adresse(), &texte, &f[0], &f[1], &f[2], &f[3], &tampon);
}

void BM_LireFichier_Polylignes20Mo(benchmark::State &state)
{
    const Fichiers &f = LesFichiers();
    double total = 0;
    int32_t n = 0;
    for (auto _ : state) {
        Tableau tableau(sizeof(PointFichier), 2);
        const auto debut = std::chrono::steady_clock::now();
        n = Lire(f.Polylignes, tableau);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        benchmark::DoNotOptimize(n);
    }
    gSecondesLireFichier = total / static_cast<double>(state.iterations());
    state.counters["records"] = n;
    state.counters["MB"] = static_cast<double>(f.TextePolylignes.size()) / (1 << 20);
}
BENCHMARK(BM_LireFichier_Polylignes20Mo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LireFichier_LignesMelangees(benchmark::State &state)
{
    const Fichiers &f = LesFichiers();
    int32_t n = 0;
    for (auto _ : state) {
        Tableau tableau(sizeof(PointFichier), 2);
        n = Lire(f.Lignes, tableau);
        benchmark::DoNotOptimize(n);
        state.PauseTiming();
        // Every profile welded: 200 sequence codes.
        const auto points = tableau.Enregistrements<PointFichier>();
        int profils = points.empty() ? 0 : 1;
        for (size_t i = 1; i < points.size(); ++i) {
            profils += Texte2(points[i].CodeSequence) != Texte2(points[i - 1].CodeSequence);
        }
        state.counters["profiles"] = profils;
        state.ResumeTiming();
    }
    state.counters["records"] = n;
}
BENCHMARK(BM_LireFichier_LignesMelangees)->Unit(benchmark::kMillisecond)->Iterations(5);

// One open LWPOLYLINE of 40,000 vertices 0.01 mm apart on a straight line: the organising's
// simplification keeps only its two ends, and its cost grows with the length of the run.
void BM_LireFichier_Droite40000Points(benchmark::State &state)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("droite.dxf");
    std::string t = "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n40000\n70\n0\n";
    char tampon[64];
    for (int i = 0; i < 40'000; ++i) {
        std::snprintf(tampon, sizeof tampon, "10\n%.2f\n20\n0\n", i * 0.01);
        t += tampon;
    }
    EcrireOctets(chemin, t + "0\nENDSEC\n0\nEOF\n");
    int32_t n = 0;
    for (auto _ : state) {
        Tableau tableau(sizeof(PointFichier), 2);
        n = Lire(chemin, tableau);
        benchmark::DoNotOptimize(n);
    }
    state.counters["records"] = n;
}
BENCHMARK(BM_LireFichier_Droite40000Points)->Unit(benchmark::kMillisecond)->Iterations(3);

class PuitsComptant : public mordrix::PuitsPoints
{
public:
    void Point(double x, double, int32_t) override
    {
        ++Nombre;
        Somme += x;
    }
    int64_t Nombre = 0;
    double Somme = 0;
};

// The reader alone on the text in memory: what a parser is compared on.
void BM_LecteurDxf_Polylignes20Mo(benchmark::State &state)
{
    const Fichiers &f = LesFichiers();
    double total = 0;
    int64_t points = 0;
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        std::string texte;
        mordrix::ChargerFichier(f.Polylignes.c_str(), texte);
        PuitsComptant puits;
        mordrix::LireFichierDXF(texte, nullptr, puits);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        points = puits.Nombre;
        benchmark::DoNotOptimize(puits.Somme);
    }
    gSecondesLecteur = total / static_cast<double>(state.iterations());
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_LecteurDxf_Polylignes20Mo)->Unit(benchmark::kMillisecond)->Iterations(5);

#ifdef TARVELO_AVEC_DXFLIB
class AdaptateurComptant : public DL_CreationAdapter
{
public:
    void addVertex(const DL_VertexData &sommet) override
    {
        ++Nombre;
        Somme += sommet.x;
    }
    int64_t Nombre = 0;
    double Somme = 0;
};

// libdxflib parsing the same file from disk, every vertex handed to a counting adapter.
// Ratios above 1: Mordrix takes longer.
void BM_Dxflib_Polylignes20Mo(benchmark::State &state)
{
    const Fichiers &f = LesFichiers();
    double total = 0;
    int64_t points = 0;
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        AdaptateurComptant adaptateur;
        DL_Dxf dxf;
        dxf.in(f.Polylignes, &adaptateur);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
        points = adaptateur.Nombre;
        benchmark::DoNotOptimize(adaptateur.Somme);
    }
    const double dxflib = total / static_cast<double>(state.iterations());
    state.counters["points"] = static_cast<double>(points);
    if (dxflib > 0) {
        state.counters["reader_over_dxflib"] = gSecondesLecteur / dxflib;
        state.counters["LireFichier_over_dxflib"] = gSecondesLireFichier / dxflib;
    }
}
BENCHMARK(BM_Dxflib_Polylignes20Mo)->Unit(benchmark::kMillisecond)->Iterations(5);
#endif

} // namespace
