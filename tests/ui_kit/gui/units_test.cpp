// Colour values and twips.
#include "ui_kit/units.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace uikit;

TEST(Colours, ValuesKeepRedInTheLowByte)
{
    EXPECT_EQ(rgb(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(rgb(0, 0, 255), 0xFF0000u);
    EXPECT_EQ(rgb(159, 212, 244), 0xF4D49Fu) << "the block's fill, &HF4D49F";
    // 300 becomes 255 and -4 becomes 0; unclamped, they would spill into the neighbouring bytes.
    EXPECT_EQ(rgb(300, -4, 7), rgb(255, 0, 7)) << "components are clamped";
    const QColor light = toQColor(0x00C0FFC0); // light green
    EXPECT_EQ(light, QColor(192, 255, 192));
    EXPECT_EQ(fromQColor(QColor(0, 144, 61)), 0x3D9000u);
    EXPECT_EQ(toQColor(0xFF00FF00u), QColor(0, 255, 0)) << "the high byte is ignored";
    EXPECT_EQ(fromQRgb(toQRgb(0x7C7A7C)), 0x7C7A7Cu);
    // QRgb keeps red in the third byte and alpha in the top one, so the order turns round and the
    // colour comes out opaque.
    EXPECT_EQ(toQRgb(rgb(1, 2, 3)), 0xFF010203u);
}

TEST(Twips, FifteenTwipsAPixel)
{
    struct Case
    {
        int twips, pixels;
    };
    // Values round to the nearest pixel, the same way on both sides of zero: 7 / 15 gives 0, 8 /
    // 15 gives 1 and -8 / 15 gives -1.
    for (const Case c : {Case{0, 0}, Case{15, 1}, Case{4095, 273}, Case{7, 0}, Case{8, 1},
                         Case{-8, -1}, Case{165, 11}, Case{4500, 300}}) {
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips << " twips";
    }
    EXPECT_EQ(pixelsToTwips(273), 4095);
    EXPECT_EQ(twipsRect(150, 300, 1500, 450), QRect(10, 20, 100, 30));
    QWidget parent;
    QWidget child(&parent);
    // Position and size are both divided by 15: 4095 / 15 = 273, 15 / 15 = 1, 300 / 15 = 20 and 30
    // / 15 = 2.
    setGeometryTwips(&child, 4095, 15, 300, 30);
    EXPECT_EQ(child.geometry(), QRect(273, 1, 20, 2));
    moveTwips(&child, 30, 45);
    EXPECT_EQ(child.pos(), QPoint(2, 3));
}
