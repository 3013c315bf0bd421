#pragma once
// The program's own drag and drop between its controls, in the manner of the classic manual drag:
// a control starts a drag of itself from a mouse press (PictureBox::drag, or beginDrag), and the
// controls under the pointer receive DragOver (enter, over, leave) and DragDrop with the source
// control and the pointer position. Qt's QDrag is not used: it hands the drag to the window
// system, which under the offscreen platform returns at once and delivers nothing.
//
//   armed   --pointer travels QApplication::startDragDistance() with the button held-->  dragging
//   armed   --button released first-->  idle (the press was a click: no drag event at all)
//   dragging --button released-->  DragDrop on the target under the pointer (if any), idle
//   dragging --Esc-->  cancelled, idle (no DragDrop; the Esc release and the button release that
//                      follow reach no control)
//
// While dragging, mouse events go to no control (the source included), the pointer shows the
// source's drag icon, and positions are given to each target in its own pixels; picture boxes turn
// them into their scale units before their dragOver / dragDrop signals.
#include <QCursor>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace uikit {

class DragManager : public QObject
{
    Q_OBJECT
public:
    using OverHandler = std::function<void(QWidget *source, QPoint pos, int state)>;
    using DropHandler = std::function<void(QWidget *source, QPoint pos)>;

    static DragManager &instance();

    // A control that receives drag events. Removed automatically when it is destroyed.
    void addTarget(QWidget *target, OverHandler over, DropHandler drop);
    void removeTarget(QWidget *target);
    // The pointer shown while the control is dragged.
    void setDragIcon(QWidget *source, const QCursor &icon);

    // Arms a drag of source from a press at pressGlobal (screen pixels) with the left button.
    void beginDrag(QWidget *source, QPoint pressGlobal);
    void cancel();

    bool isArmed() const { return state_ == State::Armed; }
    bool isDragging() const { return state_ == State::Dragging; }
    QWidget *source() const { return source_; }
    // The target the pointer was last over while dragging, if any.
    QWidget *currentTarget() const { return over_; }

signals:
    void started(QWidget *source);
    void dropped(QWidget *source, QWidget *target);
    void cancelled(QWidget *source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class State
    {
        Idle,
        Armed,
        Dragging
    };
    struct Target
    {
        OverHandler over;
        DropHandler drop;
    };

    DragManager() = default;
    QWidget *targetAt(QPoint global) const;
    void moveTo(QPoint global);
    void finish();
    bool swallowAfterEsc(QEvent *event);

    State state_ = State::Idle;
    QPointer<QWidget> source_;
    QPointer<QWidget> over_;
    QPoint pressGlobal_;
    bool cursorSet_ = false;
    bool swallowEscRelease_ = false;
    bool swallowButtonRelease_ = false;
    QHash<QWidget *, Target> targets_;
    QHash<QWidget *, QCursor> icons_;
};

} // namespace uikit
