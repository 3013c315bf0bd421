#pragma once
// Two-state buttons made of two option buttons laid on top of each other (GO over STOP, ON over
// OFF, heat change locked or not). Two separate states, as with two stacked option buttons:
//   selected   which of the two is the chosen option (the state the program reads),
//   in front   which of the two is seen and can be clicked.
// A click on the front button selects it (its handler runs when that changes the selection);
// the handlers decide what goes to the front, usually the other button. Each button can be
// enabled or disabled on its own.
#include "ui_kit/control_array.h"

#include <QToolButton>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace uikit {

class StackedPair : public QWidget
{
    Q_OBJECT
public:
    explicit StackedPair(QWidget *parent = nullptr);

    // index 0 or 1; nullptr otherwise.
    QToolButton *button(int index) const;
    // Face of each button: a picture of the kit (ui_kit/pictures.h) and a tooltip.
    void setFace(int index, const QString &picture, const QString &toolTip = QString());

    int selected() const { return options_.selected(); } // -1 before the first selection
    int front() const;
    void bringToFront(int index);

    // Handler of both buttons, with the index; runs when a button becomes the selected one.
    void onClick(std::function<void(int)> handler) { options_.onClick(std::move(handler)); }
    // Selection by code: the handler runs once when the selection changes (always: even when not).
    bool select(int index, bool always = false) { return selectOption(options_, index, always); }

private:
    OptionArray options_;
    QStackedLayout *stack_;
};

} // namespace uikit
