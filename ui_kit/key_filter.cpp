#include "ui_kit/key_filter.h"

#include <QKeyEvent>
#include <QWidget>

namespace uikit {

namespace {

// Tab and Esc never reach the function: like the classic KeyPress they imitate, a filter does
// not see them, so they move the focus and close the window in every field.
bool goesThroughFilter(char16_t c)
{
    return c >= 32 ? c != 127 : (c == 8 || c == 13);
}

class KeyFilter : public QObject
{
public:
    KeyFilter(QWidget *edit, KeyFunction function) : QObject(edit), function_(std::move(function))
    {
        setObjectName(QStringLiteral("uikit_key_filter"));
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || replaying_) {
            return false;
        }
        auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl combinations are commands of the box (copy, paste, select all), not characters,
        // whatever text the platform gives them.
        const auto modifiers = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (modifiers == Qt::ControlModifier) {
            return false;
        }
        const QString text = key->text();
        QString kept;
        bool changed = false;
        for (QChar ch : text) {
            if (!goesThroughFilter(ch.unicode())) {
                kept += ch;
                continue;
            }
            int16_t code = int16_t(ch.unicode());
            function_(code);
            if (code == 0) {
                changed = true;
            } else if (code != int16_t(ch.unicode())) {
                changed = true;
                kept += QChar(char16_t(code));
            } else {
                kept += ch;
            }
        }
        if (!changed) {
            return false;
        }
        if (!kept.isEmpty()) {
            // The character was replaced: the box gets the key again with the new text. It is
            // handed to the box itself, not sent: the event filters of the application (the
            // main window's key preview) have seen this key once already.
            replaying_ = true;
            QKeyEvent replacement(QEvent::KeyPress, Qt::Key_unknown, key->modifiers(), kept,
                                  key->isAutoRepeat());
            watched->event(&replacement);
            replaying_ = false;
        }
        return true;
    }

private:
    KeyFunction function_;
    bool replaying_ = false;
};

} // namespace

QObject *installKeyFilter(QWidget *edit, KeyFunction function)
{
    if (auto *old = edit->findChild<KeyFilter *>(QStringLiteral("uikit_key_filter"),
                                                 Qt::FindDirectChildrenOnly)) {
        edit->removeEventFilter(old);
        delete old;
    }
    return new KeyFilter(edit, std::move(function));
}

} // namespace uikit
