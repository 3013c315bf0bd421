#include "vectoriser/model/lecture_image.h"

#include "vectoriser/model/seuil.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStringList>

namespace {

// A file that notes whether its reader asked for data past its end.
class FichierSurveille : public QFile
{
public:
    using QFile::QFile;
    bool FinDepassee() const { return finDepassee_; }

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        const qint64 lus = QFile::readData(data, maxlen);
        if (lus == 0 && maxlen > 0)
            finDepassee_ = true;
        return lus;
    }

private:
    bool finDepassee_ = false;
};

// Readers that stop at their picture's own end and fill in what a cut-short file lacks; the
// others either fail on it or read to the end of every file.
bool RemplitLesFichiersTronques(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg" || format == "bmp";
}

} // namespace

ImageLue LireFichierImage(const QString &chemin)
{
    if (!QFileInfo(chemin).isFile())
        return {IssueLectureImage::PasUnFichier, {}};
    FichierSurveille fichier(chemin);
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
    const bool remplit = RemplitLesFichiersTronques(lecteur.format());
    QImage image;
    if (!lecteur.read(&image) || image.isNull())
        return {IssueLectureImage::Illisible, {}};
    if (fichier.FinDepassee() && remplit)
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
