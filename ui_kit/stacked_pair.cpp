/*
 * Holds two checkable tool buttons in one rectangle, with a stacked layout showing one at a time.
 * Each button goes into the option array under the same number as its page in the stack, so one
 * index serves both; setFace and bringToFront leave the selection alone.
 */
#include "ui_kit/stacked_pair.h"

#include "ui_kit/pictures.h"

#include <QStackedLayout>

namespace uikit {

StackedPair::StackedPair(QWidget *parent) : QWidget(parent), stack_(new QStackedLayout(this))
{
    stack_->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QToolButton(this);
        b->setCheckable(true);
        b->setAutoRaise(false);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        options_.add(i, b);
        stack_->addWidget(b);
    }
    stack_->setCurrentIndex(0);
}

QToolButton *StackedPair::button(int index) const
{
    return qobject_cast<QToolButton *>(options_.at(index));
}

void StackedPair::setFace(int index, const QString &picture, const QString &toolTip)
{
    if (QToolButton *b = button(index)) {
        b->setIcon(icon(picture));
        b->setToolTip(toolTip);
        // Taken from the pair's size at this call: 40 x 30 gives 24, and a shorter side under 14
        // gives 8.
        const int side = std::max(8, std::min(width(), height()) - 6);
        b->setIconSize(QSize(side, side));
    }
}

int StackedPair::front() const
{
    return stack_->currentIndex();
}

void StackedPair::bringToFront(int index)
{
    if (index == 0 || index == 1) {
        stack_->setCurrentIndex(index);
    }
}

} // namespace uikit
