// Threshold and pixels: the exact ink test, the matrix orientation, the preview agreeing with the
// matrix, the picture limits, and the time-based yielding of the pass.
#include "platform/core/clock.h"
#include "vectoriser/model/seuil.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QImage Image(int w, int h, QRgb couleur)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(couleur);
    return image;
}

} // namespace

TEST(Seuil, TableauDesCasDeLuminance)
{
    struct Cas
    {
        int r, g, b, seuil;
        bool encre;
    } cas[] = {
        {0, 0, 0, 1, true},      // black is ink even at the lowest threshold
        {1, 1, 1, 1, false},     // luminance 1 equals the threshold: background
        {255, 0, 0, 100, true},  // pure red, 76.245
        {0, 255, 0, 100, false}, // pure green, 149.685
        {0, 255, 0, 150, true},      {0, 0, 255, 30, true}, // pure blue, 29.07
        {0, 0, 255, 29, false},      {199, 199, 199, 200, true},
        {200, 200, 200, 200, false}, {255, 255, 255, 200, false},
    };
    for (const Cas &c : cas)
        EXPECT_EQ(EstEncre(c.r, c.g, c.b, c.seuil), c.encre)
            << c.r << "," << c.g << "," << c.b << " at " << c.seuil;
}

// Regression guard: with a floating-point luminance, 0.299 g + 0.587 g + 0.114 g came out just
// below g for 47 grey levels, so a grey equal to the threshold turned to ink against "equal is
// background". The integer test has no such rounding.
TEST(Seuil, UnGrisEgalAuSeuilEstToujoursDuFond)
{
    int fautifsEnFlottant = 0;
    for (int g = 1; g <= 200; ++g) {
        EXPECT_FALSE(EstEncre(g, g, g, g)) << "grey " << g;
        EXPECT_TRUE(EstEncre(g - 1, g - 1, g - 1, g)) << "grey " << g - 1;
        if (0.299 * g + 0.587 * g + 0.114 * g < double(g))
            ++fautifsEnFlottant;
    }
    EXPECT_GT(fautifsEnFlottant, 0) << "the floating-point form this test guards against";
}

TEST(Seuil, LaMatriceEstRetourneeEtBordeeDeFond)
{
    // 3 x 2 picture: top row red, black, white; bottom row white, white, black.
    QImage image = Image(3, 2, qRgb(255, 255, 255));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 0));
    image.setPixel(2, 1, qRgb(0, 0, 0));
    MatriceNoirBlanc m;
    ASSERT_EQ(ConvertirNoirEtBlancMatrice(image, 100, m, SuiviSilencieux()),
              IssueTraitement::Termine);
    ASSERT_EQ(m.Cellules.size(), 5u * 4u);
    // The top row of the picture is y = H = 2, the bottom row y = 1.
    EXPECT_EQ(m(1, 2), 1);
    EXPECT_EQ(m(2, 2), 1);
    EXPECT_EQ(m(3, 2), 0);
    EXPECT_EQ(m(1, 1), 0);
    EXPECT_EQ(m(3, 1), 1);
    for (int x = 0; x <= 4; ++x) {
        EXPECT_EQ(m(x, 0), 0);
        EXPECT_EQ(m(x, 3), 0);
    }
    for (int y = 0; y <= 3; ++y) {
        EXPECT_EQ(m(0, y), 0);
        EXPECT_EQ(m(4, y), 0);
    }
}

TEST(Seuil, LApercuMontreLeNoirLaOuLaMatriceAUn)
{
    QImage image(17, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x)
            image.setPixel(x, y, qRgb((x * 37) % 256, (y * 71) % 256, (x * y * 13) % 256));
    QImage apercu;
    MatriceNoirBlanc m;
    ASSERT_EQ(ConvertirNoirEtBlancApercu(image, 90, apercu, SuiviSilencieux()),
              IssueTraitement::Termine);
    ASSERT_EQ(ConvertirNoirEtBlancMatrice(image, 90, m, SuiviSilencieux()),
              IssueTraitement::Termine);
    ASSERT_EQ(apercu.size(), image.size());
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 17; ++c) {
            const bool noir = (apercu.pixel(c, r) & 0xFFFFFF) == 0;
            EXPECT_EQ(noir, m(c + 1, 9 - r) == 1) << c << "," << r;
        }
}

TEST(Seuil, UnPixelSeulDonneUneMatriceDeTroisSurTrois)
{
    MatriceNoirBlanc m;
    ASSERT_EQ(ConvertirNoirEtBlancMatrice(Image(1, 1, qRgb(0, 0, 0)), 100, m, SuiviSilencieux()),
              IssueTraitement::Termine);
    EXPECT_EQ(m.Cellules, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST(Seuil, LesImagesSontConvertiesEn32BitsEtBornees)
{
    EXPECT_FALSE(LirePixelsImage(QImage()));
    QImage indexee(4, 3, QImage::Format_Indexed8);
    indexee.setColor(0, qRgb(10, 20, 30));
    indexee.fill(0);
    const std::optional<QImage> pixels = LirePixelsImage(indexee);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->format(), QImage::Format_RGB32);
    EXPECT_EQ(pixels->pixel(3, 2) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
    QImage grise(5, 5, QImage::Format_Grayscale8);
    grise.fill(0);
    ASSERT_TRUE(LirePixelsImage(grise));
    // Above the limit (an image header is enough to tell; a 1-pixel-high strip keeps it small).
    QImage tropGrande(int(PixelsImageMaxi / 1000) + 1, 1000, QImage::Format_Mono);
    if (!tropGrande.isNull()) {
        EXPECT_FALSE(LirePixelsImage(tropGrande));
    }
}

// A clock that moves by a fixed step at every reading: the pass itself makes time go by.
struct HorlogeParLecture : platform::Clock
{
    explicit HorlogeParLecture(qint64 pas) : pas_(pas) {}
    qint64 microseconds() const override { return t_ += pas_; }
    void pause(qint64) override {}
    mutable qint64 t_ = 0;
    qint64 pas_;
};

// Regression guard: the pass used to yield twice per pixel (over 50 s of event handling on a
// 24-megapixel picture). It now lets events through by time: none while the clock stands still,
// one per interval while it runs, and the result does not change.
TEST(Seuil, LaPasseCedeAuxEvenementsSelonLHorlogeSeulement)
{
    const QImage image = Image(300, 400, qRgb(20, 20, 20));
    MatriceNoirBlanc immobile, mobile;
    {
        platform::ManualClock horloge;
        platform::ScriptedPump pompe;
        platform::ScopedTime temps(horloge, pompe);
        SuiviTraitement suivi;
        suivi.Interrompre = [] { return false; };
        ASSERT_EQ(ConvertirNoirEtBlancMatrice(image, 100, immobile, suivi),
                  IssueTraitement::Termine);
        EXPECT_EQ(pompe.polls(), 0) << "the clock did not move: no event round";
    }
    {
        HorlogeParLecture horloge(2'500); // one reading per row: 2.5 ms a row
        platform::ScriptedPump pompe;
        platform::ScopedTime temps(horloge, pompe);
        SuiviTraitement suivi;
        std::vector<int> valeurs;
        suivi.Progression = [&](int v) { valeurs.push_back(v); };
        ASSERT_EQ(ConvertirNoirEtBlancMatrice(image, 100, mobile, suivi), IssueTraitement::Termine);
        // 400 rows at 2.5 ms: 1 s of work, an event round every 40 ms or so.
        EXPECT_GE(pompe.polls(), 20);
        EXPECT_LE(pompe.polls(), 26);
        ASSERT_FALSE(valeurs.empty());
        EXPECT_TRUE(std::is_sorted(valeurs.begin(), valeurs.end()));
        EXPECT_EQ(valeurs.back(), 1000);
    }
    EXPECT_EQ(mobile.Cellules, immobile.Cellules);
}

TEST(Seuil, UnePasseInterrompueNeLaissePasDeMatriceAMoitie)
{
    HorlogeParLecture horloge(50'000);
    platform::ScriptedPump pompe;
    platform::ScopedTime temps(horloge, pompe);
    SuiviTraitement suivi;
    suivi.Interrompre = [] { return true; };
    MatriceNoirBlanc m;
    EXPECT_EQ(ConvertirNoirEtBlancMatrice(Image(10, 10, qRgb(0, 0, 0)), 100, m, suivi),
              IssueTraitement::Interrompu);
    EXPECT_TRUE(m.Cellules.empty());
    QImage apercu;
    EXPECT_EQ(ConvertirNoirEtBlancApercu(Image(10, 10, qRgb(0, 0, 0)), 100, apercu, suivi),
              IssueTraitement::Interrompu);
    EXPECT_TRUE(apercu.isNull());
}
