/*
 * Runs one drag at a time as a state machine fed by an event filter on the whole application.
 * beginDrag arms it and installs the filter; eventFilter then turns mouse moves into enter, over
 * and leave calls through moveTo, and the left release into a drop. finish is the common way back
 * to idle and clears the shared state, so callers copy what they still need before calling it.
 * After Esc the filter returns for a while in the idle state, where swallowAfterEsc eats the
 * releases that are left.
 */
#include "ui_kit/drag_manager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace uikit {

DragManager &DragManager::instance()
{
    static DragManager manager;
    return manager;
}

void DragManager::addTarget(QWidget *target, OverHandler over, DropHandler drop)
{
    // The destroyed hook clears both tables, so a widget already known to either one needs no
    // second hook. The hook uses the pointer merely as a key.
    if (!targets_.contains(target) && !icons_.contains(target)) {
        connect(target, &QObject::destroyed, this, [this, target] {
            targets_.remove(target);
            icons_.remove(target);
        });
    }
    targets_.insert(target, Target{std::move(over), std::move(drop)});
}

void DragManager::removeTarget(QWidget *target)
{
    targets_.remove(target);
}

void DragManager::setDragIcon(QWidget *source, const QCursor &icon)
{
    if (!targets_.contains(source) && !icons_.contains(source)) {
        connect(source, &QObject::destroyed, this, [this, source] {
            targets_.remove(source);
            icons_.remove(source);
        });
    }
    icons_.insert(source, icon);
}

void DragManager::beginDrag(QWidget *source, QPoint pressGlobal)
{
    if (state_ != State::Idle) {
        finish();
    }
    source_ = source;
    pressGlobal_ = pressGlobal;
    state_ = State::Armed;
    qApp->installEventFilter(this);
}

void DragManager::cancel()
{
    if (state_ == State::Idle) {
        return;
    }
    // The source and state are read before finish clears them, and the signal goes out last, so a
    // slot finds the manager idle and may begin another drag.
    QWidget *source = source_;
    const bool wasDragging = state_ == State::Dragging;
    finish();
    if (wasDragging) {
        emit cancelled(source);
    }
}

bool DragManager::swallowAfterEsc(QEvent *event)
{
    bool swallow = false;
    if (event->type() == QEvent::KeyRelease && swallowEscRelease_ &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        swallowEscRelease_ = false;
        swallow = true;
    } else if (event->type() == QEvent::MouseButtonRelease && swallowButtonRelease_ &&
               static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        swallowButtonRelease_ = false;
        swallow = true;
    } else if (event->type() == QEvent::MouseButtonPress) {
        swallowButtonRelease_ = false; // the button was released where no control saw it
    }
    // The filter stays until both flags are down: if the Esc release comes first, it is eaten and
    // the filter waits for the button.
    if (!swallowEscRelease_ && !swallowButtonRelease_) {
        qApp->removeEventFilter(this);
    }
    return swallow;
}

void DragManager::finish()
{
    swallowEscRelease_ = false;
    swallowButtonRelease_ = false;
    if (cursorSet_) {
        // Override cursors form a stack in Qt, so each one set must be restored exactly once;
        // cursorSet_ keeps the pair matched.
        QApplication::restoreOverrideCursor();
        cursorSet_ = false;
    }
    qApp->removeEventFilter(this);
    state_ = State::Idle;
    source_ = nullptr;
    over_ = nullptr;
}

// The registered control under the pointer: the widget there or its nearest registered parent.
// Labels and other children lying over a picture box thus pass the events to the box.
QWidget *DragManager::targetAt(QPoint global) const
{
    for (QWidget *w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
        if (targets_.contains(w)) {
            return w;
        }
        if (w->isWindow()) {
            break;
        }
    }
    return nullptr;
}

void DragManager::moveTo(QPoint global)
{
    QWidget *target = targetAt(global);
    QWidget *source = source_;
    if (over_ && over_ != target) {
        QPointer<QWidget> left = over_;
        // over_ is cleared before the leave handler runs, so a handler that ends the drag does not
        // meet the old target again.
        over_ = nullptr;
        if (auto it = targets_.find(left); it != targets_.end() && it->over) {
            it->over(source, left->mapFromGlobal(global), 1);
        }
    }
    // The leave handler or a slot of started may have ended the drag, hence the second look at the
    // state.
    if (!target || state_ != State::Dragging) {
        return;
    }
    // Going from box A to box B sends 1 to A and 0 to B; the next move inside B sends 2.
    const int dragState = over_ == target ? 2 : 0;
    over_ = target;
    if (auto it = targets_.find(target); it != targets_.end() && it->over) {
        it->over(source, target->mapFromGlobal(global), dragState);
    }
}

bool DragManager::eventFilter(QObject *watched, QEvent *event)
{
    // An application filter also sees events sent to objects that are not widgets, such as window
    // handles; acting on those too could handle one mouse move twice.
    if (!watched->isWidgetType()) {
        return false;
    }
    if (state_ == State::Idle) {
        return swallowAfterEsc(event);
    }
    // The QPointer turns null when the widget is destroyed; if the drag had begun, cancelled then
    // carries a null source.
    if (!source_) {
        // The source went away during the drag.
        cancel();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint global = mouse->globalPosition().toPoint();
        if (state_ == State::Armed) {
            if (!(mouse->buttons() & Qt::LeftButton)) {
                finish();
                return false;
            }
            // With a start distance of 10, a pointer 4 right and 5 down of the press (9) stays
            // armed, and 5 and 5 (10) starts the drag.
            if ((global - pressGlobal_).manhattanLength() < QApplication::startDragDistance()) {
                return false;
            }
            state_ = State::Dragging;
            const auto icon = icons_.find(source_);
            QApplication::setOverrideCursor(icon != icons_.end() ? *icon
                                                                 : QCursor(Qt::DragMoveCursor));
            cursorSet_ = true;
            emit started(source_);
        }
        moveTo(global);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (state_ == State::Armed) {
            if (mouse->button() == Qt::LeftButton) {
                finish(); // a click, not a drag: the release goes on to the control
            }
            return false;
        }
        if (mouse->button() != Qt::LeftButton) {
            return true;
        }
        const QPoint global = mouse->globalPosition().toPoint();
        QWidget *source = source_;
        QWidget *target = targetAt(global);
        // Idle state and normal cursor come back before the drop handler runs, so it may start a
        // new drag.
        finish();
        if (target) {
            if (auto it = targets_.find(target); it != targets_.end() && it->drop) {
                it->drop(source, target->mapFromGlobal(global));
            }
        }
        emit dropped(source, target);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return state_ == State::Dragging;
    case QEvent::KeyPress:
        if (state_ == State::Dragging && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            cancel();
            // The Esc and the button still held belong to the cancelled drag: their releases
            // must not reach the controls as a key of their own or a click.
            swallowEscRelease_ = true;
            swallowButtonRelease_ = true;
            // cancel went through finish, which lowered both flags and removed the filter, so they
            // are set and it is installed again only afterwards.
            qApp->installEventFilter(this);
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace uikit
