// The writers through the exports: DXF polylines, normalised .dat files and ruled surfaces,
// byte for byte, and their errors.
#include "geometry_library/mordrix_loader.h"
#include "platform/core/files.h"
#include "support/file_size_limit.h"

#include <QDateTime>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using namespace mordrix_test;

namespace {

// Literal file text with "\n" standing for CR LF.
std::string Crlf(const std::string &texte)
{
    // Every "\n" gains a "\r", so the expected texts must be written with bare "\n": a "\r\n"
    // passed in would come out as "\r\r\n" and the byte comparison would fail.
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

// The expected drawings are built by concatenation, and this piece stops before the "   0" line
// that introduces the next entity. Polyligne brings that line itself; a test without a polyline
// has to add "   0\n" by hand before ENDSEC. DxfDeux further down is built from these strings
// during static initialisation, which follows the order of definition, so they must stay above it.
const std::string DebutDxf = "   0\nSECTION\n   2\nENTITIES\n";
// Unlike DebutDxf, this ends with the "   0" line already written, so what follows must start with
// an entity name: VERTEX from Sommet, or SEQEND.
const std::string Polyligne = "   0\nPOLYLINE\n   8\n0\n  66\n 1\n   6\nContinuous\n  10\n 0.0\n  "
                              "20\n 0.0\n  30\n 0.0\n  70\n 128\n   0\n";

// Takes the coordinates as text, so that a test states the exact digits expected in the file, six
// decimals included. It ends with a pending "   0" line like Polyligne, which lets vertices be
// chained and then closed by SEQEND.
std::string Sommet(const char *x, const char *y)
{
    return std::string("VERTEX\n   8\n0\n   6\nContinuous\n  10\n ") + x + "\n  20\n " + y +
           "\n  30\n 0.0\n   0\n";
}

// Calls the export with the addresses of the path and name pointers. Without a name it passes an
// empty string in a local, writable buffer rather than a null pointer. A name given by the caller
// must be writable if it holds a line break, since the export cuts it in place.
int32_t Ecrire(Tableau &t, const std::string &chemin, char *nom = nullptr)
{
    const char *c = chemin.c_str();
    char vide[] = "";
    char *n = nom != nullptr ? nom : vide;
    return MORDRIX(EcrireFichier)(t.Adresse(), &c, &n);
}

// The search resumes one character after each match, so overlapping matches would count too. The
// words counted here (POLYLINE, SEQEND, VERTEX, TEXT) do not occur inside one another, so each
// count stands for one kind of entity.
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
    // The box behind the TEXT spans both sequences: x runs from -1.25 (code B) to 100 (code A), a
    // width of 101.25, so the height is 101.25 / 50 = 2.025. The smallest y is 0, which puts the
    // text at 0 - 2 * 2.025 = -4.05.
    Tableau t = Tableau::De(
        std::vector<PointFichier>{Pf(0, 0, " A"), Pf(100, 2.5f, " A"), Pf(-1.25f, 40, " B")});
    // A writable array and not a literal, because the export overwrites the first character of the
    // line break with a terminator.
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
    // The expected numbers follow from height = width / 50 and y = smallest y - 2 * height. A
    // width of 50 gives 1 and 0 - 2 = -2; a width of 0.5 gives 0.01 and -19.6 - 0.02 = -19.62; a
    // width of 256.6 gives 5.132 and 0 - 10.264 = -10.264.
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
        // The searched block runs from the TEXT keyword to the name without a gap, so x, y and
        // height must each stand under their own group code; finding the numbers elsewhere in the
        // drawing would not pass.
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
    // In the second case the codes share their last character, so comparing that one alone would
    // give one polyline instead of two. In the last case A, B, A gives three: a record is compared
    // with the one before it, and sequences with the same code are not gathered. Codes of 255 must
    // still open a polyline at the first record.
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
        // One VERTEX per record over the whole file: a change of sequence neither drops the point
        // it happens on nor repeats it in both polylines.
        EXPECT_EQ(CompterOccurrences(dxf, "VERTEX"), static_cast<int>(c.points.size()));
        EXPECT_EQ(CompterOccurrences(dxf, "TEXT"), 0) << "an empty name gives no TEXT";
    }
}

TEST(Ecriture, EmptyArrayWritesAValidEmptyDrawing)
{
    // Regression guard: with no record the writers used to read record 0 for the box.
    DossierTemporaire dossier;
    Tableau t(sizeof(PointFichier), 0, 1);
    // A name is given on purpose. With no points there is no box to place it from, so the DXF gets
    // no TEXT, while the .dat file still has the name as its first line.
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
    // Each point is moved by the smallest x and the middle of the height, then divided by one
    // scale, and the points keep their input order. In the first case the scale is the width, 100,
    // and the middle is y = 10, so 16 gives 6 / 100 = 0.06. In the second the scale is half the
    // height, 20, and the middle is y = 20, so (10, 40) gives 10 / 20 = 0.5 and 20 / 20 = 1.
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
        // The name is cut at a lone "\n" as well as at "\r\n", so "reste" must not reach the file.
        // The buffer is made anew for each case because the call changes it.
        char nom[] = "Profil\nreste";
        // The extension is in capitals here and in small letters in other tests; both must select
        // the .dat writer.
        const std::string chemin = dossier.Chemin("profil.DAT");
        ASSERT_EQ(Ecrire(t, chemin, nom), MORDRIX_OK);
        EXPECT_EQ(LireOctets(chemin), Crlf(c.attendu));
    }
}

TEST(Ecriture, TheOtherRecordLayoutWritesTheSameFilesWithA16BitResult)
{
    DossierTemporaire dossier;
    // The sequence numbers 3, 3, 4 change at the same record as the codes A, A, B of the other
    // array. Neither numbers nor codes are written to the files, so the two layouts can be
    // compared byte for byte.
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
    // This export returns 16 bits, so the error has to keep its sign in that width: the refused
    // .txt extension must read as -101, not as a large positive number.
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
    // The first two paths are refused for their extension. The third has a valid one and fails
    // when the file is created, because the writer does not make missing folders.
    const std::vector<Cas> cas = {
        {"unhandled extension", dossier.Chemin("a.txt"), MORDRIX_ERR_EXTENSION},
        {"no extension", dossier.Chemin("sans"), MORDRIX_ERR_EXTENSION},
        {"missing folder", dossier.Chemin("absent/a.dxf"), MORDRIX_ERR_CREATION_FICHIER},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.quoi);
        EXPECT_EQ(Ecrire(t, c.chemin), c.attendu);
    }
    // A null path is reported as an unhandled extension, the same error as a path without one, and
    // not as an array or file error.
    const char *nul = nullptr;
    char *nom = nullptr;
    EXPECT_EQ(MORDRIX(EcrireFichier)(t.Adresse(), &nul, &nom), MORDRIX_ERR_EXTENSION);
    // This has to be checked before the protected folder is created below, since that folder would
    // itself count as an entry.
    EXPECT_TRUE(std::filesystem::is_empty(dossier.Racine()));

    // A folder that cannot be written: the existing file is kept whole.
    const std::string protege = dossier.Chemin("protege");
    std::filesystem::create_directory(protege);
    EcrireOctets(protege + "/a.dxf", "ancien");
    // Mode 0500 takes away write permission on the folder, so no entry can be created or renamed
    // in it, although the file inside keeps its own permissions.
    chmod(protege.c_str(), 0500);
    // Permission bits do not stop root, for whom the export would succeed, so the check is left
    // out when the tests run as root.
    if (access((protege + "/x").c_str(), F_OK) != 0 && geteuid() != 0) {
        EXPECT_EQ(Ecrire(t, protege + "/a.dxf"), MORDRIX_ERR_CREATION_FICHIER);
        EXPECT_EQ(LireOctets(protege + "/a.dxf"), "ancien");
    }
    // Write permission is given back so that the folder's content can be deleted again.
    chmod(protege.c_str(), 0700);
}

TEST(Ecriture, ExistingFileIsReplaced)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("a.dat");
    // The old content is far longer than the new, so a writer that overwrote the start without
    // replacing the whole would leave a tail of x in the comparison.
    EcrireOctets(chemin, std::string(5000, 'x'));
    Tableau t = Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(1, 0)});
    ASSERT_EQ(Ecrire(t, chemin), MORDRIX_OK);
    // With an empty name the .dat file starts directly with the first point; there is no blank
    // line in place of the name.
    EXPECT_EQ(LireOctets(chemin), Crlf("0.000000\t0.000000\n1.000000\t0.000000\n"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.Racine()),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file left";
}

namespace {

// Every name in a folder, hidden ones and links included, sorted.
std::vector<std::string> Entrees(const std::string &dossier)
{
    std::vector<std::string> noms;
    for (const auto &entree : std::filesystem::directory_iterator(dossier)) {
        noms.push_back(entree.path().filename().string());
    }
    // The order in which a directory is iterated is unspecified. Sorting makes two listings
    // comparable with ==, and means that expected lists must be written in sorted order as well.
    std::sort(noms.begin(), noms.end());
    return noms;
}

bool EstUnLien(const std::string &chemin)
{
    struct stat st;
    // lstat looks at the link itself where stat would follow it, so a link whose target does not
    // exist still counts as a link.
    return lstat(chemin.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

mode_t Droits(const std::string &chemin)
{
    struct stat st;
    // stat follows links, so this gives the mode of the file a link leads to. The mask 07777 keeps
    // the setuid, setgid and sticky bits beside the nine permission bits. A missing file gives 0,
    // like a file with no permissions at all.
    return stat(chemin.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The drawing of Deux() as the DXF writer writes it.
const std::string DxfDeux =
    Crlf(DebutDxf + Polyligne + Sommet("0.000000", "0.000000") + Sommet("1.000000", "1.000000") +
         "SEQEND\n   0\nENDSEC\n   0\nEOF\n");
Tableau Deux()
{
    return Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(1, 1)});
}

// An export of `chemin` killed before it is complete, as a crash or a power cut would.
void ExportTue(const std::string &chemin)
{
    const int etat = runUnderFileSizeLimit(BeyondTheLimit::Killed, [&] {
        Tableau t = Deux();
        return Ecrire(t, chemin);
    });
    // A failed ASSERT leaves this function but not the test that called it, so the caller wraps
    // the call in ASSERT_NO_FATAL_FAILURE to stop there too.
    ASSERT_TRUE(killedByTheLimit(etat));
}

} // namespace

// A target that is a symbolic link stays one: the file it names gets the drawing (a link that
// names no file yet makes that file).
TEST(Ecriture, ALinkStaysALinkAndItsFileGetsTheDrawing)
{
    DossierTemporaire dossier;
    const std::string racine = dossier.Racine().string();
    struct Cas
    {
        const char *Quoi;
        std::string Lien;
        std::string Fichier;
        std::vector<std::pair<std::string, std::string>> Liens; // (link, what it holds)
        bool Existe;
    };
    // A relative link is resolved from the folder that holds it, not from the working directory:
    // "../dessins/vrai.dxf" inside a/ leads to dessins/ beside a/. In the chain, logo.dxf leads to
    // relais.dxf in the same folder, which leads on to fin/dernier.dxf.
    const std::vector<Cas> cas = {
        {"relative link",
         "a/logo.dxf",
         "dessins/vrai.dxf",
         {{"a/logo.dxf", "../dessins/vrai.dxf"}},
         true},
        {"absolute link",
         "b/logo.dxf",
         "autres/logo.dxf",
         {{"b/logo.dxf", racine + "/autres/logo.dxf"}},
         true},
        {"chain of links",
         "c/logo.dxf",
         "fin/dernier.dxf",
         {{"c/relais.dxf", "../fin/dernier.dxf"}, {"c/logo.dxf", "relais.dxf"}},
         true},
        {"link to no file yet",
         "d/logo.dxf",
         "nouveau/logo.dxf",
         {{"d/logo.dxf", "../nouveau/logo.dxf"}},
         false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.Quoi);
        const std::string fichier = racine + "/" + c.Fichier;
        const std::string lien = racine + "/" + c.Lien;
        // The folder of the target is made even in the case where the file does not exist, so that
        // the link dangles for want of the file alone and the export has somewhere to create it.
        std::filesystem::create_directories(std::filesystem::path(fichier).parent_path());
        if (c.Existe) {
            EcrireOctets(fichier, "ancien dessin");
        }
        for (const auto &[chemin, contenu] : c.Liens) {
            std::filesystem::create_directories(
                std::filesystem::path(racine + "/" + chemin).parent_path());
            ASSERT_EQ(symlink(contenu.c_str(), (racine + "/" + chemin).c_str()), 0);
        }
        const std::string dossierLien = std::filesystem::path(lien).parent_path().string();
        // Listed once the links exist and before the export, so that the comparison afterwards
        // shows any temporary file left beside the link.
        const std::vector<std::string> avant = Entrees(dossierLien);

        Tableau t = Deux();
        ASSERT_EQ(Ecrire(t, lien), MORDRIX_OK);
        EXPECT_TRUE(EstUnLien(lien));
        EXPECT_EQ(LireOctets(fichier), DxfDeux);
        EXPECT_EQ(Entrees(dossierLien), avant);
        // The target's own folder is checked as well: it must hold the drawing and nothing else.
        EXPECT_EQ(Entrees(std::filesystem::path(fichier).parent_path().string()),
                  std::vector<std::string>{std::filesystem::path(fichier).filename().string()});
    }
}

TEST(Ecriture, AReplacedFileKeepsItsPermissionsANewOneGetsTheUsualOnes)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("logo.dxf");
    // All these modes leave the owner write permission, which the loop relies on: each round
    // writes "ancien" into the file that the previous round left with its mode.
    for (const mode_t droits : {0600, 0640, 0644, 0604, 0755, 0777}) {
        SCOPED_TRACE(droits);
        EcrireOctets(chemin, "ancien");
        // The mode is set by chmod because the umask would strip bits from one requested at
        // creation; 0777, for example, would become 0755 under a mask of 022.
        ASSERT_EQ(chmod(chemin.c_str(), droits), 0);
        Tableau t = Deux();
        ASSERT_EQ(Ecrire(t, chemin), MORDRIX_OK);
        EXPECT_EQ(LireOctets(chemin), DxfDeux);
        EXPECT_EQ(Droits(chemin), droits);
    }
    // The umask can be read only by setting it, so it is set to 0 and put back at once. A file
    // created between the two calls would get unmasked permissions, so nothing may come between
    // them.
    const mode_t masque = umask(0);
    umask(masque);
    Tableau t = Deux();
    ASSERT_EQ(Ecrire(t, dossier.Chemin("nouveau.dxf")), MORDRIX_OK);
    // A new file gets read and write for everyone less the umask, as an ordinary creation would
    // give: with a mask of 022 that is 0644.
    EXPECT_EQ(Droits(dossier.Chemin("nouveau.dxf")), 0666 & ~masque);
}

// An export follows a symbolic link as the program's saves do: in a sticky folder everyone may
// write to (/tmp), another user's link is not followed (it could name any file of the user's), a
// link of the folder's owner is. A refused export writes nothing. Setting a link's owner needs
// root.
TEST(Ecriture, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving a link to another user needs root";
    }
    // The number needs no account behind it, since root may give a file to any user id. It must
    // differ from the id running the test, or both cases below would be the same.
    constexpr uid_t autre = 4242;
    struct Cas
    {
        const char *Quoi;
        uid_t ProprietaireDossier;
        int32_t Attendu;
    };
    // The link belongs to the other user in both cases. What changes is the owner of the folder:
    // when it is the link's owner too, the link is followed.
    const Cas cas[] = {
        {"another user's link", geteuid(), MORDRIX_ERR_CREATION_FICHIER},
        {"the folder owner's link", autre, MORDRIX_OK},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.Quoi);
        DossierTemporaire dossier;
        const std::string racine = dossier.Racine().string();
        std::filesystem::create_directories(racine + "/tmp");
        std::filesystem::create_directories(racine + "/dessins");
        const std::string fichier = racine + "/dessins/vrai.dxf";
        EcrireOctets(fichier, "ancien");
        const std::string lien = racine + "/tmp/logo.dxf";
        ASSERT_EQ(symlink("../dessins/vrai.dxf", lien.c_str()), 0);
        // lchown changes the link itself, where chown would follow it and change vrai.dxf. A group
        // of -1 leaves the group as it is.
        ASSERT_EQ(lchown(lien.c_str(), autre, gid_t(-1)), 0);
        ASSERT_EQ(lchown((racine + "/tmp").c_str(), c.ProprietaireDossier, gid_t(-1)), 0);
        // 01777 is the sticky bit with write permission for everyone, the combination under which
        // the owner of a link matters. The target folder dessins keeps ordinary permissions.
        ASSERT_EQ(chmod((racine + "/tmp").c_str(), 01777), 0);

        Tableau t = Deux();
        EXPECT_EQ(Ecrire(t, lien), c.Attendu);
        EXPECT_EQ(LireOctets(fichier), c.Attendu == MORDRIX_OK ? DxfDeux : "ancien");
        EXPECT_TRUE(EstUnLien(lien));
        EXPECT_EQ(Entrees(racine + "/tmp"), std::vector<std::string>{"logo.dxf"});
        EXPECT_EQ(Entrees(racine + "/dessins"), std::vector<std::string>{"vrai.dxf"})
            << "no temporary is left";
    }
}

// The replaced file keeps its owner and group as far as the writer may give them (root: both),
// and its permissions.
TEST(Ecriture, AReplacedFileKeepsItsOwnerAndGroup)
{
    uid_t proprietaire = geteuid();
    // This value serves root alone, who may give a file to any group; for other users it is
    // replaced below by a group they belong to.
    gid_t groupe = 100;
    if (geteuid() == 0) {
        proprietaire = 4242;
    } else {
        // getgroups with a size of 0 returns the number of groups, and the second call fills the
        // list and returns how many it wrote. The max turns an error of -1 into an empty list,
        // which ends in the skip below.
        std::vector<gid_t> groupes(std::size_t(std::max(getgroups(0, nullptr), 0)));
        groupes.resize(std::size_t(std::max(getgroups(int(groupes.size()), groupes.data()), 0)));
        const auto autre =
            std::find_if(groupes.begin(), groupes.end(), [](gid_t g) { return g != getegid(); });
        if (autre == groupes.end()) {
            GTEST_SKIP() << "keeping a group needs root or a second group";
        }
        groupe = *autre;
    }
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("logo.dxf");
    EcrireOctets(chemin, "ancien");
    ASSERT_EQ(chown(chemin.c_str(), proprietaire, groupe), 0);
    ASSERT_EQ(chmod(chemin.c_str(), 0664), 0);
    Tableau t = Deux();
    ASSERT_EQ(Ecrire(t, chemin), MORDRIX_OK);
    EXPECT_EQ(LireOctets(chemin), DxfDeux);
    struct stat st;
    ASSERT_EQ(stat(chemin.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, proprietaire);
    EXPECT_EQ(st.st_gid, groupe);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(Entrees(dossier.Racine().string()), std::vector<std::string>{"logo.dxf"});
}

// Names up to the longest a file may have (255 bytes), whatever their characters.
TEST(Ecriture, LongNamesAreWritten)
{
    DossierTemporaire dossier;
    const std::string alpha = "\xF0\x9D\x9B\xBC"; // four bytes of UTF-8
    // The names are 250, 250, 255 and 255 bytes long, the accented letter taking two. A temporary
    // adds 21 bytes (a dot, a marker of 14 and 6 random characters), so its copy of the name is
    // cut to 234 bytes. In the second name 231 letters precede the first four-byte character, so a
    // cut at 234 would fall inside that character.
    const std::string noms[] = {
        std::string(246, 'a') + ".dxf",
        std::string(231, 'a') + alpha + alpha + alpha + "aaa.dxf",
        std::string(251, 'b') + ".dxf",
        "é" + std::string(249, 'c') + ".dxf",
    };
    for (const std::string &nom : noms) {
        SCOPED_TRACE(nom.size());
        const std::string chemin = dossier.Chemin(nom);
        Tableau t = Deux();
        EXPECT_EQ(Ecrire(t, chemin), MORDRIX_OK);
        EXPECT_EQ(LireOctets(chemin), DxfDeux);
        EXPECT_EQ(Entrees(dossier.Racine().string()), std::vector<std::string>{nom});
        // The next round expects its own name to be the one entry in the folder.
        std::filesystem::remove(chemin);
    }
}

// A write that fails (a full disk, here the file-size limit; a folder in the way) leaves the
// target as it was and nothing beside it.
TEST(Ecriture, AFailedWriteLeavesNothingBehind)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("logo.dxf");
    EcrireOctets(chemin, "ancien");
    const int etat = runUnderFileSizeLimit(BeyondTheLimit::WriteFails, [&] {
        Tableau t = Deux();
        // The result comes back through an exit status, so the comparison is made inside and
        // reduced to 0 for the expected error and 1 for anything else.
        return Ecrire(t, chemin) == MORDRIX_ERR_CREATION_FICHIER ? 0 : 1;
    });
    EXPECT_TRUE(exitedWith(etat, 0)) << "the write is reported failed";
    EXPECT_EQ(LireOctets(chemin), "ancien");
    EXPECT_EQ(Entrees(dossier.Racine().string()), std::vector<std::string>{"logo.dxf"});

    // The folder's name ends in .dxf so that the extension is accepted and the failure comes from
    // the attempt to replace a folder by a file.
    const std::string dossierCible = dossier.Chemin("dossier.dxf");
    std::filesystem::create_directory(dossierCible);
    Tableau t = Deux();
    EXPECT_EQ(Ecrire(t, dossierCible), MORDRIX_ERR_CREATION_FICHIER);
    EXPECT_TRUE(std::filesystem::is_empty(dossierCible));
    EXPECT_EQ(Entrees(dossier.Racine().string()),
              (std::vector<std::string>{"dossier.dxf", "logo.dxf"}));

    // A file its owner made read-only is not replaced (root may write it anyway).
    const std::string protege = dossier.Chemin("protege.dxf");
    EcrireOctets(protege, "ancien");
    // Renaming over a file needs write permission on its folder, not on the file, and this folder
    // is writable. The refusal therefore has to come from the file's own permissions being looked
    // at.
    chmod(protege.c_str(), 0444);
    if (access(protege.c_str(), W_OK) != 0) {
        EXPECT_EQ(Ecrire(t, protege), MORDRIX_ERR_CREATION_FICHIER);
        EXPECT_EQ(LireOctets(protege), "ancien");
    }
}

// An export killed before its rename leaves a hidden temporary, named as the program's own saves
// name theirs, beside the file it was replacing; the program's clean-up of that target removes
// it. Files of other names are never the writer's to touch.
TEST(Ecriture, AKilledExportLeavesAHiddenTemporaryTheCleanUpRemoves)
{
    DossierTemporaire dossier;
    const std::string racine = dossier.Racine().string();
    std::filesystem::create_directories(racine + "/dessins");
    std::filesystem::create_directories(racine + "/liens");
    ASSERT_EQ(symlink("../dessins/vrai.dxf", (racine + "/liens/logo.dxf").c_str()), 0);
    struct Cas
    {
        const char *Quoi;
        std::string Cible;   // what is exported
        std::string Fichier; // the file it replaces
        std::string Marque;  // the start of its temporary's name
        std::string Copie;   // a file of the user's beside it
    };
    const std::string longue = std::string(246, 'a') + ".dxf";
    // Each copy has a name close to that of a temporary: a six-letter suffix, or a leading dot and
    // the target's name. The clean-up must tell them apart. For the long name, of 250 bytes, the
    // expected start is 1 + 234 + 14 = 249 bytes, and six more characters reach the limit of 255.
    const std::vector<Cas> cas = {
        {"plain file", "dessins/logo.dxf", "dessins/logo.dxf", ".logo.dxf.tarvelo-save.",
         "logo.dxf.aBcDeF"},
        {"through a link", "liens/logo.dxf", "dessins/vrai.dxf", ".vrai.dxf.tarvelo-save.",
         ".vrai.dxf.swp"},
        {"long name", "dessins/" + longue, "dessins/" + longue,
         "." + longue.substr(0, 234) + ".tarvelo-save.", "." + longue + ".swp"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.Quoi);
        const std::string cible = racine + "/" + c.Cible;
        const std::string fichier = racine + "/" + c.Fichier;
        EcrireOctets(fichier, "ancien");
        const std::string copie = racine + "/dessins/" + c.Copie;
        EcrireOctets(copie, "copie de l'utilisateur");
        // The files of earlier cases stay in the folder, so what the killed export leaves is found
        // as the difference from this listing. It must be taken after the target and the copy are
        // written.
        const std::vector<std::string> avant = Entrees(racine + "/dessins");

        ASSERT_NO_FATAL_FAILURE(ExportTue(cible));
        EXPECT_EQ(LireOctets(fichier), "ancien");
        std::vector<std::string> restes;
        for (const std::string &nom : Entrees(racine + "/dessins")) {
            if (std::find(avant.begin(), avant.end(), nom) == avant.end()) {
                restes.push_back(nom);
            }
        }
        ASSERT_EQ(restes.size(), 1u);
        // rfind with a position of 0 can match at the very start alone, which makes it a test for
        // a prefix.
        EXPECT_EQ(restes[0].rfind(c.Marque, 0), 0u) << restes[0];
        EXPECT_EQ(restes[0].size(), c.Marque.size() + 6) << restes[0];

        // The clean-up is given the exported path, which in the second case is the link, and must
        // find the temporary beside the file the link leads to. The time passed lies two seconds
        // ahead, so that a temporary made a moment ago already falls before it. The result is the
        // number of files removed.
        EXPECT_EQ(platform::removeSaveLeftovers(QString::fromStdString(cible),
                                                QDateTime::currentDateTimeUtc().addSecs(2)),
                  1);
        EXPECT_EQ(Entrees(racine + "/dessins"), avant);
        Tableau t = Deux();
        ASSERT_EQ(Ecrire(t, cible), MORDRIX_OK);
        EXPECT_EQ(LireOctets(fichier), DxfDeux);
        EXPECT_EQ(LireOctets(copie), "copie de l'utilisateur");
        EXPECT_EQ(Entrees(racine + "/dessins"), avant);
    }
}

TEST(Ecriture, RuledSurfaceHasOneFacePerPairOfNeighbours)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("surface.DXF");
    const char *c = chemin.c_str();
    // The thickness is the z of the second array's points; those of the first array lie at z = 0.
    float epaisseur = 50;
    Tableau a = Tableau::De(std::vector<PointFichier>{Pf(0, 0), Pf(10, 0), Pf(10, 5)});
    Tableau b = Tableau::De(std::vector<PointFichier>{Pf(1, 1), Pf(11, 1), Pf(11, 6)});
    ASSERT_EQ(MORDRIX(EcrireFichier3D)(a.Adresse(), b.Adresse(), &c, &epaisseur), MORDRIX_OK);
    // A face joins points i and i + 1 of both arrays, going round its edge: first array i, second
    // array i, second array i + 1, first array i + 1. Three points a side therefore give two
    // faces, and the second starts from the edge (10, 0) to (11, 1) on which the first ended.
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
    // This writes over the file at chemin, so it must come after the comparison of the two
    // layouts, which still needs the surface with its faces.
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
    // The path is valid and both arrays have the right layout, so the two points against one are
    // the sole reason for the refusal.
    EXPECT_EQ(MORDRIX(EcrireFichier3D)(a.Adresse(), b.Adresse(), &cDxf, &epaisseur),
              MORDRIX_ERR_LONGUEURS);
    // The same array is given for both sides, so the lengths agree and the extension decides. It
    // also means that one array is used twice in a call, which the lock count checked below has to
    // survive.
    EXPECT_EQ(MORDRIX(EcrireFichier3D)(a.Adresse(), a.Adresse(), &cDat, &epaisseur),
              MORDRIX_ERR_EXTENSION);
    // Its two points match the length of a, so it is the record layout of the second array that is
    // refused here and not the number of points.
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
    // Writing to a string literal is undefined behaviour and usually ends in a crash, so the call
    // itself is the test: any write to the name, even of the terminator already there, would show.
    char *nom = const_cast<char *>("Lecture seule");
    ASSERT_EQ(MORDRIX(EcrireFichier)(t.Adresse(), &c, &nom), MORDRIX_OK);
    // The name has 13 characters, and CR LF makes 15: the whole name followed by its line end is
    // compared, without the points after it.
    EXPECT_EQ(LireOctets(chemin).substr(0, 15), "Lecture seule\r\n");
}
