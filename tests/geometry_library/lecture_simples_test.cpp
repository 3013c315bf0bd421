// Reading drawing files through LireFichier and File2Seq: the choice of reader, the error codes,
// the hand-over of the points, and the airfoil, HPGL, Excellon and EPS readers.
#include "geometry_library/lecture_outils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace mordrix_test;

namespace {

const std::string kLigneDxf = Dxf(Entite("LINE", {"10", "0", "20", "0", "11", "10", "21", "5"}));

// Every point of a result, pen-up copies left out, in output order.
std::vector<Pt> Tous(const Lecture &l)
{
    std::vector<Pt> points;
    for (const auto &profil : Profils(l.Points)) {
        points.insert(points.end(), profil.begin(), profil.end());
    }
    return points;
}

} // namespace

TEST(LectureAiguillage, ExtensionChoosesTheReaderWithoutRegardToCase)
{
    DossierTemporaire dossier;
    for (const char *nom : {"PART.DXF", "part.Dxf", "a.b.dxf"}) {
        const Lecture l = LireContenu(dossier, nom, kLigneDxf);
        EXPECT_EQ(l.Resultat, 2) << nom;
        EXPECT_FLOAT_EQ(l.Largeur, 10.0f) << nom;
        EXPECT_FLOAT_EQ(l.Hauteur, 5.0f) << nom;
    }
    struct Cas
    {
        const char *Nom;
        int32_t Attendu;
    };
    for (const Cas &c :
         {Cas{"sans_extension", MORDRIX_ERR_EXTENSION}, Cas{"dessin.txt", MORDRIX_ERR_EXTENSION},
          Cas{"dossier.dxf/dessin", MORDRIX_ERR_EXTENSION}, Cas{"image.SVG", MORDRIX_ERR_SVG}}) {
        const Lecture l = LireContenu(dossier, c.Nom, kLigneDxf);
        EXPECT_EQ(l.Resultat, c.Attendu) << c.Nom;
        EXPECT_EQ(l.Largeur, -1.0f) << c.Nom << ": outputs are written on success only";
    }
}

TEST(LectureAiguillage, EveryReaderFailureHasItsCode)
{
    DossierTemporaire dossier;
    // -105: no such file.
    EXPECT_EQ(LireDessin(dossier.Chemin("absent.plt")).Resultat, MORDRIX_ERR_OUVERTURE_FICHIER);
    // -106: a folder has no file size.
    std::filesystem::create_directory(dossier.Chemin("dossier.dxf"));
    EXPECT_EQ(LireDessin(dossier.Chemin("dossier.dxf")).Resultat, MORDRIX_ERR_TAILLE_FICHIER);
    // -107: a (sparse) file larger than the memory the machine can give.
    {
        const std::string chemin = dossier.Chemin("enorme.plt");
        const int fd = ::open(chemin.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const bool agrandi = ::ftruncate(fd, off_t{1} << 44) == 0;
        ::close(fd);
        if (agrandi) {
            EXPECT_EQ(LireDessin(chemin).Resultat, MORDRIX_ERR_MEMOIRE);
        }
    }
    // -108: a file that opens but cannot be read (this process's memory at address 0).
    std::filesystem::create_symlink("/proc/self/mem", dossier.Chemin("memoire.plt"));
    EXPECT_EQ(LireDessin(dossier.Chemin("memoire.plt")).Resultat, MORDRIX_ERR_LECTURE_FICHIER);
    // -100: files that give no point, in every format.
    for (const char *nom : {"vide.dat", "vide.dxf", "vide.plt", "vide.drl", "vide.eps"}) {
        EXPECT_EQ(LireContenu(dossier, nom, "rien\n").Resultat, MORDRIX_ERR_RIEN_LU) << nom;
    }
    // -104: an array of the other family's records is refused, untouched.
    EcrireOctets(dossier.Chemin("ligne.dxf"), kLigneDxf);
    Tableau seq(sizeof(PointSeq), 2);
    const std::string chemin = dossier.Chemin("ligne.dxf");
    const char *texte = chemin.c_str();
    float f[4] = {};
    char *nom = nullptr;
    EXPECT_EQ(MORDRIX(LireFichier)(seq.Adresse(), &texte, &f[0], &f[1], &f[2], &f[3], &nom),
              MORDRIX_ERR_ACCES_TABLEAU);
    EXPECT_EQ(seq.Nombre(), 2u);
    // -102: an array whose data the library may not release.
    Tableau verrouille(sizeof(PointFichier), 2);
    verrouille->cLocks = 1;
    EXPECT_EQ(MORDRIX(LireFichier)(verrouille.Adresse(), &texte, &f[0], &f[1], &f[2], &f[3], &nom),
              MORDRIX_ERR_LIBERATION_TABLEAU);
}

TEST(LectureSortie, DrawingStartsAtZeroAndSinglePointsGetAPenUpCopy)
{
    DossierTemporaire dossier;
    // A LINE of zero length keeps its start point only: a profile of one point.
    const Lecture l =
        LireContenu(dossier, "d.dxf",
                    Dxf(Entite("LINE", {"10", "5", "20", "7", "11", "5", "21", "7"}) +
                        Entite("LINE", {"10", "15", "20", "9", "11", "25", "21", "19"})));
    ASSERT_EQ(l.Resultat, 4);
    EXPECT_EQ(l.X0, 0.0f);
    EXPECT_EQ(l.Y0, 0.0f);
    EXPECT_FLOAT_EQ(l.Largeur, 20.0f);
    EXPECT_FLOAT_EQ(l.Hauteur, 12.0f);
    float xmin = 1e9f, ymin = 1e9f, xmax = -1e9f, ymax = -1e9f;
    int plumesLevees = 0;
    for (size_t i = 0; i < l.Points.size(); ++i) {
        const PointFichier &p = l.Points[i];
        xmin = std::min(xmin, p.X), ymin = std::min(ymin, p.Y);
        xmax = std::max(xmax, p.X), ymax = std::max(ymax, p.Y);
        if (Texte2(p.Commande) == "PU") {
            ++plumesLevees;
            ASSERT_GT(i, 0u);
            EXPECT_EQ(Texte2(p.CodeSequence), Texte2(l.Points[i - 1].CodeSequence));
            EXPECT_EQ(p.X, l.Points[i - 1].X);
            EXPECT_EQ(p.Y, l.Points[i - 1].Y);
        } else {
            EXPECT_EQ(Texte2(p.Commande), "PD");
        }
    }
    EXPECT_EQ(plumesLevees, 1);
    EXPECT_EQ(xmin, 0.0f);
    EXPECT_EQ(ymin, 0.0f);
    EXPECT_EQ(xmax, l.Largeur);
    EXPECT_EQ(ymax, l.Hauteur);
}

TEST(LectureSortie, PointsOfOneProfileCloserThanAMillionthOfAMillimetreGiveOneRecord)
{
    DossierTemporaire dossier;
    struct Cas
    {
        const char *Troisieme; // the point after (1, 1)
        int32_t Records;
    };
    for (const Cas &c : {Cas{"1.0000005 1.0000005", 3}, Cas{"1.000002 1.0000005", 4},
                         Cas{"1.0000005 1.000002", 4}}) {
        const Lecture l =
            LireContenu(dossier, "d.dat", std::string("0 0\n1 1\n") + c.Troisieme + "\n2 0\n");
        EXPECT_EQ(l.Resultat, c.Records) << c.Troisieme;
    }
}

// A coordinate a double can hold but a 32-bit record cannot (once moved to 0) would reach the
// caller as infinity: such points are left out like the ones that are not finite.
TEST(LectureSortie, PointsBeyondWhatTheRecordsCanHoldAreLeftOut)
{
    DossierTemporaire dossier;
    struct Cas
    {
        const char *Nom;
        std::string Contenu;
        size_t Points; // pen-up copies left out
        float Largeur, Hauteur;
    };
    const Cas cas[] = {
        {"profil.dat", "0 0\n1e39 1\n1 1\n2 -3e38\n2 -1e38\n", 3, 2.0f, 1e38f + 1.0f},
        // Two LINEs; the second loses its far end and keeps a single point.
        {"d.dxf",
         Dxf(Entite("LINE", {"10", "0", "20", "0", "11", "10", "21", "5"}) +
             Entite("LINE", {"10", "3", "20", "1", "11", "1e200", "21", "0"})),
         3, 10.0f, 5.0f},
        // 72 points an inch: 1e40 points is 3.5e38 mm.
        {"p.eps",
         "%!PS-Adobe-3.0 EPSF-3.0\n0 0 moveto 72 0 lineto 1e40 0 lineto 72 -1e40 lineto "
         "72 72 lineto\n",
         3, 25.4f, 25.4f},
    };
    for (const Cas &c : cas) {
        const Lecture l = LireContenu(dossier, c.Nom, c.Contenu);
        ASSERT_GT(l.Resultat, 0) << c.Nom;
        EXPECT_EQ(Tous(l).size(), c.Points) << c.Nom;
        EXPECT_FLOAT_EQ(l.Largeur, c.Largeur) << c.Nom;
        EXPECT_FLOAT_EQ(l.Hauteur, c.Hauteur) << c.Nom;
        for (const PointFichier &p : l.Points) {
            EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << c.Nom;
        }
    }
}

TEST(LectureSortie, File2SeqNumbersSequencesAndKeepsTheLowerBound)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("p.plt");
    // Two profiles; 1e-6 mm apart is the same point.
    EcrireOctets(chemin, "PU0,0;PD400,0;PU800,800;PD1200,800,1200,1200;");
    Tableau tableau(sizeof(PointSeq), 2, 5);
    const char *texte = chemin.c_str();
    float f[4] = {};
    std::string nom(260, ' ');
    char *tampon = nom.data();
    const int32_t n =
        MORDRIX(File2Seq)(tableau.Adresse(), &texte, &f[0], &f[1], &f[2], &f[3], &tampon);
    ASSERT_EQ(n, 5);
    EXPECT_EQ(tableau->rgsabound[0].lLbound, 5);
    const auto points = tableau.Enregistrements<PointSeq>();
    EXPECT_EQ(points.front().SeqNumber, 0);
    EXPECT_EQ(points.back().SeqNumber, 1);
    for (const PointSeq &p : points) {
        EXPECT_EQ(p.Flags, 0);
    }
}

TEST(LectureDat, NameLineThenPointsInFileOrderWithENotation)
{
    DossierTemporaire dossier;
    const Lecture l = LireContenu(dossier, "profil.dat",
                                  "0.5\n"                 // a lone number: skipped
                                  "NACA 2412 profile\r\n" // the name
                                  " 1.0000E+00  0.1260E-02\n"
                                  "0.5 6e-2\n"
                                  "other text\n" // not a name any more
                                  "1.0,2.0\n"    // a comma does not separate
                                  "inf 1\nnan 2\n1e999 3\n0x10 4\n"
                                  "-.5 -1.5e-2\n");
    ASSERT_EQ(l.Resultat, 3);
    EXPECT_EQ(l.Nom.substr(0, 18), "NACA 2412 profile ");
    EXPECT_EQ(l.Nom.find_first_not_of(' ', 17), std::string::npos) << "rest keeps its spaces";
    ASSERT_EQ(l.Points.size(), 3u);
    // File order kept (no organising), moved to start at 0.
    EXPECT_NEAR(l.Points[0].X, 1.5, 1e-6);
    EXPECT_NEAR(l.Points[0].Y, 0.00126 + 0.015, 1e-6);
    EXPECT_NEAR(l.Points[1].X, 1.0, 1e-6);
    EXPECT_NEAR(l.Points[2].X, 0.0, 1e-6);
    EXPECT_NEAR(l.Points[2].Y, 0.0, 1e-6);
    for (const PointFichier &p : l.Points) {
        EXPECT_EQ(Texte2(p.CodeSequence), " A");
    }
}

// Only a line before the coordinates names the profile: text after the first point line, such as
// a trailing comment, is skipped, and a file without a name line leaves the buffer blank.
TEST(LectureDat, TextAfterThePointsIsNoName)
{
    DossierTemporaire dossier;
    for (const char *contenu :
         {"0 0\nCommentaire\n1 1\n", "0 0\n1 1\nfin du profil\n", "1.5\n0 0\nCommentaire\n1 1\n"}) {
        SCOPED_TRACE(contenu);
        const Lecture l = LireContenu(dossier, "p.dat", contenu);
        EXPECT_EQ(l.Resultat, 2);
        EXPECT_EQ(l.Nom, std::string(260, ' '));
    }
}

TEST(LectureDat, NameBufferIsOnlyWrittenWhenItStartsWith255Spaces)
{
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("n.dat");
    EcrireOctets(chemin, "Profil\n0 0\n1 1\n");
    // Shorter buffers: the test stops at their end and nothing is written.
    for (const std::string &court : {std::string(10, ' '), std::string(254, ' '), std::string()}) {
        const Lecture l = LireDessin(chemin, court);
        EXPECT_EQ(l.Resultat, 2);
        EXPECT_EQ(l.Nom, court);
    }
    EXPECT_EQ(LireDessin(chemin, "x" + std::string(259, ' ')).Nom, "x" + std::string(259, ' '));
    // A name longer than the buffer's blank part is cut: nothing past 254 characters.
    EcrireOctets(chemin, std::string(400, 'N') + "\n0 0\n");
    const Lecture l = LireDessin(chemin, std::string(300, ' '));
    EXPECT_EQ(l.Nom, std::string(254, 'N') + std::string(46, ' '));
}

TEST(LectureDat, NameLinesAroundTheBufferLimit)
{
    // 254 characters fit, the 255th is cut; either way the line is the name, not a point, and
    // the points after it are read the same.
    DossierTemporaire dossier;
    const std::string chemin = dossier.Chemin("n.dat");
    EcrireOctets(chemin, "Profil\n0 0\n1 1\n");
    const std::size_t pointsAttendus = LireDessin(chemin, std::string(300, ' ')).Points.size();
    for (const std::size_t longueur : {253u, 254u, 255u}) {
        SCOPED_TRACE(longueur);
        EcrireOctets(chemin, std::string(longueur, 'N') + "\n0 0\n1 1\n");
        const Lecture l = LireDessin(chemin, std::string(300, ' '));
        EXPECT_EQ(l.Resultat, 2);
        const std::size_t garde = std::min<std::size_t>(longueur, 254);
        EXPECT_EQ(l.Nom, std::string(garde, 'N') + std::string(300 - garde, ' '));
        EXPECT_EQ(l.Points.size(), pointsAttendus);
    }
}

TEST(LectureDat, SinglePointGivesPenDownThenPenUp)
{
    DossierTemporaire dossier;
    const Lecture l = LireContenu(dossier, "un.dat", "3 4\n");
    ASSERT_EQ(l.Resultat, 2);
    EXPECT_EQ(Texte2(l.Points[0].Commande), "PD");
    EXPECT_EQ(Texte2(l.Points[1].Commande), "PU");
    EXPECT_EQ(Texte2(l.Points[0].CodeSequence), Texte2(l.Points[1].CodeSequence));
}

TEST(LectureHpgl, PenCommandsAndCoordinateModes)
{
    DossierTemporaire dossier;
    struct Cas
    {
        const char *Texte;
        std::vector<Pt> Points; // before the move to (0, 0), which these all start at
    };
    // (Collinear points would be simplified away by the organising: none here.)
    const Cas cas[] = {
        {"IN;PU0,0;PD400,0,400,400;", {{0, 0}, {10, 0}, {10, 10}}},
        {"PU0,0;PD;PR40,0,0,40;", {{0, 0}, {1, 0}, {1, 1}}},
        // Pen down from the start: drawn from (0, 0). Lower case is not a command.
        {"PA40,0;pd80,0;PA80,40;", {{0, 0}, {1, 0}, {2, 1}}},
        // A "." ends the number list: x is set to 2.5, y is never read.
        {"PU0,0;PA100.5,200;PD0,40;", {{2.5, 0}, {0, 1}}},
    };
    for (const Cas &c : cas) {
        const Lecture l = LireContenu(dossier, "t.hpgl", c.Texte);
        ASSERT_GT(l.Resultat, 0) << c.Texte;
        const std::vector<Pt> points = Tous(l);
        ASSERT_EQ(points.size(), c.Points.size()) << c.Texte;
        // One profile, possibly reversed by the organising: compare as a set of ends.
        for (const Pt &attendu : c.Points) {
            bool trouve = false;
            for (const Pt &p : points) {
                trouve |= std::fabs(p.X - attendu.X) < 1e-5 && std::fabs(p.Y - attendu.Y) < 1e-5;
            }
            EXPECT_TRUE(trouve) << c.Texte << ": (" << attendu.X << ", " << attendu.Y << ")";
        }
    }
    EXPECT_EQ(LireContenu(dossier, "r.plt", "PA100.5,200;").Resultat, MORDRIX_ERR_RIEN_LU);
}

TEST(LectureHpgl, PenPutDownWhereItWasLiftedStartsTheNewProfileThere)
{
    // Regression guard: the start of a pen-down move was dropped when the last point read lay
    // there, even when that point ended the profile before the pen-up: the new profile lost
    // its first segment and became a lone point. (The organising then joins the two profiles
    // that meet at (10, 0).)
    DossierTemporaire dossier;
    struct Cas
    {
        const char *Texte;
        size_t Records;
        std::vector<std::vector<Pt>> Profils; // each found as a profile, in either direction
    };
    const Cas cas[] = {
        {"PD0,0,400,0;PU400,0;PD400,400;", 3, {{{0, 0}, {10, 0}, {10, 10}}}},
        // Twins: a pen-up elsewhere still parts the profiles; within one profile the start of
        // a move is the last point, taken once.
        {"PD0,0,400,0;PU800,0;PD800,400;", 4, {{{0, 0}, {10, 0}}, {{20, 0}, {20, 10}}}},
        {"PD0,0,400,0;PD400,400;", 3, {{{0, 0}, {10, 0}, {10, 10}}}},
    };
    for (const Cas &c : cas) {
        const Lecture l = LireContenu(dossier, "p.plt", c.Texte);
        ASSERT_EQ(l.Resultat, static_cast<int32_t>(c.Records)) << c.Texte;
        const auto profils = Profils(l.Points);
        ASSERT_EQ(profils.size(), c.Profils.size()) << c.Texte;
        for (const auto &attendu : c.Profils) {
            bool trouve = false;
            for (auto profil : profils) {
                for (int sens = 0; sens < 2 && !trouve; ++sens) {
                    bool egal = profil.size() == attendu.size();
                    for (size_t i = 0; egal && i < profil.size(); ++i) {
                        egal = std::fabs(profil[i].X - attendu[i].X) < 1e-5 &&
                               std::fabs(profil[i].Y - attendu[i].Y) < 1e-5;
                    }
                    trouve = egal;
                    std::reverse(profil.begin(), profil.end());
                }
            }
            EXPECT_TRUE(trouve) << c.Texte << ": a profile of " << attendu.size()
                                << " points from (" << attendu[0].X << ", " << attendu[0].Y << ")";
        }
    }
}

TEST(LectureHpgl, HugeIntegersSaturate)
{
    DossierTemporaire dossier;
    const Lecture l = LireContenu(dossier, "g.prn", "PD99999999999999999999,0;");
    ASSERT_EQ(l.Resultat, 2);
    EXPECT_FLOAT_EQ(l.Largeur, static_cast<float>(2147483647.0 / 40.0));
}

TEST(LecturePercage, UnitRulesOfTheFirstHole)
{
    DossierTemporaire dossier;
    struct Cas
    {
        const char *Texte;
        Pt Trou; // the hole besides the one at the origin
    };
    const Cas cas[] = {
        {"M48\nMETRIC\nX0.0Y0.0\nX10.5Y2.25\n", {10.5, 2.25}},
        {"M48\nINCH,LZ\nX0.0Y0.0\nX1.5Y0.5\n", {38.1, 12.7}},
        {"M71\nX0.0Y0.0\nX1.5Y0.5\n", {1.5, 0.5}},
        {"X000000Y000000\nX012345Y012345\n", {3.13563, 3.13563}}, // six digits: 0.000254 mm
        {"X00000Y00000\nX12345Y12345\n", {31.3563, 31.3563}},     // else inch, four decimals
        {"X+00000Y00000\nX12345Y12345\n", {31.3563, 31.3563}},    // the sign is not a digit
        {"METRIC\nX0Y0\nX12345Y12345\n", {12.345, 12.345}},
    };
    for (const Cas &c : cas) {
        const Lecture l = LireContenu(dossier, "t.drl", c.Texte);
        ASSERT_EQ(l.Resultat, 4) << c.Texte;
        EXPECT_NEAR(l.Largeur, c.Trou.X, 1e-4) << c.Texte;
        EXPECT_NEAR(l.Hauteur, c.Trou.Y, 1e-4) << c.Texte;
    }
}

TEST(LecturePercage, CloseHolesMergeAndTheWalkTakesTheNearestHole)
{
    DossierTemporaire dossier;
    const Lecture proches = LireContenu(dossier, "p.drd", "METRIC\nX1.0Y1.0\nX1.05Y1.0\n");
    EXPECT_EQ(proches.Resultat, 2);
    // Each hole is a profile of its own, taken in the order of the walk.
    struct Marche
    {
        const char *nom;
        const char *contenu;
        std::vector<std::pair<double, double>> ordre;
    };
    const Marche marches[] = {
        {"three holes in a row come out in x order",
         "METRIC\nX0.0Y0.0\nX10.0Y0.0\nX1.0Y0.0\n",
         {{0, 0}, {1, 0}, {10, 0}}},
        {"two holes as near as each other: the horizontal neighbour first",
         "METRIC\nX0.0Y0.0\nX0.0Y10.0\nX10.0Y0.0\n",
         {{0, 0}, {10, 0}, {0, 10}}},
    };
    for (const Marche &m : marches) {
        SCOPED_TRACE(m.nom);
        const Lecture l = LireContenu(dossier, "o.drl", m.contenu);
        ASSERT_EQ(l.Resultat, 6);
        const auto profils = Profils(l.Points);
        ASSERT_EQ(profils.size(), m.ordre.size());
        for (std::size_t k = 0; k < profils.size(); ++k) {
            EXPECT_NEAR(profils[k][0].X, m.ordre[k].first, 1e-6) << k;
            EXPECT_NEAR(profils[k][0].Y, m.ordre[k].second, 1e-6) << k;
        }
    }
}

TEST(LectureEps, PathsInPointsBecomeMillimetres)
{
    DossierTemporaire dossier;
    // A path at the origin keeps the drawing's corner at (0, 0).
    const std::string origine = "0 0 moveto 0 0 lineto\n";
    const Lecture l = LireContenu(
        dossier, "a.eps", "%!PS-Adobe-3.0 EPSF-3.0\n" + origine + "72 72 moveto 144 72 lineto\n");
    ASSERT_GT(l.Resultat, 0);
    EXPECT_NEAR(l.Largeur, 50.8, 1e-4);
    EXPECT_NEAR(l.Hauteur, 25.4, 1e-4);
    // translate is set, not added; rlineto adds 72 points = 25.4 mm to the last x.
    const Lecture t =
        LireContenu(dossier, "b.eps",
                    "%!PS-Adobe-3.0\n" + origine + "10 0 translate 0 0 moveto 72 0 rlineto\n");
    ASSERT_GT(t.Resultat, 0);
    EXPECT_NEAR(t.Largeur, 10 * 25.4 / 72 + 25.4, 1e-4);
    EXPECT_EQ(LireContenu(dossier, "c.eps", "%!PS-Adob\n72 72 moveto 1 1 lineto\n").Resultat,
              MORDRIX_ERR_RIEN_LU)
        << "the first line must announce PostScript";
}

TEST(LectureEps, ClosepathScaleAndOneLevelOfSavedState)
{
    DossierTemporaire dossier;
    struct Cas
    {
        const char *Quoi;
        const char *Texte;
        double Largeur, Hauteur; // mm
    };
    const Cas cas[] = {
        // The closing side returns to the start; a lineto after closepath has no path.
        {"closepath", "0 0 moveto 72 0 lineto 72 72 lineto closepath 144 144 lineto\n", 25.4, 25.4},
        // scale is set, not multiplied.
        {"scale", "2 2 scale 0 0 moveto 72 0 lineto 3 3 scale 0 0 moveto 0 72 lineto\n", 50.8,
         76.2},
        // Each axis keeps its own factor.
        {"non-uniform scale", "2 3 scale 0 0 moveto 72 72 lineto\n", 50.8, 76.2},
        {"grestore", "gsave 2 2 scale grestore 0 0 moveto 72 72 lineto\n", 25.4, 25.4},
        // One saved copy: a second gsave overwrites it.
        {"nested gsave",
         "2 2 scale gsave 3 3 scale gsave grestore grestore 0 0 moveto 0 72 lineto\n", 0, 76.2},
    };
    for (const Cas &c : cas) {
        const Lecture l = LireContenu(dossier, "o.eps", std::string("%!PS-Adobe-3.0\n") + c.Texte);
        ASSERT_GT(l.Resultat, 0) << c.Quoi;
        EXPECT_NEAR(l.Largeur, c.Largeur, 1e-4) << c.Quoi;
        EXPECT_NEAR(l.Hauteur, c.Hauteur, 1e-4) << c.Quoi;
    }
    const auto ferme =
        Profils(LireContenu(dossier, "f.eps",
                            "%!PS-Adobe-3.0\n0 0 moveto 72 0 lineto 72 72 lineto closepath\n")
                    .Points);
    ASSERT_EQ(ferme.size(), 1u);
    ASSERT_EQ(ferme[0].size(), 4u);
    EXPECT_EQ(ferme[0].front().X, ferme[0].back().X);
    EXPECT_EQ(ferme[0].front().Y, ferme[0].back().Y);
}

TEST(LectureEps, RedPathsAreSkippedOnlyInSlicerFiles)
{
    DossierTemporaire dossier;
    const std::string rouge = "1 0 0 setrgbcolor 0 0 moveto 72 0 lineto\n"
                              "0 0 0 setrgbcolor 0 0 moveto 0 72 lineto\n";
    const Lecture sans = LireContenu(dossier, "a.eps", "%!PS-Adobe-3.0\n" + rouge);
    EXPECT_NEAR(sans.Largeur, 25.4, 1e-4) << "without slicer the red path is read";
    // With slicer the red path is skipped, and the last path of the file is dropped: add one.
    const Lecture avec = LireContenu(
        dossier, "b.eps", "%!PS-Adobe-3.0\nslicer\n" + rouge + "0 0 moveto 144 144 lineto\n");
    ASSERT_GT(avec.Resultat, 0);
    EXPECT_NEAR(avec.Largeur, 0.0, 1e-6);
    EXPECT_NEAR(avec.Hauteur, 25.4, 1e-4);
}

TEST(LectureLocale, NumbersAreReadWithADotWhateverTheLocale)
{
    // A locale whose decimal separator is a comma, built for this test.
    DossierTemporaire dossier;
    const std::string commande =
        "localedef -i de_DE -f UTF-8 '" + dossier.Chemin("de_DE.UTF-8") + "' >/dev/null 2>&1";
    if (std::system(commande.c_str()) != 0) {
        GTEST_SKIP() << "localedef cannot build de_DE here";
    }
    setenv("LOCPATH", dossier.Racine().c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        unsetenv("LOCPATH");
        GTEST_SKIP() << "de_DE.UTF-8 not usable";
    }
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
    const Lecture dat = LireContenu(dossier, "l.dat", "0.5 0.25\n1.5 0.75\n");
    const Lecture dxf =
        LireContenu(dossier, "l.dxf",
                    Dxf(Entite("LINE", {"10", "0.5", "20", "0.25", "11", "1.5", "21", "0.75"})));
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    EXPECT_FLOAT_EQ(dat.Largeur, 1.0f);
    EXPECT_FLOAT_EQ(dat.Hauteur, 0.5f);
    EXPECT_FLOAT_EQ(dxf.Largeur, 1.0f);
    EXPECT_FLOAT_EQ(dxf.Hauteur, 0.5f);
}
