/*
 * Draws shapes and text in scale units on two images: persistent_ holds the back colour, the
 * picture and the lasting drawing, and screen_ is a copy that also takes temporary drawing. A
 * primitive calls startPrimitive, which moves the current point and gets the shared painter for
 * the layer chosen by autoRedraw_; it then draws and calls drawn to ask for a repaint. Solid lines
 * wait in runs until flushLines, which endPainter calls before the images are shown or handed out.
 * syncSize keeps the layers and the scale in step with the widget, and the event handlers report
 * the mouse in scale units.
 */
#include "ui_kit/picture_box.h"

#include "ui_kit/drag_manager.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QWheelEvent>

#include <cmath>
#include <cstring>
#include <numbers>

namespace uikit {

// Presses and releases pass the one button concerned, moves pass the whole set held, so a move
// with left and right down gives both bits.
int buttonMask(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? LeftButton : 0) |
           (buttons & Qt::RightButton ? RightButton : 0) |
           (buttons & Qt::MiddleButton ? MiddleButton : 0);
}

int shiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? ShiftKey : 0) |
           (modifiers & Qt::ControlModifier ? CtrlKey : 0) |
           (modifiers & Qt::AltModifier ? AltKey : 0);
}

namespace {

bool finite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

// Patterns of the one-pixel dashed pens, in pixels (on, off, ...).
QList<qreal> dashPattern(DrawStyle style)
{
    // Qt counts dash lengths in pen widths; the pens that use these patterns are one pixel wide,
    // so the two measures agree.
    switch (style) {
    case DrawStyle::Dash:
        return {18, 6};
    case DrawStyle::Dot:
        return {3, 3};
    case DrawStyle::DashDot:
        return {9, 6, 3, 6};
    case DrawStyle::DashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

Qt::BrushStyle brushStyle(FillStyle style)
{
    switch (style) {
    case FillStyle::Solid:
        return Qt::SolidPattern;
    case FillStyle::HorizontalLine:
        return Qt::HorPattern;
    case FillStyle::VerticalLine:
        return Qt::VerPattern;
    case FillStyle::UpwardDiagonal:
        return Qt::BDiagPattern;
    case FillStyle::DownwardDiagonal:
        return Qt::FDiagPattern;
    case FillStyle::Cross:
        return Qt::CrossPattern;
    case FillStyle::DiagonalCross:
        return Qt::DiagCrossPattern;
    case FillStyle::Transparent:
        break;
    }
    return Qt::NoBrush;
}

} // namespace

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPixelScale();
    // DragManager forgets the box on its destroyed signal, so the destructor needs no
    // removeTarget.
    DragManager::instance().addTarget(
        this,
        [this](QWidget *source, QPoint pos, int state) {
            emit dragOver(source, float(toScaleX(pos.x())), float(toScaleY(pos.y())), state);
        },
        [this](QWidget *source, QPoint pos) {
            emit dragDrop(source, float(toScaleX(pos.x())), float(toScaleY(pos.y())));
        });
}

PictureBox::~PictureBox()
{
    // A QPainter must end before the image it paints on goes away, whatever the order in which the
    // members are destroyed.
    endPainter();
}

// --- scale ---

// The scale keeps the size of a unit in pixels across resizes: ScaleWidth and ScaleHeight
// follow the widget's size. A box whose scale is the pixel scale stays on it.
void PictureBox::syncSize() const
{
    const int w = width();
    const int h = height();
    if (w != pixW_ || h != pixH_) {
        // A size of zero is not recorded: the last real size stays the reference, so the scale
        // survives a box that is collapsed and opened again.
        if (w > 0) {
            // A box 200 pixels wide with a scale width of 10 gets 15 when it grows to 300, so a
            // unit stays 20 pixels.
            width_ = pixW_ > 0 ? width_ * double(w) / pixW_ : width_;
            pixW_ = w;
        }
        if (h > 0) {
            height_ = pixH_ > 0 ? height_ * double(h) / pixH_ : height_;
            pixH_ = h;
        }
    }
    const QSize size(std::max(w, 0), std::max(h, 0));
    if (persistent_.size() != size) {
        // Waiting lines hold pixels of the old size, so they are drawn into the old layer before
        // it is replaced. Temporary drawing does not survive the change, as screen_ is dropped
        // below.
        endPainter();
        QImage old = persistent_;
        resetLayer(persistent_, old);
        screen_ = QImage();
        screenStale_ = true;
    }
}

void PictureBox::resetLayer(QImage &layer, const QImage &old) const
{
    const QSize size(std::max(width(), 0), std::max(height(), 0));
    // An empty box gets a null layer, which painterFor answers with an inactive painter.
    if (size.isEmpty()) {
        layer = QImage();
        return;
    }
    layer = QImage(size, QImage::Format_RGB32);
    layer.fill(toQRgb(backColor_));
    if (!picture_.isNull() || !old.isNull()) {
        QPainter p(&layer);
        if (!picture_.isNull()) {
            p.drawImage(0, 0, picture_);
        }
        // The old layer is opaque and hides the picture over its whole area; the picture shows
        // afresh only where the box has grown.
        if (!old.isNull()) {
            p.drawImage(0, 0, old);
        }
    }
}

double PictureBox::scaleLeft() const
{
    return left_;
}
double PictureBox::scaleTop() const
{
    return top_;
}

double PictureBox::scaleWidth() const
{
    syncSize();
    return width_;
}

double PictureBox::scaleHeight() const
{
    syncSize();
    return height_;
}

void PictureBox::setScaleLeft(double left)
{
    left_ = left;
}
void PictureBox::setScaleTop(double top)
{
    top_ = top;
}

bool PictureBox::setScaleWidth(double width)
{
    // Zero is refused because the conversions divide by the width. A negative width is accepted
    // and mirrors the axis.
    if (width == 0 || !std::isfinite(width)) {
        return false;
    }
    // The size is settled before the new width is stored; otherwise a resize not yet taken in
    // would rescale that width at the next sync.
    syncSize();
    width_ = width;
    return true;
}

bool PictureBox::setScaleHeight(double height)
{
    // A negative height makes y grow upwards: with top 100 and height -100 on 200 pixels, y 100 is
    // pixel 0 and y 0 is pixel 200.
    if (height == 0 || !std::isfinite(height)) {
        return false;
    }
    syncSize();
    height_ = height;
    return true;
}

bool PictureBox::setScale(double left, double top, double width, double height)
{
    // All four values are checked before one is stored, so a refused call leaves the scale as it
    // was.
    if (width == 0 || height == 0 || !finite(width, height) || !finite(left, top)) {
        return false;
    }
    syncSize();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    return true;
}

void PictureBox::setPixelScale()
{
    syncSize();
    left_ = 0;
    top_ = 0;
    // A box without pixels gets a width of 1, never 0, so the conversions can still divide by it.
    width_ = pixW_ > 0 ? pixW_ : 1;
    height_ = pixH_ > 0 ? pixH_ : 1;
}

double PictureBox::toPixelX(double x) const
{
    syncSize();
    // The result is not rounded. With left 10, width 50 and 200 pixels, x 20 gives 10 * 200 / 50 =
    // 40; toScaleX takes 40 back to 20.
    return (x - left_) * (pixW_ > 0 ? pixW_ : 1) / width_;
}

double PictureBox::toPixelY(double y) const
{
    syncSize();
    return (y - top_) * (pixH_ > 0 ? pixH_ : 1) / height_;
}

double PictureBox::toScaleX(double px) const
{
    syncSize();
    return left_ + px * width_ / (pixW_ > 0 ? pixW_ : 1);
}

double PictureBox::toScaleY(double py) const
{
    syncSize();
    return top_ + py * height_ / (pixH_ > 0 ? pixH_ : 1);
}

double PictureBox::pixelSizeX() const
{
    syncSize();
    // The absolute value keeps a pixel's size positive on a mirrored scale, so radii and text
    // sizes stay positive as well.
    return std::abs(width_) / (pixW_ > 0 ? pixW_ : 1);
}

double PictureBox::pixelSizeY() const
{
    syncSize();
    return std::abs(height_) / (pixH_ > 0 ? pixH_ : 1);
}

// --- layers ---

void PictureBox::setBackColor(Colour c)
{
    // The colour and the drawing share the pixels of one layer, so a new colour can be laid only
    // by wiping the drawing.
    backColor_ = c;
    clearAll();
}

void PictureBox::setPicture(const QImage &picture)
{
    // The picture is held in the layers' own format; a null image takes the picture away.
    picture_ = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    clearAll();
}

// Runs of solid lines are drawn by one call of the paint engine: a profile drawn segment by
// segment then costs about what one polyline does.
void PictureBox::flushLines() const
{
    if (runStarts_.empty()) {
        return;
    }
    if (painter_.isActive()) {
        // The end of the points is added as a last mark, so each run lies between two marks.
        // Starts 0 and 3 with five points become 0, 3, 5 and give polylines of three and two
        // points.
        runStarts_.push_back(runPoints_.size());
        for (size_t i = 0; i + 1 < runStarts_.size(); ++i) {
            painter_.drawPolyline(runPoints_.data() + runStarts_[i],
                                  int(runStarts_[i + 1] - runStarts_[i]));
        }
    }
    runPoints_.clear();
    runStarts_.clear();
}

void PictureBox::endPainter() const
{
    flushLines();
    if (painter_.isActive()) {
        painter_.end();
    }
    painterTarget_ = nullptr;
}

void PictureBox::syncScreen() const
{
    if (!screenStale_) {
        return;
    }
    // Ending the painter also draws waiting temporary lines into the old pixels. The copy then
    // overwrites them, so lines that were cleared do not come back.
    if (painterTarget_ == &screen_) {
        endPainter();
    }
    if (screen_.size() != persistent_.size() || screen_.format() != persistent_.format()) {
        screen_ = persistent_.copy();
    } else if (!persistent_.isNull()) {
        // Equal size and format mean equal byte counts, so the buffer is reused. bits() detaches
        // first if an image from screenImage still shares it.
        std::memcpy(screen_.bits(), persistent_.constBits(), size_t(persistent_.sizeInBytes()));
    }
    screenStale_ = false;
}

void PictureBox::Cls()
{
    // With autoRedraw_ off, only the temporary drawing goes and the persistent one shows again. In
    // both cases the current point returns to 0, 0, even when the scale starts elsewhere.
    if (autoRedraw_) {
        clearAll();
    } else {
        clearTemporary();
    }
    currentX_ = 0;
    currentY_ = 0;
}

void PictureBox::clearTemporary()
{
    // The mark is enough: paintEvent shows persistent_ while it is set, and the next temporary
    // drawing starts from a fresh copy.
    screenStale_ = true;
    drawn();
}

void PictureBox::clearAll()
{
    syncSize();
    endPainter();
    // The empty image stands for no old drawing, so only the back colour and the picture return.
    resetLayer(persistent_, QImage());
    screenStale_ = true;
    drawn();
}

QPainter &PictureBox::painterFor()
{
    syncSize();
    QImage *target = &persistent_;
    if (!autoRedraw_) {
        syncScreen();
        target = &screen_;
    }
    if (target->isNull()) {
        endPainter(); // nothing to draw on: an inactive painter makes every primitive a no-op
        return painter_;
    }
    // The painter stays open from one primitive to the next and begins again only when the layer
    // changes or endPainter has closed it.
    if (painterTarget_ != target) {
        endPainter();
        painter_.begin(target);
        painterTarget_ = target;
        // begin resets the painter, so the remembered pen and mode must be reset with it, or
        // setPen would skip a pen that is no longer there.
        penSet_ = false;
        painterMode_ = DrawMode::CopyPen;
    }
    if (painterMode_ != drawMode_) {
        // Waiting lines were asked for under the old mode and must be drawn before it changes.
        flushLines();
        // MaskPen combines the bits of pen and picture with AND: cyan 00FFFF over yellow FFFF00
        // leaves green 00FF00, and a white pen changes nothing. Other modes simply paint over.
        painter_.setCompositionMode(drawMode_ == DrawMode::MaskPen
                                        ? QPainter::RasterOp_SourceAndDestination
                                        : QPainter::CompositionMode_SourceOver);
        painterMode_ = drawMode_;
    }
    return painter_;
}

// Start of every primitive: CurrentX and CurrentY move to (cx, cy); the painter of the layer
// being drawn comes back when every coordinate is finite and the box has pixels.
QPainter *PictureBox::startPrimitive(double cx, double cy, std::initializer_list<double> coords,
                                     bool line)
{
    // Other primitives first draw the lines that wait, so shapes overlap in the order of the
    // calls. A line may join the run instead.
    if (!line) {
        flushLines();
    }
    // The current point moves even when nothing can be drawn, so a following lineTo starts from
    // the end of the refused primitive.
    currentX_ = cx;
    currentY_ = cy;
    for (double v : coords) {
        if (!std::isfinite(v)) {
            return nullptr;
        }
    }
    QPainter &p = painterFor();
    return p.isActive() ? &p : nullptr;
}

// After a primitive: a drawing into the persistent picture refreshes the screen from it.
void PictureBox::drawn()
{
    if (autoRedraw_) {
        // The next sync then copies the persistent layer over screen_, which also removes the
        // temporary drawing.
        screenStale_ = true;
    }
    // Many primitives share one update request; paintEvent lowers the flag.
    if (!updatePending_) {
        updatePending_ = true;
        update();
    }
}

void PictureBox::setPen(Colour colour, bool outline)
{
    // Points and text pass outline as false and stay visible even when the draw style is
    // transparent.
    DrawStyle style = outline ? drawStyle_ : DrawStyle::Solid;
    if (drawWidth_ > 1 && style != DrawStyle::Transparent) {
        style = DrawStyle::Solid; // the classic control draws wide pens solid
    }
    const PenKey key{colour, drawWidth_, style};
    if (penSet_ && key == penKey_) {
        return;
    }
    // Lines still waiting belong to the old pen, so they are drawn before it is replaced.
    flushLines();
    penKey_ = key;
    penSet_ = true;
    if (style == DrawStyle::Transparent) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    QPen pen{QColor::fromRgb(toQRgb(colour))};
    if (drawWidth_ > 1) {
        pen.setWidth(drawWidth_);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        pen.setWidth(1);
        pen.setCosmetic(true);
        const auto pattern = dashPattern(style);
        if (pattern.isEmpty()) {
            // A square cap covers the end point of the line. Dashes take flat caps, as square ones
            // would lengthen each dash into its gap.
            pen.setCapStyle(Qt::SquareCap);
        } else {
            pen.setCapStyle(Qt::FlatCap);
            pen.setDashPattern(pattern);
        }
    }
    painter_.setPen(pen);
}

void PictureBox::setBrushFill(bool filled, Colour colour)
{
    const Qt::BrushStyle style = filled ? brushStyle(fillStyle_) : Qt::NoBrush;
    // No flush is needed here: the callers came through startPrimitive without its line flag, so
    // no lines are waiting.
    painter_.setBrush(style == Qt::NoBrush ? QBrush()
                                           : QBrush(QColor::fromRgb(toQRgb(colour)), style));
}

// Pixel of a point, for the primitives (after startPrimitive: the size is in step and the box
// has pixels).
QPointF PictureBox::device(double x, double y) const
{
    // Adding a half and taking the floor rounds halves the same way on both sides of zero: 2.5
    // gives 3 and -2.5 gives -2, so even spacing stays even across the edge.
    return {std::floor((x - left_) * pixW_ / width_ + 0.5),
            std::floor((y - top_) * pixH_ / height_ + 0.5)};
}

double PictureBox::radiusPixels(double radius) const
{
    // The horizontal scale alone sets the radius, so a circle stays round when the two axes
    // differ. At 0.25 units a pixel, radius 5 is 20 pixels.
    return std::abs(radius) / pixelSizeX();
}

// --- primitives ---

void PictureBox::line(double x1, double y1, double x2, double y2)
{
    line(x1, y1, x2, y2, foreColor_);
}

void PictureBox::line(double x1, double y1, double x2, double y2, Colour colour)
{
    QPainter *p = startPrimitive(x2, y2, {x1, y1, x2, y2}, true);
    if (!p) {
        return;
    }
    // The pen comes before the segment is queued, because a change of pen flushes the run.
    setPen(colour);
    const QLineF segment(device(x1, y1), device(x2, y2));
    // The test reads the style of the pen in use, not drawStyle_, since wide pens are turned solid
    // and can be batched too.
    if (penKey_.style == DrawStyle::Solid || penKey_.style == DrawStyle::InsideSolid) {
        // Lines that follow on from each other join one run, drawn as one polyline.
        if (runPoints_.size() >= MaxBatchedPoints) {
            flushLines();
        }
        // A segment that does not start at the last waiting pixel opens a new run. (0,0)-(5,5),
        // (5,5)-(9,5) and (20,0)-(20,8) leave five points with starts 0 and 3.
        if (runStarts_.empty() || runPoints_.back() != segment.p1()) {
            runStarts_.push_back(runPoints_.size());
            runPoints_.push_back(segment.p1());
        }
        runPoints_.push_back(segment.p2());
    } else {
        p->drawLine(segment); // a dash pattern starts afresh on each line
    }
    drawn();
}

void PictureBox::lineTo(double x, double y)
{
    line(currentX_, currentY_, x, y, foreColor_);
}

void PictureBox::lineTo(double x, double y, Colour colour)
{
    line(currentX_, currentY_, x, y, colour);
}

void PictureBox::box(double x1, double y1, double x2, double y2)
{
    box(x1, y1, x2, y2, foreColor_);
}

void PictureBox::box(double x1, double y1, double x2, double y2, Colour colour)
{
    QPainter *p = startPrimitive(x2, y2, {x1, y1, x2, y2});
    if (!p) {
        return;
    }
    setPen(colour);
    setBrushFill(true, fillColor_);
    // The corners may come in either order, and a mirrored scale swaps them too, so the rectangle
    // is normalized.
    p->drawRect(QRectF(device(x1, y1), device(x2, y2)).normalized());
    drawn();
}

void PictureBox::filledBox(double x1, double y1, double x2, double y2)
{
    filledBox(x1, y1, x2, y2, foreColor_);
}

void PictureBox::filledBox(double x1, double y1, double x2, double y2, Colour colour)
{
    QPainter *p = startPrimitive(x2, y2, {x1, y1, x2, y2});
    if (!p) {
        return;
    }
    // Both corners belong to the box.
    const QRectF r = QRectF(device(x1, y1), device(x2, y2)).normalized().adjusted(0, 0, 1, 1);
    // fillRect uses neither pen nor brush, so the draw width and fill style play no part. Corners
    // at pixels 2 and 5 fill four columns, 2 to 5.
    p->fillRect(r, QColor::fromRgb(toQRgb(colour)));
    drawn();
}

void PictureBox::circle(double x, double y, double radius)
{
    circle(x, y, radius, foreColor_);
}

void PictureBox::circle(double x, double y, double radius, Colour colour)
{
    ellipseShape(x, y, radius, colour, 1.0, nullptr, nullptr);
}

void PictureBox::ellipse(double x, double y, double radius, Colour colour, double aspect)
{
    ellipseShape(x, y, radius, colour, aspect, nullptr, nullptr);
}

void PictureBox::arc(double x, double y, double radius, Colour colour, double start, double end,
                     double aspect)
{
    ellipseShape(x, y, radius, colour, aspect, &start, &end);
}

void PictureBox::ellipseShape(double x, double y, double radius, Colour colour, double aspect,
                              const double *start, const double *end)
{
    QPainter *p = startPrimitive(x, y, {x, y, radius, aspect});
    // An aspect of zero or less draws nothing, though the current point has already moved to the
    // centre.
    if (!p || aspect <= 0) {
        return;
    }
    const double r = radiusPixels(radius);
    // The aspect is height over width, and the radius goes to the longer axis: radius 20 gives 20
    // by 10 at aspect 0.5 and 10 by 20 at aspect 2.
    const double rx = aspect < 1 ? r : r / aspect;
    const double ry = aspect < 1 ? r * aspect : r;
    const QPointF c = device(x, y);
    setPen(colour);
    if (!start) {
        setBrushFill(true, fillColor_);
        p->drawEllipse(c, rx, ry);
        drawn();
        return;
    }
    // Angles are counter-clockwise on screen, as Qt's arcs.
    const double twoPi = 2 * std::numbers::pi;
    // The sign of an angle is only a flag that asks for its radius line below; the angle itself is
    // the absolute value, brought within one turn.
    const double a0 = std::fmod(std::abs(*start), twoPi);
    const double a1 = std::fmod(std::abs(*end), twoPi);
    double sweep = a1 - a0;
    // An arc from 3pi/2 to pi/2 has a difference of -pi and sweeps pi through angle zero. Equal
    // angles sweep a full turn.
    if (sweep <= 0) {
        sweep += twoPi;
    }
    const QRectF rect(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
    // Qt's arcs take sixteenths of a degree.
    const auto sixteenths = [](double radians) {
        // A quarter turn, pi/2, becomes 90 * 16 = 1440.
        return int(std::lround(radians * 180.0 / std::numbers::pi * 16));
    };
    // The sector is filled only when both radii close it. The fill goes first and without an
    // outline, so the arc and radii lie on top.
    if (*start < 0 && *end < 0 && fillStyle_ != FillStyle::Transparent) {
        p->setPen(Qt::NoPen);
        // The painter's pen was changed without penKey_ knowing. Lowering the flag makes the
        // setPen below put the real pen back; otherwise the arc would have no pen.
        penSet_ = false;
        setBrushFill(true, fillColor_);
        p->drawPie(rect, sixteenths(a0), sixteenths(sweep));
        setPen(colour);
    }
    p->drawArc(rect, sixteenths(a0), sixteenths(sweep));
    // The radii are drawn as lines, so they land on the same pixels as lines do.
    const auto rim = [&](double a) {
        // The sine is subtracted because pixel rows grow downwards while the angles turn
        // counter-clockwise.
        return QPointF(std::floor(c.x() + rx * std::cos(a) + 0.5),
                       std::floor(c.y() - ry * std::sin(a) + 0.5));
    };
    if (*start < 0) {
        p->drawLine(QLineF(c, rim(a0)));
    }
    if (*end < 0) {
        p->drawLine(QLineF(c, rim(a1)));
    }
    drawn();
}

void PictureBox::pset(double x, double y)
{
    pset(x, y, foreColor_);
}

void PictureBox::pset(double x, double y, Colour colour)
{
    QPainter *p = startPrimitive(x, y, {x, y});
    if (!p) {
        return;
    }
    setPen(colour, false);
    p->drawPoint(device(x, y));
    drawn();
}

void PictureBox::polyline(std::span<const QPointF> points)
{
    polyline(points, foreColor_);
}

void PictureBox::polyline(std::span<const QPointF> points, Colour colour)
{
    if (points.empty()) {
        return;
    }
    // The list is empty because the loop below tests the points itself: one bad point breaks the
    // line there instead of refusing the whole call.
    QPainter *p = startPrimitive(points.back().x(), points.back().y(), {});
    if (!p) {
        return;
    }
    setPen(colour);
    // One pass to pixels; the first point that is not finite ends the run drawn so far.
    syncSize();
    const double sx = double(pixW_ > 0 ? pixW_ : 1) / width_;
    const double sy = double(pixH_ > 0 ? pixH_ : 1) / height_;
    scratch_.clear();
    scratch_.reserve(points.size());
    auto flush = [&] {
        // A run of one point draws nothing. Five points with the third not finite give two
        // separate lines.
        if (scratch_.size() > 1) {
            p->drawPolyline(scratch_.data(), int(scratch_.size()));
        }
        scratch_.clear();
    };
    for (const QPointF &pt : points) {
        if (!finite(pt.x(), pt.y())) {
            flush();
            continue;
        }
        // The rounding matches device, so a polyline falls on the same pixels as single lines
        // would.
        scratch_.emplace_back(std::floor((pt.x() - left_) * sx + 0.5),
                              std::floor((pt.y() - top_) * sy + 0.5));
    }
    flush();
    drawn();
}

void PictureBox::drawText(double x, double y, const QString &text)
{
    QPainter *p = startPrimitive(x, y, {x, y});
    if (!p) {
        return;
    }
    const QFontMetricsF metrics(font());
    p->setFont(font());
    setPen(foreColor_, false);
    const QPointF at = device(x, y);
    // y is the top of the text, while Qt wants the baseline, which lies one ascent lower.
    p->drawText(QPointF(at.x(), at.y() + metrics.ascent()), text);
    // Only the current x moves on, to the end of the text, so a further text can follow on the
    // same row.
    currentX_ = toScaleX(at.x() + metrics.horizontalAdvance(text));
    drawn();
}

double PictureBox::textWidth(const QString &text) const
{
    return QFontMetricsF(font()).horizontalAdvance(text) * pixelSizeX();
}

double PictureBox::textHeight(const QString &text) const
{
    const QFontMetricsF metrics(font());
    // An empty text counts as one line, and a text with one line break as two.
    const auto lines = text.count(QLatin1Char('\n')) + 1;
    return metrics.height() * double(lines) * pixelSizeY();
}

std::optional<Colour> PictureBox::point(double x, double y) const
{
    if (!finite(x, y)) {
        return std::nullopt;
    }
    // Waiting lines must reach the pixels before one is read. The read is from screen_, so
    // temporary drawing counts.
    endPainter();
    syncSize();
    syncScreen();
    const double px = std::floor(toPixelX(x) + 0.5);
    const double py = std::floor(toPixelY(y) + 0.5);
    // The bounds are tested on the doubles, because a far-off point could overflow the conversion
    // to int.
    if (px < 0 || py < 0 || px >= screen_.width() || py >= screen_.height()) {
        return std::nullopt;
    }
    return fromQRgb(screen_.pixel(int(px), int(py)));
}

QImage PictureBox::image() const
{
    endPainter();
    syncSize();
    return persistent_;
}

QImage PictureBox::screenImage() const
{
    endPainter();
    syncSize();
    syncScreen();
    return screen_;
}

void PictureBox::drag()
{
    DragManager::instance().beginDrag(this, lastPressGlobal_.toPoint());
}

// --- events ---

void PictureBox::paintEvent(QPaintEvent *event)
{
    // The flag falls before the painting, so drawing done after this event asks for a new one.
    updatePending_ = false;
    endPainter();
    syncSize();
    QPainter p(this);
    // A stale screen_ is not refreshed just to be shown: persistent_ already holds what the copy
    // would.
    const QImage &shown = screenStale_ ? persistent_ : screen_;
    p.drawImage(event->rect(), shown, event->rect());
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The scale and layers are settled before resized goes out, so its slots can redraw at the new
    // size at once.
    syncSize();
    emit resized();
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    afterDoubleClick_ = false;
    // The press point is stored before mouseDown is emitted, so a slot can call drag straight
    // away.
    lastPressGlobal_ = event->globalPosition();
    pressed_ |= event->button();
    const QPointF pos = event->position();
    emit mouseDown(buttonMask(event->button()), shiftMask(event->modifiers()),
                   float(toScaleX(pos.x())), float(toScaleY(pos.y())));
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    emit mouseMove(buttonMask(event->buttons()), shiftMask(event->modifiers()),
                   float(toScaleX(pos.x())), float(toScaleY(pos.y())));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // The press is looked up before its bit is cleared; a release whose press began elsewhere
    // gives mouseUp but no click.
    const bool wasPressed = pressed_ & event->button();
    pressed_ &= ~event->button();
    emit mouseUp(buttonMask(event->button()), shiftMask(event->modifiers()),
                 float(toScaleX(pos.x())), float(toScaleY(pos.y())));
    // A click is a left press and release over the box; the release that ends a double-click
    // gives none.
    if (event->button() == Qt::LeftButton && wasPressed && !afterDoubleClick_ &&
        rect().contains(pos.toPoint())) {
        emit click();
    }
    afterDoubleClick_ = false;
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    lastPressGlobal_ = event->globalPosition();
    pressed_ |= event->button();
    // A left double-click gives mouseDown, mouseUp, click, dblClick, mouseUp: the second press
    // sends no mouseDown of its own, and this flag holds back the second click.
    afterDoubleClick_ = true;
    emit dblClick();
}

void PictureBox::wheelEvent(QWheelEvent *event)
{
    const QPointF pos = event->position();
    emit mouseWheel(event->angleDelta().y(), shiftMask(event->modifiers()),
                    float(toScaleX(pos.x())), float(toScaleY(pos.y())));
    // An accepted wheel event does not go on to the parent, so a scroll area around the box stays
    // still.
    event->accept();
}

} // namespace uikit
