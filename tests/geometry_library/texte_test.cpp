// Text outlines through the C interface, with the fonts the project installs (DejaVu, and
// Liberation for "Arial"); plus the face choice of the glyph-outline layer.
#include "geometry_library/mordrix_loader.h"
#include "geometry_library/src/texte.h"
#include "platform/glyph/glyph_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace mordrix_test;

namespace {

struct Resultat
{
    int32_t statut;
    std::vector<PointFichier> points;
};

Resultat Outliner(const char *texte, const char *police, float espacement = 1, int32_t style = 0)
{
    Tableau t(sizeof(PointFichier), 2);
    const int32_t r = MORDRIX(Texte)(t.Adresse(), &texte, &police, &espacement, &style);
    return {r, t.Enregistrements<PointFichier>()};
}

float Largeur(const std::vector<PointFichier> &r)
{
    float x = 0;
    for (const PointFichier &p : r)
        x = std::max(x, p.X);
    return x;
}

} // namespace

TEST(Texte, LetterOGivesTwoClosedSequences)
{
    const Resultat r = Outliner("O", "DejaVu Sans");
    ASSERT_GT(r.statut, 0);
    ASSERT_EQ(static_cast<std::size_t>(r.statut), r.points.size());
    const auto s = Sequences(r.points);
    ASSERT_EQ(s.size(), 2u);
    for (const auto &sequence : s) {
        EXPECT_GT(sequence.size(), 20u) << "the curves are flattened into many points";
        EXPECT_EQ(sequence.front().X, sequence.back().X);
        EXPECT_EQ(sequence.front().Y, sequence.back().Y);
    }
    // Moved to start at 0, about the cell height of 57 units tall.
    float ymin = 1e9f, ymax = -1e9f, xmin = 1e9f;
    for (const PointFichier &p : r.points) {
        ymin = std::min(ymin, p.Y);
        ymax = std::max(ymax, p.Y);
        xmin = std::min(xmin, p.X);
    }
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(ymin, 0);
    EXPECT_GT(ymax, 30);
    EXPECT_LT(ymax, 57);
    // The hole comes first and turns the other way from the outer contour.
    EXPECT_EQ(Texte2(s[0].front().CodeSequence), " A");
    EXPECT_EQ(Texte2(s[1].front().CodeSequence), " B");
    EXPECT_LT(Aire2(s[0]), 0);
    EXPECT_GT(Aire2(s[1]), 0);
}

TEST(Texte, TxtToSeqNumbersSequencesFromZero)
{
    Tableau t(sizeof(PointSeq), 2);
    const char *texte = "O";
    const char *police = "DejaVu Sans";
    float espacement = 1;
    int32_t style = 0;
    const int32_t n = MORDRIX(Txt2Seq)(t.Adresse(), &texte, &police, &espacement, &style);
    ASSERT_GT(n, 0);
    const auto r = t.Enregistrements<PointSeq>();
    EXPECT_EQ(r.front().SeqNumber, 0);
    EXPECT_EQ(r.back().SeqNumber, 1);
}

// A blank character (space) has an empty outline: not an error, it only moves the pen.
TEST(Texte, EmptyOrBlankTextGivesNothingAndLeavesTheArray)
{
    for (const char *texte : {"", " ", "   "}) {
        SCOPED_TRACE(std::string("\"") + texte + "\"");
        Tableau t(sizeof(PointFichier), 2, 1);
        void *avant = t->pvData;
        const char *police = "DejaVu Sans";
        float espacement = 1;
        int32_t style = 0;
        EXPECT_EQ(MORDRIX(Texte)(t.Adresse(), &texte, &police, &espacement, &style),
                  MORDRIX_ERR_RIEN_LU);
        EXPECT_EQ(t->pvData, avant);
        EXPECT_EQ(t.Nombre(), 2u);
    }
    Tableau t(sizeof(PointFichier), 2);
    const char *police = "DejaVu Sans";
    float espacement = 1;
    int32_t style = 0;
    EXPECT_EQ(MORDRIX(Texte)(t.Adresse(), nullptr, &police, &espacement, &style),
              MORDRIX_ERR_RIEN_LU);
}

TEST(Texte, SpacesAndSpacingMoveThePen)
{
    const float un = Largeur(Outliner("II", "DejaVu Sans").points);
    const float deux = Largeur(Outliner("II", "DejaVu Sans", 2).points);
    const float zero = Largeur(Outliner("II", "DejaVu Sans", 0).points);
    const float seul = Largeur(Outliner("I", "DejaVu Sans").points);
    EXPECT_EQ(zero, seul) << "spacing 0 stacks the characters";
    EXPECT_NEAR(deux - seul, 2 * (un - seul), 1.01f) << "spacing 2 doubles the advance";
    // A space between two letters widens the line; a leading space only shifts it, and the
    // output always starts at x = 0.
    EXPECT_GT(Largeur(Outliner("I I", "DejaVu Sans").points), un + 5);
    const Resultat tete = Outliner(" I", "DejaVu Sans");
    ASSERT_GT(tete.statut, 0);
    EXPECT_EQ(Largeur(tete.points), seul);
}

TEST(Texte, StylesChangeTheOutline)
{
    const Resultat normal = Outliner("H", "DejaVu Sans", 1, 0);
    const Resultat italique = Outliner("H", "DejaVu Sans", 1, 1);
    const Resultat gras = Outliner("H", "DejaVu Sans", 1, 2);
    const Resultat lesDeux = Outliner("H", "DejaVu Sans", 1, 3);
    const Resultat horsOctet = Outliner("H", "DejaVu Sans", 1, 0x100);
    ASSERT_GT(normal.statut, 0);
    // The H's stems are vertical only when upright; bold stems are wider.
    EXPECT_GT(Largeur(gras.points), Largeur(normal.points));
    EXPECT_GT(Largeur(italique.points), Largeur(normal.points));
    EXPECT_GT(Largeur(lesDeux.points), Largeur(gras.points));
    EXPECT_EQ(horsOctet.statut, normal.statut) << "only the low byte of the style counts";
    EXPECT_EQ(Largeur(horsOctet.points), Largeur(normal.points));
}

TEST(Texte, AccentedLetterInUtf8OrWindows1252)
{
    const Resultat utf8 = Outliner("\xC3\xA9", "DejaVu Sans");
    const Resultat ansi = Outliner("\xE9", "DejaVu Sans");
    const Resultat e = Outliner("e", "DejaVu Sans");
    ASSERT_GT(utf8.statut, 0);
    EXPECT_EQ(utf8.statut, ansi.statut);
    EXPECT_EQ(Sequences(utf8.points).size(), 3u) << "e, its eye and the accent";
    EXPECT_EQ(Sequences(e.points).size(), 2u);
}

// Regression guard: a face name could resolve to a font with cubic outlines, whose curves were
// skipped, so letters lost every curve. Quadratic faces are preferred; "Arial" resolves to the
// metric-compatible Liberation Sans.
TEST(TexteFace, ArialResolvesToAQuadraticFace)
{
    auto face = glyph::OutlineFont::open("Arial", 57, false, false);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->familyName(), "Liberation Sans");
    EXPECT_TRUE(face->quadratic());
    const Resultat o = Outliner("O", "Arial");
    ASSERT_GT(o.statut, 0);
    EXPECT_EQ(Sequences(o.points).size(), 2u);
    EXPECT_GT(Sequences(o.points)[0].size(), 20u) << "curves flattened, not dropped";
}

TEST(TexteFace, LongNamesAreCutTo31CharactersAndUnknownNamesFallBack)
{
    // 31 characters of "DejaVu Serif" and blanks, then more: only the first 31 count.
    const std::string nom = std::string("DejaVu Serif") + std::string(19, ' ') + "Gothique";
    auto coupe = glyph::OutlineFont::open(nom.c_str(), 57, false, false);
    ASSERT_NE(coupe, nullptr);
    EXPECT_EQ(coupe->familyName(), "DejaVu Serif");
    auto inconnue = glyph::OutlineFont::open("No Such Face At All", 57, false, false);
    ASSERT_NE(inconnue, nullptr) << "an unknown name falls back to the system's choice";
    EXPECT_GT(Outliner("A", "No Such Face At All").statut, 0);
}

namespace {

// An outline buffer built by hand, in the native layout.
class TamponContour
{
public:
    void Polygone(uint32_t type, double x, double y)
    {
        debut_ = octets_.size();
        Mot32(0);
        Mot32(type);
        Point(x, y);
    }
    void Courbe(uint16_t type, const std::vector<std::pair<double, double>> &points)
    {
        Mot16(type);
        Mot16(static_cast<uint16_t>(points.size()));
        for (const auto &[x, y] : points)
            Point(x, y);
    }
    void Fermer()
    {
        const auto n = static_cast<uint32_t>(octets_.size() - debut_);
        std::memcpy(octets_.data() + debut_, &n, 4);
    }
    const std::vector<unsigned char> &Octets() const { return octets_; }

private:
    void Mot16(uint16_t v)
    {
        octets_.insert(octets_.end(),
                       {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)});
    }
    void Mot32(uint32_t v)
    {
        Mot16(static_cast<uint16_t>(v));
        Mot16(static_cast<uint16_t>(v >> 16));
    }
    void Point(double x, double y)
    {
        Mot32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(x * 65536))));
        Mot32(static_cast<uint32_t>(static_cast<int32_t>(std::lround(y * 65536))));
    }
    std::vector<unsigned char> octets_;
    std::size_t debut_ = 0;
};

std::vector<std::pair<double, double>> Points(const ChainePoints &chaine)
{
    std::vector<std::pair<double, double>> p;
    for (const NoeudPoint *n = chaine.tete; n != nullptr; n = n->Suivant)
        p.emplace_back(n->X, n->Y);
    return p;
}

} // namespace

// Regression guard: faces with cubic outlines only had their cubic records skipped, so letters
// lost every curve. A cubic piece is now flattened into 11 points like a quadratic one; records
// of other kinds are still skipped.
TEST(TexteContour, CubicPiecesAreFlattenedLikeQuadraticOnes)
{
    TamponContour t;
    t.Polygone(glyph::PolygonType, 0, 0);
    t.Courbe(glyph::CurveLine, {{10, 0}});
    t.Courbe(glyph::CurveCubic, {{10, 5}, {5, 10}, {0, 10}});
    t.Courbe(7, {{99, 99}});
    t.Fermer();
    ChainePoints chaine;
    ListeContours liste(chaine);
    ASSERT_EQ(AjouterPolygones(t.Octets().data(), t.Octets().size(), 100, 200, liste), 0);
    const auto p = Points(chaine);
    ASSERT_EQ(p.size(), 14u) << "start, line end, 11 curve points, closing copy";
    EXPECT_EQ(p[0], (std::pair{100.0, 200.0}));
    EXPECT_EQ(p[1], (std::pair{110.0, 200.0}));
    EXPECT_EQ(p[2], p[1]) << "the first curve point repeats the pen position";
    EXPECT_NEAR(p[7].first, 106.875, 1e-9) << "the cubic at t = 0.5";
    EXPECT_NEAR(p[7].second, 206.875, 1e-9);
    EXPECT_EQ(p[12], (std::pair{100.0, 210.0}));
    EXPECT_EQ(p[13], p[0]);
}

TEST(TexteContour, QuadraticSplinePassesThroughMidpoints)
{
    TamponContour t;
    t.Polygone(glyph::PolygonType, 0, 0);
    t.Courbe(glyph::CurveQuadratic, {{0, 10}, {10, 10}, {10, 0}});
    t.Fermer();
    ChainePoints chaine;
    ListeContours liste(chaine);
    ASSERT_EQ(AjouterPolygones(t.Octets().data(), t.Octets().size(), 0, 0, liste), 0);
    const auto p = Points(chaine);
    ASSERT_EQ(p.size(), 24u) << "start, two pieces of 11, closing copy";
    EXPECT_EQ(p[11], (std::pair{5.0, 10.0})) << "first piece ends on the midpoint";
    EXPECT_EQ(p[22], (std::pair{10.0, 0.0}));
}

TEST(TexteContour, UnknownPolygonTypeIsRefused)
{
    for (uint32_t type : {0u, 25u}) {
        TamponContour t;
        t.Polygone(type, 0, 0);
        t.Courbe(glyph::CurveLine, {{10, 0}});
        t.Fermer();
        ChainePoints chaine;
        ListeContours liste(chaine);
        EXPECT_EQ(AjouterPolygones(t.Octets().data(), t.Octets().size(), 0, 0, liste),
                  MORDRIX_ERR_TYPE_CONTOUR);
    }
}
