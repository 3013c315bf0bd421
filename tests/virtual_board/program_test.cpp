// Running a program of salvos on the manual clock: queue, progress, stop, starvation, end, heat.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "virtual_board/board_helpers.h"

using namespace vexlor_sim;
using namespace board_test;

namespace {

// Memory 0 ("(Defaut)") runs at 50 kHz: one tick is 20 us.
constexpr int64_t kTickUs = 20;

// Salvo numbers count from 1 in load order, so this cut runs as heat-up = 1, moves = 2 to 9 and
// end = 10. The queue takes four salvos, so the rest must be sent while the program runs.
TEST(BoardProgram, CutOfTenSalvosThroughASmallQueue)
{
    VirtualBoard board;
    board.setCapacity(4);
    std::vector<Salvo> cut;
    cut.push_back(heatUp(50000, 120)); // 1 s
    for (int i = 0; i < 8; ++i)
        cut.push_back(motion(1000, {100, 50, 100, -50}));
    cut.push_back(endSalvo());

    // The order matters: 'B' 0 clears the program, 'B' 1 opens loading, and 'B' 128 starts it once
    // salvos are queued. An idle board refuses salvos.
    exchange(board, 'B', 0);
    exchange(board, 'B', 1);
    size_t sent = 0;
    // Byte 2 of the reply is 1 when the salvo was taken. The loop stops with sent at the index of
    // the refused salvo, so streaming later resumes with that same one.
    while (sent < cut.size() && sendSalvo(board, cut[sent]).bytes[2] == 1)
        ++sent;
    EXPECT_EQ(sent, 4u) << "the queue holds four salvos before the start";

    Reply start = exchange(board, 'B', 128);
    EXPECT_EQ(start.number(), 1u);
    EXPECT_EQ(start.flags(), 0);
    EXPECT_TRUE(start.heated()) << "the heat-up salvo heats at once";
    EXPECT_EQ(start.ticksLeft(), 49999u) << "NBRt - 1 at the first tick";

    // 500000 us is 25000 ticks of 20 us, so 50000 - 25000 - 1 = 24999 are left. The heat-up takes
    // time but moves no axis.
    board.advance(500000);
    Reply half = exchange(board, 'I');
    EXPECT_EQ(half.number(), 1u);
    EXPECT_EQ(half.ticksLeft(), 24999u);
    EXPECT_EQ(board.state().position, (std::array<int32_t, 4>{0, 0, 0, 0}));

    // The first half of this advance finishes the heat-up. The other 500 ticks are half of the
    // first move, which gives half of {100, 50, 100, -50} and 1000 - 500 - 1 = 499 ticks left.
    board.advance(500000 + 500 * kTickUs);
    Reply first = exchange(board, 'I');
    EXPECT_EQ(first.number(), 2u);
    EXPECT_EQ(first.ticksLeft(), 499u);
    EXPECT_EQ(board.state().position, (std::array<int32_t, 4>{50, 25, 50, -25}));

    // Stream the rest, as the program does: send while accepted, then poll.
    uint32_t lastNumber = 0;
    // The poll limit keeps the test from looping forever if the board stays in Running. The moves
    // still to run need 7500 ticks, or 25 polls of 300 ticks.
    for (int poll = 0; poll < 1000 && board.state().program == ProgramState::Running; ++poll) {
        while (sent < cut.size()) {
            Reply r = sendSalvo(board, cut[sent]);
            // A refused salvo is still a successful call: status stays 1 and byte 2 tells whether
            // the salvo was taken. Any other status is a real error, so it aborts the test.
            ASSERT_EQ(r.status, 1);
            if (r.bytes[2] != 1)
                break;
            ++sent;
        }
        // 300 ticks is shorter than a 1000-tick move, so the queue is topped up several times per
        // salvo and does not run dry between polls.
        board.advance(300 * kTickUs);
        Reply r = exchange(board, 'I');
        EXPECT_GE(r.number(), lastNumber) << "numbers never go back";
        EXPECT_LE(r.number(), sent) << "never a number not yet loaded";
        lastNumber = r.number();
    }
    Reply end = exchange(board, 'I');
    EXPECT_EQ(end.flags(), kFlagFinished | kFlagProgramEnd);
    EXPECT_EQ(end.number(), 10u);
    EXPECT_EQ(end.ticksLeft(), 0u);
    // Eight moves of {100, 50, 100, -50}; the sum must be exact, with no step lost where one salvo
    // hands over to the next.
    EXPECT_EQ(board.state().position, (std::array<int32_t, 4>{800, 400, 800, -400}));
    EXPECT_TRUE(end.heated()) << "the end of the program leaves the heat on";
    EXPECT_EQ(exchange(board, 'P', 0, 0).bytes[2], 0);
    EXPECT_FALSE(exchange(board, 'I').heated());
}

TEST(BoardProgram, AxesMoveByWholeStepsOfTheElapsedShare)
{
    VirtualBoard board;
    startProgram(board, {motion(1000, {3, 0, -3, 1000})});
    // 333 ticks: 3 * 333 / 1000 = 0.999 -> no step yet; 334 ticks: one step.
    board.advance(333 * kTickUs);
    // The share is cut toward zero for both signs: -3 * 333 / 1000 = -0.999 still gives 0, where
    // rounding down would give -1.
    EXPECT_EQ(board.state().position, (std::array<int32_t, 4>{0, 0, 0, 333}));
    board.advance(kTickUs);
    EXPECT_EQ(board.state().position, (std::array<int32_t, 4>{1, 0, -1, 334}));
}

TEST(BoardProgram, StopFreezesNumberTicksAndPosition)
{
    VirtualBoard board;
    startProgram(board, {motion(1000, {-200, 0, 0, 0}), motion(1000, {-200, 0, 0, 0})});
    // 1000 ticks complete the first salvo (-200) and 500 run half of the second (-100), hence -300
    // and 1000 - 500 - 1 = 499 ticks left.
    board.advance(1500 * kTickUs);
    Reply stop = exchange(board, 'S');
    EXPECT_EQ(stop.bytes[2], 0x02);
    EXPECT_EQ(stop.flags(), kFlagFinished | kFlagStopCommand);
    EXPECT_EQ(stop.number(), 2u);
    EXPECT_EQ(stop.ticksLeft(), 499u);
    EXPECT_EQ(board.state().position[0], -300);

    // One second is far more than the 10 ms the second salvo still needed, so a stop that only
    // paused the report or let the motion coast would show here.
    board.advance(1000000);
    Reply later = exchange(board, 'I');
    EXPECT_EQ(later.number(), 2u);
    EXPECT_EQ(later.ticksLeft(), 499u);
    EXPECT_EQ(later.flags(), kFlagFinished | kFlagStopCommand);
    EXPECT_EQ(board.state().position[0], -300);
    EXPECT_EQ(board.state().stopCause, StopCause::Command);
    EXPECT_EQ(sendSalvo(board, motion(10, {1, 0, 0, 0})).bytes[2], 0) << "stopped: no salvo taken";
    EXPECT_EQ(exchange(board, 'B', 128).number(), 2u) << "a stopped program does not restart";

    // Clearing resets the number, the ticks and the stop flag, but the position is kept because
    // the carriage has not moved.
    Reply cleared = exchange(board, 'B', 0);
    EXPECT_EQ(cleared.number(), 0u);
    EXPECT_EQ(cleared.flags(), kFlagFinished);
    EXPECT_EQ(cleared.ticksLeft(), 0u);
    EXPECT_EQ(board.state().position[0], -300);
}

TEST(BoardProgram, StarvedBoardHoldsAndResumesWhenFed)
{
    VirtualBoard board;
    startProgram(board, {motion(1000, {100, 0, 0, 0})});
    // The salvo ends after 1000 ticks and the board then waits 4000 ticks with an empty queue.
    board.advance(5000 * kTickUs);
    Reply starved = exchange(board, 'I');
    EXPECT_EQ(starved.number(), 1u) << "the last number stays";
    EXPECT_EQ(starved.ticksLeft(), 0u);
    EXPECT_EQ(starved.flags(), 0) << "starved is not finished";
    EXPECT_TRUE(board.state().starved);
    EXPECT_EQ(board.state().position[0], 100);

    Reply fed = sendSalvo(board, motion(1000, {100, 0, 0, 0}));
    EXPECT_EQ(fed.bytes[2], 1);
    // The new salvo starts as soon as it is taken. If the 4000 waiting ticks were charged to it,
    // its 1000 ticks would already be used up.
    EXPECT_EQ(fed.number(), 2u);
    EXPECT_EQ(fed.ticksLeft(), 999u) << "the waiting time is not taken from the new salvo";
    board.advance(500 * kTickUs);
    EXPECT_EQ(board.state().position[0], 150);
    EXPECT_FALSE(board.state().starved);
}

TEST(BoardProgram, StartWithEmptyQueueReportsNumberZero)
{
    VirtualBoard board;
    exchange(board, 'B', 1);
    // Starting with nothing loaded still enters the running state: the flags are 0 rather than
    // finished, and the board is starved, waiting for salvo 1.
    Reply r = exchange(board, 'B', 128);
    EXPECT_EQ(r.number(), 0u);
    EXPECT_EQ(r.flags(), 0);
    EXPECT_TRUE(board.state().starved);
}

TEST(BoardProgram, RefusedSalvoKeepsItsNumberForTheResend)
{
    VirtualBoard board;
    // Makes the board refuse salvo 2 twice. The refusals must not use up a number, so the third
    // attempt loads as number 2 and loadedCount ends at 2, not 4.
    board.refuseSalvo(2, 2);
    exchange(board, 'B', 1);
    EXPECT_EQ(sendSalvo(board, motion(100, {1, 0, 0, 0})).bytes[2], 1);
    EXPECT_EQ(sendSalvo(board, motion(100, {1, 0, 0, 0})).bytes[2], 0);
    EXPECT_EQ(sendSalvo(board, motion(100, {1, 0, 0, 0})).bytes[2], 0);
    EXPECT_EQ(sendSalvo(board, motion(100, {1, 0, 0, 0})).bytes[2], 1);
    EXPECT_EQ(board.state().loadedCount, 2u);
    exchange(board, 'B', 128);
    board.advance(200 * kTickUs);
    EXPECT_EQ(exchange(board, 'I').number(), 2u);
    EXPECT_EQ(board.state().position[0], 2);
}

TEST(BoardProgram, HeatStaysOnUntilHeatOffExceptOnMachineStop)
{
    struct Case
    {
        const char *name;
        std::function<void(VirtualBoard &)> end;
        bool heatedAfter;
    };
    const Case cases[] = {
        {"stop command", [](VirtualBoard &b) { exchange(b, 'S'); }, true},
        {"program cleared", [](VirtualBoard &b) { exchange(b, 'B', 0); }, true},
        {"motors off", [](VirtualBoard &b) { exchange(b, 'M'); }, true},
        {"end of program", [](VirtualBoard &b) { b.advance(1000000); }, true},
        {"machine STOP button", [](VirtualBoard &b) { b.pressMachineStop(); }, false},
        {"heat off", [](VirtualBoard &b) { exchange(b, 'P', 0, 0); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualBoard board;
        startProgram(board, {heatUp(100, 77), motion(1000, {10, 10, 10, 10}), endSalvo()});
        // 100 ticks of heat-up plus 500 of the 1000-tick move, so each case acts on a board that
        // is heating and in mid-motion.
        board.advance(600 * kTickUs);
        ASSERT_TRUE(exchange(board, 'I').heated());
        c.end(board);
        // Another 100 ms lets any delayed change of the heat show before it is checked.
        board.advance(100000);
        EXPECT_EQ(exchange(board, 'I').heated(), c.heatedAfter);
        EXPECT_EQ(board.state().heatByte, c.heatedAfter ? 77 : 0);
    }
}

TEST(BoardProgram, TicksLeftCountDownToZeroAtTheLastTick)
{
    // The program's progress is (NBRt - left - 1) / NBRt: a board reporting NBRt at the first
    // tick would make it negative at every salvo's start.
    for (const auto &[ticks, left] : {std::pair{0, 999u}, {1, 998u}, {999, 0u}, {1000, 999u}}) {
        SCOPED_TRACE(ticks);
        VirtualBoard board;
        startProgram(board, {motion(1000, {100, 0, 0, 0}), motion(1000, {100, 0, 0, 0})});
        board.advance(ticks * kTickUs);
        EXPECT_EQ(exchange(board, 'I').ticksLeft(), left);
    }
}

TEST(BoardProgram, HeatedBitMeansTheWireIsReallyHeated)
{
    struct Case
    {
        const char *name;
        uint8_t heatByte;
        // Both must be true for the wire to heat, and the heat byte must also be non-zero; each
        // failing case breaks just one of the three.
        bool switchOn, switchPc;
        bool heated;
    };
    const Case cases[] = {
        {"heat on, switch ON and PC", 80, true, true, true},
        {"heat byte 0", 0, true, true, false},
        {"heat switch OFF", 80, false, true, false},
        {"heat switch on MANU", 80, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        VirtualBoard board;
        board.setHeatSwitch(c.switchOn, c.switchPc);
        Reply on = exchange(board, 'P', 1, c.heatByte);
        EXPECT_EQ(on.bytes[2], 1) << "the board takes the command whatever the switch says";
        EXPECT_EQ(exchange(board, 'I').heated(), c.heated);
    }
}

TEST(BoardProgram, MachineStopHaltsTheMotion)
{
    VirtualBoard board;
    startProgram(board, {motion(1000, {100, 0, 0, 0})});
    // 400 of 1000 ticks give 40 steps and 1000 - 400 - 1 = 599 ticks left. The second that follows
    // must change neither.
    board.advance(400 * kTickUs);
    board.pressMachineStop();
    board.advance(1000000);
    Reply r = exchange(board, 'I');
    EXPECT_EQ(r.flags(), kFlagFinished | kFlagMachineStop);
    EXPECT_EQ(r.ticksLeft(), 599u);
    EXPECT_EQ(board.state().position[0], 40);
    EXPECT_EQ(board.state().stopCause, StopCause::MachineStop);
}

TEST(BoardProgram, MotorsRunWithMotionAndGoOffAfterTheTableDelay)
{
    VirtualBoard board;
    EXPECT_FALSE(board.state().motorsOn);
    startProgram(board, {motion(1000, {100, 0, 0, 0})});
    EXPECT_TRUE(board.state().motorsOn);
    // The move lasts 20 ms, so this lands 900 ms after its end. The next 100 ms reach the 1 s
    // delay exactly, and the motors must be off at that point.
    board.advance(1000 * kTickUs + 900000);
    EXPECT_TRUE(board.state().motorsOn) << "\"(Defaut)\" keeps them 1 s after the motion";
    board.advance(100000);
    EXPECT_FALSE(board.state().motorsOn);
}

TEST(BoardProgram, PowerCycleClearsRamButKeepsMemoriesAndPosition)
{
    VirtualBoard board;
    writeBlock(board, 4, 2, headerWithSwitches());
    // Memory 2, ignored origin switches and heat are all set away from their power-on values, so
    // that the reset of each one can be seen.
    exchange(board, 'T', 1, 2);
    exchange(board, 'O', 1);
    exchange(board, 'P', 1, 50);
    startProgram(board, {motion(1000, {100, 0, 0, 0})});
    board.advance(500 * kTickUs);
    board.powerCycle();
    const BoardState s = board.state();
    EXPECT_EQ(s.program, ProgramState::Idle);
    EXPECT_EQ(s.runningNumber, 0u);
    EXPECT_FALSE(s.heatOn);
    EXPECT_FALSE(s.originIgnored);
    EXPECT_EQ(s.activeMemory, 0);
    EXPECT_EQ(s.position[0], 50);
    EXPECT_EQ(board.memory(2).header, headerWithSwitches());
}

} // namespace
