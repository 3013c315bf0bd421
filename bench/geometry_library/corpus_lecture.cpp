// Every file of the committed reading fuzz corpora through the whole LireFichier path, one
// benchmark per corpus folder: each file is written under a name whose extension sends it to
// its reader and read once. The slowest files are printed with their times; the counters give
// the slowest time and the total.
//
// A file of the whole-path corpus (lecture_fichier) holds its format and record family in its
// first byte, as the fuzz target reads it: (byte & 0x7F) % 5 picks .dat, .dxf, .plt, .drd or
// .eps, and a set high bit reads it with File2Seq instead of LireFichier.
//
//   --empreintes=<file>   also writes, for every file, its result and a hash of the records,
//                         width, height and name buffer: two such lists taken before and after
//                         a change show any output that moved.
//   --pires=<n>           slowest files printed per folder (8).
//   --fichier=<text>      reads only the files whose name holds <text> (to time or profile one).
#include "tests/geometry_library/mordrix_loader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

using namespace mordrix_test;

namespace {

struct Dossier
{
    const char *Nom;
    const char *Extension; // null: the first byte chooses
};
constexpr Dossier kDossiers[] = {
    {"lecture_dat", ".dat"},  {"lecture_dxf", ".dxf"},     {"lecture_eps", ".eps"},
    {"lecture_hpgl", ".plt"}, {"lecture_percage", ".drd"}, {"lecture_fichier", nullptr},
};
// In the whole-path fuzz target's order.
constexpr const char *kExtensionsChoisies[] = {".dat", ".dxf", ".plt", ".drd", ".eps"};

FILE *g_empreintes = nullptr;
std::size_t g_pires = 8;
std::string g_filtre;

struct Lecture
{
    int32_t Resultat = 0;
    uint64_t Empreinte = 0;
};

// FNV-1a over byte ranges.
class Empreinte
{
public:
    void Ajouter(const void *donnees, std::size_t taille)
    {
        const auto *octets = static_cast<const unsigned char *>(donnees);
        for (std::size_t i = 0; i < taille; ++i) {
            valeur_ = (valeur_ ^ octets[i]) * 1099511628211ULL;
        }
    }
    uint64_t Valeur() const { return valeur_; }

private:
    uint64_t valeur_ = 14695981039346656037ULL;
};

// One read as the program makes it: an array of two records, a name buffer of 255 spaces.
Lecture Lire(const std::string &chemin, bool enSequences)
{
    const uint32_t taille = enSequences ? sizeof(PointSeq) : sizeof(PointFichier);
    Tableau tableau(taille, 2);
    const char *texte = chemin.c_str();
    float f[4] = {-1, -1, -1, -1};
    char nom[261];
    std::memset(nom, ' ', 260);
    nom[260] = '\0';
    char *tampon = nom;
    Lecture l;
    l.Resultat =
        enSequences
            ? MORDRIX(File2Seq)(tableau.Adresse(), &texte, &f[0], &f[1], &f[2], &f[3], &tampon)
            : MORDRIX(LireFichier)(tableau.Adresse(), &texte, &f[0], &f[1], &f[2], &f[3], &tampon);
    if (g_empreintes != nullptr) {
        Empreinte e;
        e.Ajouter(&l.Resultat, sizeof l.Resultat);
        e.Ajouter(f, sizeof f);
        e.Ajouter(nom, sizeof nom);
        if (tableau->pvData != nullptr) {
            e.Ajouter(tableau->pvData, static_cast<std::size_t>(tableau.Nombre()) * taille);
        }
        l.Empreinte = e.Valeur();
    }
    return l;
}

std::filesystem::path Corpus()
{
    return std::filesystem::path(TARVELO_FIXTURES_DIR).parent_path().parent_path() / "fuzz" /
           "corpus";
}

void BM_CorpusLecture(benchmark::State &state, const Dossier &dossier)
{
    struct Mesure
    {
        double Secondes;
        std::string Fichier;
        int32_t Resultat;
    };
    DossierTemporaire temporaire;
    std::vector<std::filesystem::path> fichiers;
    std::error_code erreur;
    for (const auto &entree : std::filesystem::directory_iterator(Corpus() / dossier.Nom, erreur)) {
        if (entree.path().filename().string().find(g_filtre) != std::string::npos) {
            fichiers.push_back(entree.path());
        }
    }
    std::sort(fichiers.begin(), fichiers.end());
    std::vector<Mesure> mesures;
    for (auto _ : state) {
        mesures.clear();
        for (const std::filesystem::path &source : fichiers) {
            std::string octets = LireOctets(source.string());
            const char *extension = dossier.Extension;
            bool enSequences = false;
            if (extension == nullptr) {
                if (octets.empty()) {
                    continue; // the fuzz target reads nothing either
                }
                const auto choix = static_cast<unsigned char>(octets[0]);
                extension = kExtensionsChoisies[(choix & 0x7F) % std::size(kExtensionsChoisies)];
                enSequences = (choix & 0x80) != 0;
                octets.erase(0, 1);
            }
            const std::string chemin = temporaire.Chemin(std::string("entree") + extension);
            EcrireOctets(chemin, octets);
            const auto debut = std::chrono::steady_clock::now();
            const Lecture l = Lire(chemin, enSequences);
            const double secondes =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
            const std::string nom = std::string(dossier.Nom) + "/" + source.filename().string();
            mesures.push_back({secondes, nom, l.Resultat});
            if (g_empreintes != nullptr) {
                std::fprintf(g_empreintes, "%s %d %016llx\n", nom.c_str(), l.Resultat,
                             static_cast<unsigned long long>(l.Empreinte));
            }
        }
    }
    std::sort(mesures.begin(), mesures.end(),
              [](const Mesure &a, const Mesure &b) { return a.Secondes > b.Secondes; });
    double total = 0;
    for (const Mesure &m : mesures) {
        total += m.Secondes;
    }
    for (std::size_t i = 0; i < std::min(g_pires, mesures.size()); ++i) {
        std::fprintf(stderr, "  %9.3f ms  %6d  %s\n", 1e3 * mesures[i].Secondes,
                     mesures[i].Resultat, mesures[i].Fichier.c_str());
    }
    state.counters["files"] = static_cast<double>(mesures.size());
    state.counters["slowest_ms"] = mesures.empty() ? 0.0 : 1e3 * mesures.front().Secondes;
    state.counters["total_ms"] = 1e3 * total;
}

} // namespace

int main(int argc, char **argv)
{
    // Our own options first; the rest goes to Google Benchmark.
    int garde = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--empreintes=")) {
            g_empreintes = std::fopen(argv[i] + std::strlen("--empreintes="), "w");
            if (g_empreintes == nullptr) {
                std::perror(argv[i]);
                return 1;
            }
        } else if (a.starts_with("--fichier=")) {
            g_filtre = a.substr(std::strlen("--fichier="));
        } else if (a.starts_with("--pires=")) {
            g_pires = static_cast<std::size_t>(std::atoi(argv[i] + std::strlen("--pires=")));
        } else {
            argv[garde++] = argv[i];
        }
    }
    argc = garde;
    for (const Dossier &dossier : kDossiers) {
        benchmark::RegisterBenchmark((std::string("BM_CorpusLecture/") + dossier.Nom).c_str(),
                                     BM_CorpusLecture, dossier)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_empreintes != nullptr) {
        std::fclose(g_empreintes);
    }
    return 0;
}
