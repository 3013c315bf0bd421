#pragma once
// Control arrays: families of like controls reached by an index that may have holes (the tool
// options run 0, 1, 2, 4, 5, 6), with one handler for the whole family that takes the index.
//
//   ControlArray<QLineEdit> txtMesures;          txtMesures.add(0, a); txtMesures.add(1, b);
//   txtMesures.connectAll(&QLineEdit::returnPressed, [](int index) { ... });
//   OptionArray optOutils;  buildOptions(optOutils, parent, "optOutils", toolTable);
//   optOutils.onClick([](int index) { ... });    selectOption(optOutils, 4);
//
// Families are built from one table of {index, text, position, picture}: buildArray creates the
// controls, names them after the family (objectName, property "index"), places them (pixels of
// the parent; use twipsRect for twips) and gives them their text and picture.
#include "ui_kit/click.h"
#include "ui_kit/pictures.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <map>
#include <span>
#include <type_traits>

namespace uikit {

template <class W> class ControlArray
{
public:
    // Adding an index twice replaces the control.
    void add(int index, W *control) { items_[index] = control; }

    // The control at index, or nullptr for a hole or an index out of the family.
    W *at(int index) const
    {
        const auto it = items_.find(index);
        return it == items_.end() ? nullptr : it->second.data();
    }
    W *operator()(int index) const { return at(index); }
    bool contains(int index) const { return at(index) != nullptr; }
    // The index of a control of the family, -1 for any other object.
    int indexOf(const QObject *control) const
    {
        for (const auto &[index, w] : items_) {
            if (w == control) {
                return index;
            }
        }
        return -1;
    }
    int count() const { return int(items_.size()); }
    int lowerBound() const { return items_.empty() ? 0 : items_.begin()->first; }
    int upperBound() const { return items_.empty() ? -1 : items_.rbegin()->first; }

    // Every control in index order: f(index, control).
    template <class F> void forEach(F f) const
    {
        for (const auto &[index, w] : items_) {
            if (w) {
                f(index, w.data());
            }
        }
    }

    // One handler for the family: each control's signal calls handler(index, signal arguments).
    template <class Signal, class Handler> void connectAll(Signal signal, Handler handler)
    {
        forEach([&](int index, W *w) {
            QObject::connect(w, signal, w, [handler, index](auto &&...args) {
                handler(index, std::forward<decltype(args)>(args)...);
            });
        });
    }

    // Buttons: the family's Click handler, run by user clicks and by runClick.
    void onClick(std::function<void(int)> handler) requires std::is_base_of_v<QAbstractButton, W>
    {
        forEach([&](int index, W *w) { uikit::onClick(w, [handler, index] { handler(index); }); });
    }

private:
    std::map<int, QPointer<W>> items_;
};

// Option buttons: one exclusive group, one Click handler that runs when an option becomes the
// selected one, by the user or by selectOption.
class OptionArray : public ControlArray<QAbstractButton>
{
public:
    OptionArray() = default;
    OptionArray(const OptionArray &) = delete;
    OptionArray &operator=(const OptionArray &) = delete;

    void add(int index, QAbstractButton *option);
    void onClick(std::function<void(int)> handler);
    // The selected option's index, -1 when none is.
    int selected() const;
    QButtonGroup *group() { return &group_; }

private:
    QButtonGroup group_;
};

// Selects option index of the family and runs the family's handler with that index, once, when
// it was not selected yet (always: even then). False for a hole or when nothing ran.
bool selectOption(OptionArray &options, int index, bool always = false);

struct ControlSpec
{
    // A row may stop after any field: {4, "", QRect(0, 30, 30, 30), "tool_measure"}.
    ControlSpec(int index, QString text = QString(), QRect position = QRect(),
                QString picture = QString(), QString toolTip = QString())
        : index(index), text(std::move(text)), position(position), picture(std::move(picture)),
          toolTip(std::move(toolTip))
    {
    }
    int index;
    QString text;
    QRect position;  // pixels of the parent; empty: left where the layout puts it
    QString picture; // name of a picture of the kit (ui_kit/pictures.h), or empty
    QString toolTip;
};

// Gives a control its name, index, position, text and picture from one row of a table.
void applyEntry(QWidget *control, const QString &family, const ControlSpec &entry);

template <class W>
void buildArray(ControlArray<W> &array, QWidget *parent, const QString &family,
                std::span<const ControlSpec> table)
{
    for (const ControlSpec &entry : table) {
        auto *control = new W(parent);
        applyEntry(control, family, entry);
        array.add(entry.index, control);
    }
}

// Option families: the options are W (graphical tool buttons by default), checkable, in the
// family's exclusive group.
template <class W = QToolButton>
void buildOptions(OptionArray &array, QWidget *parent, const QString &family,
                  std::span<const ControlSpec> table)
{
    for (const ControlSpec &entry : table) {
        auto *option = new W(parent);
        applyEntry(option, family, entry);
        array.add(entry.index, option);
    }
}

} // namespace uikit
