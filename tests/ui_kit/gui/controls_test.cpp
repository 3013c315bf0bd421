// Stacked pairs, key filters, the activation refresh, fonts and pictures.
#include "ui_kit/activation.h"
#include "ui_kit/fonts.h"
#include "ui_kit/key_filter.h"
#include "ui_kit/pictures.h"
#include "ui_kit/stacked_pair.h"

#include <QDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <vector>

using namespace uikit;

// Selected starts at -1 (nothing chosen) while front starts at 0, and the two indexes are then
// moved by clicks, by select() and by bringToFront() to show that neither one implies the other.
TEST(StackedPair, SelectedAndInFrontAreSeparateStates)
{
    QWidget frame;
    StackedPair goStop(&frame);
    goStop.resize(40, 40);
    goStop.setFace(0, "go", "GO");
    goStop.setFace(1, "stop", "STOP");
    std::vector<int> clicks;
    // The jog's own handling: GO selected brings STOP to the front, and the other way round.
    goStop.onClick([&](int index) {
        // The handler runs for mouse presses and for select() alike, so this list counts both
        // kinds of selection.
        clicks.push_back(index);
        goStop.bringToFront(1 - index);
    });
    // isVisible() is true only once the ancestors are shown too, so the visibility checks must
    // come after this call.
    frame.show();
    EXPECT_EQ(goStop.selected(), -1);
    EXPECT_EQ(goStop.front(), 0);
    EXPECT_TRUE(goStop.button(0)->isVisible());
    EXPECT_FALSE(goStop.button(1)->isVisible());

    QTest::mouseClick(goStop.button(0), Qt::LeftButton); // the user presses GO
    EXPECT_EQ(clicks, (std::vector<int>{0}));
    EXPECT_EQ(goStop.selected(), 0);
    EXPECT_EQ(goStop.front(), 1);
    EXPECT_TRUE(goStop.button(1)->isVisible());

    // Selecting from code runs the same handler as a click: clicks grows to {0, 1}, and 1 - 1 = 0
    // brings GO back to the front.
    EXPECT_TRUE(goStop.select(1)); // code selects STOP
    EXPECT_EQ(clicks, (std::vector<int>{0, 1}));
    EXPECT_EQ(goStop.front(), 0);
    EXPECT_FALSE(goStop.select(1)) << "already selected";

    goStop.bringToFront(1); // front changes alone, the selection stays
    EXPECT_EQ(goStop.selected(), 1);
    // The enabled state belongs to one button, not to the pair.
    goStop.button(0)->setEnabled(false);
    EXPECT_TRUE(goStop.button(1)->isEnabled());
    EXPECT_EQ(goStop.button(2), nullptr);
}

namespace {

// The program's decimal filter: digits, ",", "-", ".", Backspace, Tab and Enter.
void decimalFilter(int16_t &code)
{
    const bool keep = (code >= '0' && code <= '9') || code == ',' || code == '-' || code == '.' ||
                      code == 8 || code == 9 || code == 13;
    if (!keep) {
        // Zero drops the key; any other value left in code is what gets typed.
        code = 0;
    }
}

} // namespace

TEST(KeyFilter, DropsWhatTheFunctionRefusesAndPassesKeysWithoutText)
{
    QLineEdit edit;
    installKeyFilter(&edit, decimalFilter);
    // The "a", the space and the "x" are refused, which leaves "-12,5.".
    QTest::keyClicks(&edit, "-12a,5 x.");
    EXPECT_EQ(edit.text(), "-12,5.");
    // Backspace arrives as code 8, which decimalFilter keeps, so it still deletes the trailing
    // dot.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "-12,5");
    // Two steps left from the end of "-12,5" put the cursor just before the comma, the character
    // that Delete then removes.
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), "-125") << "arrows and Delete pass untouched";
    // decimalFilter would refuse this key if it were asked, so the "7" replacing the whole text
    // proves that select-all got past it.
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier); // select all
    QTest::keyClicks(&edit, "7");
    EXPECT_EQ(edit.text(), "7") << "Ctrl combinations pass";
}

TEST(KeyFilter, AChangedCodeReplacesTheCharacter)
{
    QLineEdit edit;
    std::vector<int> seen;
    installKeyFilter(&edit, [&](int16_t &code) {
        // The code is recorded before it is changed, so the comma shows up here as typed; a second
        // pass over the replacement would add a '.' to the list.
        seen.push_back(code);
        if (code == ',') {
            code = '.';
        }
    });
    QTest::keyClicks(&edit, "1,5");
    EXPECT_EQ(edit.text(), "1.5");
    EXPECT_EQ(seen, (std::vector<int>{'1', ',', '5'})) << "the replacement is not filtered again";
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(seen.back(), 13) << "Enter goes through the filter";

    // A widget has one filter at a time. This one refuses everything, so the "9" leaves the text
    // as it was.
    installKeyFilter(&edit, [](int16_t &code) { code = 0; }); // replaces the first filter
    QTest::keyClicks(&edit, "9");
    EXPECT_EQ(edit.text(), "1.5");
}

TEST(Activation, FirstShowingAndEachModalWindow)
{
    QWidget main;
    int refreshes = 0;
    Activation activation(&main, [&] { ++refreshes; });
    EXPECT_EQ(refreshes, 0) << "nothing before the window is shown";
    main.show();
    // The refresh has already run when show() returns; no event loop is needed for it.
    EXPECT_EQ(refreshes, 1);
    main.hide();
    main.show();
    EXPECT_EQ(refreshes, 1) << "only the first showing";

    QDialog settings(&main);
    // exec() blocks in its own event loop, so the closing call has to be queued beforehand; the
    // zero timer fires once that loop runs.
    QTimer::singleShot(0, &settings, [&] { settings.accept(); });
    EXPECT_EQ(activation.exec(&settings), QDialog::Accepted);
    EXPECT_EQ(refreshes, 2);

    // Qt::Window makes this a window of its own despite the parent; without the flag it would be
    // embedded in main.
    QWidget parameters(&main, Qt::Window);
    // These checks run inside the modal loop, the only moment when the window is open and
    // runModal() has not returned yet.
    QTimer::singleShot(0, &parameters, [&] {
        EXPECT_EQ(refreshes, 2) << "no refresh while the modal window is open";
        EXPECT_TRUE(parameters.isModal());
        parameters.close();
    });
    activation.runModal(&parameters);
    EXPECT_EQ(refreshes, 3);
}

TEST(Fonts, ArialResolvesToAMetricTwin)
{
    const QFont regular = programFont();
    const QFont bold = programFont(9, true);
    // QFont only repeats the family that was asked for, while QFontInfo reports the one the system
    // matched, so this check needs Liberation Sans to be installed.
    EXPECT_EQ(QFontInfo(regular).family(), "Liberation Sans");
    EXPECT_TRUE(QFontInfo(bold).bold());
    EXPECT_DOUBLE_EQ(regular.pointSizeF(), 9.0);
}

TEST(Pictures, EveryPictureRendersAndUnknownNamesGiveNothing)
{
    const QStringList names = pictureNames();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        const QImage image = pixmap(name).toImage();
        // The size must be settled before the pixel loops, which read up to (31, 31).
        ASSERT_EQ(image.size(), QSize(32, 32)) << name.toStdString();
        int drawn = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // The comparison adds 0 or 1, so drawn counts the pixels that are not fully
                // transparent, out of 1024.
                drawn += qAlpha(image.pixel(x, y)) > 0;
            }
        }
        EXPECT_GT(drawn, 20) << name.toStdString() << " draws next to nothing";
    }
    // The pictures the windows name must all be there.
    for (const char *needed :
         {"tool_move",        "tool_rotate",    "tool_stretch", "tool_measure",   "tool_split",
          "tool_first_point", "cursor_pick",    "drag_profile", "drag_selection", "entry_top_2",
          "exit_bottom_0",    "padlock_closed", "padlock_open", "folder_closed",  "folder_open",
          "file_profile",     "tree_library",   "go",           "stop",           "heat_on",
          "heat_off"}) {
        EXPECT_TRUE(names.contains(needed)) << needed;
    }
    EXPECT_TRUE(pixmap("no_such_picture").isNull());
    EXPECT_TRUE(icon("no_such_picture").isNull());
    EXPECT_EQ(cursor("no_such_picture").shape(), Qt::ArrowCursor);
    // With no hot spot given, it is the middle of the 32 x 32 picture.
    EXPECT_EQ(cursor("cursor_move").hotSpot(), QPoint(16, 16));
    // The requested size is met exactly, even when its proportions differ from the square picture.
    EXPECT_EQ(pixmap("go", QSize(20, 10)).size(), QSize(20, 10));
}
