// Pieces of the readers checked on their own: the number grammar, the B-spline basis, and the
// output of a point list to the caller's records.
#include "geometry_library/mordrix_loader.h"
#include "geometry_library/src/lecture.h"
#include "geometry_library/src/lecture_dxf.h"
#include "geometry_library/src/lecture_sortie.h"
#include "geometry_library/src/lecture_texte.h"
#include "geometry_library/src/organisation.h"
#include "geometry_library/src/tableau.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace mordrix;

TEST(LectureNombres, GrammarIsSignDigitsPointDigitsExponentAndFiniteOnly)
{
    struct Cas
    {
        const char *Texte;
        size_t Lus; // 0: not a number
        double Valeur;
    };
    const Cas cas[] = {
        {"12", 2, 12},    {"-1.5e3x", 6, -1500}, {"+2.25", 5, 2.25},
        {".5", 2, 0.5},   {"5.", 2, 5},          {"1e", 1, 1},
        {"1e+", 1, 1},    {"1E-2,3", 4, 0.01},   {"0.1260000E-02", 13, 0.00126},
        {"1ex", 1, 1},    {"1e+x", 1, 1},        {"1e-Y", 1, 1},
        {"1e-999", 6, 0}, {"1,5", 1, 1},         {"inf", 0, 0},
        {"nan", 0, 0},    {"-infinity", 0, 0},   {"1e999", 0, 0},
        {"0x10", 1, 0},   {".", 0, 0},           {"-", 0, 0},
        {"", 0, 0},       {" 1", 0, 0},          {"e5", 0, 0},
    };
    for (const Cas &c : cas) {
        double valeur = -12345;
        const size_t lus = LireNombre(c.Texte, valeur);
        EXPECT_EQ(lus, c.Lus) << '"' << c.Texte << '"';
        if (c.Lus > 0) {
            EXPECT_DOUBLE_EQ(valeur, c.Valeur) << '"' << c.Texte << '"';
        } else {
            EXPECT_EQ(valeur, -12345) << '"' << c.Texte << "\": value left alone";
        }
    }
}

TEST(LectureNombres, IntegersSaturateAt32Bits)
{
    struct Cas
    {
        const char *Texte;
        int32_t Valeur;
    };
    for (const Cas &c : {Cas{"  42\r", 42}, Cas{"-7", -7}, Cas{"2147483647", 2147483647},
                         Cas{"2147483648", 2147483647}, Cas{"99999999999999999999", 2147483647},
                         Cas{"-2147483648", INT32_MIN}, Cas{"-99999999999999999", INT32_MIN},
                         Cas{"abc", 0}, Cas{"", 0}}) {
        EXPECT_EQ(ValeurEntiere(c.Texte), c.Valeur) << '"' << c.Texte << '"';
    }
}

namespace {

// The basis function by its recursive definition.
double Recursive(int i, int k, const std::vector<double> &u, double t)
{
    if (k == 1) {
        return (u[i] <= t && t < u[i + 1]) ? 1.0 : 0.0;
    }
    double gauche = 0, droite = 0;
    const double den1 = u[i + k - 1] - u[i];
    if (den1 > 0) {
        gauche = (t - u[i]) / den1 * Recursive(i, k - 1, u, t);
    }
    const double den2 = u[i + k] - u[i + 1];
    if (den2 > 0) {
        droite = (u[i + k] - t) / den2 * Recursive(i + 1, k - 1, u, t);
    }
    return gauche + droite;
}

} // namespace

TEST(LectureBSpline, NonZeroSpanGivesExactlyTheRecursiveValues)
{
    std::mt19937 aleas(7);
    std::vector<double> valeurs, travail;
    for (int essai = 0; essai < 200; ++essai) {
        const int k = 1 + static_cast<int>(aleas() % 6);
        const int n = k + static_cast<int>(aleas() % 6);
        std::vector<double> u;
        double v = 0;
        for (int i = 0; i < n + k; ++i) {
            // Repeated knots on purpose (clamped ends, double knots inside).
            if (aleas() % 3) {
                v += static_cast<double>(aleas() % 100) / 37.0;
            }
            u.push_back(v);
        }
        for (int j = 0; j < 50; ++j) {
            const double t = u.back() * j / 49.0 - (j == 49 ? 0.0001 : 0.0);
            const int64_t premier = FonctionsBaseBSpline(u, n, k, t, valeurs, travail);
            for (int i = 0; i < n; ++i) {
                const double attendu = Recursive(i, k, u, t);
                const bool dedans = premier >= 0 && i >= premier &&
                                    i < premier + static_cast<int64_t>(valeurs.size());
                const double obtenu = dedans ? valeurs[static_cast<size_t>(i - premier)] : 0.0;
                EXPECT_EQ(obtenu, attendu) << "k " << k << " n " << n << " i " << i << " t " << t;
            }
        }
    }
}

TEST(LectureBSpline, BulgeArcEndsOnItsChord)
{
    struct Cas
    {
        double Renflement;
        double CentreY, Rayon;
    };
    // Segment (0, 0) -> (2, 0).
    for (const Cas &c : {Cas{1, 0, 1}, Cas{-1, 0, 1}, Cas{0.5, 0.75, 1.25}, Cas{-0.5, -0.75, 1.25},
                         Cas{2, -0.75, 1.25}, Cas{-2, 0.75, 1.25}}) {
        const ArcRenflement arc = ArcDepuisRenflement(0, 0, 2, 0, c.Renflement);
        EXPECT_NEAR(arc.CentreX, 1, 1e-12) << c.Renflement;
        EXPECT_NEAR(arc.CentreY, c.CentreY, 1e-12) << c.Renflement;
        EXPECT_NEAR(arc.Rayon, c.Rayon, 1e-12) << c.Renflement;
        EXPECT_NEAR(arc.Fin - arc.Debut, 4 * std::atan(c.Renflement), 1e-12) << c.Renflement;
    }
}

namespace {

// Counts the points a reader hands on.
class PuitsComptant : public PuitsPoints
{
public:
    void Point(double, double, int32_t) override { ++Nombre; }
    int64_t Nombre = 0;
};

// A DXF whose block "B0" is one LINE and whose block "Bn" inserts "Bn-1" `fois` times, for
// n = 1 .. `niveaux`; the ENTITIES insert the top block twice: 2 x 2 x fois^niveaux points.
std::string DxfBlocsEmboites(int niveaux, int fois)
{
    std::string t = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n10\n0\n20\n0\n"
                    "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n";
    for (int n = 1; n <= niveaux; ++n) {
        t += "0\nBLOCK\n2\nB" + std::to_string(n) + "\n10\n0\n20\n0\n";
        for (int i = 0; i < fois; ++i) {
            t += "0\nINSERT\n2\nB" + std::to_string(n - 1) + "\n10\n" + std::to_string(i) +
                 "\n20\n0\n";
        }
        t += "0\nENDBLK\n";
    }
    const std::string haut = "0\nINSERT\n2\nB" + std::to_string(niveaux) + "\n10\n0\n20\n";
    return t + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + haut + "0\n" + haut + "5\n0\nENDSEC\n" +
           "0\nEOF\n";
}

} // namespace

// A small drawing whose blocks insert one another may make only so many points through its
// insertions, a larger one in proportion to its size, whatever is left of the point budget: the
// insertion that would pass that limit is refused before it makes any point.
TEST(LectureDxfBudget, InsertionsOfASmallDrawingMakeABoundedNumberOfPoints)
{
    // Two insertions of 2 x 8^5 = 65,536 points each from about 1.3 KB of text.
    const std::string dessin = DxfBlocsEmboites(5, 8);
    const int64_t points = 131'072;
    ASSERT_LT(kPointsInsertionsParOctet * static_cast<int64_t>(dessin.size()), points);
    // Text after the end of the file only makes it larger.
    const std::string grand =
        dessin + std::string(static_cast<size_t>(points / kPointsInsertionsParOctet), ' ');
    struct Cas
    {
        const std::string *Texte;
        int64_t PointsInsertions;
        int32_t Attendu;
        int64_t Points;
    };
    for (const Cas &c : {Cas{&dessin, points, kLecturePoints, points},
                         Cas{&dessin, points - 1, kErreurMemoire, points / 2},
                         Cas{&grand, 1000, kLecturePoints, points}}) {
        PuitsComptant puits;
        EXPECT_EQ(LireFichierDXF(*c.Texte, nullptr, puits,
                                 {kBudgetPoints, kBudgetLignesBlocs, c.PointsInsertions}),
                  c.Attendu)
            << c.PointsInsertions << " " << c.Texte->size();
        EXPECT_EQ(puits.Nombre, c.Points) << c.PointsInsertions << " " << c.Texte->size();
    }
}

// What an insertion will give is measured before it is read: one that cannot fit the budget
// fails at once, before handing on a single point, and one that fits to the last point is read.
TEST(LectureDxfBudget, InsertionsAreMeasuredAgainstThePointBudgetBeforeTheyAreRead)
{
    // 2 x 2 x 3^2 = 36 points.
    const std::string petit = DxfBlocsEmboites(2, 3);
    struct Cas
    {
        int64_t Budget;
        int32_t Attendu;
        int64_t Points;
    };
    // The first insertion fits on its own, but asks for so much of the budget that the rest of
    // the section is measured with it: the second would not fit.
    for (const Cas &c : {Cas{36, kLecturePoints, 36}, Cas{35, kErreurMemoire, 0}}) {
        PuitsComptant puits;
        EXPECT_EQ(LireFichierDXF(petit, nullptr, puits, {c.Budget, kBudgetLignesBlocs}), c.Attendu)
            << c.Budget;
        EXPECT_EQ(puits.Nombre, c.Points) << c.Budget;
    }

    // A hundred insertions of one LINE, then a LINE: 202 points, each insertion a small share of
    // the budget. Once they have asked for a sixteenth of what is left (the sixth), the rest of
    // the section is measured, entities of its own included, and a budget one point short fails
    // there instead of at the last entity.
    std::string cent = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nL\n10\n0\n20\n0\n"
                       "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nENDBLK\n0\nENDSEC\n"
                       "0\nSECTION\n2\nENTITIES\n";
    for (int i = 0; i < 100; ++i) {
        cent += "0\nINSERT\n2\nL\n10\n0\n20\n" + std::to_string(i) + "\n";
    }
    cent += "0\nLINE\n10\n0\n20\n-1\n11\n1\n21\n-1\n0\nENDSEC\n0\nEOF\n";
    for (const Cas &c : {Cas{202, kLecturePoints, 202}, Cas{201, kErreurMemoire, 10}}) {
        PuitsComptant puits;
        EXPECT_EQ(LireFichierDXF(cent, nullptr, puits, {c.Budget, kBudgetLignesBlocs}), c.Attendu)
            << c.Budget;
        EXPECT_EQ(puits.Nombre, c.Points) << c.Budget;
    }

    // A block that inserts itself is read down to the sixteenth level: 16 lines of 2 points.
    const std::string soiMeme =
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nA\n10\n0\n20\n0\n"
        "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nINSERT\n2\nA\n10\n0\n20\n1\n"
        "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nINSERT\n2\nA\n10\n0\n20\n0\n0\nENDSEC\n0\nEOF\n";
    for (const Cas &c : {Cas{32, kLecturePoints, 32}, Cas{31, kErreurMemoire, 0}}) {
        PuitsComptant puits;
        EXPECT_EQ(LireFichierDXF(soiMeme, nullptr, puits, {c.Budget, kBudgetLignesBlocs}),
                  c.Attendu)
            << c.Budget;
        EXPECT_EQ(puits.Nombre, c.Points) << c.Budget;
    }

    // A few kilobytes standing for 4 x 10^9 points: refused without making any of them.
    PuitsComptant puits;
    EXPECT_EQ(LireFichierDXF(DxfBlocsEmboites(9, 10), nullptr, puits), kErreurMemoire);
    EXPECT_EQ(puits.Nombre, 0);
}

namespace {

struct PointLu
{
    double X, Y;
    int32_t Id;
};

// The records of SortirPointsLus as they are defined, computed on a plain array: the box of every
// point; a point of the same sequence as the point kept before it and within 1e-6 of it dropped;
// the French-named family follows a point alone in its sequence with a pen-up copy; numbers go
// up by one at each change of sequence between records.
std::vector<PointFichier> SortieAttendue(const std::vector<PointLu> &points, EtenduePoints &boite)
{
    boite = {points[0].X, points[0].X, points[0].Y, points[0].Y};
    std::vector<PointLu> gardes;
    for (const PointLu &p : points) {
        boite.Xmin = std::min(boite.Xmin, p.X), boite.Xmax = std::max(boite.Xmax, p.X);
        boite.Ymin = std::min(boite.Ymin, p.Y), boite.Ymax = std::max(boite.Ymax, p.Y);
        if (!gardes.empty() && gardes.back().Id == p.Id &&
            std::fabs(p.X - gardes.back().X) < 1e-6 && std::fabs(p.Y - gardes.back().Y) < 1e-6) {
            continue;
        }
        gardes.push_back(p);
    }
    std::vector<PointFichier> r;
    uint32_t numero = 0;
    for (size_t i = 0; i < gardes.size(); ++i) {
        const PointLu &p = gardes[i];
        numero += i > 0 && p.Id != gardes[i - 1].Id;
        const bool seul = (i == 0 || gardes[i - 1].Id != p.Id) &&
                          (i + 1 == gardes.size() || gardes[i + 1].Id != p.Id);
        for (int copie = 0; copie <= static_cast<int>(seul); ++copie) {
            PointFichier e{};
            e.X = static_cast<float>(p.X - boite.Xmin);
            e.Y = static_cast<float>(p.Y - boite.Ymin);
            EcrireCommande(e, copie ? MORDRIX_PLUME_LEVEE : MORDRIX_PLUME_BAS);
            CodeSequencePourNumero(numero, e.CodeSequence);
            r.push_back(e);
        }
    }
    return r;
}

class PuitsGardant : public PuitsPoints
{
public:
    void Point(double x, double y, int32_t sequence) override
    {
        Points.push_back({x, y, sequence});
    }
    std::vector<PointLu> Points;
};

std::vector<PointLu> LireDxf(const std::string &texte)
{
    PuitsGardant puits;
    EXPECT_EQ(LireFichierDXF(texte, nullptr, puits), kLecturePoints);
    return puits.Points;
}

} // namespace

// The output is one walk over the list (a list of a million points or more also gives its pages
// back as it is written): it must give exactly the records the rules above define, whatever the
// runs of twins, near-duplicates and single points.
TEST(LectureSortieListe, RecordsFollowTheRulesOnListsOfEverySize)
{
    std::mt19937 alea(31);
    for (const size_t taille : {size_t{1}, size_t{2}, size_t{7}, size_t{5000}, size_t{1300000}}) {
        std::vector<PointLu> points;
        int32_t id = 0;
        double x = 0, y = 0;
        while (points.size() < taille) {
            const uint32_t tirage = alea() % 16;
            // Runs of 1 to 4 points; a run may carry on the sequence before it.
            if (tirage < 5) {
                id += 1 + static_cast<int32_t>(tirage % 2);
            }
            if (tirage < 10) {
                x = static_cast<double>(alea() % 1000) / 8,
                y = static_cast<double>(alea() % 1000) / 8;
            } else if (tirage < 13) {
                x += 4e-7, y -= 3e-7; // a near-duplicate
            } else if (tirage < 14) {
                x += 2e-6; // just far enough
            }
            points.push_back({x, y, id});
        }
        EtenduePoints attendue;
        const std::vector<PointFichier> attendus = SortieAttendue(points, attendue);

        ChainePoints chaine;
        NoeudPoint *queue = nullptr;
        for (const PointLu &p : points) {
            InsererNoeudPoint(&queue, p.X, p.Y, p.Id, 0);
            if (chaine.tete == nullptr) {
                chaine.tete = queue;
            }
        }
        mordrix_test::Tableau tableau(sizeof(PointFichier), 2);
        EtenduePoints boite;
        ASSERT_EQ(
            SortirPointsLus(chaine, *tableau.Adresse(), FamilleEnregistrement::Fichier, &boite),
            static_cast<int32_t>(attendus.size()))
            << taille;
        EXPECT_EQ(chaine.tete, nullptr);
        EXPECT_EQ(boite.Xmin, attendue.Xmin);
        EXPECT_EQ(boite.Xmax, attendue.Xmax);
        EXPECT_EQ(boite.Ymin, attendue.Ymin);
        EXPECT_EQ(boite.Ymax, attendue.Ymax);
        const auto lus = tableau.Enregistrements<PointFichier>();
        ASSERT_EQ(lus.size(), attendus.size());
        for (size_t i = 0; i < lus.size(); ++i) {
            ASSERT_EQ(std::memcmp(&lus[i], &attendus[i], sizeof(PointFichier)), 0)
                << taille << " points, record " << i;
        }
    }
}

namespace {

// A drawing cut as a reader hands it over: shuffled pieces of closed outlines (a hole in some,
// sharing its outline's id in some drawings), single points, pieces sharing the id of a piece
// further on, and runs of points under 1e-6 apart kept as corners, so that the output's dropping
// depends on the direction a profile is walked in; the first outline touches x = 0, in some
// drawings with both a +0 and a -0.
struct PointDessin
{
    double X, Y;
    int32_t Id, Drapeaux;
};

std::vector<PointDessin> DessinAuxDoublons(std::mt19937 &alea)
{
    const auto ecart = [&] { return static_cast<double>(alea() % 13) * 1e-7; };
    std::vector<std::vector<PointDessin>> pieces;
    std::vector<int32_t> groupes; // pieces of one group share their id
    const bool trousDuMemeId = alea() % 4 == 0;
    const auto contour = [&](double x0, double y0, double cote, int32_t groupe) {
        std::vector<PointDessin> tour;
        const double coins[4][2] = {
            {x0, y0}, {x0 + cote, y0}, {x0 + cote, y0 + cote}, {x0, y0 + cote}};
        for (const auto &coin : coins) {
            double x = coin[0], y = coin[1];
            tour.push_back({x, y, 0, 0});
            for (uint32_t k = alea() % 5; k-- > 0;) {
                x += ecart(), y += ecart();
                tour.push_back({x, y, 0, DRAPEAU_COIN});
            }
        }
        tour.push_back(alea() % 2 ? tour.front()
                                  : PointDessin{x0 + ecart(), y0 + ecart(), 0, DRAPEAU_COIN});
        // Cut into one to three pieces that meet at the point where they are cut.
        size_t debut = 0;
        for (uint32_t morceaux = 1 + alea() % 3; morceaux > 0; --morceaux) {
            const size_t fin =
                morceaux == 1 ? tour.size() - 1
                              : std::min(tour.size() - 1, debut + 1 + alea() % (tour.size() / 2));
            std::vector<PointDessin> piece(tour.begin() + debut, tour.begin() + fin + 1);
            if (alea() % 2) {
                std::reverse(piece.begin(), piece.end());
            }
            pieces.push_back(piece);
            groupes.push_back(groupe);
            debut = fin;
            if (debut == tour.size() - 1) {
                break;
            }
        }
    };
    for (int k = 0; k < 24; ++k) {
        const double x0 = (k % 6) * 40.0, y0 = (k / 6) * 40.0;
        const auto groupe = static_cast<int32_t>(groupes.size());
        contour(x0, y0, 30, groupe);
        if (alea() % 2) {
            contour(x0 + 10, y0 + 10, 10, trousDuMemeId && alea() % 3 == 0 ? groupe : groupe + 1);
        }
        if (alea() % 4 == 0) {
            pieces.push_back({{x0 + 35, y0 + 35, 0, 0}});
            groupes.push_back(groupe + 2);
        }
    }
    if (alea() % 3 == 0) {
        pieces[0].front().X = -0.0;
    }
    std::vector<size_t> ordre(pieces.size());
    for (size_t i = 0; i < ordre.size(); ++i) {
        ordre[i] = i;
    }
    std::shuffle(ordre.begin(), ordre.end(), alea);
    std::vector<PointDessin> points;
    std::vector<int32_t> ids;
    for (const size_t i : ordre) {
        int32_t id = 100 + groupes[i];
        if (ids.size() >= 3 && alea() % 6 == 0) {
            id = ids[ids.size() - 3];
        }
        ids.push_back(id);
        for (PointDessin p : pieces[i]) {
            p.Id = id;
            points.push_back(p);
        }
    }
    return points;
}

// A long profile of `nombre` points on a zigzag (no point is simplified away), closed, cut into
// pieces of a few thousand points and shuffled: its pieces run across the blocks the waiting
// points are kept in. With `inverses`, every piece but the first runs the other way, so that the
// welding walks them all backwards; otherwise it walks them all forwards.
std::vector<PointDessin> LongProfilEnPieces(std::mt19937 &alea, size_t nombre, bool inverses)
{
    std::vector<PointDessin> tour;
    for (size_t i = 0; i < nombre; ++i) {
        const double t = 2 * M_PI * static_cast<double>(i) / static_cast<double>(nombre);
        const double r = 1000 + (i % 2 == 0 ? 0.5 : -0.5);
        tour.push_back({r * std::cos(t), r * std::sin(t), 0, 0});
    }
    tour.push_back(tour.front());
    std::vector<std::vector<PointDessin>> pieces;
    for (size_t debut = 0; debut + 1 < tour.size();) {
        const size_t fin = std::min(tour.size() - 1, debut + 1 + alea() % 9000);
        pieces.emplace_back(tour.begin() + debut, tour.begin() + fin + 1);
        debut = fin;
    }
    std::shuffle(pieces.begin(), pieces.end(), alea);
    for (size_t i = 1; i < pieces.size() && inverses; ++i) {
        std::reverse(pieces[i].begin(), pieces[i].end());
    }
    std::vector<PointDessin> points;
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (PointDessin p : pieces[i]) {
            p.Id = static_cast<int32_t>(i);
            points.push_back(p);
        }
    }
    return points;
}

// The records, box and count of one reading of `points`: as the reading organises them (each
// profile moved out of the lists once prepared, the output walking the compact profiles), or
// through the lists alone (one chain organised in place, which the output walks itself).
struct Sortie
{
    int32_t Nombre;
    EtenduePoints Boite;
    std::vector<unsigned char> Octets;
};

Sortie Sortir(const std::vector<PointDessin> &points, FamilleEnregistrement famille, bool compact)
{
    const bool fichier = famille == FamilleEnregistrement::Fichier;
    mordrix_test::Tableau tableau(fichier ? sizeof(PointFichier) : sizeof(PointSeq), 2);
    Sortie sortie{};
    if (compact) {
        PointsEnAttente enAttente;
        for (const PointDessin &p : points) {
            enAttente.Ajouter(p.X, p.Y, p.Id, p.Drapeaux);
        }
        DessinCompact dessin;
        OrganiserEnAttente(enAttente, dessin);
        sortie.Nombre = SortirDessinCompact(dessin, *tableau.Adresse(), famille, &sortie.Boite);
    } else {
        ChainePoints chaine;
        NoeudPoint *queue = nullptr;
        for (const PointDessin &p : points) {
            InsererNoeudPoint(&queue, p.X, p.Y, p.Id, p.Drapeaux);
            if (chaine.tete == nullptr) {
                chaine.tete = queue;
            }
        }
        OrganiserSequences(&chaine.tete);
        sortie.Nombre = SortirPointsLus(chaine, *tableau.Adresse(), famille, &sortie.Boite);
    }
    const MxSafeArray *t = *tableau.Adresse();
    if (sortie.Nombre > 0) {
        const auto *octets = static_cast<const unsigned char *>(t->pvData);
        sortie.Octets.assign(octets, octets + static_cast<size_t>(sortie.Nombre) * t->cbElements);
    }
    return sortie;
}

bool MemesBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// A reading moves each profile out of the lists once it is prepared, and the output walks the
// compact profiles, dropping points and adding pen-up copies by the rules the output applies to
// a chain, from the organisation's notes or walking them itself. Both ways must give the same
// bytes, box bits and count.
TEST(LectureSortieListe, TheCompactProfilesGiveTheRecordsOfTheListsOwnWalk)
{
    std::mt19937 alea(7);
    std::vector<std::vector<PointDessin>> dessins;
    for (int dessin = 0; dessin < 40; ++dessin) {
        dessins.push_back(DessinAuxDoublons(alea));
    }
    dessins.push_back(LongProfilEnPieces(alea, 200000, false));
    dessins.push_back(LongProfilEnPieces(alea, 200000, true));
    // A single point, and a drawing that is one open piece.
    dessins.push_back({{-0.0, 3, 5, 0}});
    dessins.push_back({{0, 0, 1, 0}, {5, 1, 1, 0}, {9, 0, 1, 0}});
    for (size_t dessin = 0; dessin < dessins.size(); ++dessin) {
        for (const FamilleEnregistrement famille :
             {FamilleEnregistrement::Fichier, FamilleEnregistrement::Seq}) {
            const Sortie attendue = Sortir(dessins[dessin], famille, false);
            const Sortie compacte = Sortir(dessins[dessin], famille, true);
            ASSERT_EQ(compacte.Nombre, attendue.Nombre) << "drawing " << dessin;
            EXPECT_TRUE(MemesBits(compacte.Boite.Xmin, attendue.Boite.Xmin) &&
                        MemesBits(compacte.Boite.Xmax, attendue.Boite.Xmax) &&
                        MemesBits(compacte.Boite.Ymin, attendue.Boite.Ymin) &&
                        MemesBits(compacte.Boite.Ymax, attendue.Boite.Ymax))
                << "drawing " << dessin;
            EXPECT_TRUE(compacte.Octets == attendue.Octets) << "drawing " << dessin;
        }
    }
}

// A block is read from its text once; its next insertions do again what that reading did. Each
// insertion must give exactly the points (to the last bit) and the run of sequences that the
// same insertion gives when it is the drawing's only one and the block is read from its text.
TEST(LectureDxfBlocs, EveryInsertionGivesWhatReadingTheBlockGives)
{
    // P holds one entity of each kind, a mirrored circle, a name and an insertion of Q, which
    // inserts itself down to the deepest level.
    std::string blocs =
        "0\nSECTION\n2\nBLOCKS\n"
        "0\nBLOCK\n2\nP\n10\n0.5\n20\n-1\n"
        "0\nLINE\n10\n0\n20\n0\n11\n3\n21\n1\n"
        "0\nARC\n10\n1\n20\n1\n40\n2\n50\n30\n51\n200\n"
        "0\nLWPOLYLINE\n70\n1\n10\n0\n20\n0\n42\n1\n10\n2\n20\n0\n"
        "0\nPOLYLINE\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n42\n0.5\n0\nVERTEX\n10\n4\n20\n0\n"
        "0\nVERTEX\n10\n4\n20\n3\n0\nSEQEND\n"
        "0\nCIRCLE\n10\n2\n20\n3\n40\n1.5\n230\n-1\n"
        "0\nTEXT\n1\nnom\n"
        "0\nINSERT\n2\nQ\n10\n7\n20\n1\n41\n0.5\n42\n3\n50\n30\n"
        "0\nELLIPSE\n10\n0\n20\n0\n11\n2\n21\n1\n40\n0.5\n41\n0\n42\n3\n"
        "0\nPOINT\n10\n9\n20\n9\n"
        "0\nENDBLK\n"
        "0\nBLOCK\n2\nQ\n10\n0\n20\n0\n"
        "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0.25\n"
        "0\nINSERT\n2\nQ\n10\n0.1\n20\n1\n50\n7\n"
        "0\nENDBLK\n";
    // G gives more points than are ever kept to replay a block: it is read from its text each
    // time.
    std::string grand = "0\nBLOCK\n2\nG\n10\n0\n20\n0\n0\nLWPOLYLINE\n";
    for (int i = 0; i < 2600; ++i) {
        grand += "10\n" + std::to_string(i) + "\n20\n" + std::to_string(i % 7) + "\n42\n0.5\n";
    }
    blocs += grand + "0\nENDBLK\n0\nENDSEC\n";
    const std::string insertions[] = {
        "0\nINSERT\n2\nG\n10\n1\n20\n2\n",
        "0\nINSERT\n2\nP\n10\n10\n20\n20\n",
        "0\nINSERT\n2\nP\n10\n-5\n20\n7\n41\n2\n42\n-1\n50\n45\n",
        "0\nINSERT\n2\nQ\n10\n0\n20\n0\n",
        "0\nINSERT\n2\nP\n10\n0\n20\n0\n50\n90\n230\n-1\n",
        "0\nINSERT\n2\nP\n10\n1e6\n20\n-3\n41\n1e-3\n",
        "0\nINSERT\n2\nG\n10\n0\n20\n0\n50\n3\n",
    };
    auto dessin = [&](const std::string &entites) {
        return blocs + "0\nSECTION\n2\nENTITIES\n" + entites + "0\nENDSEC\n0\nEOF\n";
    };
    std::string toutes;
    for (const std::string &i : insertions) {
        toutes += i;
    }
    const std::vector<PointLu> ensemble = LireDxf(dessin(toutes));
    size_t debut = 0;
    for (const std::string &i : insertions) {
        const std::vector<PointLu> seule = LireDxf(dessin(i));
        ASSERT_LE(debut + seule.size(), ensemble.size()) << i;
        ASSERT_FALSE(seule.empty()) << i;
        const int32_t decalage = ensemble[debut].Id - seule[0].Id;
        for (size_t k = 0; k < seule.size(); ++k) {
            const PointLu &a = ensemble[debut + k], &b = seule[k];
            ASSERT_TRUE(a.X == b.X && a.Y == b.Y && a.Id - decalage == b.Id)
                << i << " point " << k << ": " << a.X << ", " << a.Y << " (" << a.Id << ") against "
                << b.X << ", " << b.Y << " (" << b.Id << ")";
        }
        debut += seule.size();
    }
    EXPECT_EQ(debut, ensemble.size());
}
