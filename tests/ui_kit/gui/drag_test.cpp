// The drag manager: a drag starts only past the start distance, its targets get DragOver and
// DragDrop in their own scale units, Esc cancels, and a short press stays a click.
#include "ui_kit/drag_manager.h"
#include "ui_kit/picture_box.h"
#include "ui_kit/pictures.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace uikit;

namespace {

// A preview (source) above a work area (target) in one window; the work area is in mm with Y up:
// 0.5 mm per pixel, (0, 0) at its bottom-left corner.
class DragTest : public ::testing::Test
{
protected:
    // Builds the window afresh for each test. Pressing the left button on the preview calls
    // drag(), so in every test below a plain mouse press is enough to arm the manager.
    void SetUp() override
    {
        window.resize(300, 300);
        preview = new PictureBox(&window);
        preview->setGeometry(0, 0, 300, 100);
        preview->setObjectName("pctSequ");
        workArea = new PictureBox(&window);
        workArea->setGeometry(0, 120, 300, 180);
        // Left 0, top 90, width 150 and height -90 over 300 x 180 pixels: pixel (40, 100) is 40 *
        // 0.5 = 20 mm across and 90 - 100 * 0.5 = 40 mm up.
        workArea->setScale(0, 90, 150, -90);
        // The label lies inside the work area, at (100, 220) to (159, 239) in window coordinates,
        // so childAt() finds it there instead of the box.
        label = new QLabel("lblMesure", workArea);
        label->setGeometry(100, 100, 60, 20);
        window.show();
        // Mouse positions are mapped through the window, so it has to be on screen before a test
        // sends events.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QObject::connect(preview, &PictureBox::mouseDown, preview,
                         [this](int button, int, float, float) {
                             if (button == LeftButton) {
                                 preview->drag();
                             }
                         });
        DragManager::instance().setDragIcon(preview, cursor("drag_profile", 4, 2));
    }
    // The manager is one instance shared by all tests. Cancelling here, while the widgets still
    // exist, keeps an unfinished drag from reaching into the next test.
    void TearDown() override { DragManager::instance().cancel(); }

    // Mouse moves with the left button held, in window coordinates.
    void moveTo(QPoint windowPos)
    {
        // childAt() gives null where no child lies, as in the gap between the two boxes; the
        // window itself stands in then.
        QWidget *under = window.childAt(windowPos);
        QWidget *receiver = under ? under : &window;
        const QPoint local = receiver->mapFrom(&window, windowPos);
        // A move has no button of its own, hence NoButton, with the held left button passed as the
        // button state. The global position is the same whichever widget it is mapped through.
        QMouseEvent event(QEvent::MouseMove, local, receiver->mapToGlobal(local), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        // sendEvent() delivers before it returns, so a test can check the outcome right after
        // moveTo().
        QApplication::sendEvent(preview, &event); // the pressed control keeps the mouse
    }
    void release(QPoint windowPos)
    {
        // The position is in the preview's coordinates and may lie far outside it. On a release
        // the left button is the one that changed, and no button remains held.
        QMouseEvent event(QEvent::MouseButtonRelease, preview->mapFrom(&window, windowPos),
                          window.mapToGlobal(windowPos), Qt::LeftButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(preview, &event);
    }

    QWidget window;
    // Both boxes and the label are children of window, which deletes them; these pointers own
    // nothing.
    PictureBox *preview = nullptr;
    PictureBox *workArea = nullptr;
    QLabel *label = nullptr;
};

} // namespace

TEST_F(DragTest, StartsPastTheDistanceAndDropsInTheTargetsScale)
{
    QSignalSpy over(workArea, &PictureBox::dragOver);
    QSignalSpy drop(workArea, &PictureBox::dragDrop);
    QSignalSpy sourceUp(preview, &PictureBox::mouseUp);
    QSignalSpy started(&DragManager::instance(), &DragManager::started);

    // The press emits mouseDown, whose handler calls drag(). That only arms the manager; dragging
    // begins with a later move.
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_TRUE(DragManager::instance().isArmed());
    // The distance is a platform setting, so it is read here instead of being written as a number.
    const int distance = QApplication::startDragDistance();
    moveTo(QPoint(50 + distance - 1, 50));
    EXPECT_EQ(started.count(), 0) << "still short of the start distance";
    EXPECT_FALSE(DragManager::instance().isDragging());

    // The drag starts on this move, but the work area hears nothing because the pointer is not
    // over it yet.
    moveTo(QPoint(60, 80)); // past the distance, still over the preview
    EXPECT_TRUE(DragManager::instance().isDragging());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(over.count(), 0);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->hotSpot(), QPoint(4, 2)) << "the drag icon";

    moveTo(QPoint(40, 220)); // work-area pixel (40, 100): (20 mm, 40 mm)
    ASSERT_EQ(over.count(), 1);
    // The arguments of dragOver are the source, x and y in the target's scale, and the state.
    EXPECT_EQ(over[0][0].value<QWidget *>(), preview);
    EXPECT_FLOAT_EQ(over[0][1].toFloat(), 20.0f);
    EXPECT_FLOAT_EQ(over[0][2].toFloat(), 40.0f);
    EXPECT_EQ(over[0][3].toInt(), DragEnter);
    // A second move within the same target reports the over state, since enter is sent only on
    // arrival.
    moveTo(QPoint(41, 221));
    EXPECT_EQ(over[1][3].toInt(), DragOverState);

    // Work-area pixel (100, 120) gives 100 * 0.5 = 50 and 90 - 120 * 0.5 = 30. The drop takes its
    // position from the release, not from the last move at (41, 221).
    release(QPoint(100, 240)); // (50 mm, 30 mm)
    ASSERT_EQ(drop.count(), 1);
    EXPECT_EQ(drop[0][0].value<QWidget *>(), preview);
    EXPECT_FLOAT_EQ(drop[0][1].toFloat(), 50.0f);
    EXPECT_FLOAT_EQ(drop[0][2].toFloat(), 30.0f);
    EXPECT_EQ(sourceUp.count(), 0) << "the source sees no mouse event during the drag";
    EXPECT_FALSE(DragManager::instance().isDragging());
    // Null means that every override cursor pushed for the drag has been popped again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DragTest, AShortPressStaysAClick)
{
    QSignalSpy over(workArea, &PictureBox::dragOver);
    QSignalSpy click(preview, &PictureBox::click);
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // One pixel each way stays short of the start distance, so the manager is armed but not
    // dragging when the button comes up.
    moveTo(QPoint(51, 51));
    QTest::mouseRelease(preview, Qt::LeftButton, Qt::NoModifier, QPoint(51, 51));
    EXPECT_EQ(click.count(), 1);
    EXPECT_FALSE(DragManager::instance().isArmed());
    // The release has disarmed the manager, so even a long move with the button flagged as held
    // starts nothing.
    moveTo(QPoint(40, 220));
    EXPECT_EQ(over.count(), 0);
}

namespace {

// Counts the key releases a widget receives.
struct KeyReleases : QObject
{
    int count = 0;
    // Returning false lets each event go on to the widget, so counting changes nothing in the
    // delivery.
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::KeyRelease;
        return false;
    }
};

} // namespace

TEST_F(DragTest, EscCancelsWithoutADrop)
{
    QSignalSpy drop(workArea, &PictureBox::dragDrop);
    QSignalSpy up(preview, &PictureBox::mouseUp);
    QSignalSpy click(preview, &PictureBox::click);
    KeyReleases releases;
    workArea->installEventFilter(&releases);
    QSignalSpy cancelled(&DragManager::instance(), &DragManager::cancelled);
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    moveTo(QPoint(40, 220));
    ASSERT_TRUE(DragManager::instance().isDragging());
    // keyClick() sends a press and a release. The press cancels the drag, so the release comes
    // when no drag is running and must still be kept from the widget.
    QTest::keyClick(workArea, Qt::Key_Escape);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(cancelled[0][0].value<QWidget *>(), preview);
    EXPECT_FALSE(DragManager::instance().isDragging());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(releases.count, 0) << "the Esc that cancelled the drag has no key-up of its own";
    // The mouse button is still down after Esc. Its release must end the press quietly, with
    // neither a drop nor a mouseUp or click.
    release(QPoint(40, 220));
    EXPECT_EQ(drop.count(), 0);
    EXPECT_EQ(up.count(), 0) << "the cancelled drag does not end in a click";
    EXPECT_EQ(click.count(), 0);

    // Then everything is delivered again.
    QTest::keyClick(workArea, Qt::Key_Escape);
    // Only the one key-up after the cancel is held back; this later Esc reaches the widget in
    // full.
    EXPECT_EQ(releases.count, 1);
    // This press arms the manager again through the mouseDown handler, and the release without a
    // move turns it into a click.
    QTest::mouseClick(preview, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(click.count(), 1);
}

TEST_F(DragTest, LeavingATargetAndPassingOverItsLabel)
{
    QSignalSpy over(workArea, &PictureBox::dragOver);
    QSignalSpy previewOver(preview, &PictureBox::dragOver);
    QTest::mousePress(preview, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    // The move that starts the drag also sends its first DragOver, here to the preview itself.
    moveTo(QPoint(50, 70));
    EXPECT_EQ(previewOver.count(), 1) << "a box is also a target of its own drag";
    // Work-area pixel (110, 105) lies on the label, which is no target, so the box beneath it gets
    // the event in its own scale: 110 * 0.5 = 55.
    moveTo(QPoint(110, 225)); // over the label lying on the work area
    ASSERT_EQ(over.count(), 1);
    EXPECT_EQ(over[0][3].toInt(), DragEnter);
    EXPECT_FLOAT_EQ(over[0][1].toFloat(), 55.0f);
    // Row 110 falls between the preview, which ends at row 99, and the work area, which starts at
    // row 120.
    moveTo(QPoint(150, 110)); // the gap between the boxes: no target
    ASSERT_EQ(over.count(), 2);
    EXPECT_EQ(over[1][3].toInt(), DragLeave);
    // The manager's dropped signal is sent even without a target, with null as its second
    // argument.
    QSignalSpy dropped(&DragManager::instance(), &DragManager::dropped);
    release(QPoint(150, 110));
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped[0][1].value<QWidget *>(), nullptr) << "released over no target";
}
