// Real pictures, made with ImageMagick (tests/fixtures/README.md): a scanned page of text and a
// colour logo. The number of profiles follows the letters' and shapes' topology.
#include "vectoriser/model/vectorisation.h"

#include <gtest/gtest.h>

#include <QImageReader>

namespace {

QImage Lire(const char *nom)
{
    QImageReader lecteur(QStringLiteral(TARVELO_FIXTURES_DIR "/images/") + QLatin1String(nom));
    const QImage image = lecteur.read();
    EXPECT_FALSE(image.isNull()) << nom << ": " << lecteur.errorString().toStdString();
    return image;
}

size_t Compter(const QImage &image, bool interieurs, int seuil = 100)
{
    ParametresVectorisation p;
    p.Seuil = seuil;
    p.Interieurs = interieurs;
    const ResultatVectorisation r = Vectoriser(image, p, SuiviSilencieux());
    EXPECT_EQ(r.Issue, IssueVectorisation::Profils);
    for (const Sequence &s : r.Profils) {
        EXPECT_GE(s.NbPoints(), 1);
        if (s.NbPoints() > 1) {
            EXPECT_EQ(s.Points.front(), s.Points.back()) << "every profile is closed";
        }
    }
    return r.Profils.size();
}

} // namespace

TEST(ImagesReelles, PageDeTexteScannee)
{
    const QImage page = Lire("page_texte.jpg");
    // "TARVELO 2026" and "DECOUPE": 18 glyphs; A, R, O, 0, 6, D, O, P have one hole each.
    EXPECT_EQ(Compter(page, false), 18u);
    EXPECT_EQ(Compter(page, true), 26u);
}

TEST(ImagesReelles, LogoEnCouleurs)
{
    const QImage logo = Lire("logo.png");
    // Red ring, green frame; the yellow band (luminance above 100) is background.
    EXPECT_EQ(Compter(logo, false), 2u);
    // Ring, its hole, the blue triangle inside it, the frame and its hole.
    EXPECT_EQ(Compter(logo, true), 5u);
    // At 70 the red (76.2) and the green (71.6) are background: only the blue triangle is left.
    EXPECT_EQ(Compter(logo, false, 70), 1u);
    // The same logo as a bitmap file at half size keeps its topology.
    EXPECT_EQ(Compter(Lire("logo_petit.bmp"), true), 5u);
}
