// The picture box: scale conversions, primitives landing on their pixels, draw modes, the two
// layers, and mouse events in scale units.
#include "ui_kit/picture_box.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace uikit;

namespace {

// The high byte stays zero, as in the values fromQRgb() returns, so pixels can be compared with
// these directly.
constexpr Colour White = 0xFFFFFF;
constexpr Colour Black = 0;

// A box of w x h pixels, white, pixel scale.
struct Box
{
    // The size is set before the pixel scale, so one unit is one pixel and coordinates in the
    // tests can be read as pixel positions.
    explicit Box(int w = 100, int h = 80)
    {
        box.resize(w, h);
        box.setPixelScale();
    }
    // Reads what is on screen, the persistent picture with the temporary feedback over it;
    // persistentAt() reads the picture alone.
    Colour at(int px, int py) const { return fromQRgb(box.screenImage().pixel(px, py)); }
    Colour persistentAt(int px, int py) const { return fromQRgb(box.image().pixel(px, py)); }
    // Counts exact matches only, so blended edge pixels, as in smoothed text, are not included.
    int count(Colour c) const
    {
        const QImage img = box.screenImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                n += fromQRgb(img.pixel(x, y)) == c;
            }
        }
        return n;
    }
    PictureBox box;
};

} // namespace

TEST(PictureBoxScale, ConversionsBothWaysWithYUp)
{
    Box b(400, 200);
    // 0..240 mm across, Y up from 10 at the bottom: height -120 mm over 200 pixels.
    ASSERT_TRUE(b.box.setScale(-70, 130, 240, -120));
    // A pixel is (value - origin) * pixels / extent: x = 170 gives 240 * 400 / 240 = 400, and y =
    // 10 gives -120 * 200 / -120 = 200.
    EXPECT_DOUBLE_EQ(b.box.toPixelX(-70), 0);
    EXPECT_DOUBLE_EQ(b.box.toPixelX(170), 400);
    EXPECT_DOUBLE_EQ(b.box.toPixelY(130), 0);
    EXPECT_DOUBLE_EQ(b.box.toPixelY(10), 200) << "bottom edge";
    EXPECT_DOUBLE_EQ(b.box.toPixelY(70), 100);
    // The way back adds the unit per pixel: 130 - 50 * 0.6 = 100, and across -70 + 100 * 0.6 =
    // -10.
    EXPECT_DOUBLE_EQ(b.box.toScaleY(50), 100);
    EXPECT_DOUBLE_EQ(b.box.toScaleX(100), -10);
    EXPECT_DOUBLE_EQ(b.box.pixelSizeX(), 0.6);
    // The pixel size is positive although the scale height is negative.
    EXPECT_DOUBLE_EQ(b.box.pixelSizeY(), 0.6);
    // As y values, -70, 0 and 170 lie outside the box, so the round trip also shows that
    // conversions are not clamped to it.
    for (double v : {-70.0, 0.0, 12.5, 170.0}) {
        EXPECT_NEAR(b.box.toScaleX(b.box.toPixelX(v)), v, 1e-9);
        EXPECT_NEAR(b.box.toScaleY(b.box.toPixelY(v)), v, 1e-9);
    }
}

TEST(PictureBoxScale, ZeroExtentIsRefusedAndChangesNothing)
{
    Box b(100, 50);
    ASSERT_TRUE(b.box.setScale(0, 50, 100, -50));
    EXPECT_FALSE(b.box.setScaleWidth(0));
    EXPECT_FALSE(b.box.setScaleHeight(0));
    // One bad extent refuses the whole call: the valid left, top and height given with it must not
    // be stored either, which the check on the top of 50 would reveal.
    EXPECT_FALSE(b.box.setScale(1, 2, 0, 3));
    EXPECT_FALSE(b.box.setScale(1, 2, 3, std::nan("")));
    EXPECT_DOUBLE_EQ(b.box.scaleWidth(), 100);
    EXPECT_DOUBLE_EQ(b.box.scaleHeight(), -50);
    EXPECT_DOUBLE_EQ(b.box.scaleTop(), 50);
}

TEST(PictureBoxScale, ResizeKeepsTheUnitAndTheOrigin)
{
    // The preview's upward pixel scale: top = height, height = -height.
    Box b(100, 50);
    b.box.setScaleTop(50);
    ASSERT_TRUE(b.box.setScaleHeight(-50));
    // The unit of -1 per pixel is kept, so 80 rows make the height -80 and 200 columns make the
    // width 200.
    b.box.resize(200, 80);
    EXPECT_DOUBLE_EQ(b.box.scaleWidth(), 200);
    EXPECT_DOUBLE_EQ(b.box.scaleHeight(), -80);
    EXPECT_DOUBLE_EQ(b.box.scaleTop(), 50) << "the origin stays until the caller sets it again";
    // With the top still at 50, y = 0 would sit at row 50; moving the top to 80 puts it back on
    // the bottom edge.
    b.box.setScaleTop(-b.box.scaleHeight());
    EXPECT_DOUBLE_EQ(b.box.toPixelY(0), 80);
    EXPECT_DOUBLE_EQ(b.box.toPixelY(80), 0);

    // A pixel scale stays a pixel scale.
    Box p(30, 30);
    p.box.resize(60, 45);
    EXPECT_DOUBLE_EQ(p.box.scaleWidth(), 60);
    EXPECT_DOUBLE_EQ(p.box.scaleHeight(), 45);
}

TEST(PictureBoxDrawing, PrimitivesLandOnTheirPixelsInAnUpwardScale)
{
    Box b(100, 100);
    ASSERT_TRUE(b.box.setScale(0, 100, 100, -100)); // y up, 1 unit = 1 pixel
    b.box.setAutoRedraw(true);
    // With the top at 100 and y up, row = 100 - y, so y = 90 is row 10.
    b.box.line(10, 90, 30, 90, rgb(255, 0, 0)); // row 10
    EXPECT_EQ(b.at(10, 10), rgb(255, 0, 0));
    EXPECT_EQ(b.at(20, 10), rgb(255, 0, 0));
    EXPECT_EQ(b.at(30, 10), rgb(255, 0, 0)) << "both ends are drawn";
    EXPECT_EQ(b.at(20, 11), White);
    EXPECT_EQ(b.at(31, 10), White);

    b.box.box(50, 50, 70, 60, rgb(0, 0, 255)); // rows 40..50, columns 50..70
    EXPECT_EQ(b.at(50, 45), rgb(0, 0, 255));
    EXPECT_EQ(b.at(70, 45), rgb(0, 0, 255));
    EXPECT_EQ(b.at(60, 40), rgb(0, 0, 255));
    EXPECT_EQ(b.at(60, 50), rgb(0, 0, 255));
    EXPECT_EQ(b.at(60, 45), White) << "transparent fill by default";

    b.box.pset(5, 5, rgb(0, 128, 0));
    EXPECT_EQ(b.at(5, 95), rgb(0, 128, 0));
    EXPECT_EQ(b.box.point(5, 5), rgb(0, 128, 0));
    EXPECT_EQ(b.box.point(-1, 5), std::nullopt);
    // Row 100 - 0 = 100 is one past the last row, 99. Outside the picture point() gives no value
    // instead of a colour.
    EXPECT_EQ(b.box.point(5, 0), std::nullopt) << "y = 0 lies just below the bottom row";
}

TEST(PictureBoxDrawing, BoxFillFollowsFillStyleAndFilledBoxUsesItsColour)
{
    Box b;
    b.box.setAutoRedraw(true);
    b.box.setFillStyle(FillStyle::Solid);
    b.box.setFillColor(rgb(159, 212, 244));
    // The outline takes the colour passed in, while the inside takes the fill colour.
    b.box.box(10, 10, 30, 20, rgb(124, 122, 124));
    EXPECT_EQ(b.at(10, 10), rgb(124, 122, 124));
    EXPECT_EQ(b.at(20, 15), rgb(159, 212, 244));
    EXPECT_EQ(b.at(31, 15), White);

    b.box.setFillStyle(FillStyle::Transparent);
    // A filled box ignores both the fill style, transparent here, and the fill colour. Columns 40
    // to 44 and rows 40 to 42 make 5 * 3 pixels.
    b.box.filledBox(40, 40, 44, 42, rgb(9, 9, 9));
    EXPECT_EQ(b.count(rgb(9, 9, 9)), 5 * 3) << "both corners belong to the filled box";
}

TEST(PictureBoxDrawing, CircleIsRoundOnScreenWithRadiusInHorizontalUnits)
{
    Box b(200, 100);
    // 2 units per pixel across, 1 unit per pixel down: a circle of radius 20 units is 10 px.
    ASSERT_TRUE(b.box.setScale(0, 100, 400, -100));
    b.box.setAutoRedraw(true);
    // The radius is converted once, by the horizontal unit, 20 / 2 = 10 pixels, and used both
    // ways. Converting it vertically as well would give 20 rows and an oval.
    b.box.circle(200, 50, 20, Black);
    // centre at pixel (100, 50)
    EXPECT_EQ(b.at(110, 50), Black);
    EXPECT_EQ(b.at(90, 50), Black);
    EXPECT_EQ(b.at(100, 40), Black);
    EXPECT_EQ(b.at(100, 60), Black);
    EXPECT_EQ(b.at(100, 50), White);
    EXPECT_EQ(b.at(113, 50), White);

    b.box.setFillStyle(FillStyle::Solid);
    b.box.setFillColor(rgb(255, 0, 0));
    b.box.circle(60, 50, 6, rgb(255, 0, 0)); // disc of 3 px at (30, 50)
    EXPECT_EQ(b.at(30, 50), rgb(255, 0, 0));
    EXPECT_EQ(b.at(32, 50), rgb(255, 0, 0));
    EXPECT_EQ(b.at(35, 50), White);
}

TEST(PictureBoxDrawing, EllipsesArcsAndPies)
{
    // Angles are in radians.
    const double quarter = std::numbers::pi / 2;
    Box e;                                 // pixel scale, Y down: centre (50, 40)
    e.box.ellipse(50, 40, 20, Black, 0.5); // 20 across, 10 up and down
    EXPECT_EQ(e.at(70, 40), Black);
    EXPECT_EQ(e.at(50, 30), Black);
    EXPECT_EQ(e.at(50, 25), White);
    // In both calls the radius is the longer half-axis: an aspect below 1 shortens the height, and
    // one above 1 shortens the width, here 10 / 2 = 5.
    e.box.ellipse(20, 40, 10, rgb(255, 0, 0), 2.0); // 10 up and down, 5 across
    EXPECT_EQ(e.at(20, 30), rgb(255, 0, 0));
    EXPECT_EQ(e.at(25, 40), rgb(255, 0, 0));

    Box a; // quarter arc from 3 o'clock to 12 o'clock, counter-clockwise on screen
    a.box.arc(50, 40, 20, Black, 0, quarter);
    // 20 * cos 45° is about 14, so the point is (50 + 14, 40 - 14); rows count downwards while
    // angles turn upwards.
    EXPECT_EQ(a.at(64, 26), Black) << "45 degrees, up and to the right";
    EXPECT_EQ(a.at(36, 54), White) << "225 degrees is not on the arc";
    EXPECT_EQ(a.at(60, 40), White) << "no radius without a negative angle";

    Box p; // the same as a pie: negative angles draw the radii
    // The sign only asks for the radius line, and its absolute value is the angle. Zero cannot
    // carry a sign in a comparison, so a tiny negative number stands in for the start at 3
    // o'clock.
    p.box.arc(50, 40, 20, Black, -1e-9, -quarter);
    EXPECT_EQ(p.at(60, 40), Black);
    EXPECT_EQ(p.at(50, 30), Black);
    // (56, 34) is about 8 pixels from the centre, inside the quarter and clear of its outline.
    EXPECT_EQ(p.at(56, 34), White) << "transparent fill";
    p.box.setFillStyle(FillStyle::Solid);
    p.box.setFillColor(rgb(255, 0, 0));
    p.box.arc(50, 40, 20, Black, -1e-9, -quarter);
    EXPECT_EQ(p.at(56, 34), rgb(255, 0, 0));
    // (44, 34) mirrors the point above into the next quarter, where a fill of the whole disc would
    // show.
    EXPECT_EQ(p.at(44, 34), White) << "only the quarter is filled";
    EXPECT_EQ(p.at(60, 40), Black) << "the outline over the fill";
}

// A pen wider than 1 draws solid whatever the style, which is the last case in the table.
TEST(PictureBoxDrawing, LineStylesLeaveGapsAtWidthOneOnly)
{
    struct Case
    {
        DrawStyle style;
        int width;
        bool gaps;
    };
    const Case cases[] = {
        {DrawStyle::Solid, 1, false},     {DrawStyle::Dash, 1, true},
        {DrawStyle::Dot, 1, true},        {DrawStyle::DashDot, 1, true},
        {DrawStyle::DashDotDot, 1, true}, {DrawStyle::Dash, 2, false},
    };
    for (const Case &c : cases) {
        Box b(120, 20);
        b.box.setDrawStyle(c.style);
        b.box.setDrawWidth(c.width);
        b.box.line(0, 10, 119, 10, Black);
        int gaps = 0;
        // Only the first 100 of the 120 columns are sampled, so the end of the line plays no part.
        for (int x = 0; x < 100; ++x) {
            gaps += b.at(x, 10) == White;
        }
        EXPECT_EQ(gaps > 0, c.gaps) << "style " << int(c.style) << " width " << c.width;
        // An undrawn line would count as all gaps and satisfy the check above; fewer than 60 in
        // 100 shows that the line is there.
        EXPECT_LT(gaps, 60) << "style " << int(c.style);
    }
    Box t;
    t.box.setDrawStyle(DrawStyle::Transparent);
    t.box.line(0, 10, 99, 10, Black);
    EXPECT_EQ(t.count(Black), 0);
}

TEST(PictureBoxDrawing, MaskPenAndsThePenWithTheScreen)
{
    Box b;
    b.box.setAutoRedraw(true);
    // The band covers rows 0 to 39. It is drawn before the mode changes, so the line crosses from
    // magenta into white and meets both backgrounds.
    b.box.filledBox(0, 0, 99, 39, rgb(255, 0, 255)); // magenta band on top
    b.box.setDrawMode(DrawMode::MaskPen);
    b.box.setDrawWidth(2);
    b.box.line(10, 20, 10, 60, rgb(230, 61, 61));
    // Bit by bit: 255 AND 230 = 230, 0 AND 61 = 0, 255 AND 61 = 61.
    EXPECT_EQ(b.at(10, 30), rgb(230, 0, 61)) << "magenta AND (230, 61, 61)";
    EXPECT_EQ(b.at(10, 50), rgb(230, 61, 61)) << "white AND the pen is the pen";
    b.box.setDrawMode(DrawMode::CopyPen);
    // The same pen over the same band now replaces the magenta, so the green part is 61 and no
    // longer 0.
    b.box.line(20, 20, 20, 60, rgb(230, 61, 61));
    EXPECT_EQ(b.at(20, 30), rgb(230, 61, 61));
}

TEST(PictureBoxLayers, TemporaryClearLeavesThePersistentPicture)
{
    Box b;
    b.box.setAutoRedraw(true);
    b.box.line(0, 5, 99, 5, Black);
    // AutoRedraw decides which layer later calls draw into; switching it leaves what is already
    // drawn in place.
    b.box.setAutoRedraw(false);
    b.box.line(0, 50, 99, 50, rgb(0, 0, 255));
    EXPECT_EQ(b.at(40, 50), rgb(0, 0, 255));
    EXPECT_EQ(b.persistentAt(40, 50), White) << "feedback stays out of the picture";

    b.box.Cls(); // persistent drawing off: the temporary layer only
    EXPECT_EQ(b.at(40, 50), White);
    EXPECT_EQ(b.at(40, 5), Black);

    // New feedback is drawn first so that the next Cls has something to clear in both layers.
    b.box.line(0, 60, 99, 60, rgb(0, 0, 255));
    b.box.setAutoRedraw(true);
    b.box.Cls(); // persistent drawing on: everything
    EXPECT_EQ(b.at(40, 5), White);
    EXPECT_EQ(b.at(40, 60), White);
    EXPECT_EQ(b.box.currentX(), 0);
}

TEST(PictureBoxLayers, DrawingIntoThePictureRefreshesTheScreenFromIt)
{
    Box b;
    b.box.line(0, 50, 99, 50, rgb(0, 0, 255)); // temporary
    b.box.setAutoRedraw(true);
    // Drawing into the picture renews the screen from it, so feedback drawn earlier is lost and
    // has to be drawn again afterwards.
    b.box.line(0, 5, 99, 5, Black);
    EXPECT_EQ(b.at(40, 50), White);
    EXPECT_EQ(b.at(40, 5), Black);
}

TEST(PictureBoxLayers, ResizeKeepsThePictureAndDropsFeedback)
{
    Box b(50, 50);
    b.box.setAutoRedraw(true);
    b.box.pset(10, 10, Black);
    b.box.setAutoRedraw(false);
    b.box.pset(20, 20, rgb(255, 0, 0));
    // The persistent pixel keeps its pixel position, the feedback is dropped, and the newly gained
    // area, checked at (70, 55), takes the background colour.
    b.box.resize(80, 60);
    EXPECT_EQ(b.at(10, 10), Black);
    EXPECT_EQ(b.at(20, 20), White);
    EXPECT_EQ(b.at(70, 55), White);
}

TEST(PictureBoxLayers, WidgetShowsPictureAndFeedback)
{
    Box b(40, 30);
    b.box.setAutoRedraw(true);
    b.box.pset(3, 3, Black);
    b.box.setAutoRedraw(false);
    b.box.pset(6, 6, rgb(255, 0, 0));
    // grab() renders the widget through its own painting, so this checks what the user sees and
    // not just the two stored layers.
    const QImage shown = b.box.grab().toImage();
    EXPECT_EQ(fromQRgb(shown.pixel(3, 3)), Black);
    EXPECT_EQ(fromQRgb(shown.pixel(6, 6)), rgb(255, 0, 0));
    EXPECT_EQ(fromQRgb(shown.pixel(10, 10)), White);
}

TEST(PictureBoxDrawing, PolylineMatchesSeparateLines)
{
    std::vector<QPointF> points;
    for (int i = 0; i < 40; ++i) {
        // A zigzag that stays inside the box: x runs from 5 to 83, y from 10 to 59.
        points.emplace_back(5 + 2 * i, 10 + (i * 7) % 50);
    }
    Box one, many;
    one.box.polyline(points, Black);
    for (size_t i = 1; i < points.size(); ++i) {
        many.box.line(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(), Black);
    }
    // Whole images are compared, so a single pixel that differs at a joint is enough to fail.
    EXPECT_EQ(one.box.screenImage(), many.box.screenImage());
    EXPECT_EQ(one.box.currentX(), points.back().x());
}

TEST(PictureBoxDrawing, PrimitivesKeepTheirOrder)
{
    // Runs of lines are handed to the painter late; what is drawn after them must still cover
    // them, and the mask pen must still see them.
    Box b;
    b.box.line(0, 10, 99, 10, rgb(0, 0, 255));
    b.box.line(0, 20, 99, 20, rgb(0, 0, 255)); // not joined to the first
    // Covers columns 40 to 60 and rows 0 to 30, so it crosses both blue lines; if they were
    // painted later they would show through at column 45.
    b.box.filledBox(40, 0, 60, 30, White);
    b.box.line(50, 5, 50, 25, rgb(255, 0, 0));
    b.box.setDrawMode(DrawMode::MaskPen);
    // The mask needs the blue line to be in the image already: blue AND cyan stays blue, but over
    // white the result would be cyan.
    b.box.line(0, 20, 30, 20, rgb(0, 255, 255));
    EXPECT_EQ(b.at(45, 10), White);
    EXPECT_EQ(b.at(45, 20), White);
    EXPECT_EQ(b.at(70, 10), rgb(0, 0, 255));
    EXPECT_EQ(b.at(50, 10), rgb(255, 0, 0));
    EXPECT_EQ(b.at(10, 20), rgb(0, 0, 255)) << "blue AND cyan";
    EXPECT_EQ(b.at(10, 10), rgb(0, 0, 255));
}

TEST(PictureBoxDrawing, NonFiniteCoordinatesDrawNothing)
{
    Box b;
    const double nan = std::nan("");
    // One bad coordinate is enough to drop the whole primitive, be it the start of a line, the
    // centre of a circle or the corner of a box.
    b.box.line(nan, 0, 50, 50, Black);
    b.box.circle(50, std::numeric_limits<double>::infinity(), 5, Black);
    b.box.box(0, 0, nan, 5, Black);
    EXPECT_EQ(b.count(Black), 0);
}

TEST(PictureBoxDrawing, TextUsesForeColorAndAdvancesCurrentX)
{
    Box b(200, 40);
    b.box.setForeColor(rgb(0, 0, 255));
    b.box.drawText(10, 5, QStringLiteral("Mm"));
    EXPECT_GT(b.count(rgb(0, 0, 255)) + b.box.textWidth("Mm"), 0);
    int blue = 0;
    const QImage img = b.box.screenImage();
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // Smoothed glyph edges mix the pen with white, so strongly blue pixels are counted
            // instead of exact ones; the red limit shuts out the white background.
            blue += qBlue(img.pixel(x, y)) > 200 && qRed(img.pixel(x, y)) < 100;
        }
    }
    EXPECT_GT(blue, 10);
    EXPECT_NEAR(b.box.currentX(), 10 + b.box.textWidth("Mm"), 1.0);
    EXPECT_GT(b.box.textHeight("Mm"), 8);
}

TEST(PictureBoxMouse, EventsCarryScaleUnitsButtonsAndShift)
{
    Box b(200, 100);
    ASSERT_TRUE(b.box.setScale(0, 50, 100, -50)); // 0.5 unit per pixel, y up
    QSignalSpy down(&b.box, &PictureBox::mouseDown);
    QSignalSpy move(&b.box, &PictureBox::mouseMove);
    QSignalSpy up(&b.box, &PictureBox::mouseUp);
    QSignalSpy click(&b.box, &PictureBox::click);
    QSignalSpy dbl(&b.box, &PictureBox::dblClick);
    QSignalSpy wheel(&b.box, &PictureBox::mouseWheel);

    // Pixel (40, 20) is x = 40 * 0.5 = 20 and y = 50 - 20 * 0.5 = 40. The arguments are button,
    // shift state, x and y.
    QTest::mousePress(&b.box, Qt::LeftButton, Qt::ControlModifier, QPoint(40, 20));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0][0].toInt(), LeftButton);
    EXPECT_EQ(down[0][1].toInt(), CtrlKey);
    EXPECT_FLOAT_EQ(down[0][2].toFloat(), 20.0f);
    EXPECT_FLOAT_EQ(down[0][3].toFloat(), 40.0f);
    QTest::mouseRelease(&b.box, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(click.count(), 1);

    // Row 100 is just past the last row, where y = 50 - 100 * 0.5 = 0. The modifiers are bits that
    // add up, so Shift and Alt arrive together in one value.
    QTest::mousePress(&b.box, Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier,
                      QPoint(100, 100));
    EXPECT_EQ(down[1][0].toInt(), RightButton);
    EXPECT_EQ(down[1][1].toInt(), ShiftKey | AltKey);
    EXPECT_FLOAT_EQ(down[1][3].toFloat(), 0.0f);
    QTest::mouseRelease(&b.box, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(click.count(), 1) << "a click is the left button";

    // A move has no button of its own, so the one reported must come from the buttons held, here
    // the middle one.
    QMouseEvent moveEvent(QEvent::MouseMove, QPointF(10, 10), b.box.mapToGlobal(QPointF(10, 10)),
                          Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&b.box, &moveEvent);
    ASSERT_EQ(move.count(), 1);
    EXPECT_EQ(move[0][0].toInt(), MiddleButton);
    EXPECT_FLOAT_EQ(move[0][2].toFloat(), 5.0f);
    EXPECT_FLOAT_EQ(move[0][3].toFloat(), 45.0f);

    // A double-click: press and release, then the second press comes as a double-click event.
    QTest::mouseClick(&b.box, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QTest::mouseDClick(&b.box, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    QTest::mouseRelease(&b.box, Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    EXPECT_EQ(dbl.count(), 1);
    // The three presses are the left one, the right one and the first half of the double-click.
    EXPECT_EQ(down.count(), 3) << "the double-click is no second press";
    EXPECT_EQ(click.count(), 2) << "the first press and release click, the second does not";
    // Unlike presses, releases are all counted: left, right and both halves of the double-click.
    EXPECT_EQ(up.count(), 4);

    // The fourth argument is the wheel angle, which the signal passes on with its sign. Row 40
    // gives y = 50 - 40 * 0.5 = 30.
    QWheelEvent wheelEvent(QPointF(20, 40), b.box.mapToGlobal(QPointF(20, 40)), QPoint(),
                           QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                           false);
    QApplication::sendEvent(&b.box, &wheelEvent);
    ASSERT_EQ(wheel.count(), 1);
    EXPECT_EQ(wheel[0][0].toInt(), -120);
    EXPECT_EQ(wheel[0][1].toInt(), CtrlKey);
    EXPECT_FLOAT_EQ(wheel[0][3].toFloat(), 30.0f);
}
