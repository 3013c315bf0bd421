#pragma once
// Pixels and threshold: a picture becomes 32-bit RGB pixels, then black and white by luminance,
// either as a picture (the preview) or as the ink matrix the contour tracing walks.
//
// Ink test, in exact integers: a pixel (R, G, B) is ink when
//     299 R + 587 G + 114 B < 1000 T          (T the threshold, 1 to 200)
// that is luminance 0.299 R + 0.587 G + 0.114 B strictly below T, without the rounding of a
// floating-point luminance (47 grey levels equal to a threshold came out just below it, against
// "equal is background").
//
// Matrix layout: cells (x, y) for x = 0 .. W + 1 and y = 0 .. H + 1, stored row by row from
// y = 0 (index y * (W + 2) + x). The picture's pixel in row r from the top and column c from the
// left (both from 1) is the cell (c, H + 1 - r): the bottom row of the picture is y = 1, Y grows
// upwards. 1 = ink, 0 = background; the outer ring of cells stays 0.
#include "vectoriser/model/traitement.h"

#include <QImage>

#include <cstdint>
#include <optional>
#include <vector>

// Largest picture the vectoriser takes, in pixels.
inline constexpr int64_t PixelsImageMaxi = 100'000'000;

// Threshold range of the window's slider.
inline constexpr int SeuilMini = 1;
inline constexpr int SeuilMaxi = 200;
inline constexpr int SeuilParDefaut = 100;

// The picture as 32-bit RGB (bytes blue, green, red, unused; rows top-down), whatever its own
// format. Nothing for a null picture or one above PixelsImageMaxi pixels.
std::optional<QImage> LirePixelsImage(const QImage &image);

inline bool EstEncre(int rouge, int vert, int bleu, int seuil)
{
    return 299 * rouge + 587 * vert + 114 * bleu < 1000 * seuil;
}
inline bool EstEncre(QRgb pixel, int seuil)
{
    return EstEncre(qRed(pixel), qGreen(pixel), qBlue(pixel), seuil);
}

struct MatriceNoirBlanc
{
    int64_t W = 0;
    int64_t H = 0;
    std::vector<uint8_t> Cellules; // (W + 2) x (H + 2), see the layout above

    int64_t Pas() const { return W + 2; }
    uint8_t &operator()(int64_t x, int64_t y) { return Cellules[size_t(y * Pas() + x)]; }
    uint8_t operator()(int64_t x, int64_t y) const { return Cellules[size_t(y * Pas() + x)]; }
};

// The black-and-white preview of a 32-bit RGB picture: black where the pixel is ink, white
// elsewhere, same size and row order. Interrompu leaves `apercu` null.
IssueTraitement ConvertirNoirEtBlancApercu(const QImage &pixels, int seuil, QImage &apercu,
                                           SuiviTraitement &suivi);
// The ink matrix of a 32-bit RGB picture. Interrompu leaves `matrice` empty.
IssueTraitement ConvertirNoirEtBlancMatrice(const QImage &pixels, int seuil,
                                            MatriceNoirBlanc &matrice, SuiviTraitement &suivi);
