/*
 * Places widgets from positions in twips, rounding each value on its own: left 10 and width 10
 * give 1 pixel each, though 20 twips round to 1.
 */
#include "ui_kit/units.h"

#include <QWidget>

namespace uikit {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

void setGeometryTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(twipsRect(left, top, width, height));
}

void moveTwips(QWidget *widget, int left, int top)
{
    widget->move(twipsToPixels(left), twipsToPixels(top));
}

} // namespace uikit
