// Reading a picture file for the import: what is refused before decoding (not a regular file, too
// large by its header), what is refused after (no picture, a file cut short), and the dialog's
// filter.
#include "vectoriser/model/lecture_image.h"

#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QProcess>
#include <QtEndian>

#include <csignal>
#include <limits>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

QByteArray Octets(std::initializer_list<uchar> valeurs)
{
    return QByteArray(reinterpret_cast<const char *>(std::data(valeurs)),
                      qsizetype(valeurs.size()));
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

// 64 x 64 pixels of RLE8: one run per row, each row closed by an end of line, the last by the
// end-of-bitmap code.
QByteArray Rle8Bandes()
{
    QByteArray rle;
    for (int y = 0; y < 64; ++y)
        rle += QByteArray("\x40", 1) + char(y & 1) + QByteArray(y < 63 ? "\0\0" : "\0\1", 2);
    return rle;
}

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
    // 3 x 2 grey values up to 256: two bytes a sample.
    const QByteArray pgm =
        QByteArray("P5\n3 2\n256\n") + Octets({0, 0, 0, 1, 0, 128, 0, 255, 1, 0, 0, 7});
    QByteArray xbm = Ecrire(Motif(QSize(9, 3), QImage::Format_Mono, 40), "xbm");
    ASSERT_TRUE(xbm.contains("};"));
    xbm.replace("};", "}:");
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
        // A bitmap without its file header, its name in capitals.
        {"IMAGE.DIB", bmp.mid(14), IssueLectureImage::Lue, {160, 120}},
        {"gris_256.pgm", pgm, IssueLectureImage::Lue, {3, 2}},
        {"gris_256_moitie.pgm", pgm.chopped(6), IssueLectureImage::Incomplete, {}},
        {"gris_256_moins_un.pgm", pgm.chopped(1), IssueLectureImage::Incomplete, {}},
        {"fin_deux_points.xbm", xbm, IssueLectureImage::Incomplete, {}},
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
    cas.push_back({QStringLiteral("rle8.bmp"), Bmp(40, 64, 64, 8, 1, NoirEtBlanc, Rle8Bandes()),
                   QSize(64, 64)});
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

namespace {

// The picture the image reader makes of these bytes on its own (the decoder chosen by content,
// or by the name for a DIB), to compare with what the import reads.
QImage LectureDirecte(const QByteArray &octets, const QString &nom)
{
    QByteArray copie = octets;
    QBuffer tampon(&copie);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, nom.endsWith(QLatin1String(".dib")) ? "dib" : QByteArray());
    lecteur.setAutoTransform(true);
    return lecteur.read();
}

// Where to cut a file: every length through its first headers, lengths spread over the rest,
// and every length of its last bytes.
std::vector<qsizetype> Coupes(qsizetype taille)
{
    std::vector<qsizetype> coupes;
    for (qsizetype n = 0; n < taille; ++n)
        if (n < 160 || n >= taille - 24 || n % std::max<qsizetype>(1, taille / 60) == 0)
            coupes.push_back(n);
    return coupes;
}

// Reads a file in a child process: its issue, and how far the child's resident memory rose above
// this process's (MB; as much as a long holds when the child could not be run). `placeMo`: when
// set, the child may map only that many MB more than this process has mapped.
std::pair<IssueLectureImage, long> LireAPart(const QString &chemin, long placeMo = 0)
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return {IssueLectureImage::Illisible, std::numeric_limits<long>::max()};
    const QList<QByteArray> pages = statm.readAll().split(' ');
    const long depart = pages.value(1).toLong() * sysconf(_SC_PAGESIZE) >> 20;
    const rlim_t place = rlim_t(pages.value(0).toLong() * sysconf(_SC_PAGESIZE) + (placeMo << 20));
    const pid_t enfant = fork();
    if (enfant == 0) {
        const rlimit limite{place, place};
        if (placeMo > 0 && setrlimit(RLIMIT_AS, &limite) != 0)
            _exit(255);
        try {
            _exit(int(LireFichierImage(chemin).Issue));
        } catch (...) {
            _exit(254); // nothing may escape the reading
        }
    }
    int statut = 0;
    rusage r{};
    if (wait4(enfant, &statut, 0, &r) != enfant || !WIFEXITED(statut))
        return {IssueLectureImage::Illisible, std::numeric_limits<long>::max()};
    return {IssueLectureImage(WEXITSTATUS(statut)), r.ru_maxrss / 1024 - depart};
}

} // namespace

// Every format the dialog offers, files of many sizes and makers: each complete file is read as
// the image reader reads it; each shorter part of it is refused or, when all of its picture is
// still there (a file's last newline), gives the same picture. The decoders fill in what a cut
// GIF, XBM, text PNM or DIB lacks, which the import must not take for the picture.
TEST(LectureImage, ToutFormatOffertEstLuEntierEtRefuseCoupe)
{
    TempHome maison;
    struct Cas
    {
        QString Nom;
        QByteArray Octets;
    };
    std::vector<Cas> cas;
    // Files made with ImageMagick (tests/fixtures/README.md) and the other fixtures.
    for (const char *nom :
         {"petit.gif", "petit_entrelace.gif", "petit_anime.gif", "petit_entrelace.png",
          "petit_palette.png", "petit_progressif.jpg", "petit_os2.bmp", "petit_rle8.bmp",
          "petit_alpha.bmp", "petit_rgb565.bmp", "petit_ascii.pbm", "petit_ascii.pgm",
          "petit_ascii.ppm", "petit_16bits.ppm", "petit.xbm", "logo.png", "logo_petit.bmp"})
        cas.push_back({QLatin1String(nom), Fixture(nom)});
    // The image writer's files, in every depth it writes and odd sizes.
    for (const QSize taille : {QSize(1, 1), QSize(9, 3), QSize(37, 23)}) {
        const QImage couleurs = Motif(taille, QImage::Format_RGB32, 40);
        const QImage mono = Motif(taille, QImage::Format_Mono, 40);
        const QImage index = Motif(taille, QImage::Format_Indexed8, 40);
        const QString dims = QStringLiteral("%1x%2").arg(taille.width()).arg(taille.height());
        const struct
        {
            const QImage &Image;
            const char *Format;
            int Qualite;
            const char *Nom;
        } ecrits[] = {
            {couleurs, "png", 0, "png_9"},     {couleurs, "png", 100, "png_0"},
            {index, "png", -1, "index.png"},   {mono, "png", -1, "mono.png"},
            {couleurs, "jpeg", 30, "q30.jpg"}, {couleurs, "ppm", -1, "ppm"},
            {index, "pgm", -1, "pgm"},         {mono, "pbm", -1, "pbm"},
            {mono, "xbm", -1, "xbm"},          {couleurs, "bmp", -1, "24.bmp"},
        };
        for (const auto &e : ecrits)
            cas.push_back({dims + QLatin1Char('_') + QLatin1String(e.Nom),
                           Ecrire(e.Image, e.Format, e.Qualite)});
        // A DIB is a bitmap without its 14-byte file header, as the clipboard holds it.
        for (const QImage *image : {&couleurs, &mono, &index})
            cas.push_back({dims + QStringLiteral("_%1bits.dib").arg(image->depth()),
                           Ecrire(*image, "bmp").mid(14)});
    }
    cas.push_back({QStringLiteral("rgb565.dib"), Fixture("petit_rgb565.bmp").mid(14)});

    int autres = 0;
    for (const Cas &c : cas) {
        ASSERT_FALSE(c.Octets.isEmpty()) << c.Nom.toStdString();
        const QImage attendue = LectureDirecte(c.Octets, c.Nom);
        ASSERT_FALSE(attendue.isNull()) << c.Nom.toStdString();
        const ImageLue lue = LireFichierImage(Poser(maison, c.Nom, c.Octets));
        EXPECT_EQ(lue.Issue, IssueLectureImage::Lue) << c.Nom.toStdString();
        EXPECT_EQ(lue.Image, attendue) << c.Nom.toStdString();
        for (const qsizetype n : Coupes(c.Octets.size())) {
            const ImageLue coupee = LireFichierImage(
                Poser(maison, QStringLiteral("coupee_") + c.Nom, c.Octets.left(n)));
            if (coupee.Issue == IssueLectureImage::Lue && coupee.Image != attendue) {
                ++autres;
                ADD_FAILURE() << c.Nom.toStdString() << " cut to " << n << " of " << c.Octets.size()
                              << " bytes is read as another picture";
            }
        }
    }
    EXPECT_EQ(autres, 0);
}

// Bitmaps read the way the decoder reads them: the palette and masks come after the header
// whatever the pixel offset says; an unknown header size is the short layout; run-length pixels
// end at their end-of-bitmap code, whatever size the header gives them; the pixel limit holds for
// rows stored top-down. Each file is refused when cut anywhere in its pixels.
TEST(LectureImage, BitmapsLusCommeLeDecodeur)
{
    TempHome maison;
    const QByteArray palette8 = Ecrire(Motif(QSize(37, 23), QImage::Format_Indexed8, 40), "bmp");
    const auto avecMot = [](QByteArray octets, int position, uint32_t valeur) {
        qToLittleEndian(valeur, octets.data() + position);
        return octets;
    };
    const QByteArray rle8 = Bmp(40, 64, 64, 8, 1, NoirEtBlanc, Rle8Bandes());
    QByteArray palette16;
    for (int k = 0; k < 16; ++k)
        Ajouter<uint32_t>(palette16, uint32_t(k * 0x111111));
    // Two rows of 8 pixels of RLE4: a run of alternating values, then 8 values as they are.
    const QByteArray rle4 =
        Bmp(40, 8, 2, 4, 2, palette16, QByteArray("\x08\x12\0\0\0\x08\x34\x56\x78\x9a\0\1", 12));
    // Rows closed by end-of-line codes only: the last one ends the pixels.
    const QByteArray rleSansFin =
        Bmp(40, 4, 2, 8, 1, NoirEtBlanc, QByteArray("\x04\1\0\0\x04\0\0\0", 8));
    // A 16-byte header, read as the short layout (then 4 bytes nobody reads), 3 x 2 at 24 bits.
    // Taken as the long layout its fields give a width and a height of millions of pixels.
    QByteArray court("BM");
    Ajouter<uint32_t>(court, 14 + 16 + 2 * 12);
    Ajouter<uint32_t>(court, 0);
    Ajouter<uint32_t>(court, 14 + 16);
    Ajouter<uint32_t>(court, 16);
    for (uint16_t v : {3, 2, 1, 24, 32, 0})
        Ajouter<uint16_t>(court, v);
    court += QByteArray(2 * 12, '\x5a');
    // The same short layout at 3000 x 32767 and 32 bits (under the pixel limit) in 48 bytes; read
    // as the long layout, width times height overflows 64 bits.
    QByteArray courtEnorme("BM");
    for (uint32_t v : {48u, 0u, 30u, 16u})
        Ajouter<uint32_t>(courtEnorme, v);
    for (uint16_t v : {3000, 32767, 1, 32, 0xFFFF, 0})
        Ajouter<uint16_t>(courtEnorme, v);
    courtEnorme += QByteArray(6, '\0');
    // An OS/2 bitmap of 8 bits a pixel: a palette of 256 entries of 3 bytes (blue, green, red),
    // 5 x 3 pixels in rows of 8 bytes.
    QByteArray palette3, indices;
    for (int k = 0; k < 256; ++k)
        palette3 += Octets({uchar(k), uchar(255 - k), uchar(k / 2)});
    for (int k = 0; k < 3 * 8; ++k)
        indices += char(k * 37 + 11);
    const QByteArray os2 = Bmp(12, 5, 3, 8, 0, palette3, indices);

    const struct
    {
        const char *Nom;
        QByteArray Octets;
        IssueLectureImage Issue;
        qsizetype DebutPixels; // cuts from here on are refused; 0 for no cuts
    } cas[] = {
        // The pixel offset pointing at the start of the file or inside the palette.
        {"decalage_0.bmp", avecMot(palette8, 10, 0), IssueLectureImage::Lue, 54 + 256 * 4},
        {"decalage_54.bmp", avecMot(palette8, 10, 54), IssueLectureImage::Lue, 54 + 256 * 4},
        {"rle8.bmp", rle8, IssueLectureImage::Lue, 62},
        {"rle8_taille_0.bmp", avecMot(rle8, 34, 0), IssueLectureImage::Lue, 62},
        {"rle8_taille_moitie.bmp", avecMot(rle8, 34, 128), IssueLectureImage::Lue, 62},
        {"rle8_taille_plus_1.bmp", avecMot(rle8, 34, 257), IssueLectureImage::Lue, 62},
        {"rle4.bmp", rle4, IssueLectureImage::Lue, 14 + 40 + 64},
        {"rle_fins_de_ligne.bmp", rleSansFin, IssueLectureImage::Lue, 62},
        {"entete_16.bmp", court, IssueLectureImage::Lue, 30},
        {"os2_palette.bmp", os2, IssueLectureImage::Lue, 14 + 12 + 768},
        {"entete_16_enorme.bmp", courtEnorme, IssueLectureImage::Incomplete, 0},
        // Top-down, 10001 x 10001: complete, and 118 bytes of it.
        {"haut_en_bas.bmp", EnteteBmp(10001, -10001) + QByteArray(10001 * 1252, '\0'),
         IssueLectureImage::TropGrande, 0},
        {"haut_en_bas_court.bmp", Bmp(40, 11000, -11000, 32, 0, {}, QByteArray(64, '\0')),
         IssueLectureImage::TropGrande, 0},
    };
    int fautes = 0;
    for (const auto &c : cas) {
        const ImageLue lue = LireFichierImage(Poser(maison, QLatin1String(c.Nom), c.Octets));
        EXPECT_EQ(lue.Issue, c.Issue) << c.Nom;
        fautes += lue.Issue != c.Issue;
        if (c.Issue == IssueLectureImage::Lue) {
            EXPECT_EQ(lue.Image, LectureDirecte(c.Octets, QLatin1String(c.Nom))) << c.Nom;
        }
        for (qsizetype n = c.DebutPixels; n > 0 && n < c.Octets.size(); ++n) {
            const ImageLue coupee =
                LireFichierImage(Poser(maison, QStringLiteral("coupee.bmp"), c.Octets.left(n)));
            EXPECT_EQ(coupee.Issue, IssueLectureImage::Incomplete) << c.Nom << " cut to " << n;
            fautes += coupee.Issue != IssueLectureImage::Incomplete;
        }
    }
    EXPECT_EQ(fautes, 0);

    // The OS/2 bitmap's colours are its palette's, by the index of each pixel (rows bottom-up).
    const QImage couleurs = LireFichierImage(maison.file(QStringLiteral("os2_palette.bmp"))).Image;
    ASSERT_EQ(couleurs.size(), QSize(5, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) {
            const int k = uchar(indices[(2 - y) * 8 + x]);
            EXPECT_EQ(couleurs.pixel(x, y), qRgb(k / 2, 255 - k, k)) << x << ", " << y;
        }
}

namespace {

// A picture's palette indices, one hexadecimal digit a pixel ('?' above 15), rows top-down
// separated by '/'.
std::string Indices(const QImage &image)
{
    if (image.format() != QImage::Format_Indexed8)
        return image.isNull() ? "(none)" : "(not indexed)";
    std::string indices;
    for (int y = 0; y < image.height(); ++y) {
        if (y > 0)
            indices += '/';
        for (int x = 0; x < image.width(); ++x) {
            const int k = image.pixelIndex(x, y);
            indices += k < 16 ? "0123456789abcdef"[k] : '?';
        }
    }
    return indices;
}

} // namespace

// Run-length bitmaps whose data leave pixels unwritten, complete as their format says: an early
// end-of-bitmap code, rows closed early by an end of line, a move. The decoder leaves those pixels
// as whatever memory held; they read as palette index 0, the same picture every time: here, and in
// child processes whose heap is filled with other bytes.
TEST(LectureImage, UnBitmapRleSeLitPareilQuelleQueSoitLaMemoire)
{
    QByteArray palette;
    for (int k = 0; k < 16; ++k)
        Ajouter<uint32_t>(palette, uint32_t(0x102030 + k * 0x0E0D0C));
    // Rows bottom-up in the data; a move (0 2 dx dy) goes right and up.
    const QByteArray saut8 = Octets({2, 4, 0, 2, 2, 1, 2, 6, 0, 1});
    const struct
    {
        const char *Nom;
        QByteArray Octets;
        const char *Attendu; // rows top-down
    } cas[] = {
        {"rle8_fin_tot.bmp", Bmp(40, 6, 3, 8, 1, palette, Octets({6, 5, 0, 1})),
         "000000/000000/555555"},
        {"rle8_lignes_courtes.bmp",
         Bmp(40, 6, 3, 8, 1, palette, Octets({2, 7, 0, 0, 0, 0, 3, 9, 0, 0})),
         "999000/000000/770000"},
        {"rle8_saut.bmp", Bmp(40, 6, 3, 8, 1, palette, saut8), "000000/000066/440000"},
        {"rle8_saut_haut_en_bas.bmp", Bmp(40, 6, -3, 8, 1, palette, saut8), "440000/000066/000000"},
        {"rle4_fin_tot.bmp", Bmp(40, 5, 3, 4, 2, palette, Octets({5, 0x12, 0, 1})),
         "00000/00000/12121"},
        // The last row: three values as they are, then an end of line.
        {"rle4_lignes_courtes.bmp",
         Bmp(40, 5, 3, 4, 2, palette, Octets({3, 0x34, 0, 0, 0, 0, 0, 3, 0x56, 0x70, 0, 0})),
         "56700/00000/34300"},
        {"rle4_saut.bmp",
         Bmp(40, 5, 3, 4, 2, palette, Octets({2, 0xab, 0, 2, 1, 1, 2, 0xcd, 0, 1})),
         "00000/000cd/ab000"},
    };

    const QString dossier = qEnvironmentVariable("TARVELO_DOSSIER_RLE");
    if (!dossier.isEmpty()) {
        // A child process: what it reads, for its parent to compare.
        for (const auto &c : cas) {
            QFile f(dossier + QLatin1Char('/') + QLatin1String(c.Nom) + QLatin1Char('.') +
                    qEnvironmentVariable("MALLOC_PERTURB_"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const ImageLue lue =
                LireFichierImage(dossier + QLatin1Char('/') + QLatin1String(c.Nom));
            f.write(QByteArray::fromStdString(Indices(lue.Image)));
        }
        return;
    }

    TempHome maison;
    for (const auto &c : cas) {
        const ImageLue lue = LireFichierImage(Poser(maison, QLatin1String(c.Nom), c.Octets));
        EXPECT_EQ(lue.Issue, IssueLectureImage::Lue) << c.Nom;
        EXPECT_EQ(Indices(lue.Image), c.Attendu) << c.Nom;
    }
    // The heap's fresh blocks filled with the complement of each value (every block: the thread
    // cache, which hands blocks back as they were, is off).
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filtre =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));
    for (const char *remplissage : {"1", "85", "170"}) {
        QProcess enfant;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TARVELO_DOSSIER_RLE"), maison.path());
        env.insert(QStringLiteral("MALLOC_PERTURB_"), QLatin1String(remplissage));
        env.insert(QStringLiteral("GLIBC_TUNABLES"), QStringLiteral("glibc.malloc.tcache_count=0"));
        enfant.setProcessEnvironment(env);
        enfant.setProcessChannelMode(QProcess::MergedChannels);
        enfant.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), {filtre});
        ASSERT_TRUE(enfant.waitForFinished(120000)) << remplissage;
        ASSERT_EQ(enfant.exitStatus(), QProcess::NormalExit) << remplissage;
        ASSERT_EQ(enfant.exitCode(), 0) << enfant.readAll().toStdString();
        for (const auto &c : cas) {
            QFile f(
                maison.file(QLatin1String(c.Nom) + QLatin1Char('.') + QLatin1String(remplissage)));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.Nom;
            EXPECT_EQ(f.readAll().toStdString(), c.Attendu)
                << c.Nom << " with its heap filled with ~" << remplissage;
        }
    }
}

// A GIF whose frames are all complete is read whether its trailer byte is there or not, as its
// decoder reads it; one cut inside a frame is refused.
TEST(LectureImage, UnGifSansSonOctetDeFinEstLu)
{
    TempHome maison;
    const QByteArray gif = Fixture("petit.gif");
    const QByteArray anime = Fixture("petit_anime.gif");
    ASSERT_TRUE(gif.endsWith(";") && anime.endsWith(";"));
    const QByteArray commentaire = Octets({0x21, 0xFE, 3, 'a', 'b', 'c', 0});
    const struct
    {
        const char *Nom;
        QByteArray Octets;
        IssueLectureImage Issue;
        QByteArray Entier; // the same picture with its trailer
    } cas[] = {
        {"sans_fin.gif", gif.chopped(1), IssueLectureImage::Lue, gif},
        {"anime_sans_fin.gif", anime.chopped(1), IssueLectureImage::Lue, anime},
        {"commentaire_sans_fin.gif", gif.chopped(1) + commentaire, IssueLectureImage::Lue, gif},
        // Without the end of its data blocks, then inside them.
        {"coupe_fin_des_blocs.gif", gif.chopped(2), IssueLectureImage::Incomplete, {}},
        {"coupe_dans_l_image.gif", gif.chopped(3), IssueLectureImage::Incomplete, {}},
        {"anime_coupe_dans_la_seconde.gif", anime.chopped(12), IssueLectureImage::Incomplete, {}},
    };
    for (const auto &c : cas) {
        const ImageLue lue = LireFichierImage(Poser(maison, QLatin1String(c.Nom), c.Octets));
        EXPECT_EQ(lue.Issue, c.Issue) << c.Nom;
        if (c.Issue == IssueLectureImage::Lue)
            EXPECT_EQ(lue.Image, LectureDirecte(c.Entier, QStringLiteral("a.gif"))) << c.Nom;
        else
            EXPECT_TRUE(lue.Image.isNull()) << c.Nom;
    }
}

// A few bytes whose header promises a huge picture are refused before any decoder reads them,
// so refusing costs no memory: a top-down bitmap, a file named .gif that a GIF decoder would walk
// frame by frame to tell what it is, an XBM whose size the decoder reads by decoding it. A file
// longer than any picture the import reads is refused by its length, unread; one it has no room
// to read is refused as too large.
TEST(LectureImage, UnFichierDeQuelquesOctetsNeCouteRien)
{
    TempHome maison;
    QByteArray gif("GIF00a"); // not a GIF signature: the decoder is chosen by the name
    for (uint16_t v : {11308, 11308})
        Ajouter<uint16_t>(gif, v);
    gif += QByteArray("\x80\0\0\0\0\0\xff\xff\xff", 9);
    while (gif.size() < 121) {
        gif += QByteArray("\x21\xF9\x04\x00\x00\x00\x00\x00\x2C\0\0\0\0", 13);
        for (uint16_t v : {11308, 11308})
            Ajouter<uint16_t>(gif, v);
        gif += QByteArray("\0\2\2\x4C\1\0", 6);
    }
    gif = gif.left(121) + ';';
    QByteArray xbm =
        "#define a_width 32767\n#define a_height 32767\nstatic char a_bits[] = {\n0x00 };\n";
    const struct
    {
        const char *Nom;
        QByteArray Octets;
        IssueLectureImage Issue;
    } cas[] = {
        {"enorme.bmp", Bmp(40, 11000, -11000, 32, 0, {}, QByteArray(64, '\0')),
         IssueLectureImage::TropGrande},
        {"enorme.gif", gif, IssueLectureImage::Illisible},
        {"enorme.xbm", xbm, IssueLectureImage::TropGrande},
    };
    for (const auto &c : cas) {
        const auto [issue, memoire] = LireAPart(Poser(maison, QLatin1String(c.Nom), c.Octets));
        EXPECT_EQ(issue, c.Issue) << c.Nom << ", " << c.Octets.size() << " bytes";
        EXPECT_LT(memoire, 64) << c.Nom << ": MB taken to refuse it";
    }

    // A complete picture, then a hole (nothing on disk) to one byte past the limit.
    const QString longue = Poser(maison, QStringLiteral("longue.png"), Fixture("logo.png"));
    ASSERT_TRUE(QFile::resize(longue, OctetsImageMaxi + 1));
    const auto [issue, memoire] = LireAPart(longue);
    EXPECT_EQ(issue, IssueLectureImage::TropGrande);
    EXPECT_LT(memoire, 64) << "MB taken to refuse it";
    // 1 GB, under the limit, with room for 256 MB.
    ASSERT_TRUE(QFile::resize(longue, int64_t(1) << 30));
    EXPECT_EQ(LireAPart(longue, 256).first, IssueLectureImage::TropGrande);
}

// A JPEG may put 0xFF fill bytes before any marker, its end-of-image marker too: the file is
// complete all the same.
TEST(LectureImage, OctetsDeRemplissageJpeg)
{
    TempHome maison;
    const QByteArray jpeg = Ecrire(Motif(QSize(33, 17), QImage::Format_RGB32, 8), "jpeg", 60);
    ASSERT_TRUE(jpeg.endsWith("\xff\xd9"));
    QByteArray rempli = jpeg;
    rempli.insert(rempli.size() - 2, "\xff\xff\xff");
    rempli.insert(rempli.indexOf("\xff\xda"), "\xff\xff");
    rempli.insert(rempli.indexOf("\xff\xdb"), "\xff");
    const ImageLue lue = LireFichierImage(Poser(maison, QStringLiteral("rempli.jpg"), rempli));
    EXPECT_EQ(lue.Issue, IssueLectureImage::Lue);
    EXPECT_EQ(lue.Image, LectureDirecte(jpeg, QStringLiteral("a.jpg")));
    // Fill bytes with no marker after them end nothing.
    EXPECT_EQ(
        LireFichierImage(Poser(maison, QStringLiteral("sans_fin.jpg"), rempli.chopped(1))).Issue,
        IssueLectureImage::Incomplete);
}

TEST(LectureImage, LeFiltreOffreChaqueTypeExamineEtTousLesFichiers)
{
    const QStringList parties = FiltreImportImage().split(u'|');
    ASSERT_EQ(parties.size(), 4);
    EXPECT_EQ(parties[0], QStringLiteral("Images"));
    // Every format examined that the installed decoders read (the GIF and JPEG ones are
    // plugins), BMP and JPEG first; none whose completeness is not examined.
    EXPECT_EQ(parties[1], QStringLiteral("*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.pbm;*.pgm;*.ppm;*.xbm"));
    EXPECT_EQ(parties[2], QStringLiteral("Tous les fichiers"));
    EXPECT_EQ(parties[3], QStringLiteral("*"));
}

// A picture of a format not examined is refused even through "all files": an icon, an XPM, a
// drawing.
TEST(LectureImage, UnFormatNonExamineEstRefuse)
{
    TempHome maison;
    const QImage image = Motif(QSize(16, 16), QImage::Format_RGB32, 0);
    const struct
    {
        const char *Nom;
        QByteArray Octets;
    } cas[] = {
        {"icone.ico", Ecrire(image, "ico")},
        {"image.xpm", Ecrire(image, "xpm")},
        {"dessin.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                       "<rect width='8' height='8'/></svg>"},
    };
    for (const auto &c : cas) {
        ASSERT_FALSE(LectureDirecte(c.Octets, QLatin1String(c.Nom)).isNull()) << c.Nom;
        EXPECT_EQ(LireFichierImage(Poser(maison, QLatin1String(c.Nom), c.Octets)).Issue,
                  IssueLectureImage::Illisible)
            << c.Nom;
    }
}

namespace {

// Another program saving the file again while the import reads it, made deterministic: once
// armed, the probe cuts the file to a given length as soon as the reading has its bytes: right
// after a read of it returns, or at the first touch of a mapping of it (kept unreadable until then,
// so that the cut falls after every size the reading asked for).
struct SondeCoupure
{
    dev_t Peripherique = 0;
    ino_t Noeud = 0;
    int Ecriture = -1; // the file, open for writing
    off_t Longueur = 0;
    bool Armee = false;
    volatile sig_atomic_t Coupee = 0;
    char *Carte = nullptr;
    size_t TailleCarte = 0;
} sonde;

bool EstLeFichierSonde(int fd)
{
    struct stat s
    {
    };
    return sonde.Armee && !sonde.Coupee && ::fstat(fd, &s) == 0 && s.st_dev == sonde.Peripherique &&
           s.st_ino == sonde.Noeud;
}

void CouperLeFichierSonde()
{
    sonde.Coupee = ::ftruncate(sonde.Ecriture, sonde.Longueur) == 0;
}

void AuPremierAccesALaCarte(int, siginfo_t *info, void *)
{
    char *adresse = static_cast<char *>(info->si_addr);
    if (sonde.Carte == nullptr || adresse < sonde.Carte ||
        adresse >= sonde.Carte + sonde.TailleCarte) {
        ::signal(SIGSEGV, SIG_DFL); // any other fault stays one
        return;
    }
    CouperLeFichierSonde();
    ::mprotect(sonde.Carte, sonde.TailleCarte, PROT_READ);
    sonde.Carte = nullptr;
}

} // namespace

// The C library's entries that the file reading reaches through Qt: passed on, then the probe.
extern "C" ssize_t read(int fd, void *tampon, size_t n)
{
    static const auto suivant =
        reinterpret_cast<ssize_t (*)(int, void *, size_t)>(::dlsym(RTLD_NEXT, "read"));
    const ssize_t lus = suivant(fd, tampon, n);
    if (lus > 0 && EstLeFichierSonde(fd))
        CouperLeFichierSonde();
    return lus;
}

extern "C" void *mmap64(void *adresse, size_t n, int protection, int drapeaux, int fd,
                        off64_t decalage) noexcept
{
    static const auto suivant = reinterpret_cast<void *(*)(void *, size_t, int, int, int, off64_t)>(
        ::dlsym(RTLD_NEXT, "mmap64"));
    void *carte = suivant(adresse, n, protection, drapeaux, fd, decalage);
    if (carte != MAP_FAILED && fd >= 0 && sonde.Carte == nullptr && EstLeFichierSonde(fd) &&
        ::mprotect(carte, n, PROT_NONE) == 0) {
        sonde.Carte = static_cast<char *>(carte);
        sonde.TailleCarte = n;
    }
    return carte;
}

// A file cut by another program while the import reads it (a download still running, an editor
// saving it again) kills nothing: the picture as it was when read is given, or the file is refused
// as cut short. The bytes examined are the bytes decoded, whatever the file holds afterwards.
TEST(LectureImage, UnFichierCoupePendantSaLectureNeTuePasLeProgramme)
{
    TempHome maison;
    const QImage motif = Motif(QSize(400, 300), QImage::Format_RGB32, 16);
    const QByteArray bmp = Ecrire(motif, "bmp");
    const QByteArray png = Ecrire(motif, "png");
    const struct
    {
        const char *Nom;
        QByteArray Octets;
        off_t Longueur; // after the cut
    } cas[] = {
        {"vide.bmp", bmp, 0},
        {"moitie.bmp", bmp, bmp.size() / 2},
        {"moitie.png", png, png.size() / 2},
    };
    for (const auto &c : cas) {
        const QString chemin = Poser(maison, QLatin1String(c.Nom), c.Octets);
        const QImage attendue = LectureDirecte(c.Octets, QLatin1String(c.Nom));
        struct stat s
        {
        };
        ASSERT_EQ(::stat(QFile::encodeName(chemin).constData(), &s), 0);
        const pid_t enfant = fork();
        if (enfant == 0) {
            sonde.Peripherique = s.st_dev;
            sonde.Noeud = s.st_ino;
            sonde.Ecriture = ::open(QFile::encodeName(chemin).constData(), O_WRONLY);
            sonde.Longueur = c.Longueur;
            struct sigaction action
            {
            };
            action.sa_sigaction = AuPremierAccesALaCarte;
            action.sa_flags = SA_SIGINFO;
            ::sigaction(SIGSEGV, &action, nullptr);
            sonde.Armee = true;
            const ImageLue lue = LireFichierImage(chemin);
            sonde.Armee = false;
            const bool entiere = lue.Issue == IssueLectureImage::Lue && lue.Image == attendue;
            const bool refusee = lue.Issue == IssueLectureImage::Incomplete && lue.Image.isNull();
            _exit(!sonde.Coupee ? 2 : entiere || refusee ? 0 : 3);
        }
        int statut = 0;
        ASSERT_EQ(waitpid(enfant, &statut, 0), enfant);
        EXPECT_EQ(QFileInfo(chemin).size(), c.Longueur) << c.Nom;
        if (!WIFEXITED(statut)) {
            ADD_FAILURE() << c.Nom << ": killed by signal " << WTERMSIG(statut);
            continue;
        }
        EXPECT_NE(WEXITSTATUS(statut), 2) << c.Nom << ": the file was not cut while read";
        EXPECT_NE(WEXITSTATUS(statut), 3) << c.Nom << ": read as another picture";
    }
}
