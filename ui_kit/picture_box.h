#pragma once
// A drawing surface in the manner of the classic picture box, on which every view of the program
// draws: the source preview, the work area, the cut view and the vectoriser's view.
//
// Two layers. The persistent picture keeps what is drawn while persistent drawing is on
// (setAutoRedraw(true)) and survives repaints. The temporary layer takes what is drawn while it is
// off: feedback drawn over the picture, gone at the next clear made with persistent drawing off,
// at a resize, and as soon as something is drawn into the persistent picture (the screen is then
// refreshed from the picture, as the classic control does). What the widget shows is the
// persistent picture with the temporary drawings over it.
//
//   autoRedraw   Cls() clears                         drawings go to
//   true         both layers (picture to BackColor)    the persistent picture
//   false        the temporary layer only              the temporary layer
//
// User scale. A point (x, y) in scale units lands on the pixel
//   px = (x - ScaleLeft) * width() / ScaleWidth,  py = (y - ScaleTop) * height() / ScaleHeight,
// rounded to the nearest pixel; pixel (0, 0) is the top-left one. A negative ScaleHeight makes Y
// grow upwards: ScaleTop = h, ScaleHeight = -h puts y = 0 on the row just below the bottom edge
// and y = h on the top row. A new box starts with a pixel scale (0, 0, width, height). When the
// box is resized the size of one unit in pixels and ScaleLeft, ScaleTop are kept, so ScaleWidth
// and ScaleHeight follow the new size; callers that want Y upwards from the bottom edge set
// ScaleTop again (= -ScaleHeight) after a resize.
//
// Drawing state, as the classic control has it: ForeColor (default pen colour), FillColor and
// FillStyle (boxes and circles), DrawWidth (pixels), DrawStyle (line pattern, width 1 only: a wider
// pen is always solid), DrawMode (copy pen, or mask pen: each pixel becomes screen AND pen),
// BackColor (colour of a cleared picture; changing it clears both layers), the widget's font
// for text, CurrentX and CurrentY (the last point drawn).
//
// Colours are &H00BBGGRR values (ui_kit/units.h). Radii are in horizontal scale units and
// circles are round on screen whatever the scale's aspect.
//
// Mouse events carry the classic masks: button 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl,
// 4 Alt; X and Y in scale units. During a drag of the drag manager the boxes over which the
// pointer passes get dragOver and dragDrop instead (ui_kit/drag_manager.h).
#include "ui_kit/units.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <optional>
#include <span>
#include <vector>

namespace uikit {

enum class DrawMode
{
    MaskPen = 9,
    CopyPen = 13
};

enum class DrawStyle
{
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Transparent = 5,
    InsideSolid = 6
};

enum class FillStyle
{
    Solid = 0,
    Transparent = 1,
    HorizontalLine = 2,
    VerticalLine = 3,
    UpwardDiagonal = 4,
    DownwardDiagonal = 5,
    Cross = 6,
    DiagonalCross = 7
};

// The classic masks of the mouse events.
enum : int
{
    LeftButton = 1,
    RightButton = 2,
    MiddleButton = 4
};
enum : int
{
    ShiftKey = 1,
    CtrlKey = 2,
    AltKey = 4
};
int buttonMask(Qt::MouseButtons buttons);
int shiftMask(Qt::KeyboardModifiers modifiers);

// Drag states given with dragOver.
enum : int
{
    DragEnter = 0,
    DragLeave = 1,
    DragOverState = 2
};

class PictureBox : public QWidget
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);
    ~PictureBox() override;

    // --- user scale ---
    double scaleLeft() const;
    double scaleTop() const;
    double scaleWidth() const;
    double scaleHeight() const;
    void setScaleLeft(double left);
    void setScaleTop(double top);
    // A width or height of 0 has no meaning: it is refused (false) and the scale is unchanged.
    bool setScaleWidth(double width);
    bool setScaleHeight(double height);
    bool setScale(double left, double top, double width, double height);
    // Pixel scale: (0, 0, width, height), Y downwards.
    void setPixelScale();

    // Conversions between scale units and pixels of the box (not rounded).
    double toPixelX(double x) const;
    double toPixelY(double y) const;
    double toScaleX(double px) const;
    double toScaleY(double py) const;
    QPointF toPixels(QPointF p) const { return {toPixelX(p.x()), toPixelY(p.y())}; }
    QPointF toScale(QPointF px) const { return {toScaleX(px.x()), toScaleY(px.y())}; }
    // Size of one pixel in scale units (ScaleWidth / width, positive).
    double pixelSizeX() const;
    double pixelSizeY() const;

    // --- drawing state ---
    bool autoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool on) { autoRedraw_ = on; }
    Colour foreColor() const { return foreColor_; }
    void setForeColor(Colour c) { foreColor_ = c; }
    Colour backColor() const { return backColor_; }
    void setBackColor(Colour c);
    Colour fillColor() const { return fillColor_; }
    void setFillColor(Colour c) { fillColor_ = c; }
    FillStyle fillStyle() const { return fillStyle_; }
    void setFillStyle(FillStyle s) { fillStyle_ = s; }
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    DrawStyle drawStyle() const { return drawStyle_; }
    void setDrawStyle(DrawStyle s) { drawStyle_ = s; }
    DrawMode drawMode() const { return drawMode_; }
    void setDrawMode(DrawMode m) { drawMode_ = m; }
    double currentX() const { return currentX_; }
    double currentY() const { return currentY_; }
    void setCurrentPosition(double x, double y)
    {
        currentX_ = x;
        currentY_ = y;
    }

    // A picture shown under every drawing (the classic Picture): Cls brings it back. A null
    // image removes it.
    void setPicture(const QImage &picture);
    QImage picture() const { return picture_; }

    // --- clearing ---
    // Cls: with persistent drawing on, the picture goes back to BackColor (and its Picture) and
    // the temporary layer goes too; with it off, only the temporary layer goes. CurrentX and
    // CurrentY become 0.
    void Cls();
    void clearTemporary();
    void clearAll();

    // --- primitives (scale units; colour defaults to ForeColor) ---
    void line(double x1, double y1, double x2, double y2);
    void line(double x1, double y1, double x2, double y2, Colour colour);
    // From (CurrentX, CurrentY).
    void lineTo(double x, double y);
    void lineTo(double x, double y, Colour colour);
    // Outline in the colour, inside filled by FillStyle and FillColor.
    void box(double x1, double y1, double x2, double y2);
    void box(double x1, double y1, double x2, double y2, Colour colour);
    // Filled with the colour itself, whatever FillStyle says.
    void filledBox(double x1, double y1, double x2, double y2);
    void filledBox(double x1, double y1, double x2, double y2, Colour colour);
    // Outline in the colour, inside filled by FillStyle and FillColor.
    void circle(double x, double y, double radius);
    void circle(double x, double y, double radius, Colour colour);
    // aspect = vertical / horizontal radius; below 1 the radius is the horizontal one, from 1 up
    // the vertical one.
    void ellipse(double x, double y, double radius, Colour colour, double aspect);
    // Arc from start to end (radians, counter-clockwise from 3 o'clock as seen on screen). A
    // negative angle also draws the radius to that angle's absolute value.
    void arc(double x, double y, double radius, Colour colour, double start, double end,
             double aspect = 1.0);
    // One point (a dot of DrawWidth pixels).
    void pset(double x, double y);
    void pset(double x, double y, Colour colour);
    // Lines from each point to the next. The line pattern runs on across the points.
    void polyline(std::span<const QPointF> points);
    void polyline(std::span<const QPointF> points, Colour colour);
    // Text in ForeColor with the widget's font, its top-left corner at (x, y); CurrentX moves to
    // the end of the text, CurrentY stays.
    void drawText(double x, double y, const QString &text);
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;

    // What the screen shows at (x, y); none outside the box.
    std::optional<Colour> point(double x, double y) const;

    // The persistent picture, and what the box shows (picture plus temporary drawings).
    QImage image() const;
    QImage screenImage() const;

    // Starts a drag of this box from the last mouse press (ui_kit/drag_manager.h).
    void drag();

signals:
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);
    void click();
    void dblClick();
    void mouseWheel(int delta, int shift, float x, float y);
    void dragOver(QWidget *source, float x, float y, int state);
    void dragDrop(QWidget *source, float x, float y);
    void resized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void syncSize() const;
    void resetLayer(QImage &layer, const QImage &old) const;
    QPainter &painterFor();
    QPainter *startPrimitive(double cx, double cy, std::initializer_list<double> coords,
                             bool line = false);
    void flushLines() const;
    void endPainter() const;
    void drawn();
    void setPen(Colour colour, bool outline = true);
    void setBrushFill(bool filled, Colour colour);
    QPointF device(double x, double y) const;
    double radiusPixels(double radius) const;
    void ellipseShape(double x, double y, double radius, Colour colour, double aspect,
                      const double *start, const double *end);
    void syncScreen() const;

    // Scale: origin and extent, and the pixel size they were last matched to.
    mutable double left_ = 0, top_ = 0, width_ = 1, height_ = 1;
    mutable int pixW_ = 0, pixH_ = 0;

    mutable QImage persistent_;
    mutable QImage screen_;
    mutable bool screenStale_ = true; // screen_ must be copied from persistent_ before use
    QImage picture_;

    mutable QPainter painter_;
    mutable QImage *painterTarget_ = nullptr;
    // What the painter was last given, to skip redundant state changes in long runs of lines.
    struct PenKey
    {
        Colour colour = 0;
        int width = -1;
        DrawStyle style = DrawStyle::Solid;
        bool operator==(const PenKey &) const = default;
    };
    PenKey penKey_;
    bool penSet_ = false;
    DrawMode painterMode_ = DrawMode::CopyPen;
    std::vector<QPointF> scratch_;
    // Solid lines not yet handed to the painter, as runs of joined points.
    mutable std::vector<QPointF> runPoints_;
    mutable std::vector<size_t> runStarts_;
    static constexpr size_t MaxBatchedPoints = 16384;

    bool autoRedraw_ = false;
    Colour foreColor_ = 0;
    Colour backColor_ = 0xFFFFFF;
    Colour fillColor_ = 0;
    FillStyle fillStyle_ = FillStyle::Transparent;
    int drawWidth_ = 1;
    DrawStyle drawStyle_ = DrawStyle::Solid;
    DrawMode drawMode_ = DrawMode::CopyPen;
    double currentX_ = 0, currentY_ = 0;

    bool updatePending_ = false;
    bool afterDoubleClick_ = false;
    Qt::MouseButtons pressed_;
    QPointF lastPressGlobal_;
};

} // namespace uikit
