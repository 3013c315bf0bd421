#pragma once
// Fitting the picture into the vectoriser's display, and the crop: pure size arithmetic in
// pixels, kept apart from the window so it can be checked without one.
#include <QRect>
#include <QRectF>
#include <QSize>

// Margin of box background left round a picture scaled into the display, pixels.
inline constexpr int MargeImageAjustee = 2;

struct AjustementImage
{
    QSize Affichage; // the display box's size
    QRect Dessin;    // where the picture is drawn inside it
    bool Reduite = false;
};

// A picture larger than the limits on either axis is scaled to touch the limit on one axis
// (keeping its proportions) and drawn inside a 2-pixel margin; a smaller one is shown at its own
// size.
AjustementImage AjusterImage(QSize image, int largeurMax, int hauteurMax);

// Size of the display after a crop of w x h display pixels: it fills the limits on the axis
// where the selection is relatively larger.
QSize TailleApresRecadrage(int w, int h, int largeurMax, int hauteurMax);

// The picture's pixels under a selection drawn on the display: the selection is mapped through
// the rectangle the picture is drawn in (not the whole box, which has a margin) and clamped to
// the picture. Empty when nothing of the picture lies under it.
QRect RectangleRecadrage(const QRect &selection, const QRectF &dessin, QSize image);
