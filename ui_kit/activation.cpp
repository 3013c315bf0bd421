/*
 * Runs a window's refresh at its first showing and after each modal window opened through exec or
 * runModal. An event filter on the window catches the first showing; the two modal calls block in
 * an event loop and refresh when it ends. The object is a child of its window and is deleted with
 * it.
 */
#include "ui_kit/activation.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>

namespace uikit {

Activation::Activation(QWidget *window, std::function<void()> refresh)
    : QObject(window), window_(window), refresh_(std::move(refresh))
{
    window->installEventFilter(this);
}

void Activation::activate()
{
    if (refresh_) {
        refresh_();
    }
}

bool Activation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Show && !shown_) {
        // Set before the refresh, so a show event raised during it does not start a second one.
        shown_ = true;
        activate();
    }
    return false;
}

int Activation::exec(QDialog *dialog)
{
    const int result = dialog->exec();
    activate();
    return result;
}

namespace {

// Ends a local event loop when the watched window is hidden or closed.
class HideWatcher : public QObject
{
public:
    HideWatcher(QWidget *window, QEventLoop *loop) : loop_(loop)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) {
            loop_->quit();
        }
        return false;
    }

private:
    QEventLoop *loop_;
};

} // namespace

void Activation::runModal(QWidget *window)
{
    // The window may be destroyed while the loop runs; this pointer then reads null.
    QPointer<QWidget> guarded = window;
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // If the window was hidden again during show(), its quit came before the loop started and is
    // lost; entering the loop would then wait for an event already past.
    if (guarded && guarded->isVisible()) {
        loop.exec(QEventLoop::DialogExec);
    }
    if (guarded) {
        guarded->removeEventFilter(&watcher);
    }
    activate();
}

} // namespace uikit
