// Pieces of the readers checked on their own: the number grammar and the B-spline basis.
#include "geometry_library/src/lecture_dxf.h"
#include "geometry_library/src/lecture_texte.h"

#include <gtest/gtest.h>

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
