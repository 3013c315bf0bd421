// The writers through the exports: DXF polylines, normalised .dat files and ruled surfaces,
// byte for byte, and their errors.
#include "geometry_library/mordrix_loader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace mordrix_test;

namespace {

// Literal file text with "\n" standing for CR LF.
std::string Crlf(const std::string &texte)
{
    std::string resultat;
    for (char c : texte) {
        if (c == '\n') {
            resultat += "\r\n";
        } else {
            resultat += c;
        }
    }
    return resultat;
}

const std::string DebutDxf = "   0\nSECTION\n   2\nENTITIES\n";
const std::string Polyligne = "   0\nPOLYLINE\n   8\n0\n  66\n 1\n   6\nContinuous\n  10\n 0.0\n  "
                              "20\n 0.0\n  30\n 0.0\n  70\n 128\n   0\n";

std::string Sommet(const char *x, const char *y)
{
    return std::string("VERTEX\n   8\n0\n   6\nContinuous\n  10\n ") + x + "\n  20\n " + y +
           "\n  30\n 0.0\n   0\n";
}

int32_t Ecrire(Tableau &t, const std::string &chemin, char *nom = nullptr)
{
    const char *c = chemin.c_str();
    char vide[] = "";
    char *n = nom != nullptr ? nom : vide;
    return MORDRIX(EcrireFichier)(t.Adresse(), &c, &n);
}

int CompterOccurrences(const std::string &texte, const std::string &motif)
{
    int n = 0;
    for (auto i = texte.find(motif); i != std::string::npos; i = texte.find(motif, i + 1)) {
        ++n;
    }
    return n;
}

} // namespace

TEST(Ecriture, DxfHasOnePolylinePerSequenceCodeAndANameText)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("profil.dxf");
    Tableau t = Tableau::De(
        std::vector<PointFichier>{Pf(0, 0, " A"), Pf(100, 2.5f, " A"), Pf(-1.25f, 40, " B")});
    char nom[] = "Aile\r\nsuite";
    ASSERT_EQ(Ecrire(t, chemin, nom), MORDRIX_OK);
    EXPECT_STREQ(nom, "Aile") << "the caller's name is cut at its line break";
    // Text height: width / 50 = 2.025; placed at (smallest x, smallest y - 2 h).
    const std::string attendu = Crlf(
        DebutDxf + Polyligne + Sommet("0.000000", "0.000000") + Sommet("100.000000", "2.500000") +
        "SEQEND\n" + Polyligne + Sommet("-1.250000", "40.000000") + "SEQEND\n   0\n" +
        "TEXT\n   8\n0\n  10\n -1.250000\n  20\n -4.050000\n  30\n 0.0\n  40\n 2.025000\n  1\n "
        "Aile\n   0\nENDSEC\n   0\nEOF\n");
    EXPECT_EQ(LireOctets(chemin), attendu);
}

// Regression guard: the name's place and height were worked out in float arithmetic, which put
// decimals the box does not have into the file (-19.620001, 5.131999). The first case is the
// positive twin: a box whose float arithmetic happens to be exact.
TEST(Ecriture, DxfNameIsPlacedFromTheBoxWithoutFloatRounding)
{
    struct Cas
    {
        const char *quoi;
        std::vector<PointFichier> points;
        const char *x, *y, *hauteur;
    };
    const std::vector<Cas> cas = {
        {"exact in float too", {Pf(0, 0), Pf(50, 3)}, "0.000000", "-2.000000", "1.000000"},
        {"a corner at y -19.6, 0.5 wide",
         {Pf(0, -19.6f), Pf(0.5f, -10)},
         "0.000000",
         "-19.620000",
         "0.010000"},
        {"a width of 256.6", {Pf(-0.3f, 0), Pf(256.3f, 1)}, "-0.300000", "-10.264000", "5.132000"},
    };
    DossierTemporaire dossier;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        Tableau t = Tableau::De(c.points);
        char nom[] = "N";
        const std::string chemin = dossier.Chemin("nom.dxf");
        ASSERT_EQ(Ecrire(t, chemin, nom), MORDRIX_OK);
        EXPECT_NE(LireOctets(chemin).find(Crlf(std::string("TEXT\n   8\n0\n  10\n ") + c.x +
                                               "\n  20\n " + c.y + "\n  30\n 0.0\n  40\n " +
                                               c.hauteur + "\n  1\n N\n")),
                  std::string::npos)
            << LireOctets(chemin);
    }
}

TEST(Ecriture, DxfSequencesFollowBothCodeCharacters)
{
    struct Cas
    {
        const char *quoi;
        std::vector<PointFichier> points;
        int polylignes;
    };
    const std::vector<Cas> cas = {
        {"codes left empty, as the program sends them",
         {Pf(0, 0, ""), Pf(1, 0, ""), Pf(2, 0, "")},
         1},
        {"first character differs", {Pf(0, 0, " A"), Pf(1, 0, "AA"), Pf(2, 0, "AA")}, 2},
        {"codes of 255 from the first record on", {Pf(0, 0, "\xff\xff"), Pf(1, 0, "\xff\xff")}, 1},
        {"a code that comes back", {Pf(0, 0, " A"), Pf(1, 0, " B"), Pf(2, 0, " A")}, 3},
    };
    DossierTemporaire dossier;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        Tableau t = Tableau::De(c.points);
        const std::string chemin = dossier.Chemin("codes.dxf");
        ASSERT_EQ(Ecrire(t, chemin), MORDRIX_OK);
        const std::string dxf = LireOctets(chemin);
        EXPECT_EQ(CompterOccurrences(dxf, "POLYLINE"), c.polylignes);
        EXPECT_EQ(CompterOccurrences(dxf, "SEQEND"), c.polylignes);
        EXPECT_EQ(CompterOccurrences(dxf, "VERTEX"), static_cast<int>(c.points.size()));
        EXPECT_EQ(CompterOccurrences(dxf, "TEXT"), 0) << "an empty name gives no TEXT";
    }
}

TEST(Ecriture, EmptyArrayWritesAValidEmptyDrawing)
{
    // Regression guard: with no record the writers used to read record 0 for the box.
    DossierTemporaire dossier;
    Tableau t(sizeof(PointFichier), 0, 1);
    char nom[] = "Vide";
    ASSERT_EQ(Ecrire(t, dossier.Chemin("vide.dxf"), nom), MORDRIX_OK);
    EXPECT_EQ(LireOctets(dossier.Chemin("vide.dxf")), Crlf(DebutDxf + "   0\nENDSEC\n   0\nEOF\n"));
    ASSERT_EQ(Ecrire(t, dossier.Chemin("vide.dat"), nom), MORDRIX_OK);
    EXPECT_EQ(LireOctets(dossier.Chemin("vide.dat")), "Vide\r\n");
}

TEST(Ecriture, DatIsNormalisedOnTheWidthOrOnHalfTheHeight)
{
    struct Cas
    {
        const char *quoi;
        std::vector<PointFichier> points;
        std::string attendu;
    };
    const std::vector<Cas> cas = {
        {"100 wide, 12 high: x from 0 to 1",
         {Pf(50, 10), Pf(150, 16), Pf(100, 4)},
         "Profil\n0.000000\t0.000000\n1.000000\t0.060000\n0.500000\t-0.060000\n"},
        {"10 wide, 40 high: y from -1 to 1",
         {Pf(0, 0), Pf(10, 40), Pf(5, 20)},
         "Profil\n0.000000\t-1.000000\n0.500000\t1.000000\n0.250000\t0.000000\n"},
        {"all points at one place: no division by zero",
         {Pf(3, 3), Pf(3, 3)},
         "Profil\n0.000000\t0.000000\n0.000000\t0.000000\n"},
        // Regression guard: 635.43603515625 / 863.4375 is exactly 0.7359375; multiplying by the
        // reciprocal of the width landed just below and wrote 0.735937.
        {"a quotient on a half of the sixth decimal is rounded from the division",
         {Pf(0, 0), Pf(635.43603515625f, 0), Pf(863.4375f, 0)},
         "Profil\n0.000000\t0.000000\n0.735938\t0.000000\n1.000000\t0.000000\n"},
    };
    DossierTemporaire dossier;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        Tableau t = Tableau::De(c.points);
        char nom[] = "Profil\nreste";
        const std::string chemin = dossier.Chemin("profil.DAT");
        ASSERT_EQ(Ecrire(t, chemin, nom), MORDRIX_OK);
        EXPECT_EQ(LireOctets(chemin), Crlf(c.attendu));
    }
}

TEST(Ecriture, TheOtherRecordLayoutWritesTheSameFilesWithA16BitResult)
{
    DossierTemporaire dossier;
    Tableau seq =
        Tableau::De(std::vector<PointSeq>{Ps(0, 0, 3), Ps(100, 2.5f, 3), Ps(-1.25f, 40, 4)});
    Tableau fichier = Tableau::De(
        std::vector<PointFichier>{Pf(0, 0, " A"), Pf(100, 2.5f, " A"), Pf(-1.25f, 40, " B")});
    for (const char *extension : {"a.dxf", "a.DAT"}) {
        SCOPED_TRACE(extension);
        const std::string cheminSeq = dossier.Chemin(std::string("seq-") + extension);
        const char *c = cheminSeq.c_str();
        char nomTexte[] = "Nom";
        char *nom = nomTexte;
        EXPECT_EQ(MORDRIX(Seq2File)(seq.Adresse(), &c, &nom), int16_t{MORDRIX_OK});
        char autreNom[] = "Nom";
        ASSERT_EQ(Ecrire(fichier, dossier.Chemin(std::string("fichier-") + extension), autreNom),
                  MORDRIX_OK);
        EXPECT_EQ(LireOctets(cheminSeq),
                  LireOctets(dossier.Chemin(std::string("fichier-") + extension)));
    }
    const std::string texte = dossier.Chemin("a.txt");
    const char *c = texte.c_str();
    char *nom = nullptr;
    const int16_t resultat = MORDRIX(Seq2File)(seq.Adresse(), &c, &nom);
    EXPECT_EQ(resultat, int16_t{-101});
}

TEST(Ecriture, ErrorsLeaveNoFileBehind)
{
    DossierTemporaire dossier;
    Tableau t = Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(1, 1)});
    struct Cas
    {
        const char *quoi;
        std::string chemin;
        int32_t attendu;
    };
    const std::vector<Cas> cas = {
        {"unhandled extension", dossier.Chemin("a.txt"), MORDRIX_ERR_EXTENSION},
        {"no extension", dossier.Chemin("sans"), MORDRIX_ERR_EXTENSION},
        {"missing folder", dossier.Chemin("absent/a.dxf"), MORDRIX_ERR_CREATION_FICHIER},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(Ecrire(t, c.chemin), c.attendu);
    }
    const char *nul = nullptr;
    char *nom = nullptr;
    EXPECT_EQ(MORDRIX(EcrireFichier)(t.Adresse(), &nul, &nom), MORDRIX_ERR_EXTENSION);
    EXPECT_TRUE(std::filesystem::is_empty(dossier.Racine()));

    // A folder that cannot be written: the existing file is kept whole.
    const std::string protege = dossier.Chemin("protege");
    std::filesystem::create_directory(protege);
    EcrireOctets(protege + "/a.dxf", "ancien");
    chmod(protege.c_str(), 0500);
    if (access((protege + "/x").c_str(), F_OK) != 0 && geteuid() != 0) {
        EXPECT_EQ(Ecrire(t, protege + "/a.dxf"), MORDRIX_ERR_CREATION_FICHIER);
        EXPECT_EQ(LireOctets(protege + "/a.dxf"), "ancien");
    }
    chmod(protege.c_str(), 0700);
}

TEST(Ecriture, ExistingFileIsReplaced)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("a.dat");
    EcrireOctets(chemin, std::string(5000, 'x'));
    Tableau t = Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(1, 0)});
    ASSERT_EQ(Ecrire(t, chemin), MORDRIX_OK);
    EXPECT_EQ(LireOctets(chemin), Crlf("0.000000\t0.000000\n1.000000\t0.000000\n"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.Racine()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file left";
}

TEST(Ecriture, StaleTemporaryFileBesideTheTargetIsLeftAlone)
{
    // A crash of an earlier export by a process of the same id leaves a file of the name the
    // next temporary would take: the export goes on with another name and does not touch it.
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("a.dat");
    const std::string ancien = chemin + ".tmp" + std::to_string(getpid()) + "_0";
    EcrireOctets(ancien, "reste d'un export interrompu");
    Tableau t = Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(1, 0)});
    ASSERT_EQ(Ecrire(t, chemin), MORDRIX_OK);
    EXPECT_EQ(LireOctets(chemin), Crlf("0.000000\t0.000000\n1.000000\t0.000000\n"));
    EXPECT_EQ(LireOctets(ancien), "reste d'un export interrompu");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.Racine()),
                            std::filesystem::directory_iterator()),
              2)
        << "no temporary file of this export left";
}

TEST(Ecriture, RuledSurfaceHasOneFacePerPairOfNeighbours)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("surface.DXF");
    const char *c = chemin.c_str();
    float epaisseur = 50;
    Tableau a = Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(10, 0), Pf(10, 5)});
    Tableau b = Tableau::De(std::vector<PointFichier>{Pf(1, 1), Pf(11, 1), Pf(11, 6)});
    ASSERT_EQ(MORDRIX(EcrireFichier3D)(a.Adresse(), b.Adresse(), &c, &epaisseur), MORDRIX_OK);
    const std::string premiereFace = "3DFACE\n  10\n 0.000000\n  20\n 0.000000\n  30\n 0.000000\n"
                                     "  11\n 1.000000\n  21\n 1.000000\n  31\n 50.000000\n"
                                     "  12\n 11.000000\n  22\n 1.000000\n  32\n 50.000000\n"
                                     "  13\n 10.000000\n  23\n 0.000000\n  33\n 0.000000\n   0\n";
    const std::string secondeFace = "3DFACE\n  10\n 10.000000\n  20\n 0.000000\n  30\n 0.000000\n"
                                    "  11\n 11.000000\n  21\n 1.000000\n  31\n 50.000000\n"
                                    "  12\n 11.000000\n  22\n 6.000000\n  32\n 50.000000\n"
                                    "  13\n 10.000000\n  23\n 5.000000\n  33\n 0.000000\n   0\n";
    EXPECT_EQ(LireOctets(chemin),
              Crlf(DebutDxf + "   0\n" + premiereFace + secondeFace + "ENDSEC\n   0\nEOF\n"));

    // The other layout gives the same file; one point gives the section without a face.
    Tableau as = Tableau::De(std::vector<PointSeq>{Ps(0, 0), Ps(10, 0), Ps(10, 5)});
    Tableau bs = Tableau::De(std::vector<PointSeq>{Ps(1, 1), Ps(11, 1), Ps(11, 6)});
    const std::string cheminSeq = dossier.Chemin("seq.dxf");
    const char *cs = cheminSeq.c_str();
    ASSERT_EQ(MORDRIX(Pt2File3D)(as.Adresse(), bs.Adresse(), &cs, &epaisseur), MORDRIX_OK);
    EXPECT_EQ(LireOctets(cheminSeq), LireOctets(chemin));
    Tableau un = Tableau::De(std::vector<PointFichier>{Pf(0, 0)});
    Tableau autre = Tableau::De(std::vector<PointFichier>{Pf(1, 1)});
    ASSERT_EQ(MORDRIX(EcrireFichier3D)(un.Adresse(), autre.Adresse(), &c, &epaisseur), MORDRIX_OK);
    EXPECT_EQ(LireOctets(chemin), Crlf(DebutDxf + "   0\nENDSEC\n   0\nEOF\n"));
}

TEST(Ecriture, RuledSurfaceErrors)
{
    DossierTemporaire dossier;
    float epaisseur = 1;
    Tableau a = Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(10, 0)});
    Tableau b = Tableau::De(std::vector<PointFichier>{Pf(0, 0)});
    const std::string dxf = dossier.Chemin("s.dxf");
    const std::string dat = dossier.Chemin("s.dat");
    const char *cDxf = dxf.c_str();
    const char *cDat = dat.c_str();
    EXPECT_EQ(MORDRIX(EcrireFichier3D)(a.Adresse(), b.Adresse(), &cDxf, &epaisseur),
              MORDRIX_ERR_LONGUEURS);
    EXPECT_EQ(MORDRIX(EcrireFichier3D)(a.Adresse(), a.Adresse(), &cDat, &epaisseur),
              MORDRIX_ERR_EXTENSION);
    Tableau seq = Tableau::De(std::vector<PointSeq>{Ps(0, 0), Ps(1, 1)});
    EXPECT_EQ(MORDRIX(Pt2File3D)(seq.Adresse(), a.Adresse(), &cDxf, &epaisseur),
              MORDRIX_ERR_ACCES_TABLEAU)
        << "one array of the wrong layout";
    const std::string absent = dossier.Chemin("absent/s.dxf");
    const char *cAbsent = absent.c_str();
    EXPECT_EQ(MORDRIX(EcrireFichier3D)(a.Adresse(), a.Adresse(), &cAbsent, &epaisseur),
              MORDRIX_ERR_CREATION_FICHIER);
    EXPECT_EQ(a->cLocks, 0u) << "both locks released on every path";
    EXPECT_TRUE(std::filesystem::is_empty(dossier.Racine()));
}

// Regression guard: the name was cut by always writing a terminator, which faults on a name in
// read-only memory (a caller passing a literal). Only a real line break is overwritten.
TEST(Ecriture, NameWithoutLineBreakIsNotWritten)
{
    DossierTemporaire dossier;
    Tableau t = Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(1, 0)});
    const std::string chemin = dossier.Chemin("a.dat");
    const char *c = chemin.c_str();
    char *nom = const_cast<char *>("Lecture seule");
    ASSERT_EQ(MORDRIX(EcrireFichier)(t.Adresse(), &c, &nom), MORDRIX_OK);
    EXPECT_EQ(LireOctets(chemin).substr(0, 15), "Lecture seule\r\n");
}
