#pragma once
// Click handlers that also run when code changes a control.
//
// The classic controls fire Click when code selects an option, ticks a check box or sets a list
// index, and the windows rely on it; Qt's controls do not. A control gets its handler once, with
// onClick / onOptionClick; user actions run it through the control's own signal, and code changes
// the control only through the helpers below, which set the state with the control's signals
// blocked and then run the handler themselves, once:
//
//   helper         handler runs                        user action that runs it
//   setCheck       when the check state changes        a click on the box
//   selectOption   when the option was not selected    a click that selects the option
//   setListIndex   when the index changes              picking an entry (even the same one)
//   runClick       always                              -
//
// Scroll bars need none of this: QScrollBar::valueChanged fires for code and user alike, as the
// classic Change event does.
#include <QString>

#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QListWidget;
class QObject;

namespace uikit {

using ClickHandler = std::function<void()>;

// Command buttons and check boxes: the handler runs on every click.
void onClick(QAbstractButton *button, ClickHandler handler);
// Option buttons: the handler runs when the option becomes the selected one.
void onOptionClick(QAbstractButton *option, ClickHandler handler);
// Combo boxes and lists: the handler runs when the user picks an entry.
void onClick(QComboBox *combo, ClickHandler handler);
void onClick(QListWidget *list, ClickHandler handler);

// Each returns whether the handler ran.
bool setCheck(QAbstractButton *box, bool checked);
// Selects the option and clears the other options of its group (the other buttons with the same
// exclusive QButtonGroup, or its auto-exclusive siblings); only the selected option's handler runs.
// With always set, the handler runs even when the option was already selected.
bool selectOption(QAbstractButton *option, bool always = false);
bool setListIndex(QComboBox *combo, int index);
bool setListIndex(QListWidget *list, int index);
// Runs the control's handler as a click would (a button "pressed" by code).
bool runClick(QObject *control);

} // namespace uikit
