#pragma once
// Reading a picture file for the vectoriser, and the picture types its import dialog offers.
//
// Only a regular file is opened (a FIFO or a device would block the window until something
// writes to it). Its bytes are examined before any decoder walks them (examen_image.h): the size
// its header gives is checked against PixelsImageMaxi, whatever the sign of its height, so an
// oversized picture costs neither the time nor the memory of its decoding; and a file cut short,
// which the decoders would fill in without an error, is refused unless everything its decoder
// reads is in it. Only the formats examined there are read (BMP and DIB, JPEG, PNG, GIF, PBM, PGM,
// PPM, XBM); any other is refused as unreadable.
#include <QImage>
#include <QString>

enum class IssueLectureImage
{
    Lue,
    PasUnFichier, // missing, a folder, a FIFO, a device
    TropGrande,   // above PixelsImageMaxi pixels by its header
    Incomplete,   // the file ends before its picture does
    Illisible,    // no picture the reader knows, or its decoding failed
};

struct ImageLue
{
    IssueLectureImage Issue = IssueLectureImage::Illisible;
    QImage Image; // null unless Lue
};

// The picture of the file, turned as its orientation tag says.
ImageLue LireFichierImage(const QString &chemin);

// The import dialog's filter ("description|patterns|..."): every picture type read above that the
// installed decoders know, BMP and JPEG first, then all files.
QString FiltreImportImage();
