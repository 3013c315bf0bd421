#include "vectoriser/model/lecture_image.h"

#include "vectoriser/model/examen_image.h"
#include "vectoriser/model/seuil.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <new>
#include <span>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The formats whose files ExaminerImage checks, BMP and JPEG first, as the dialog offers them.
constexpr const char *FormatsExamines[] = {"bmp", "jpg", "jpeg", "png", "gif",
                                           "pbm", "pgm", "ppm",  "xbm"};

// Fresh memory faults on each of its pages the first time it is written: copying a large file
// into it took several times as long as the copy (bench_lecture_image, the import against the
// decoder alone). Huge pages fault once for 2 MB.
void DemanderGrandesPages(QByteArray &octets)
{
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t debut = (uintptr_t(octets.data()) + page - 1) / page * page;
    const uintptr_t fin = (uintptr_t(octets.data()) + uintptr_t(octets.size())) / page * page;
    if (fin > debut)
        madvise(reinterpret_cast<void *>(debut), fin - debut, MADV_HUGEPAGE);
}

// The file's bytes up to its end as it is now, but no more than the limit and one byte: a file
// that grew past the limit since its size was taken is still seen to be over it. False when a
// read fails.
bool LireOctets(QFile &fichier, QByteArray &octets)
{
    octets.resize(qsizetype(std::min<int64_t>(fichier.size(), OctetsImageMaxi) + 1));
    DemanderGrandesPages(octets);
    int64_t lus = 0;
    while (true) {
        const qint64 n = fichier.read(octets.data() + lus, octets.size() - lus);
        if (n < 0)
            return false;
        lus += n;
        if (n == 0 || lus > OctetsImageMaxi)
            break;
        if (lus == octets.size())
            octets.resize(qsizetype(std::min(2 * lus, OctetsImageMaxi + 1)));
    }
    octets.resize(qsizetype(lus));
    return true;
}

} // namespace

ImageLue LireFichierImage(const QString &chemin)
{
    const QFileInfo info(chemin);
    if (!info.isFile())
        return {IssueLectureImage::PasUnFichier, {}};
    if (info.size() > OctetsImageMaxi)
        return {IssueLectureImage::TropGrande, {}};
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {IssueLectureImage::Illisible, {}};
    // The bytes are read once and everything below works on this copy: a mapping of the file
    // would fault, killing the program, on bytes another program cut from it in the meantime.
    QByteArray donnees;
    try {
        if (!LireOctets(fichier, donnees))
            return {IssueLectureImage::Illisible, {}};
    } catch (const std::bad_alloc &) {
        return {IssueLectureImage::TropGrande, {}};
    }
    fichier.close();
    if (donnees.size() > OctetsImageMaxi)
        return {IssueLectureImage::TropGrande, {}};
    const std::span<const uchar> octets(reinterpret_cast<const uchar *>(donnees.constData()),
                                        size_t(donnees.size()));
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
    EffacerPixelsNonEcrits(octets, examen.Format, image);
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
