#pragma once
// The activation refresh of a window (the classic Activate event), run at the moments the
// program means and no others: at the window's first showing, and each time a modal window
// opened from it closes. QEvent::WindowActivate is not used: it also comes after every message
// box and every switch from another program.
//
//   Activation activation(mainWindow, [this] { MAJfrmTarvelo(); });
//   activation.exec(&settingsDialog);     // modal QDialog, then the refresh
//   activation.runModal(parametersWindow); // any window shown modal until hidden, then refresh
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QDialog;

namespace uikit {

class Activation : public QObject
{
public:
    Activation(QWidget *window, std::function<void()> refresh);

    // Runs the refresh now.
    void activate();
    // Shows the dialog modal and waits for it; then the refresh. Returns the dialog's result.
    int exec(QDialog *dialog);
    // Shows the window application-modal and waits until it is hidden, closed or destroyed; then
    // the refresh. A window already visible is waited for all the same.
    void runModal(QWidget *window);

    bool shownOnce() const { return shown_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> window_;
    std::function<void()> refresh_;
    bool shown_ = false;
};

} // namespace uikit
