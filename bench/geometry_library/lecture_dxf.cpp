// Reading DXF files through LireFichier (loaded by name, as the program does): a 20 MB drawing
// of closed LWPOLYLINEs, mixed drawings of 2.5 MB and 20 MB whose outlines are made of
// LWPOLYLINEs, LINEs and ARCs (with CIRCLE holes) in shuffled order, 20,000 LINE entities in
// shuffled order that the organising welds into 200 closed profiles, and one straight run of
// 40,000 points. The reader alone (no organising, no array) is measured on the large files, and
// so is Debian's libdxflib when it is installed, with the ratio of the times. Last, the peak
// memory of one reading of the mixed 20 MB file, each reader in a fresh process of its own.
#include "geometry_library/src/lecture.h"
#include "tests/geometry_library/mordrix_loader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

// Outlines like a CAD export of cut parts: a slot whose ends are two half-circle ARCs, whose
// bottom is three LINEs and whose top is a wavy open LWPOLYLINE followed by three LINEs; one
// slot in five holds a CIRCLE hole. Every entity stands alone in the file, all shuffled, so the
// organising must weld each slot back together. Slots are added until the file reaches
// `octets`: 230 polyline vertices a slot put about 2,900 slots (17,500 LINEs, 5,800 ARCs) in
// 20 MB and an eighth of them in 2.5 MB.
std::string DxfMixte(size_t octets)
{
    constexpr int kSommets = 230;
    std::vector<std::string> entites;
    size_t taille = 0;
    char tampon[128];
    const auto ajouter = [&](std::string e) {
        taille += e.size();
        entites.push_back(std::move(e));
    };
    const auto ligne = [&](double x1, double y1, double x2, double y2) {
        std::snprintf(tampon, sizeof tampon,
                      "0\nLINE\n8\n0\n10\n%.6f\n20\n%.6f\n11\n%.6f\n21\n%.6f\n", x1, y1, x2, y2);
        ajouter(tampon);
    };
    const auto arc = [&](double cx, double cy, double r, double debut, double fin) {
        std::snprintf(tampon, sizeof tampon,
                      "0\nARC\n8\n0\n10\n%.6f\n20\n%.6f\n40\n%.6f\n50\n%.6f\n51\n%.6f\n", cx, cy, r,
                      debut, fin);
        ajouter(tampon);
    };
    for (int n = 0; taille < octets; ++n) {
        // A slot of 40 x 10 mm on a grid of 50 x 20 mm.
        const double x0 = (n % 100) * 50.0, y0 = (n / 100) * 20.0, r = 5, l = 30;
        const double xa = x0 + r, xb = xa + l, yh = y0 + 2 * r, xm = xa + l / 2;
        for (int i = 0; i < 3; ++i) {
            ligne(xa + l * i / 3, y0, xa + l * (i + 1) / 3, y0);
            ligne(xm - (l / 2) * i / 3, yh, xm - (l / 2) * (i + 1) / 3, yh);
        }
        arc(xb, y0 + r, r, -90, 90);
        arc(xa, y0 + r, r, 90, 270);
        std::string p = "0\nLWPOLYLINE\n8\n0\n90\n" + std::to_string(kSommets) + "\n70\n0\n";
        for (int i = 0; i < kSommets; ++i) {
            const double t = static_cast<double>(i) / (kSommets - 1);
            const double dy = i == 0 || i == kSommets - 1 ? 0 : 0.3 * std::sin(8 * kPi * t);
            std::snprintf(tampon, sizeof tampon, "10\n%.6f\n20\n%.6f\n", xb - (l / 2) * t, yh + dy);
            p += tampon;
        }
        ajouter(std::move(p));
        if (n % 5 == 0) {
            std::snprintf(tampon, sizeof tampon, "0\nCIRCLE\n8\n0\n10\n%.6f\n20\n%.6f\n40\n2\n",
                          x0 + 25, y0 + r);
            ajouter(tampon);
        }
    }
    std::mt19937 aleas(2468);
    std::shuffle(entites.begin(), entites.end(), aleas);
    std::string t = "0\nSECTION\n2\nENTITIES\n";
    t.reserve(taille + 64);
    for (const std::string &e : entites) {
        t += e;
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

// The drawings measured side by side, written once per run into a temporary folder.
enum Dessin
{
    kPolylignes20Mo,
    kMixte2Mo5,
    kMixte20Mo,
    kNombreDessins
};

struct Fichiers
{
    DossierTemporaire Dossier;
    std::string Chemins[kNombreDessins];
    double Mo[kNombreDessins] = {};
    std::string Lignes;
    Fichiers()
    {
        const auto ecrire = [&](Dessin d, const char *nom, const std::string &texte) {
            Chemins[d] = Dossier.Chemin(nom);
            Mo[d] = static_cast<double>(texte.size()) / (1 << 20);
            EcrireOctets(Chemins[d], texte);
        };
        ecrire(kPolylignes20Mo, "polylignes.dxf", DxfPolylignes(20u << 20));
        ecrire(kMixte2Mo5, "mixte-2.5.dxf", DxfMixte(5u << 19));
        ecrire(kMixte20Mo, "mixte-20.dxf", DxfMixte(20u << 20));
        Lignes = Dossier.Chemin("lignes.dxf");
        EcrireOctets(Lignes, DxfLignesMelangees());
    }
};

Fichiers &LesFichiers()
{
    static Fichiers fichiers;
    return fichiers;
}

// Mean seconds per read of each drawing, for the ratios.
double gSecondesLireFichier[kNombreDessins] = {}, gSecondesLecteur[kNombreDessins] = {};

int32_t Lire(const std::string &chemin, Tableau &tableau)
{
    const char *texte = chemin.c_str();
    float f[4];
    std::string nom(260, ' ');
    char *tampon = nom.data();
    return MORDRIX(LireFichier)(tableau.Adresse(), &texte, &f[0], &f[1], &f[2], &f[3], &tampon);
}

// Minor page faults of this process so far: each is a page touched for the first time (about
// 17 us on the machines measured), which is what makes a reading cost more per megabyte.
double FautesDePage()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

// Runs `lire` once per iteration and returns the mean seconds of one run; sets the counters
// of the drawing's size, time per megabyte and page faults per run. One run first, timed on
// its own (first_ms, first_faults): the first reading of a size in a process maps its memory
// afresh, and with 3 iterations against 10 it would weigh more on the large drawings than on
// the small one. Then untimed runs until one touches no new page (settle_reads of them, at most
// 4): the runs right after the first still settle the heap (the caller's array on fresh pages,
// pages the run before gave back), so that every size is timed on steady runs alike.
template <class Lire> double Chronometrer(benchmark::State &state, Dessin dessin, Lire &&lire)
{
    const double mo = LesFichiers().Mo[dessin];
    double fautes = FautesDePage();
    const auto premiere = std::chrono::steady_clock::now();
    lire();
    state.counters["first_ms"] =
        1000 * std::chrono::duration<double>(std::chrono::steady_clock::now() - premiere).count();
    state.counters["first_faults"] = FautesDePage() - fautes;
    int reglage = 0;
    for (bool stable = false; !stable && reglage < 4; ++reglage) {
        fautes = FautesDePage();
        lire();
        stable = FautesDePage() == fautes;
    }
    state.counters["settle_reads"] = reglage;
    double total = 0;
    fautes = FautesDePage();
    for (auto _ : state) {
        const auto debut = std::chrono::steady_clock::now();
        lire();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double secondes = total / iterations;
    state.counters["faults"] = (FautesDePage() - fautes) / iterations;
    state.counters["MB"] = mo;
    state.counters["ms_per_MB"] = 1000 * secondes / mo;
    return secondes;
}

// The whole reading, as the program calls it: reader, organising, caller's array.
void BM_LireFichier(benchmark::State &state, Dessin dessin)
{
    const Fichiers &f = LesFichiers();
    int32_t n = 0;
    gSecondesLireFichier[dessin] = Chronometrer(state, dessin, [&] {
        Tableau tableau(sizeof(PointFichier), 2);
        n = Lire(f.Chemins[dessin], tableau);
        benchmark::DoNotOptimize(n);
    });
    state.counters["records"] = n;
}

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

// The reader alone on the text it loads: what a parser is compared on.
void BM_LecteurDxf(benchmark::State &state, Dessin dessin)
{
    const Fichiers &f = LesFichiers();
    int64_t points = 0;
    gSecondesLecteur[dessin] = Chronometrer(state, dessin, [&] {
        mordrix::TexteFichier texte;
        mordrix::ChargerFichier(f.Chemins[dessin].c_str(), texte);
        PuitsComptant puits;
        mordrix::LireFichierDXF(texte, nullptr, puits);
        points = puits.Nombre;
        benchmark::DoNotOptimize(puits.Somme);
    });
    state.counters["points"] = static_cast<double>(points);
}

#ifdef TARVELO_AVEC_DXFLIB
// Counts every vertex, line, arc and circle it is handed; when `garder`, also keeps them, as a
// program that reads a drawing must (what the memory comparison measures).
class AdaptateurComptant : public DL_CreationAdapter
{
public:
    explicit AdaptateurComptant(bool garder = false) : garder_(garder) {}
    void addVertex(const DL_VertexData &sommet) override { Compter(sommet.x, Sommets, sommet); }
    void addLine(const DL_LineData &ligne) override { Compter(ligne.x1, Lignes, ligne); }
    void addArc(const DL_ArcData &arc) override { Compter(arc.cx, Arcs, arc); }
    void addCircle(const DL_CircleData &cercle) override { Compter(cercle.cx, Cercles, cercle); }
    int64_t Nombre = 0;
    double Somme = 0;
    std::vector<DL_VertexData> Sommets;
    std::vector<DL_LineData> Lignes;
    std::vector<DL_ArcData> Arcs;
    std::vector<DL_CircleData> Cercles;

private:
    template <class Donnee> void Compter(double x, std::vector<Donnee> &gardees, const Donnee &d)
    {
        ++Nombre;
        Somme += x;
        if (garder_) {
            gardees.push_back(d);
        }
    }
    bool garder_;
};

// libdxflib parsing the same file from disk, every vertex, line, arc and circle handed to a
// counting adapter. Ratios above 1: Mordrix takes longer.
void BM_Dxflib(benchmark::State &state, Dessin dessin)
{
    const Fichiers &f = LesFichiers();
    int64_t objets = 0;
    const double dxflib = Chronometrer(state, dessin, [&] {
        AdaptateurComptant adaptateur;
        DL_Dxf dxf;
        dxf.in(f.Chemins[dessin], &adaptateur);
        objets = adaptateur.Nombre;
        benchmark::DoNotOptimize(adaptateur.Somme);
    });
    state.counters["items"] = static_cast<double>(objets);
    if (dxflib > 0) {
        if (gSecondesLecteur[dessin] > 0) {
            state.counters["reader_over_dxflib"] = gSecondesLecteur[dessin] / dxflib;
        }
        state.counters["LireFichier_over_dxflib"] = gSecondesLireFichier[dessin] / dxflib;
    }
}
#endif

// What the measuring process runs in a process of its own: one reading of `chemin` by
// `lecteur` ("LireFichier", "dxflib", or "rien" for the bare process), then the process's peak
// resident memory in KiB on the standard output. The peak is the kernel's high-water mark of
// this process image: exec starts it afresh, whatever the parent held.
constexpr std::string_view kOptionUneLecture = "--une-lecture";

int UneLecture(std::string_view lecteur, const std::string &chemin)
{
    bool lu = lecteur == "rien";
    if (lecteur == "LireFichier") {
        Tableau tableau(sizeof(PointFichier), 2);
        lu = Lire(chemin, tableau) > 0;
    }
#ifdef TARVELO_AVEC_DXFLIB
    if (lecteur == "dxflib") {
        AdaptateurComptant adaptateur(true);
        DL_Dxf dxf;
        lu = dxf.in(chemin, &adaptateur) && adaptateur.Nombre > 0;
    }
#endif
    std::ifstream etat("/proc/self/status");
    std::string ligne;
    while (lu && std::getline(etat, ligne)) {
        if (ligne.rfind("VmHWM:", 0) == 0) {
            std::printf("%lld\n", std::atoll(ligne.c_str() + 6));
            return 0;
        }
    }
    return 1;
}

// Peak resident memory, MiB, of this program run again with one reading; negative on failure.
double PicMemoire(std::string_view lecteur, const std::string &chemin)
{
    int tube[2];
    if (pipe(tube) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, tube[0]);
    std::string programme = "/proc/self/exe", option(kOptionUneLecture), l(lecteur), c = chemin;
    char *arguments[] = {programme.data(), option.data(), l.data(), c.data(), nullptr};
    pid_t enfant = 0;
    const bool lance =
        posix_spawn(&enfant, programme.c_str(), &actions, nullptr, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(tube[1]);
    std::string sortie;
    char tampon[64];
    for (ssize_t n; lance && (n = read(tube[0], tampon, sizeof tampon)) > 0;) {
        sortie.append(tampon, static_cast<size_t>(n));
    }
    close(tube[0]);
    int etat = 0;
    if (!lance || waitpid(enfant, &etat, 0) != enfant || !WIFEXITED(etat) ||
        WEXITSTATUS(etat) != 0 || sortie.empty()) {
        return -1;
    }
    return std::atof(sortie.c_str()) / 1024;
}

// Peak memory of reading the mixed 20 MB drawing, against libdxflib's (keeping what it reads)
// and the bare process's.
void BM_PicMemoire_Mixte20Mo(benchmark::State &state)
{
    const Fichiers &f = LesFichiers();
    double lireFichier = 0, dxflib = 0, rien = 0;
    for (auto _ : state) {
        rien = PicMemoire("rien", f.Chemins[kMixte20Mo]);
        lireFichier = PicMemoire("LireFichier", f.Chemins[kMixte20Mo]);
#ifdef TARVELO_AVEC_DXFLIB
        dxflib = PicMemoire("dxflib", f.Chemins[kMixte20Mo]);
#endif
    }
    state.counters["bare_MiB"] = rien;
    state.counters["LireFichier_MiB"] = lireFichier;
    if (dxflib > 0) {
        state.counters["dxflib_MiB"] = dxflib;
        state.counters["LireFichier_over_dxflib"] = lireFichier / dxflib;
    }
}
BENCHMARK(BM_PicMemoire_Mixte20Mo)->Unit(benchmark::kMillisecond)->Iterations(1);

// Registers `mesure` once per drawing measured side by side.
void ParDessin(const char *nom, void (*mesure)(benchmark::State &, Dessin))
{
    struct Cas
    {
        const char *Nom;
        Dessin Lequel;
        int Iterations;
    };
    for (const Cas &c : {Cas{"Polylignes20Mo", kPolylignes20Mo, 5},
                         Cas{"Mixte2Mo5", kMixte2Mo5, 10}, Cas{"Mixte20Mo", kMixte20Mo, 3}}) {
        benchmark::RegisterBenchmark((std::string(nom) + "/" + c.Nom).c_str(), mesure, c.Lequel)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(c.Iterations);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && argv[1] == kOptionUneLecture) {
        return UneLecture(argv[2], argv[3]);
    }
    // In this order: the ratios of libdxflib's runs use the times of the two before.
    ParDessin("BM_LireFichier", BM_LireFichier);
    ParDessin("BM_LecteurDxf", BM_LecteurDxf);
#ifdef TARVELO_AVEC_DXFLIB
    ParDessin("BM_Dxflib", BM_Dxflib);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
