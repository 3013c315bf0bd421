#pragma once
// A picture file examined by its own bytes, before any decoder walks it: which decoder reads it,
// the size its header promises, and whether every byte that decoder will read is in the file.
//
// The decoders fill in what a file cut short lacks (with the background, or with whatever memory
// held) and some walk a whole file to answer its size, so both questions are answered here, the
// way each decoder reads its format: a few bytes claiming a huge picture cost nothing, and a
// picture is read only when all of it is there.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <span>

enum class EtatExamen
{
    Complete,
    TropGrande, // above the pixel limit by its header
    Incomplete, // the file ends before what its decoder reads
    Illisible,  // no format examined here, or a header its decoder refuses
};

struct ExamenImage
{
    EtatExamen Etat = EtatExamen::Illisible;
    // The decoder to read it with, as the image reader names it ("bmp", "dib", "jpeg", "png",
    // "gif", "pbm", "pgm", "ppm", "xbm"); empty when the format is not one examined here.
    QByteArray Format;
    QSize Taille; // by its header, when Complete
};

// `nommeDib`: the file's name ends in .dib, which the reader takes as a bitmap without its file
// header whatever it holds.
ExamenImage ExaminerImage(std::span<const uchar> octets, bool nommeDib, int64_t pixelsMaxi);

// A run-length bitmap may leave pixels unwritten (an end-of-bitmap code before its last row, rows
// closed early, moves over pixels), which its decoder leaves as whatever memory held: the same
// file would read as another picture, and trace other profiles, from one time to the next. Here
// they take palette index 0 in `image`, the decoder's picture of these bytes examined as `format`.
// Index 0 is what the format's convention gives them (the pixels are written over zeroed memory),
// what the programs that skip pixels count on and what most other readers show: the picture traced
// is the one the user sees in them and in the preview, dark or light. White would be a colour of
// our own, perhaps outside the palette, and a picture other than the file's. Nothing for any other
// picture.
void EffacerPixelsNonEcrits(std::span<const uchar> octets, const QByteArray &format, QImage &image);
