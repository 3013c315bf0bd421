/*
 * Compares aspect ratios to find the axis that meets its limit first, sets that axis to the limit
 * and derives the other by proportion, to the nearest pixel. The crop goes the opposite way, from
 * display coordinates back to picture pixels through the rectangle the fit produced. Nothing is
 * kept between calls.
 */
#include "vectoriser/model/cadrage.h"

#include <algorithm>
#include <cmath>

AjustementImage AjusterImage(QSize image, int largeurMax, int hauteurMax)
{
    AjustementImage a;
    const int W = image.width(), H = image.height();
    if (W <= 0 || H <= 0 || largeurMax <= 0 || hauteurMax <= 0) {
        a.Affichage = QSize(std::max(W, 0), std::max(H, 0));
        a.Dessin = QRect(QPoint(0, 0), a.Affichage);
        return a;
    }
    if (H > hauteurMax || W > largeurMax) {
        int w, h;
        // Limits 400 x 300 with an 800 x 400 picture: 1.33 is not above 2, so the width becomes
        // 400 and the height 200.
        if (double(largeurMax) / hauteurMax > double(W) / H) {
            h = hauteurMax;
            w = int(std::lround(double(W) * h / H));
        } else {
            w = largeurMax;
            h = int(std::lround(double(H) * w / W));
        }
        // At least 7 each way, so that taking off 6 still leaves one pixel to draw, as when a
        // 10000 x 10 picture rounds to height 0.
        w = std::max(w, 2 * MargeImageAjustee + 3);
        h = std::max(h, 2 * MargeImageAjustee + 3);
        a.Affichage = QSize(w, h);
        // The picture takes the box less 6 pixels, from (2, 2): 2 pixels of margin on the left
        // and top, 4 on the right and bottom as the box was drawn.
        a.Dessin = QRect(MargeImageAjustee, MargeImageAjustee, w - 6, h - 6);
        a.Reduite = true;
    } else {
        a.Affichage = image;
        a.Dessin = QRect(QPoint(0, 0), image);
    }
    return a;
}

QSize TailleApresRecadrage(int w, int h, int largeurMax, int hauteurMax)
{
    if (w <= 0 || h <= 0 || largeurMax <= 0 || hauteurMax <= 0)
        return QSize(std::max(w, 1), std::max(h, 1));
    if (double(largeurMax) / hauteurMax >= double(w) / h)
        return QSize(std::max(1, int(std::lround(double(w) * hauteurMax / h))), hauteurMax);
    return QSize(largeurMax, std::max(1, int(std::lround(double(h) * largeurMax / w))));
}

QRect RectangleRecadrage(const QRect &selection, const QRectF &dessin, QSize image)
{
    if (dessin.width() <= 0 || dessin.height() <= 0 || image.isEmpty())
        return {};
    const double kx = image.width() / dessin.width(), ky = image.height() / dessin.height();
    const auto borne = [](double v, int maxi) { return std::clamp(int(std::lround(v)), 0, maxi); };
    const int x1 = borne((selection.left() - dessin.left()) * kx, image.width());
    // Left plus width, since QRect's right() is one less.
    const int x2 =
        borne((selection.left() + selection.width() - dessin.left()) * kx, image.width());
    const int y1 = borne((selection.top() - dessin.top()) * ky, image.height());
    const int y2 =
        borne((selection.top() + selection.height() - dessin.top()) * ky, image.height());
    // A selection wholly beside the picture is clamped to the same bound at both ends.
    if (x2 <= x1 || y2 <= y1)
        return {};
    return QRect(x1, y1, x2 - x1, y2 - y1);
}
