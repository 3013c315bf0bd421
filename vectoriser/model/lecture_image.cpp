#include "vectoriser/model/lecture_image.h"

#include "vectoriser/model/seuil.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

namespace {

// Walks the JPEG's markers, skipping each segment by its length and each scan's entropy-coded
// data, to its end-of-image marker. Stray bytes between markers are passed over as the decoder
// does.
bool JpegComplet(std::span<const uchar> o)
{
    size_t i = 0;
    while (true) {
        if (i >= o.size())
            return false;
        const void *ff = std::memchr(o.data() + i, 0xFF, o.size() - i);
        if (ff == nullptr)
            return false;
        i = size_t(static_cast<const uchar *>(ff) - o.data());
        while (i < o.size() && o[i] == 0xFF)
            ++i;
        if (i >= o.size())
            return false;
        const uchar marqueur = o[i++];
        if (marqueur == 0xD9)
            return true;
        // A stuffed zero or a restart marker inside a scan, the start of image, TEM: no length.
        if (marqueur == 0x00 || marqueur == 0x01 || (marqueur >= 0xD0 && marqueur <= 0xD8))
            continue;
        if (i + 2 > o.size())
            return false;
        i += size_t(o[i]) << 8 | o[i + 1];
    }
}

// A BMP's pixels end where its header says: rows padded to 4 bytes from the pixel offset (never
// inside the headers), or, compressed, the image size the header gives. A type the reader does not
// decode promises no length.
bool BmpComplet(std::span<const uchar> o)
{
    constexpr size_t EnteteFichier = 14;
    if (o.size() < EnteteFichier + 16)
        return false;
    const auto u16 = [&](size_t k) { return qFromLittleEndian<quint16>(o.data() + k); };
    const auto u32 = [&](size_t k) { return qFromLittleEndian<quint32>(o.data() + k); };
    const quint32 entete = u32(14);
    int64_t largeur, hauteur;
    uint32_t bits, compression = 0, tailleImage = 0;
    if (entete == 12) {
        largeur = qint16(u16(18));
        hauteur = qint16(u16(20));
        bits = u16(24);
    } else {
        if (o.size() < EnteteFichier + 24)
            return false;
        largeur = qint32(u32(18));
        hauteur = qint32(u32(22));
        bits = u16(28);
        compression = u32(30);
        tailleImage = u32(34);
    }
    const int64_t debut = std::max<int64_t>(u32(10), int64_t(EnteteFichier) + entete);
    int64_t fin;
    switch (compression) {
    case 0: // RGB
    case 3: // bit fields
    case 6: // bit fields with alpha
        fin = debut + (largeur * bits + 31) / 32 * 4 * std::abs(hauteur);
        break;
    case 1: // RLE8
    case 2: // RLE4
        fin = debut + tailleImage;
        break;
    default:
        return true;
    }
    return int64_t(o.size()) >= fin;
}

// JPEG and BMP readers stop at their picture's own end and fill in what a cut-short file lacks,
// without an error; the others either fail on it or read to the end of every file. So the file
// itself tells whether it holds its whole picture.
bool ImageComplete(QFile &fichier, const QByteArray &format)
{
    const bool jpeg = format == "jpeg" || format == "jpg";
    if (!jpeg && format != "bmp")
        return true;
    QByteArray lus;
    std::span<const uchar> octets;
    if (const uchar *carte = fichier.map(0, fichier.size())) {
        octets = {carte, size_t(fichier.size())};
    } else {
        fichier.seek(0);
        lus = fichier.readAll();
        octets = {reinterpret_cast<const uchar *>(lus.constData()), size_t(lus.size())};
    }
    return jpeg ? JpegComplet(octets) : BmpComplet(octets);
}

} // namespace

ImageLue LireFichierImage(const QString &chemin)
{
    if (!QFileInfo(chemin).isFile())
        return {IssueLectureImage::PasUnFichier, {}};
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {IssueLectureImage::Illisible, {}};
    QImageReader lecteur(&fichier);
    lecteur.setAutoTransform(true);
    // The reader also refuses, before decoding, pictures above its own allocation limit (MB).
    QImageReader::setAllocationLimit(512);
    const QSize taille = lecteur.size();
    if (taille.isValid() && int64_t(taille.width()) * int64_t(taille.height()) > PixelsImageMaxi)
        return {IssueLectureImage::TropGrande, {}};
    // Asked before the reading: once the picture is read the reader no longer names it.
    const QByteArray format = lecteur.format();
    QImage image;
    if (!lecteur.read(&image) || image.isNull())
        return {IssueLectureImage::Illisible, {}};
    if (!ImageComplete(fichier, format))
        return {IssueLectureImage::Incomplete, {}};
    return {IssueLectureImage::Lue, image};
}

QString FiltreImportImage()
{
    QStringList motifs = {QStringLiteral("*.bmp"), QStringLiteral("*.jpg")};
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        const QString motif = QStringLiteral("*.") + QString::fromLatin1(format).toLower();
        if (!motifs.contains(motif))
            motifs.append(motif);
    }
    return QStringLiteral("Images|") + motifs.join(u';') + QStringLiteral("|Tous les fichiers|*");
}
