#include "vectoriser/model/lecture_image.h"

#include "vectoriser/model/examen_image.h"
#include "vectoriser/model/seuil.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <span>

namespace {

// The formats whose files ExaminerImage checks, BMP and JPEG first, as the dialog offers them.
constexpr const char *FormatsExamines[] = {"bmp", "jpg", "jpeg", "png", "gif",
                                           "pbm", "pgm", "ppm",  "xbm"};

} // namespace

ImageLue LireFichierImage(const QString &chemin)
{
    const QFileInfo info(chemin);
    if (!info.isFile())
        return {IssueLectureImage::PasUnFichier, {}};
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {IssueLectureImage::Illisible, {}};
    QByteArray lus;
    std::span<const uchar> octets;
    if (const uchar *carte = fichier.map(0, fichier.size())) {
        octets = {carte, size_t(fichier.size())};
    } else {
        lus = fichier.readAll();
        octets = {reinterpret_cast<const uchar *>(lus.constData()), size_t(lus.size())};
    }
    // The file is examined before any decoder walks it: its size, then all of its picture.
    const ExamenImage examen =
        ExaminerImage(octets, info.suffix().compare(QLatin1String("dib"), Qt::CaseInsensitive) == 0,
                      PixelsImageMaxi);
    switch (examen.Etat) {
    case EtatExamen::Complete:
        break;
    case EtatExamen::TropGrande:
        return {IssueLectureImage::TropGrande, {}};
    case EtatExamen::Incomplete:
        return {IssueLectureImage::Incomplete, {}};
    case EtatExamen::Illisible:
        return {IssueLectureImage::Illisible, {}};
    }
    // The decoder reads the very bytes examined, with the decoder they were examined for: no
    // other is tried on them.
    QByteArray donnees = QByteArray::fromRawData(reinterpret_cast<const char *>(octets.data()),
                                                 qsizetype(octets.size()));
    QBuffer tampon(&donnees);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, examen.Format);
    lecteur.setAutoDetectImageFormat(false);
    lecteur.setAutoTransform(true);
    // The reader also refuses, before decoding, pictures above its own allocation limit (MB).
    QImageReader::setAllocationLimit(512);
    QImage image;
    if (!lecteur.read(&image) || image.isNull())
        return {IssueLectureImage::Illisible, {}};
    // A picture of another size than its header's was not read as it was examined.
    if (image.size() != examen.Taille && image.size() != examen.Taille.transposed())
        return {IssueLectureImage::Illisible, {}};
    return {IssueLectureImage::Lue, image};
}

QString FiltreImportImage()
{
    const QList<QByteArray> lus = QImageReader::supportedImageFormats();
    QStringList motifs;
    for (const char *format : FormatsExamines)
        if (lus.contains(format))
            motifs.append(QStringLiteral("*.") + QLatin1String(format));
    return QStringLiteral("Images|") + motifs.join(u';') + QStringLiteral("|Tous les fichiers|*");
}
