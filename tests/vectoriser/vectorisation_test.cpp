// The vectorising run and what follows it: the pipeline's worked cases, orientation, the scaling
// to the machine (once, from the pixel profiles), the records of a save, and the display mapping.
#include "outils_vectorisation.h"
#include "vectoriser/model/cadrage.h"
#include "vectoriser/model/vectorisation.h"

#include <gtest/gtest.h>

namespace {

ResultatVectorisation Lancer(const QImage &image, bool interieurs = false, int lissage = 10)
{
    ParametresVectorisation p;
    p.Interieurs = interieurs;
    p.Lissage = lissage;
    return Vectoriser(image, p, SuiviSilencieux());
}

double AireSignee(const Sequence &s)
{
    double a = 0;
    for (size_t i = 0; i + 1 < s.Points.size(); ++i)
        a += double(s.Points[i].X) * s.Points[i + 1].Y - double(s.Points[i + 1].X) * s.Points[i].Y;
    return a / 2;
}

Sequence Profil(std::initializer_list<std::pair<float, float>> points)
{
    Sequence s;
    for (const auto &[x, y] : points) {
        PointSequence p;
        p.X = x;
        p.Y = y;
        s.Points.push_back(p);
    }
    CalculerEncombrementSequence(s);
    return s;
}

} // namespace

TEST(Vectorisation, UnPixelNoirDevientUnProfilPoint)
{
    const ResultatVectorisation r = Lancer(ImageDepuisTexte({"...", ".#.", "..."}));
    ASSERT_EQ(r.Issue, IssueVectorisation::Profils);
    ASSERT_EQ(r.Profils.size(), 1u);
    ASSERT_EQ(r.Profils[0].NbPoints(), 1);
    // The fitting of the unit square (2, 2)-(3, 3) gives twice its upper-left corner.
    EXPECT_EQ(r.Profils[0].Points[0].X, 2);
    EXPECT_EQ(r.Profils[0].Points[0].Y, 3);
}

TEST(Vectorisation, RectangleFermeHoraireDepuisSonPointLePlusAGauche)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 50; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    const ResultatVectorisation r = Lancer(image);
    ASSERT_EQ(r.Issue, IssueVectorisation::Profils);
    ASSERT_EQ(r.Profils.size(), 1u);
    const Sequence &s = r.Profils[0];
    ASSERT_EQ(s.NbPoints(), 5);
    EXPECT_EQ(s.Points.front(), s.Points.back());
    EXPECT_EQ(s.Points[0].X, 11);
    EXPECT_LT(AireSignee(s), 0) << "clockwise after the reversal";
    // Pixel rows 10 to 29 from the top of a 40-high picture span Y 11 to 31.
    EXPECT_EQ(s.Xmin, 11);
    EXPECT_EQ(s.Xmax, 51);
    EXPECT_EQ(s.Ymin, 11);
    EXPECT_EQ(s.Ymax, 31);
}

TEST(Vectorisation, AucunContourEtImageIlisible)
{
    EXPECT_EQ(Lancer(ImageDepuisTexte({"....", "...."})).Issue, IssueVectorisation::AucunContour);
    EXPECT_EQ(Lancer(QImage()).Issue, IssueVectorisation::Interrompue);
}

TEST(Vectorisation, DeuxLancementsIdentiquesEtLissageSeulModifieLesPolygones)
{
    const QImage image = ImageDepuisTexte({"..........", ".#######..", ".########.", ".###..###.",
                                           ".##....##.", ".########.", ".........."});
    const ResultatVectorisation a = Lancer(image, true, 10);
    const ResultatVectorisation b = Lancer(image, true, 10);
    EXPECT_EQ(a.Profils, b.Profils);
    const ResultatVectorisation c = Lancer(image, true, 1);
    EXPECT_EQ(a.Profils.size(), c.Profils.size());
    EXPECT_EQ(a.Profils.size(), 2u) << "outline and hole";
    for (const Sequence &s : a.Profils)
        if (s.NbPoints() > 1) {
            // A small hole may fit to a flat polygon; none runs counter-clockwise.
            EXPECT_LE(AireSignee(s), 0) << "holes run clockwise too";
        }
}

TEST(Vectorisation, OrientationPremierDesMinimumsEtPointsConfondus)
{
    // Two equal points become one point, neither rotated nor reversed.
    Sequence deux = Profil({{4, 5}, {4, 5}});
    OrienterProfilVectorise(deux);
    EXPECT_EQ(deux.NbPoints(), 1);
    // Smallest X shared by points 2 and 4: the start is point 2, then the order is reversed.
    Sequence s = Profil({{5, 0}, {1, 0}, {3, 3}, {1, 5}, {5, 0}});
    OrienterProfilVectorise(s);
    ASSERT_EQ(s.NbPoints(), 5);
    const std::pair<float, float> attendu[] = {{1, 0}, {5, 0}, {1, 5}, {3, 3}, {1, 0}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(s.Points[i].X, attendu[i].first) << i;
        EXPECT_EQ(s.Points[i].Y, attendu[i].second) << i;
    }
}

TEST(EchelleMachine, TableParDefaut)
{
    // "(Defaut)": travel 980 x 510 mm.
    struct Cas
    {
        Sequence profil;
        float largeur, hauteur;
    } cas[] = {
        {Profil({{0, 0}, {200, 0}, {200, 100}, {0, 0}}), 966, 483}, // 2:1, width-bound
        {Profil({{0, 0}, {100, 0}, {100, 100}, {0, 0}}), 496, 496}, // 1:1, height-bound
        {Profil({{10, 5}, {60, 5}}), 966, 0},                       // height 0: width alone
        {Profil({{10, 5}, {10, 55}}), 0, 496},                      // width 0: height alone
        {Profil({{7, 9}}), 0, 0},
    };
    for (const Cas &k : cas) {
        const std::vector<Sequence> mm = MettreAEchelleMachine({k.profil}, 980, 510);
        EXPECT_NEAR(mm[0].Largeur, k.largeur, 1e-3);
        EXPECT_NEAR(mm[0].Hauteur, k.hauteur, 1e-3);
    }
}

// Regression guard: a drawing of zero width and height had no defined factor (a division by 0
// gave infinite coordinates). It keeps a factor of 1.
TEST(EchelleMachine, DessinPonctuelFacteurUn)
{
    EXPECT_EQ(FacteurEchelleMachine({Profil({{7, 9}})}, 980, 510), 1.0f);
    const std::vector<Sequence> mm = MettreAEchelleMachine({Profil({{7, 9}})}, 980, 510);
    EXPECT_EQ(mm[0].Points[0].X, 7);
    EXPECT_EQ(mm[0].Points[0].Y, 9);
}

// Regression guard: the profiles were multiplied in place once per run, guarded by a flag that
// a preview change or a fruitless run could clear, so a later save scaled them a second time.
// The pixel profiles now never change; each copy is scaled from them.
TEST(EchelleMachine, UneSeuleMiseAEchelleParCopie)
{
    const std::vector<Sequence> pixels = {Profil({{0, 0}, {100, 0}, {100, 50}, {0, 0}})};
    const std::vector<Sequence> premiere = MettreAEchelleMachine(pixels, 980, 510);
    const std::vector<Sequence> seconde = MettreAEchelleMachine(pixels, 980, 510);
    EXPECT_EQ(premiere, seconde);
    EXPECT_EQ(pixels[0].Xmax, 100);
    EXPECT_NEAR(premiere[0].Largeur, 966, 1e-3);
}

TEST(Sauvegarde, CodesDesProfils)
{
    const auto code = [](int64_t j) {
        uint16_t c[2];
        CodeProfil(j, c);
        return QString(QChar(c[0])) + QChar(c[1]);
    };
    const std::pair<int64_t, const char *> attendus[] = {
        {1, "1 "}, {5, "5 "}, {9, "9 "}, {10, "10"}, {11, "11"}, {42, "42"}, {99, "99"}};
    for (const auto &[j, texte] : attendus)
        EXPECT_EQ(code(j), QLatin1String(texte)) << j;
    for (int64_t j = 2; j <= 300; ++j)
        EXPECT_NE(code(j), code(j - 1)) << j;

    std::vector<Sequence> profils(150, Profil({{1, 2}, {3, 4}}));
    const std::vector<PointFichier> points = PointsFichierVectorises(profils);
    ASSERT_EQ(points.size(), 300u);
    // The tenth profile's two points carry its code.
    for (size_t i : {18u, 19u})
        EXPECT_EQ(QString(QChar(points[i].CodeSequence[0])) + QChar(points[i].CodeSequence[1]),
                  QStringLiteral("10"))
            << i;
    int polylignes = 1;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].CodeSequence[0] != points[i - 1].CodeSequence[0] ||
            points[i].CodeSequence[1] != points[i - 1].CodeSequence[1])
            ++polylignes;
    EXPECT_EQ(polylignes, 150);
    EXPECT_EQ(points[0].X, 1);
    EXPECT_EQ(points[1].Y, 4);
    EXPECT_EQ(points[0].Commande[0], 0);
}

TEST(Affichage, MiseEnPageCentreeSansDeformation)
{
    // A single point: scale 1, at the centre.
    std::vector<Sequence> a = ProfilsAffichage({Profil({{50, 60}})}, 200, 100, 8);
    EXPECT_EQ(a[0].Points[0].X, 100);
    EXPECT_EQ(a[0].Points[0].Y, 50);
    // A vertical line is scaled by the height alone, a horizontal one by the width.
    a = ProfilsAffichage({Profil({{5, 0}, {5, 10}})}, 200, 100, 8);
    EXPECT_FLOAT_EQ(a[0].Hauteur, 84);
    a = ProfilsAffichage({Profil({{0, 5}, {10, 5}})}, 200, 100, 8);
    EXPECT_FLOAT_EQ(a[0].Largeur, 184);
    // A square in a wide box keeps its margin on the tighter side (height).
    a = ProfilsAffichage({Profil({{0, 0}, {10, 0}, {10, 10}, {0, 0}})}, 200, 100, 8);
    EXPECT_FLOAT_EQ(a[0].Hauteur, 84);
    EXPECT_FLOAT_EQ(a[0].Largeur, 84);
    EXPECT_FLOAT_EQ(a[0].Xmin, 58);
}

TEST(Cadrage, AjustementEtRecadrage)
{
    // Smaller than the limits: own size, drawn whole.
    AjustementImage a = AjusterImage(QSize(100, 50), 600, 400);
    EXPECT_EQ(a.Affichage, QSize(100, 50));
    EXPECT_FALSE(a.Reduite);
    // Larger: touches the limit on one axis, drawn inside a 2-pixel margin.
    a = AjusterImage(QSize(1200, 400), 600, 400);
    EXPECT_EQ(a.Affichage, QSize(600, 200));
    EXPECT_EQ(a.Dessin, QRect(2, 2, 594, 194));
    a = AjusterImage(QSize(400, 1600), 600, 400);
    EXPECT_EQ(a.Affichage, QSize(100, 400));
    EXPECT_EQ(TailleApresRecadrage(100, 100, 600, 400), QSize(400, 400));
    EXPECT_EQ(TailleApresRecadrage(300, 100, 600, 400), QSize(600, 200));
}

// Regression guard: the crop divided display pixels by the box width, ignoring the margin the
// picture is drawn in, and took the selection as it was, even past the picture's edges: the crop
// was shifted, and a selection reaching the margin asked for pixels outside the picture.
TEST(Cadrage, LaSelectionPasseParLeRectangleDessineEtResteDansLImage)
{
    const QRectF dessin(2, 2, 594, 194); // a 1188 x 388 picture at half size
    const QSize image(1188, 388);
    EXPECT_EQ(RectangleRecadrage(QRect(2, 2, 297, 97), dessin, image), QRect(0, 0, 594, 194));
    EXPECT_EQ(RectangleRecadrage(QRect(0, 0, 600, 200), dessin, image), QRect(0, 0, 1188, 388));
    EXPECT_EQ(RectangleRecadrage(QRect(500, 150, 200, 100), dessin, image),
              QRect(996, 296, 192, 92));
    EXPECT_TRUE(RectangleRecadrage(QRect(597, 197, 3, 3), dessin, image).isEmpty());

    // A 1000 x 10 picture drawn 594 x 1 (the display's least height): each axis has its own
    // scale. The left half of the drawing is the left half of the picture, all its rows.
    EXPECT_EQ(RectangleRecadrage(QRect(2, 2, 297, 1), QRectF(2, 2, 594, 1), QSize(1000, 10)),
              QRect(0, 0, 500, 10));
    // Scales that differ (1000 / 594 and 333 / 194) and a selection away from the corner: each
    // edge goes through its own axis's offset and scale.
    EXPECT_EQ(RectangleRecadrage(QRect(100, 100, 50, 50), QRectF(2, 2, 594, 194), QSize(1000, 333)),
              QRect(165, 168, 84, 86));
}
