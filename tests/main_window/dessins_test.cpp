// Drawing files written by other programs (tests/fixtures/README.md) read through the whole
// path: the geometry library, the split into profiles, orientation and simplification.
#include "main_window/model/lecteurs_profils.h"
#include "main_window/model/ouverture.h"

#include "aide_fichiers.h"

#include <cmath>

namespace {

QString Dessin(const char *nom)
{
    return QStringLiteral(TARVELO_FIXTURES_DIR "/dessins/") + QString::fromUtf8(nom);
}

// Twice the signed area (mm²): positive when the profile runs anticlockwise.
double AireSignee(const Sequence &s)
{
    double aire = 0.0;
    for (std::size_t i = 0; i + 1 < s.Points.size(); ++i) {
        aire +=
            double(s.Points[i].X) * s.Points[i + 1].Y - double(s.Points[i + 1].X) * s.Points[i].Y;
    }
    return aire;
}

// The profiles as the library gives them, split but neither oriented nor scaled.
std::vector<Sequence> ProfilsBruts(const QString &chemin)
{
    std::vector<PointFichier> points;
    const std::optional<int32_t> r = AppelerLireFichier(chemin, points);
    EXPECT_TRUE(r && *r > 0) << chemin.toStdString();
    return DecouperPointsEnSequences(points);
}

using Dessins = FichiersTest;

TEST_F(Dessins, ClosedProfilesStartAtTheirLeftmostPointAndRunTheOtherWay)
{
    const struct
    {
        const char *fichier;
        std::size_t profils;
    } cas[] = {
        {"pstoedit_forme.eps", 3}, // square, triangle, circle
        {"pstoedit_forme.dxf", 3},
        {"inkscape_formes.dxf", 2}, // rectangle, circle
        {"librecad_block4.dxf", 1}, // triangle
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.fichier);
        const QString chemin = Dessin(c.fichier);
        const std::vector<Sequence> bruts = ProfilsBruts(chemin);
        ASSERT_EQ(ChargerFichierSource(chemin, OrigineChargement::BoutonOuvrir),
                  ResultatChargement::Charge);
        ASSERT_EQ(SequencesSource.size(), c.profils);
        ASSERT_EQ(bruts.size(), c.profils);
        for (std::size_t i = 0; i < c.profils; ++i) {
            const Sequence &s = SequencesSource[i];
            ASSERT_GE(s.Points.size(), 4u);
            EXPECT_EQ(s.Points.front().X, s.Xmin) << "profile " << i + 1;
            EXPECT_EQ(s.Points.front(), s.Points.back()) << "profile " << i + 1;
            EXPECT_LE(s.Points.size(), bruts[i].Points.size());
            EXPECT_NEAR(s.Largeur, bruts[i].Largeur, 1e-4);
            EXPECT_NEAR(s.Hauteur, bruts[i].Hauteur, 1e-4);
            EXPECT_LT(AireSignee(s) * AireSignee(bruts[i]), 0.0) << "profile " << i + 1;
        }
        EXPECT_EQ(LireCleIni("Fichiers", "DernierRepertoire", ""),
                  QStringLiteral(TARVELO_FIXTURES_DIR "/dessins/"));
    }
    // pstoedit's square of 100 pt is 35.28 mm wide in the EPS file.
    ASSERT_EQ(ChargerFichierSource(Dessin("pstoedit_forme.eps"), OrigineChargement::Arbre),
              ResultatChargement::Charge);
    EXPECT_NEAR(SequencesSource[0].Largeur, 100 * 25.4 / 72, 1e-3);
}

TEST_F(Dessins, AirfoilsGetA100MillimetreChordAndAreReversedNotRotated)
{
    for (const char *fichier : {"xfoil_naca2412.dat", "xfoil_naca0012.dat"}) {
        SCOPED_TRACE(fichier);
        const std::vector<Sequence> bruts = ProfilsBruts(Dessin(fichier));
        ASSERT_EQ(bruts.size(), 1u);
        ASSERT_EQ(ChargerFichierSource(Dessin(fichier), OrigineChargement::Arbre),
                  ResultatChargement::Charge);
        ASSERT_EQ(SequencesSource.size(), 1u);
        const Sequence &s = SequencesSource[0];
        EXPECT_NEAR(s.Largeur, 100.0f, 1e-3);
        // Open at the trailing edge: the file's first point is now the last one.
        const double echelle = 100.0 / bruts[0].Largeur;
        EXPECT_NEAR(s.Points.back().X, bruts[0].Points.front().X * echelle, 1e-3);
        EXPECT_NEAR(s.Points.back().Y, bruts[0].Points.front().Y * echelle, 1e-3);
        EXPECT_NEAR(s.Points.front().Y, bruts[0].Points.back().Y * echelle, 1e-3);
    }
}

TEST_F(Dessins, LibraryFailuresLeaveThePreviewAsItWas)
{
    const std::vector<Sequence> avant = {Profil({{0, 0}, {5, 0}, {5, 5}})};
    // An airfoil file without width cannot be scaled; an .svg file is recognised but not read
    // (a negative result that is not below -99 still fails).
    const QString vertical = Fichier("vertical.dat", "VERT\n0.5 0.0\n0.5 0.5\n0.5 1.0\n");
    const QString svg = Fichier("formes.dat.svg", LireOctets(Dessin("formes.svg")));
    EXPECT_FALSE(LireFichierDessin(svg));
    EXPECT_TRUE(PointsTravail.empty());
    for (const QString &chemin : {vertical, Fichier("absent.dxf", "")}) {
        SequencesSource = avant;
        boites.clear();
        EXPECT_EQ(ChargerFichierSource(chemin, OrigineChargement::BoutonOuvrir),
                  ResultatChargement::Echec);
        EXPECT_EQ(boites.messageNumbers(), QList<int>{10});
        EXPECT_EQ(SequencesSource, avant);
        EXPECT_TRUE(PointsTravail.empty());
    }
}

} // namespace
