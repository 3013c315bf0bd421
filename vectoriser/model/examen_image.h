#pragma once
// A picture file examined by its own bytes, before any decoder walks it: which decoder reads it,
// the size its header promises, and whether every byte that decoder will read is in the file.
//
// The decoders fill in what a file cut short lacks (with the background, or with whatever memory
// held) and some walk a whole file to answer its size, so both questions are answered here, the
// way each decoder reads its format: a few bytes claiming a huge picture cost nothing, and a
// picture is read only when all of it is there.
#include <QByteArray>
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
