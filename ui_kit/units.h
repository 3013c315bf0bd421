#pragma once
// Colours and lengths as the windows of the program state them.
//
// Colours: a colour value is the 32-bit &H00BBGGRR form, red in the low byte, blue in the third
// byte (&H00C0FFC0 is light green). rgb(r, g, b) builds one from components 0 to 255.
//
// Lengths: positions inside frames, panels and the tab control are twips; 15 twips make one
// pixel at 96 dpi, the only resolution the layouts were drawn for.
#include <QColor>
#include <QRect>

#include <cstdint>

class QWidget;

namespace uikit {

using Colour = uint32_t; // &H00BBGGRR

// Components outside 0..255 are brought to the nearest bound.
constexpr Colour rgb(int r, int g, int b)
{
    auto clamp = [](int v) { return uint32_t(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return clamp(r) | (clamp(g) << 8) | (clamp(b) << 16);
}

constexpr int redOf(Colour c)
{
    return int(c & 0xFFu);
}
constexpr int greenOf(Colour c)
{
    return int((c >> 8) & 0xFFu);
}
constexpr int blueOf(Colour c)
{
    return int((c >> 16) & 0xFFu);
}

// The high byte of a colour value is ignored: it never carries transparency.
inline QColor toQColor(Colour c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}
inline Colour fromQColor(const QColor &c)
{
    return rgb(c.red(), c.green(), c.blue());
}
// 0xAARRGGBB, opaque, the pixel layout of an RGB32 image.
constexpr uint32_t toQRgb(Colour c)
{
    return 0xFF000000u | (uint32_t(redOf(c)) << 16) | (uint32_t(greenOf(c)) << 8) |
           uint32_t(blueOf(c));
}
constexpr Colour fromQRgb(uint32_t argb)
{
    return rgb(int((argb >> 16) & 0xFFu), int((argb >> 8) & 0xFFu), int(argb & 0xFFu));
}

inline constexpr int TwipsPerPixel = 15;

// Twips to whole pixels, to the nearest pixel (a half away from zero).
constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}
constexpr int pixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// A rectangle given in twips (left, top, width, height), in pixels.
QRect twipsRect(int left, int top, int width, int height);
// Places a widget inside its parent from a position in twips.
void setGeometryTwips(QWidget *widget, int left, int top, int width, int height);
void moveTwips(QWidget *widget, int left, int top);

} // namespace uikit
