// What examining a picture file costs next to decoding it: a 4000 x 3000 picture written by the
// image writer as JPEG, PNG, BMP and PPM, read by the import (examination, then decoding), by the
// image reader alone, and examined alone.
//
//   build/bin/bench_lecture_image
#include "vectoriser/model/lecture_image.h"
#include "vectoriser/model/examen_image.h"
#include "vectoriser/model/seuil.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <span>

namespace {

const char *const Formats[] = {"jpg", "png", "bmp", "ppm"};

// The files, written once: a drawing with gradients, so that the encoders have work to do.
const QString &Fichier(int format)
{
    static QTemporaryDir dossier;
    static QString chemins[std::size(Formats)];
    if (chemins[format].isEmpty()) {
        QImage image(4000, 3000, QImage::Format_RGB32);
        QPainter peintre(&image);
        QLinearGradient degrade(0, 0, 4000, 3000);
        degrade.setColorAt(0, Qt::white);
        degrade.setColorAt(1, Qt::darkBlue);
        peintre.fillRect(image.rect(), degrade);
        peintre.setBrush(Qt::red);
        for (int k = 0; k < 40; ++k)
            peintre.drawEllipse(QPoint(100 * k, 75 * k), 150, 90);
        peintre.end();
        chemins[format] =
            dossier.filePath(QStringLiteral("image.") + QLatin1String(Formats[format]));
        image.save(chemins[format], nullptr, 85);
    }
    return chemins[format];
}

void Import(benchmark::State &etat)
{
    const QString &chemin = Fichier(int(etat.range(0)));
    for (auto _ : etat) {
        const ImageLue lue = LireFichierImage(chemin);
        if (lue.Issue != IssueLectureImage::Lue)
            etat.SkipWithError("not read");
        benchmark::DoNotOptimize(lue.Image.constBits());
    }
    etat.SetLabel(Formats[etat.range(0)]);
}

void DecodeurSeul(benchmark::State &etat)
{
    const QString &chemin = Fichier(int(etat.range(0)));
    for (auto _ : etat) {
        QImageReader lecteur(chemin);
        const QImage image = lecteur.read();
        benchmark::DoNotOptimize(image.constBits());
    }
    etat.SetLabel(Formats[etat.range(0)]);
}

void ExamenSeul(benchmark::State &etat)
{
    QFile fichier(Fichier(int(etat.range(0))));
    fichier.open(QIODevice::ReadOnly);
    const QByteArray octets = fichier.readAll();
    const std::span<const uchar> vue(reinterpret_cast<const uchar *>(octets.constData()),
                                     size_t(octets.size()));
    for (auto _ : etat)
        benchmark::DoNotOptimize(ExaminerImage(vue, false, PixelsImageMaxi).Etat);
    etat.SetBytesProcessed(int64_t(etat.iterations()) * octets.size());
    etat.SetLabel(Formats[etat.range(0)]);
}

} // namespace

BENCHMARK(Import)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeurSeul)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(ExamenSeul)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
