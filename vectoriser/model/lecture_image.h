#pragma once
// Reading a picture file for the vectoriser, and the picture types its import dialog offers.
//
// Only a regular file is opened (a FIFO or a device would block the window until something
// writes to it), and it is read once into memory: the copy is examined and decoded, so nothing
// another program does to the file meanwhile (a download still running, an editor saving it
// again) reaches either. Its bytes are examined before any decoder walks them (examen_image.h):
// the size its header gives is checked against PixelsImageMaxi, whatever the sign of its height,
// so an oversized picture costs neither the time nor the memory of its decoding; and a file cut
// short, which the decoders would fill in without an error, is refused unless everything its
// decoder reads is in it. Only the formats examined there are read (BMP and DIB, JPEG, PNG, GIF,
// PBM, PGM, PPM, XBM); any other is refused as unreadable.
#include "vectoriser/model/seuil.h"

#include <QImage>
#include <QString>

#include <cstdint>

// Longest file read, in bytes. A picture of PixelsImageMaxi pixels takes at most 18 bytes a pixel
// in the most verbose format read (text PPM: three values up to 65535, each with its space); only
// comments or blocks no decoder reads make a file longer, so a longer one is refused unread.
inline constexpr int64_t OctetsImageMaxi = 20 * PixelsImageMaxi;

enum class IssueLectureImage
{
    Lue,
    PasUnFichier, // missing, a folder, a FIFO, a device
    TropGrande,   // above PixelsImageMaxi pixels by its header, or a file over OctetsImageMaxi
    Incomplete,   // the file ends before its picture does
    Illisible,    // no picture the reader knows, or its decoding failed
};

struct ImageLue
{
    IssueLectureImage Issue = IssueLectureImage::Illisible;
    QImage Image; // null unless Lue
};

// The picture of the file, turned as its orientation tag says; the pixels a run-length bitmap
// leaves unwritten are palette index 0 (examen_image.h), so that a file reads the same every time.
ImageLue LireFichierImage(const QString &chemin);

// The import dialog's filter ("description|patterns|..."): every picture type read above that the
// installed decoders know, BMP and JPEG first, then all files.
QString FiltreImportImage();
