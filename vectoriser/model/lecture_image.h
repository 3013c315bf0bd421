#pragma once
// Reading a picture file for the vectoriser, and the picture types its import dialog offers.
//
// Only a regular file is opened (a FIFO or a device would block the window until something
// writes to it). The size the file's header gives is checked against PixelsImageMaxi before
// anything is decoded, so an oversized picture costs neither the time nor the memory of its
// decoding. A JPEG or BMP file cut short is decoded by its reader as a picture whose missing part
// is filled in, without an error: such a file is refused when its own data ends before its
// picture does (a JPEG without its end-of-image marker, a BMP shorter than its header's rows).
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

// The import dialog's filter ("description|patterns|..."): every picture type the reader knows,
// BMP and JPEG first, then all files.
QString FiltreImportImage();
