// Reading a picture file for the import: what is refused before decoding (not a regular file, too
// large by its header), what is refused after (no picture, a file cut short), and the dialog's
// filter.
#include "vectoriser/model/lecture_image.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QtEndian>

#include <sys/stat.h>

namespace {

QByteArray Fixture(const char *nom)
{
    QFile f(QStringLiteral(TARVELO_FIXTURES_DIR "/images/") + QLatin1String(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

template <class T> void Ajouter(QByteArray &octets, T valeur)
{
    const T le = qToLittleEndian(valeur);
    octets.append(reinterpret_cast<const char *>(&le), sizeof le);
}

// A BMP made by hand, for what the writer does not make: an OS/2 header (12 bytes), rows
// top-down (negative height), run-length coding.
QByteArray Bmp(uint32_t entete, int32_t w, int32_t h, uint16_t bits, uint32_t compression,
               const QByteArray &palette, const QByteArray &pixels)
{
    QByteArray b("BM");
    const uint32_t debut = 14 + entete + uint32_t(palette.size());
    Ajouter<uint32_t>(b, debut + uint32_t(pixels.size()));
    Ajouter<uint32_t>(b, 0);
    Ajouter<uint32_t>(b, debut);
    Ajouter<uint32_t>(b, entete);
    if (entete == 12) {
        for (int16_t v : {int16_t(w), int16_t(h), int16_t(1), int16_t(bits)})
            Ajouter<int16_t>(b, v);
    } else {
        for (int32_t v : {w, h})
            Ajouter<int32_t>(b, v);
        Ajouter<uint16_t>(b, 1);
        Ajouter<uint16_t>(b, bits);
        for (uint32_t v :
             {compression, uint32_t(pixels.size()), 2835u, 2835u, uint32_t(palette.size() / 4), 0u})
            Ajouter<uint32_t>(b, v);
    }
    return b + palette + pixels;
}

const QByteArray NoirEtBlanc("\0\0\0\0\xff\xff\xff\0", 8);

// The headers of a 1-bit BMP of w x h pixels, without its pixels.
QByteArray EnteteBmp(int32_t w, int32_t h)
{
    return Bmp(40, w, h, 1, 0, NoirEtBlanc, {});
}

// Gradients under deterministic noise: the encoders give files of many lengths.
QImage Motif(QSize taille, QImage::Format format, int bruit)
{
    QImage image(taille, QImage::Format_RGB32);
    uint32_t alea = uint32_t(taille.width() * 7919 + taille.height());
    for (int y = 0; y < taille.height(); ++y) {
        QRgb *ligne = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < taille.width(); ++x) {
            alea = alea * 1664525u + 1013904223u;
            const int n = bruit > 0 ? int(alea >> 24) % bruit : 0;
            ligne[x] = qRgb((x * 255 / taille.width() + n) & 255,
                            (y * 255 / taille.height() + n) & 255, ((x ^ y) + n) & 255);
        }
    }
    if (format == QImage::Format_Mono || format == QImage::Format_Indexed8)
        return image.convertToFormat(format, Qt::ThresholdDither);
    return image;
}

QByteArray Ecrire(const QImage &image, const char *format, int qualite = -1,
                  bool progressif = false)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, format);
    ecrivain.setQuality(qualite);
    ecrivain.setProgressiveScanWrite(progressif);
    EXPECT_TRUE(ecrivain.write(image)) << ecrivain.errorString().toStdString();
    return octets;
}

QString Poser(const TempHome &maison, const QString &nom, const QByteArray &octets)
{
    const QString chemin = maison.file(nom);
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size());
    return chemin;
}

} // namespace

TEST(LectureImage, RefusAvantEtApresLeDecodage)
{
    TempHome maison;
    const QByteArray jpeg = Fixture("page_texte.jpg");
    const QByteArray bmp = Fixture("logo_petit.bmp");
    ASSERT_FALSE(jpeg.isEmpty());
    ASSERT_FALSE(bmp.isEmpty());
    struct Cas
    {
        const char *Nom;
        QByteArray Octets;
        IssueLectureImage Issue;
        QSize Taille;
    };
    const Cas cas[] = {
        {"logo.png", Fixture("logo.png"), IssueLectureImage::Lue, {320, 240}},
        {"page.jpg", jpeg, IssueLectureImage::Lue, {900, 320}},
        {"une_photo.png", jpeg, IssueLectureImage::Lue, {900, 320}}, // read by its content
        {"logo.bmp", bmp, IssueLectureImage::Lue, {160, 120}},
        {"coupee.jpg", jpeg.left(jpeg.size() * 6 / 10), IssueLectureImage::Incomplete, {}},
        {"coupee.bmp", bmp.left(bmp.size() * 6 / 10), IssueLectureImage::Incomplete, {}},
        {"demi_ligne.bmp", bmp.left(bmp.size() - 10), IssueLectureImage::Incomplete, {}},
        // 100,010,000 pixels by its header, no pixel data at all: refused before decoding (a
        // decoding would find the file cut short).
        {"enorme.bmp", EnteteBmp(10001, 10000), IssueLectureImage::TropGrande, {}},
        {"pile.bmp",
         EnteteBmp(10000, 10000) + QByteArray(10000 * 1252, '\0'),
         IssueLectureImage::Lue,
         {10000, 10000}},
        {"faux.jpg", "pas une image", IssueLectureImage::Illisible, {}},
    };
    for (const Cas &c : cas) {
        const QString chemin = maison.file(QLatin1String(c.Nom));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.Octets);
        f.close();
        const ImageLue lue = LireFichierImage(chemin);
        EXPECT_EQ(lue.Issue, c.Issue) << c.Nom;
        if (c.Issue == IssueLectureImage::Lue)
            EXPECT_EQ(lue.Image.size(), c.Taille) << c.Nom;
        else
            EXPECT_TRUE(lue.Image.isNull()) << c.Nom;
    }

    // Only regular files are opened: a FIFO would wait for a writer for ever.
    const QString fifo = maison.file(QStringLiteral("attente.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dossier = maison.file(QStringLiteral("dossier.jpg"));
    ASSERT_TRUE(QDir().mkpath(dossier));
    for (const QString &chemin : {fifo, dossier, maison.file(QStringLiteral("absent.png"))})
        EXPECT_EQ(LireFichierImage(chemin).Issue, IssueLectureImage::PasUnFichier)
            << chemin.toStdString();
}

// Regression guard: a file was taken as cut short whenever the reader's buffered device once
// returned no bytes, which happens at the end of complete files depending only on their length
// (most JPEGs of under 4 KB, or whose length modulo 16 KB is above 4 KB, were refused).
TEST(LectureImage, ToutFichierCompletEstLuEtToutFichierCoupeRefuse)
{
    TempHome maison;
    struct Cas
    {
        QString Nom;
        QByteArray Octets;
        QSize Taille;
    };
    std::vector<Cas> cas;
    const struct
    {
        int L, H, Bruit;
    } jpegs[] = {{8, 8, 0},       {40, 30, 16},    {64, 64, 64},    {101, 37, 8},
                 {200, 150, 32},  {333, 250, 4},   {640, 480, 24},  {800, 600, 0},
                 {1000, 333, 64}, {1024, 768, 12}, {1600, 1200, 2}, {1600, 1200, 40}};
    for (const auto &j : jpegs)
        for (int qualite : {15, 50, 75, 95})
            for (bool progressif : {false, true}) {
                const QSize taille(j.L, j.H);
                cas.push_back({QStringLiteral("%1x%2_b%3_q%4%5.jpg")
                                   .arg(j.L)
                                   .arg(j.H)
                                   .arg(j.Bruit)
                                   .arg(qualite)
                                   .arg(progressif ? "_p" : ""),
                               Ecrire(Motif(taille, QImage::Format_RGB32, j.Bruit), "jpeg", qualite,
                                      progressif),
                               taille});
            }
    // Every bit depth the writer makes, odd widths for the rows' padding.
    for (const QSize taille : {QSize(7, 5), QSize(61, 47), QSize(333, 250), QSize(1001, 67)})
        for (uint16_t bits : {1, 4, 8, 24}) {
            QImage image = Motif(taille,
                                 bits == 24  ? QImage::Format_RGB32
                                 : bits == 1 ? QImage::Format_Mono
                                             : QImage::Format_Indexed8,
                                 48);
            if (bits == 4) {
                // The writer takes 16 colours or fewer down to 4 bits.
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        image.setPixel(x, y, image.pixelIndex(x, y) & 15);
                image.setColorCount(16);
            }
            const QByteArray octets = Ecrire(image, "bmp");
            ASSERT_EQ(qFromLittleEndian<quint16>(octets.constData() + 28), bits);
            cas.push_back({QStringLiteral("%1x%2_%3bits.bmp")
                               .arg(taille.width())
                               .arg(taille.height())
                               .arg(bits),
                           octets, taille});
        }
    QByteArray rle;
    for (int y = 0; y < 64; ++y)
        rle += QByteArray("\x40", 1) + char(y & 1) + QByteArray(y < 63 ? "\0\0" : "\0\1", 2);
    cas.push_back(
        {QStringLiteral("rle8.bmp"), Bmp(40, 64, 64, 8, 1, NoirEtBlanc, rle), QSize(64, 64)});
    cas.push_back({QStringLiteral("os2.bmp"), Bmp(12, 50, 40, 24, 0, {}, QByteArray(40 * 152, 'Z')),
                   QSize(50, 40)});
    cas.push_back({QStringLiteral("haut_en_bas.bmp"),
                   Bmp(40, 30, -20, 32, 0, {}, QByteArray(30 * 20 * 4, 'Z')), QSize(30, 20)});

    // The lengths that were refused: under 4 KB, and above 4 KB past a multiple of 16 KB.
    bool court = false, apres4Ko = false;
    for (const Cas &c : cas) {
        court = court || c.Octets.size() < 4096;
        apres4Ko = apres4Ko || (c.Octets.size() > 16384 && c.Octets.size() % 16384 > 4096);
    }
    EXPECT_TRUE(court && apres4Ko);

    for (const Cas &c : cas) {
        ASSERT_FALSE(c.Octets.isEmpty()) << c.Nom.toStdString();
        const ImageLue lue = LireFichierImage(Poser(maison, c.Nom, c.Octets));
        EXPECT_EQ(lue.Issue, IssueLectureImage::Lue)
            << c.Nom.toStdString() << ", " << c.Octets.size() << " bytes";
        EXPECT_EQ(lue.Image.size(), c.Taille) << c.Nom.toStdString();
        for (int pourcent : {40, 75}) {
            const ImageLue coupee =
                LireFichierImage(Poser(maison, QStringLiteral("coupee_") + c.Nom,
                                       c.Octets.left(c.Octets.size() * pourcent / 100)));
            // Cut inside its headers, the decoder fails on it; past them it would fill in the rest.
            EXPECT_TRUE(coupee.Issue == IssueLectureImage::Incomplete ||
                        coupee.Issue == IssueLectureImage::Illisible)
                << c.Nom.toStdString() << " cut at " << pourcent << " %";
            EXPECT_TRUE(coupee.Image.isNull()) << c.Nom.toStdString();
        }
    }
}

TEST(LectureImage, LeFiltreOffreChaqueTypeLuEtTousLesFichiers)
{
    const QStringList parties = FiltreImportImage().split(u'|');
    ASSERT_EQ(parties.size(), 4);
    EXPECT_EQ(parties[0], QStringLiteral("Images"));
    QStringList motifs = parties[1].split(u';');
    ASSERT_GE(motifs.size(), 2);
    EXPECT_EQ(motifs[0], QStringLiteral("*.bmp"));
    EXPECT_EQ(motifs[1], QStringLiteral("*.jpg"));
    for (const char *motif : {"*.jpeg", "*.png", "*.gif"})
        EXPECT_TRUE(motifs.contains(QLatin1String(motif))) << motif;
    EXPECT_EQ(motifs.removeDuplicates(), 0);
    EXPECT_EQ(parties[2], QStringLiteral("Tous les fichiers"));
    EXPECT_EQ(parties[3], QStringLiteral("*"));
}
