/*
 * Gives each control one click handler, run by the user's action or by a change made from code.
 * onClick and onOptionClick store the handler in a hidden child of the control and connect its
 * signal once; the signal looks the handler up each time. setCheck, selectOption and setListIndex
 * change the state with signals blocked, then run the handler themselves, so the change does not
 * run it twice. Their result tells whether a handler object was found and run.
 */
#include "ui_kit/click.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

#include <memory>
#include <vector>

namespace uikit {

namespace {

// The handler of a control lives in a hidden child, so it goes with the control.
class ClickBinding : public QObject
{
public:
    ClickBinding(QObject *control, ClickHandler handler)
        : QObject(control), handler_(std::move(handler))
    {
        // bindingOf searches by this name, so the two strings must stay equal.
        setObjectName(QStringLiteral("uikit_click_binding"));
    }
    void run() const
    {
        if (handler_) {
            handler_();
        }
    }
    void replace(ClickHandler handler) { handler_ = std::move(handler); }

private:
    ClickHandler handler_;
};

ClickBinding *bindingOf(QObject *control)
{
    // Direct children only: a handler attached to a widget nested inside this control is not its
    // own.
    return control ? control->findChild<ClickBinding *>(QStringLiteral("uikit_click_binding"),
                                                        Qt::FindDirectChildrenOnly)
                   : nullptr;
}

// Returns true when the control had no handler yet (its signal must then be connected).
bool attachHandler(QObject *control, ClickHandler handler)
{
    if (ClickBinding *existing = bindingOf(control)) {
        // The signal is already connected; connecting again would run the handler twice per click.
        existing->replace(std::move(handler));
        return false;
    }
    new ClickBinding(control, std::move(handler));
    return true;
}

bool run(QObject *control)
{
    if (ClickBinding *binding = bindingOf(control)) {
        binding->run();
        return true;
    }
    return false;
}

// The options that one selection clears, the option itself included.
std::vector<QAbstractButton *> groupOf(QAbstractButton *option)
{
    std::vector<QAbstractButton *> members;
    // An exclusive button group decides the members, whatever their parents. Without one,
    // auto-exclusive buttons under the same parent count; failing both, the option stands alone.
    if (QButtonGroup *group = option->group(); group && group->exclusive()) {
        for (QAbstractButton *b : group->buttons()) {
            members.push_back(b);
        }
    } else if (option->autoExclusive() && option->parentWidget()) {
        for (QAbstractButton *b : option->parentWidget()->findChildren<QAbstractButton *>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            // Buttons that belong to a group are left out: the group governs them, not the shared
            // parent.
            if (b->autoExclusive() && !b->group()) {
                members.push_back(b);
            }
        }
    } else {
        members.push_back(option);
    }
    return members;
}

} // namespace

void onClick(QAbstractButton *button, ClickHandler handler)
{
    if (attachHandler(button, std::move(handler))) {
        QObject::connect(button, &QAbstractButton::clicked, button, [button] { run(button); });
    }
}

void onOptionClick(QAbstractButton *option, ClickHandler handler)
{
    option->setCheckable(true);
    if (attachHandler(option, std::move(handler))) {
        // The option that loses the selection emits toggled too; only the one that gains it runs
        // its handler.
        QObject::connect(option, &QAbstractButton::toggled, option, [option](bool checked) {
            if (checked) {
                run(option);
            }
        });
    }
}

void onClick(QComboBox *combo, ClickHandler handler)
{
    if (attachHandler(combo, std::move(handler))) {
        // activated comes from the user's choice, even of the item already current, and not from
        // setCurrentIndex.
        QObject::connect(combo, &QComboBox::activated, combo, [combo] { run(combo); });
    }
}

void onClick(QListWidget *list, ClickHandler handler)
{
    if (attachHandler(list, std::move(handler))) {
        QObject::connect(list, &QListWidget::currentRowChanged, list, [list](int row) {
            // Row -1 means that no row is current, as after the list is cleared.
            if (row >= 0) {
                run(list);
            }
        });
    }
}

bool setCheck(QAbstractButton *box, bool checked)
{
    if (box->isChecked() == checked) {
        return false;
    }
    {
        // The inner scope ends the blocking before the handler runs, so signals that the handler
        // causes on this box get through.
        const QSignalBlocker blocker(box);
        box->setChecked(checked);
    }
    return run(box);
}

bool selectOption(QAbstractButton *option, bool always)
{
    // With always set, an option already selected skips the state change but still runs its
    // handler.
    if (option->isChecked() && !always) {
        return false;
    }
    if (!option->isChecked()) {
        const auto members = groupOf(option);
        std::vector<std::unique_ptr<QSignalBlocker>> blockers;
        // Checking one option can uncheck another, so each member and its group are silenced, not
        // just the option. The blockers go at the end of this block, before the handler runs.
        for (QAbstractButton *b : members) {
            blockers.push_back(std::make_unique<QSignalBlocker>(b));
            if (QButtonGroup *group = b->group()) {
                blockers.push_back(std::make_unique<QSignalBlocker>(group));
            }
        }
        option->setCheckable(true);
        option->setChecked(true);
        // Comes after the option is checked, because an exclusive group refuses to uncheck its
        // current button.
        for (QAbstractButton *b : members) {
            if (b != option && b->isChecked()) {
                b->setChecked(false);
            }
        }
    }
    return run(option);
}

namespace {

// Sets the index with the list's signals blocked, then runs its handler when the index changed.
template <class List> bool setIndexQuietly(List *list, int index, int current)
{
    // Accepts -1 (no selection) up to count - 1: with three items, 3 is refused. An unchanged
    // index returns false without running the handler. Moving a list to -1 does run it here,
    // unlike the signal path in onClick.
    if (index < -1 || index >= list->count() || current == index) {
        return false;
    }
    {
        const QSignalBlocker blocker(list);
        // The two classes name their setter differently; if constexpr compiles only the call that
        // exists for List.
        if constexpr (std::is_same_v<List, QComboBox>) {
            list->setCurrentIndex(index);
        } else {
            list->setCurrentRow(index);
        }
    }
    return run(list);
}

} // namespace

bool setListIndex(QComboBox *combo, int index)
{
    return setIndexQuietly(combo, index, combo->currentIndex());
}

bool setListIndex(QListWidget *list, int index)
{
    return setIndexQuietly(list, index, list->currentRow());
}

bool runClick(QObject *control)
{
    return run(control);
}

} // namespace uikit
