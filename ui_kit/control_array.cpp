/*
 * Builds and queries indexed families of controls. An option joins both the family's map and its
 * exclusive button group under the same index. OptionArray::onClick reaches just the options
 * present when it is called, so options are added first. buildArray and buildOptions have
 * applyEntry fill a control from its table row before they add it.
 */
#include "ui_kit/control_array.h"

#include <QLabel>

namespace uikit {

void OptionArray::add(int index, QAbstractButton *option)
{
    // A replaced option leaves the group, since it would otherwise still take part in the
    // exclusive selection; it is not deleted.
    if (QAbstractButton *old = at(index)) {
        group_.removeButton(old);
    }
    option->setCheckable(true);
    group_.addButton(option, index);
    ControlArray<QAbstractButton>::add(index, option);
}

void OptionArray::onClick(std::function<void(int)> handler)
{
    forEach([&](int index, QAbstractButton *option) {
        onOptionClick(option, [handler, index] { handler(index); });
    });
}

int OptionArray::selected() const
{
    int found = -1;
    forEach([&](int index, QAbstractButton *option) {
        if (option->isChecked()) {
            found = index;
        }
    });
    return found;
}

bool selectOption(OptionArray &options, int index, bool always)
{
    QAbstractButton *option = options.at(index);
    return option && selectOption(option, always);
}

void applyEntry(QWidget *control, const QString &family, const ControlSpec &entry)
{
    control->setObjectName(family);
    control->setProperty("index", entry.index);
    if (!entry.position.isEmpty()) {
        control->setGeometry(entry.position);
    }
    if (!entry.toolTip.isEmpty()) {
        control->setToolTip(entry.toolTip);
    }
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(entry.text);
        if (!entry.picture.isEmpty()) {
            button->setIcon(icon(entry.picture));
            if (!entry.position.isEmpty()) {
                // The icon is the shorter side less 6: a 30 by 24 button gets an 18 pixel square.
                const int side = std::min(entry.position.width(), entry.position.height()) - 6;
                button->setIconSize(QSize(side, side));
            }
        }
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        if (!entry.picture.isEmpty()) {
            label->setPixmap(
                pixmap(entry.picture, entry.position.isEmpty() ? QSize() : entry.position.size()));
        } else {
            label->setText(entry.text);
        }
    }
}

} // namespace uikit
