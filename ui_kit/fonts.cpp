/*
 * Builds the windows' Arial font; the point size may be fractional.
 */
#include "ui_kit/fonts.h"

namespace uikit {

QFont programFont(double pointSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace uikit
