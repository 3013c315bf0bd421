// Click from code and control arrays: a change made by code runs the control's handler exactly
// once, as a user's click does, and families of controls keep their holes.
#include "ui_kit/click.h"
#include "ui_kit/control_array.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <vector>

using namespace uikit;

// setCheck returns whether the state changed, and the handler runs only in that case. The final
// click takes the user's path: it toggles the box from checked to unchecked and brings the count
// to 2.
TEST(ClickFromCode, CheckBoxRunsItsHandlerOncePerChange)
{
    QCheckBox box;
    int runs = 0;
    onClick(&box, [&] { ++runs; });

    EXPECT_TRUE(setCheck(&box, true));
    EXPECT_EQ(runs, 1) << "signals blocked: the handler runs once, not once more via toggled";
    EXPECT_TRUE(box.isChecked());
    EXPECT_FALSE(setCheck(&box, true));
    EXPECT_EQ(runs, 1) << "no change, no click";
    box.click(); // the user
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(box.isChecked());
}

TEST(ClickFromCode, HandlerSeesTheNewState)
{
    QCheckBox box;
    bool seen = false;
    // The handler reads the box itself, so seen becomes true only if the new state is set before
    // the handler is called.
    onClick(&box, [&] { seen = box.isChecked(); });
    setCheck(&box, true);
    EXPECT_TRUE(seen);
}

TEST(ClickFromCode, ComboIndexRunsItsHandlerOnChangeOnly)
{
    QComboBox combo;
    // Filling the list before the handler is attached keeps setup out of the record: Qt moves the
    // current index from -1 to 0 when the first item arrives.
    combo.addItems({"Par defaut", "Polystyrene", "Depron"});
    std::vector<int> seen;
    onClick(&combo, [&] { seen.push_back(combo.currentIndex()); });
    EXPECT_TRUE(setListIndex(&combo, 2));
    EXPECT_FALSE(setListIndex(&combo, 2));
    // With three items the valid indexes are 0 to 2, so 3 is refused and the selection stays at 2.
    // The next call shows that -1, no selection, is accepted as a change.
    EXPECT_FALSE(setListIndex(&combo, 3)) << "out of the list";
    EXPECT_TRUE(setListIndex(&combo, -1));
    EXPECT_EQ(seen, (std::vector<int>{2, -1}));
    // Emitting the signal by hand does not move the index, so the handler records -1 again. It
    // runs all the same, because a user's pick counts even without a change.
    emit combo.activated(1); // what a user's pick emits
    EXPECT_EQ(seen.size(), 3u);
}

TEST(ClickFromCode, ListIndexRunsItsHandlerOnChangeOnly)
{
    QListWidget list;
    list.addItems({"a", "b"});
    int runs = 0;
    onClick(&list, [&] { ++runs; });
    // A freshly filled list has no current row, so selecting row 1 is a change; repeating it is
    // not and leaves runs at 1.
    EXPECT_TRUE(setListIndex(&list, 1));
    EXPECT_FALSE(setListIndex(&list, 1));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(list.currentRow(), 1);
}

TEST(ClickFromCode, RunClickPressesAButton)
{
    QPushButton button;
    int runs = 0;
    EXPECT_FALSE(runClick(&button)) << "no handler yet";
    onClick(&button, [&] { ++runs; });
    onClick(&button, [&] { runs += 10; }); // a second handler replaces the first
    EXPECT_TRUE(runClick(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    // Two presses at 10 each give 20. Had the first handler stayed connected as well, the total
    // would be 22.
    EXPECT_EQ(runs, 20);
}

namespace {

// The tool options: indexes 0, 1, 2, 4, 5, 6 (no 3).
struct Tools
{
    Tools()
    {
        // Each row gives the index, caption, geometry, icon name and tooltip. The captions are
        // empty, so these buttons are told apart by icon and tooltip.
        const ControlSpec table[] = {
            {0, "", QRect(0, 0, 30, 30), "tool_move", "Déplacer"},
            {1, "", QRect(30, 0, 30, 30), "tool_rotate", "Tourner"},
            {2, "", QRect(60, 0, 30, 30), "tool_stretch", "Etirer"},
            {4, "", QRect(0, 30, 30, 30), "tool_measure", "Mesurer"},
            {5, "", QRect(30, 30, 30, 30), "tool_split", "Couper un trajet"},
            {6, "", QRect(60, 30, 30, 30), "tool_first_point", "Premier point d'un trajet"},
        };
        buildOptions(options, &parent, "optOutils", table);
        // The handler captures this, so it writes to the clicks vector of this very object and
        // must not outlive it.
        options.onClick([this](int index) { clicks.push_back(index); });
    }
    // Declared before options, so it exists when the buttons are built on it and is destroyed
    // after the array.
    QWidget parent;
    OptionArray options;
    std::vector<int> clicks;
};

} // namespace

TEST(ControlArrays, OptionFamilyKeepsItsHole)
{
    Tools t;
    // The count and the upper bound are both 6 only because of the hole: indexes 0 to 6 without a
    // gap would make 7 controls.
    EXPECT_EQ(t.options.count(), 6);
    EXPECT_EQ(t.options.lowerBound(), 0);
    EXPECT_EQ(t.options.upperBound(), 6);
    EXPECT_FALSE(t.options.contains(3));
    EXPECT_EQ(t.options.at(3), nullptr);
    EXPECT_EQ(t.options(7), nullptr);
    EXPECT_EQ(t.options.indexOf(t.options(5)), 5);
    EXPECT_EQ(t.options.indexOf(&t.parent), -1);
    EXPECT_EQ(t.options(4)->objectName(), "optOutils");
    // All controls of a family share one object name, so the "index" property is what identifies a
    // single button.
    EXPECT_EQ(t.options(4)->property("index").toInt(), 4);
    EXPECT_EQ(t.options(4)->geometry(), QRect(0, 30, 30, 30));
    EXPECT_EQ(t.options(4)->toolTip(), "Mesurer");
    EXPECT_FALSE(t.options(4)->icon().isNull());
    EXPECT_FALSE(selectOption(t.options, 3)) << "a hole selects nothing";
    EXPECT_TRUE(t.clicks.empty());
}

TEST(ControlArrays, SelectOptionRunsTheFamilyHandlerOnceWithTheIndex)
{
    Tools t;
    EXPECT_TRUE(selectOption(t.options, 4));
    EXPECT_EQ(t.clicks, (std::vector<int>{4}));
    EXPECT_EQ(t.options.selected(), 4);

    EXPECT_FALSE(selectOption(t.options, 4)) << "already selected: no click";
    // The third argument forces the handler to run although the selection does not change, which
    // is why 4 is recorded twice.
    EXPECT_TRUE(selectOption(t.options, 4, true)) << "unless asked for";
    EXPECT_EQ(t.clicks, (std::vector<int>{4, 4}));

    EXPECT_TRUE(selectOption(t.options, 0));
    EXPECT_FALSE(t.options(4)->isChecked()) << "one selected option per family";
    EXPECT_EQ(t.clicks, (std::vector<int>{4, 4, 0})) << "the deselected option runs nothing";

    QTest::mouseClick(t.options(6), Qt::LeftButton); // the user
    EXPECT_EQ(t.clicks.back(), 6);
    EXPECT_EQ(t.options.selected(), 6);
    QTest::mouseClick(t.options(6), Qt::LeftButton);
    // The record is now 4, 4, 0, 6; a second press on option 6 would have made it five entries.
    EXPECT_EQ(t.clicks.size(), 4u) << "clicking the selected option changes nothing";
}

// No array is involved: radio buttons with the same parent are exclusive by default in Qt.
// Selecting y clears x, and runsX staying at 1 shows that being cleared does not count as a click.
TEST(ControlArrays, LooseAutoExclusiveOptionsClearEachOther)
{
    QWidget frame;
    auto *x = new QRadioButton(&frame);
    auto *y = new QRadioButton(&frame);
    int runsX = 0, runsY = 0;
    onOptionClick(x, [&] { ++runsX; });
    onOptionClick(y, [&] { ++runsY; });
    EXPECT_TRUE(selectOption(x));
    EXPECT_TRUE(selectOption(y));
    EXPECT_FALSE(x->isChecked());
    EXPECT_EQ(runsX, 1);
    EXPECT_EQ(runsY, 1);
}

TEST(ControlArrays, OneHandlerForAFamilyOfTextBoxes)
{
    QWidget parent;
    ControlArray<QLineEdit> boxes;
    boxes.add(0, new QLineEdit(&parent));
    boxes.add(1, new QLineEdit(&parent));
    std::vector<std::pair<int, QString>> seen;
    // connectAll puts the control's index in front of the signal's own arguments, so one handler
    // can tell which box changed. Entries follow the order of the changes, so box 1 comes first.
    boxes.connectAll(&QLineEdit::textChanged,
                     [&](int index, const QString &text) { seen.emplace_back(index, text); });
    boxes(1)->setText("12,5");
    boxes(0)->setText("3");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(1, QString("12,5")));
    EXPECT_EQ(seen[1], std::make_pair(0, QString("3")));
    std::vector<int> entered;
    // returnPressed carries no argument, so this handler receives the index alone.
    boxes.connectAll(&QLineEdit::returnPressed, [&](int index) { entered.push_back(index); });
    QTest::keyClick(boxes(1), Qt::Key_Return);
    EXPECT_EQ(entered, (std::vector<int>{1}));

    ControlArray<QPushButton> buttons;
    const ControlSpec saveButtons[] = {{0, "Enregistrer sous", QRect(5, 5, 90, 24), "save_as"},
                                       {1, "Enregistrer", QRect(100, 5, 90, 24), "save"}};
    buildArray(buttons, &parent, "cmdSauver", saveButtons);
    EXPECT_EQ(buttons(1)->text(), "Enregistrer");
    EXPECT_EQ(buttons(0)->geometry(), QRect(5, 5, 90, 24));
    EXPECT_EQ(buttons(0)->iconSize(), QSize(18, 18));
    std::vector<int> pressed;
    buttons.onClick([&](int index) { pressed.push_back(index); });
    // runClick also reaches a handler attached through the family, and passes on the index of the
    // button it was given.
    runClick(buttons(1));
    EXPECT_EQ(pressed, (std::vector<int>{1}));
}
