// Reading a picture file for the import: what is refused before decoding (not a regular file, too
// large by its header), what is refused after (no picture, a file cut short), and the dialog's
// filter.
#include "vectoriser/model/lecture_image.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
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

// The headers of a 1-bit BMP of w x h pixels, without its pixels.
QByteArray EnteteBmp(int32_t w, int32_t h)
{
    QByteArray b("BM");
    Ajouter<uint32_t>(b, 62);
    Ajouter<uint32_t>(b, 0);
    Ajouter<uint32_t>(b, 62); // pixels after the 14 + 40 bytes of headers and 2 colours
    for (int32_t v : {40, w, h})
        Ajouter<int32_t>(b, v);
    Ajouter<uint16_t>(b, 1);
    Ajouter<uint16_t>(b, 1);
    for (uint32_t v : {0u, 0u, 2835u, 2835u, 2u, 0u})
        Ajouter<uint32_t>(b, v);
    b.append("\0\0\0\0\xff\xff\xff\0", 8);
    return b;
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
