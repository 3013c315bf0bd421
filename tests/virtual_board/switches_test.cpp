// Origin and limit switches while moving.
#include <gtest/gtest.h>

#include "virtual_board/board_helpers.h"

using namespace vexlor_sim;
using namespace board_test;

namespace {

// A board whose memory 1 holds the built-in table with the switch loops wired, X1 and Y2 having
// their origin switch 100 steps and their limit switch 100 steps from the start.
VirtualBoard wiredBoard(bool wired = true)
{
    VirtualBoard board;
    writeBlock(board, 4, 1, headerWithSwitches());
    if (wired)
        exchange(board, 'T', 1, 1);
    board.configureSwitch(1, -100, 100);
    board.configureSwitch(4, -100, 100);
    return board;
}

void runMove(VirtualBoard &board, std::array<int32_t, 4> steps)
{
    startProgram(board, {motion(1000, steps), endSalvo()});
    board.advance(1000000);
}

TEST(BoardSwitches, TripPoints)
{
    struct Case
    {
        const char *name;
        bool wired;
        uint8_t switchMode; // "O" argument
        std::array<int32_t, 4> steps;
        uint8_t flags;
        std::array<int32_t, 4> position;
        uint32_t ticksLeft;
    };
    const Case cases[] = {
        {"origin reached", true, 0, {-1000, 0, 0, 0}, 0x12, {-100, 0, 0, 0}, 899},
        {"origin ignored", true, 1, {-1000, 0, 0, 0}, 0x82, {-1000, 0, 0, 0}, 0},
        {"limit reached", true, 0, {1000, 0, 0, 0}, 0x22, {100, 0, 0, 0}, 899},
        {"limit with origin ignored", true, 1, {1000, 0, 0, 0}, 0x22, {100, 0, 0, 0}, 899},
        {"origin of Y2 while X1 moves", true, 0, {500, 0, 0, -2000}, 0x12, {25, 0, 0, -100}, 949},
        {"loops not wired", false, 0, {-1000, 0, 0, 0}, 0x82, {-1000, 0, 0, 0}, 0},
        {"short of every switch", true, 0, {0, -5000, 0, 10}, 0x82, {0, -5000, 0, 10}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualBoard board = wiredBoard(c.wired);
        exchange(board, 'O', c.switchMode);
        runMove(board, c.steps);
        Reply r = exchange(board, 'I');
        EXPECT_EQ(r.flags(), c.flags);
        EXPECT_EQ(board.state().position, c.position);
        EXPECT_EQ(r.ticksLeft(), c.ticksLeft);
        EXPECT_EQ(r.number(), c.flags & kFlagProgramEnd ? 2u : 1u);
    }
}

TEST(BoardSwitches, LoopStateFollowsThePositionAndBackingOffWorks)
{
    VirtualBoard board = wiredBoard();
    runMove(board, {-1000, 0, 0, 0});
    EXPECT_EQ(exchange(board, 'I').loops(), kLoopOriginOpen) << "standing on the origin switch";

    // Homing backs off with origin switches ignored, then restores normal handling.
    exchange(board, 'O', 1);
    runMove(board, {30, 0, 0, 0});
    EXPECT_EQ(exchange(board, 'I').flags(), 0x82);
    EXPECT_EQ(exchange(board, 'I').loops(), 0);
    exchange(board, 'O', 0);
    runMove(board, {-10, 0, 0, 0});
    EXPECT_EQ(exchange(board, 'I').flags(), 0x82) << "still short of the switch";
    EXPECT_EQ(board.state().position[0], -80);

    runMove(board, {180, 0, 0, 0});
    EXPECT_EQ(exchange(board, 'I').flags(), 0x22);
    EXPECT_EQ(exchange(board, 'I').loops(), kLoopLimitOpen);
}

TEST(BoardSwitches, ASwitchIsALevelThatHaltsAnyMotion)
{
    // Regression guard: a carriage standing on its origin switch used to move freely away from
    // it, so a homing that forgot "O" 1 before backing off passed here and stalled on a machine.
    struct Case
    {
        const char *name;
        uint8_t switchMode;
        std::array<int32_t, 4> steps;
        uint8_t flags;
    };
    const Case cases[] = {
        {"away from the switch", 0, {30, 0, 0, 0}, 0x12},
        {"another axis only", 0, {0, 30, 0, 0}, 0x12},
        {"away, origin ignored", 1, {30, 0, 0, 0}, 0x82},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualBoard board = wiredBoard();
        runMove(board, {-1000, 0, 0, 0});
        ASSERT_EQ(board.state().position[0], -100);
        exchange(board, 'O', c.switchMode);
        runMove(board, c.steps);
        EXPECT_EQ(exchange(board, 'I').flags(), c.flags);
        EXPECT_EQ(board.state().position[0], c.flags == 0x82 ? -70 : -100);
        EXPECT_EQ(board.state().position[1], 0);
    }

    // The limit loop holds too, origin switches ignored or not.
    VirtualBoard board = wiredBoard();
    runMove(board, {1000, 0, 0, 0});
    exchange(board, 'O', 1);
    runMove(board, {-30, 0, 0, 0});
    EXPECT_EQ(exchange(board, 'I').flags(), 0x22);
    EXPECT_EQ(board.state().position[0], 100);
}

TEST(BoardSwitches, ForcedLoopDoesNotStopTheMotion)
{
    // Forcing a loop changes what byte 8 reports (a wiring fault); motion stops only on the
    // trip points.
    VirtualBoard board = wiredBoard();
    board.forceLoop(Loop::Origin, LoopForce::Open);
    runMove(board, {50, 0, 0, 0});
    Reply r = exchange(board, 'I');
    EXPECT_EQ(r.flags(), 0x82);
    EXPECT_EQ(r.loops(), kLoopOriginOpen);
    board.forceLoop(Loop::Origin, LoopForce::Closed);
    runMove(board, {-200, 0, 0, 0});
    EXPECT_EQ(exchange(board, 'I').loops(), 0);
    EXPECT_EQ(exchange(board, 'I').flags(), 0x12);
}

} // namespace
