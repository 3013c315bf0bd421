#include "ui_kit/control_array.h"

#include <QLabel>

namespace uikit {

void OptionArray::add(int index, QAbstractButton *option)
{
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

void applySpec(QWidget *control, const QString &family, const ControlSpec &spec)
{
    control->setObjectName(family);
    control->setProperty("index", spec.index);
    if (!spec.position.isEmpty()) {
        control->setGeometry(spec.position);
    }
    if (!spec.toolTip.isEmpty()) {
        control->setToolTip(spec.toolTip);
    }
    if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        button->setText(spec.text);
        if (!spec.picture.isEmpty()) {
            button->setIcon(icon(spec.picture));
            if (!spec.position.isEmpty()) {
                const int side = std::min(spec.position.width(), spec.position.height()) - 6;
                button->setIconSize(QSize(side, side));
            }
        }
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        if (!spec.picture.isEmpty()) {
            label->setPixmap(
                pixmap(spec.picture, spec.position.isEmpty() ? QSize() : spec.position.size()));
        } else {
            label->setText(spec.text);
        }
    }
}

} // namespace uikit
