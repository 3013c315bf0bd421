// The library's C interface as the program sees it: loaded by name, exports bound with dlsym.
#include "geometry_library/mordrix_loader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

#include <sys/resource.h>

using namespace mordrix_test;

namespace {

// Every name the library may export; nothing else may be visible.
const std::set<std::string> &NomsAutorises()
{
    static const std::set<std::string> noms = {
        "LireFichier",      "File2Seq",    "EcrireFichier",   "Seq2File",         "EcrireFichier3D",
        "Pt2File3D",        "Texte",       "Txt2Seq",         "NettoyageFichier", "PtClean",
        "NettoyageSynchro", "PtSyncClean", "LissageSequence", "PtSmooth",         "DecalSequence",
        "SeqOffset",        "SeqOrganize", "Version",         "SoudeSequences"};
    return noms;
}

std::set<std::string> SymbolesDefinis()
{
    std::set<std::string> symboles;
    const std::string commande = "nm -D --defined-only '" TARVELO_BIN_DIR "/libMordrix.so'";
    FILE *sortie = popen(commande.c_str(), "r");
    if (sortie == nullptr) {
        return symboles;
    }
    char ligne[512];
    while (std::fgets(ligne, sizeof ligne, sortie) != nullptr) {
        std::string texte(ligne);
        while (!texte.empty() && (texte.back() == '\n' || texte.back() == '\r')) {
            texte.pop_back();
        }
        const auto espace = texte.rfind(' ');
        symboles.insert(espace == std::string::npos ? texte : texte.substr(espace + 1));
    }
    pclose(sortie);
    return symboles;
}

} // namespace

TEST(Interface, LibraryExportsOnlyItsCInterface)
{
    const std::set<std::string> symboles = SymbolesDefinis();
    ASSERT_FALSE(symboles.empty()) << "nm gave nothing for libMordrix.so";
    for (const std::string &symbole : symboles) {
        EXPECT_TRUE(NomsAutorises().count(symbole)) << "unexpected export " << symbole;
    }
    for (const char *nom :
         {"LireFichier", "File2Seq", "EcrireFichier", "Seq2File", "EcrireFichier3D", "Pt2File3D",
          "SeqOrganize", "Version", "SoudeSequences"}) {
        EXPECT_TRUE(symboles.count(nom)) << "missing export " << nom;
    }
}

TEST(Interface, VersionAndNoOp)
{
    EXPECT_EQ(MORDRIX(Version)(), 64);
    int a = 7;
    Tableau t(sizeof(PointSeq), 2);
    EXPECT_EQ(MORDRIX(SoudeSequences)(&a, t.Adresse()), 0);
    EXPECT_EQ(MORDRIX(SoudeSequences)(nullptr, nullptr), 0);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(t.Nombre(), 2u);
}

// Regression guard: an export given an array of the other family's records (or no usable
// descriptor) used to take the element count at face value and, when resizing, wrote 16-byte
// records into 12-byte slots. Every export now checks the descriptor first and returns -104
// without touching the array or any file.
TEST(Interface, EveryExportRefusesAnUnusableDescriptorUntouched)
{
    DossierTemporaire dossier;
    const std::string dxf = dossier.Chemin("sortie.dxf");
    const char *chemin = dxf.c_str();
    char nomTexte[] = "nom";
    char *nom = nomTexte;
    float f[4] = {9, 9, 9, 9};
    float epaisseur = 5;
    float tolerance = 0.01f;
    float distance = 1;
    int32_t recouvrement = -1;

    struct Cas
    {
        const char *export_;
        uint32_t tailleAttendue;
        std::function<int32_t(MxSafeArray **)> appel;
    };
    const std::vector<Cas> cas = {
        {"LireFichier", 16,
         [&](MxSafeArray **a) {
             return MORDRIX(LireFichier)(a, &chemin, &f[0], &f[1], &f[2], &f[3], &nom);
         }},
        {"File2Seq", 12,
         [&](MxSafeArray **a) {
             return MORDRIX(File2Seq)(a, &chemin, &f[0], &f[1], &f[2], &f[3], &nom);
         }},
        {"EcrireFichier", 16,
         [&](MxSafeArray **a) { return MORDRIX(EcrireFichier)(a, &chemin, &nom); }},
        {"Seq2File", 12,
         [&](MxSafeArray **a) { return int32_t{MORDRIX(Seq2File)(a, &chemin, &nom)}; }},
        {"EcrireFichier3D", 16,
         [&](MxSafeArray **a) { return MORDRIX(EcrireFichier3D)(a, a, &chemin, &epaisseur); }},
        {"Pt2File3D", 12,
         [&](MxSafeArray **a) { return MORDRIX(Pt2File3D)(a, a, &chemin, &epaisseur); }},
        {"SeqOrganize", 12, [&](MxSafeArray **a) { return MORDRIX(SeqOrganize)(a); }},
        {"NettoyageFichier", 16,
         [&](MxSafeArray **a) { return MORDRIX(NettoyageFichier)(a, &tolerance); }},
        {"PtClean", 12, [&](MxSafeArray **a) { return MORDRIX(PtClean)(a, &tolerance); }},
        {"NettoyageSynchro", 16,
         [&](MxSafeArray **a) { return MORDRIX(NettoyageSynchro)(a, &tolerance); }},
        {"PtSyncClean", 16,
         [&](MxSafeArray **a) {
             return ExporteRequis<TypeNettoyageSynchro>("PtSyncClean")(a, &tolerance);
         }},
        {"LissageSequence", 16, [&](MxSafeArray **a) { return MORDRIX(LissageSequence)(a); }},
        {"PtSmooth", 12, [&](MxSafeArray **a) { return MORDRIX(PtSmooth)(a); }},
        {"DecalSequence", 16,
         [&](MxSafeArray **a) {
             return MORDRIX(DecalSequence)(a, &tolerance, &distance, &recouvrement);
         }},
        {"SeqOffset", 12,
         [&](MxSafeArray **a) {
             return MORDRIX(SeqOffset)(a, &tolerance, &distance, &recouvrement);
         }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.export_);
        const uint32_t autreTaille = c.tailleAttendue == 16 ? 12 : 16;
        Tableau autreFamille(autreTaille, 3, 1);
        void *donnees = autreFamille->pvData;
        EXPECT_EQ(c.appel(autreFamille.Adresse()), MORDRIX_ERR_ACCES_TABLEAU);
        EXPECT_EQ(autreFamille->pvData, donnees);
        EXPECT_EQ(autreFamille.Nombre(), 3u);
        EXPECT_EQ(autreFamille->cLocks, 0u);

        Tableau deuxDimensions(c.tailleAttendue, 3);
        deuxDimensions->cDims = 2;
        EXPECT_EQ(c.appel(deuxDimensions.Adresse()), MORDRIX_ERR_ACCES_TABLEAU);
        deuxDimensions->cDims = 1;

        MxSafeArray *vide = nullptr;
        EXPECT_EQ(c.appel(&vide), MORDRIX_ERR_ACCES_TABLEAU);
        EXPECT_EQ(c.appel(nullptr), MORDRIX_ERR_ACCES_TABLEAU);
    }
    EXPECT_FALSE(std::filesystem::exists(dxf));
    EXPECT_EQ(f[0], 9);
    EXPECT_STREQ(nom, "nom");
}

// Arrays whose data the library may not release are refused by the exports that rewrite them:
// -102, array unchanged.
TEST(Interface, ArrayThatCannotBeReleasedIsNotRewritten)
{
    for (uint16_t caracteristique :
         {uint16_t{MX_FEATURE_FIXEDSIZE}, uint16_t{MX_FEATURE_STATIC}, uint16_t{MX_FEATURE_AUTO},
          uint16_t{MX_FEATURE_EMBEDDED}, uint16_t{0}}) {
        SCOPED_TRACE(caracteristique);
        Tableau t = Tableau::De(std::vector<PointSeq>{Ps(0, 0, 0), Ps(0, 0, 0), Ps(5, 5, 1)});
        t->fFeatures = caracteristique;
        if (caracteristique == 0) {
            t->cLocks = 1; // held by the caller
        }
        void *donnees = t->pvData;
        EXPECT_EQ(MORDRIX(SeqOrganize)(t.Adresse()), MORDRIX_ERR_LIBERATION_TABLEAU);
        EXPECT_EQ(t->pvData, donnees);
        EXPECT_EQ(t.Nombre(), 3u);
    }
}

namespace {

// Child side of the test below: fills an array, caps the address space just above what the
// process uses, calls the export and exits 0 when it gave -107 and left the array whole.
[[noreturn]] void OrganiserSansMemoire(TypeSeqOrganize *organiser)
{
    // Every record its own sequence: about 200 bytes of nodes per 12-byte record.
    const uint32_t n = 1000000;
    Tableau t(sizeof(PointSeq), n);
    auto *e = static_cast<PointSeq *>(t->pvData);
    for (uint32_t i = 0; i < n; ++i) {
        e[i] = Ps(static_cast<float>(i % 1000), static_cast<float>(i / 1000),
                  static_cast<int16_t>(i % 2));
    }
    long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
    }
    const rlim_t plafond = static_cast<rlim_t>(pages) * 4096 + (48u << 20);
    const rlimit limite{plafond, plafond};
    setrlimit(RLIMIT_AS, &limite);
    const int32_t resultat = organiser(t.Adresse());
    const bool intact = t.Nombre() == n && t->cLocks == 0 && e[n - 1].SeqNumber == 1;
    std::_Exit(resultat == MORDRIX_ERR_MEMOIRE && intact ? 0 : 1);
}

} // namespace

// Regression guard: a C++ exception (here std::bad_alloc from the working lists) must not
// cross the C interface. The export frees its lists and returns -107 with the caller's array
// untouched. Run in a child process whose address space is capped.
TEST(InterfaceDeathTest, ExhaustedMemoryGivesMinus107AndLeavesTheArray)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TypeSeqOrganize *organiser = MORDRIX(SeqOrganize);
    EXPECT_EXIT(OrganiserSansMemoire(organiser), ::testing::ExitedWithCode(0), "");
}

// The codes written by a reader: sequence n of the output gets the pair for n, whatever order
// the organisation chose. 1,405 separate strokes of an HPGL file reach the third leading
// character; the caller's two-record array grows and keeps its lower bound.
TEST(Interface, ReadersNumberTheirSequencesWithTwoCharacterCodes)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("traits.plt");
    std::string hpgl = "IN;";
    const int traits = 1405;
    for (int k = 0; k < traits; ++k) {
        const int x = (k % 40) * 100;
        const int y = (k / 40) * 100;
        hpgl += "PU" + std::to_string(x) + "," + std::to_string(y) + ";PD" +
                std::to_string(x + 40) + "," + std::to_string(y) + ";";
    }
    EcrireOctets(chemin, hpgl);
    Tableau t(sizeof(PointFichier), 2, 1);
    const char *c = chemin.c_str();
    char tampon[261];
    std::memset(tampon, ' ', 260);
    tampon[260] = '\0';
    char *nom = tampon;
    float x0 = -1, largeur = -1, y0 = -1, hauteur = -1;
    ASSERT_EQ(MORDRIX(LireFichier)(t.Adresse(), &c, &x0, &largeur, &y0, &hauteur, &nom),
              2 * traits);
    EXPECT_EQ(t->rgsabound[0].lLbound, 1);
    std::vector<std::string> codes;
    const std::vector<PointFichier> e = t.Enregistrements<PointFichier>();
    for (std::size_t i = 0; i < e.size(); ++i) {
        EXPECT_EQ(Texte2(e[i].Commande), "PD");
        if (i == 0 || Texte2(e[i].CodeSequence) != Texte2(e[i - 1].CodeSequence)) {
            codes.push_back(Texte2(e[i].CodeSequence));
        }
    }
    ASSERT_EQ(codes.size(), static_cast<std::size_t>(traits));
    EXPECT_EQ(codes[0], " A");
    EXPECT_EQ(codes[51], " z");
    EXPECT_EQ(codes[52], "AA") << "the 53rd sequence";
    EXPECT_EQ(codes[1352], "ZA") << "the 1,353rd sequence";
    EXPECT_EQ(codes[1404], "aA") << "the 1,405th sequence";
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
}
