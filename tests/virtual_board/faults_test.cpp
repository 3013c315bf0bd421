// Scheduled failures, presence, delayed acknowledgements, clocks and the call log.
#include <gtest/gtest.h>

#include <chrono>

#include "virtual_board/board_helpers.h"

using namespace vexlor_sim;
using namespace board_test;

namespace {

TEST(BoardFaults, FailNextMatchesLetterAndLeavesTheBufferAlone)
{
    VirtualBoard board;
    exchange(board, 'P', 1, 80);
    // The count of 2 is used up by "P" calls alone: the raw send and the first "P" exchange below
    // fail, while the "I" between them passes and consumes nothing. The third "P" goes through and
    // turns the heat off.
    board.failNext('P', 2, -202);
    // A failed "P 0,0" must not read like "heat off confirmed": the buffer keeps what was sent.
    Buffer sent{};
    sent[1] = 'P';
    Buffer buffer = sent;
    EXPECT_EQ(board.send(buffer.data()), -202);
    EXPECT_EQ(buffer, sent);
    EXPECT_TRUE(board.state().heatOn) << "the failed command was not carried out";
    EXPECT_EQ(exchange(board, 'I').status, 1) << "other letters are not affected";
    EXPECT_EQ(exchange(board, 'P').status, -202);
    EXPECT_EQ(exchange(board, 'P').status, 1);
    EXPECT_FALSE(board.state().heatOn);

    // Letter 0 matches whatever command comes next. The "T" takes the single failure, so the "I"
    // after it succeeds.
    board.failNext(0, 1, -203);
    EXPECT_EQ(exchange(board, 'T', 3, 0).status, -203);
    EXPECT_EQ(exchange(board, 'I').status, 1);
}

TEST(BoardFaults, FailAfterUnplugsTheBoardMidCut)
{
    VirtualBoard board;
    startProgram(board, {motion(100000, {1000, 0, 0, 0})});
    // Two more calls succeed, then the board counts as unplugged: the status is -200 for the
    // letters tried, and isConnected() drops to 0 until setConnected(true).
    board.failAfter(2);
    EXPECT_EQ(exchange(board, 'I').status, 1);
    EXPECT_EQ(exchange(board, 'I').status, 1);
    EXPECT_EQ(exchange(board, 'I').status, -200);
    EXPECT_EQ(exchange(board, 'S').status, -200);
    EXPECT_EQ(board.isConnected(), 0);
    // One second at 50 kHz is 50,000 ticks, half of the 100,000-tick move, so X1 stands at 500 of
    // its 1000 steps.
    board.advance(1000000);
    EXPECT_EQ(board.state().program, ProgramState::Running) << "the board itself runs on";
    EXPECT_EQ(board.state().position[0], 500);
    board.setConnected(true);
    EXPECT_EQ(exchange(board, 'I').status, 1);
}

TEST(BoardFaults, DisconnectedBoard)
{
    VirtualBoard board;
    board.setConnected(false);
    EXPECT_EQ(board.isConnected(), 0);
    // The version is still answered while the board is unplugged.
    EXPECT_EQ(board.version(), 16);
    EXPECT_EQ(exchange(board, 'I').status, -200);
    EXPECT_EQ(board.log().back().status, -200);
    // A null buffer gives -202 and not -200, so it is refused ahead of the presence check.
    EXPECT_EQ(board.send(nullptr), -202);
}

TEST(BoardFaults, DelayedAcknowledgements)
{
    VirtualBoard board;
    // A delayed call still returns a reply, but with 0 in byte 2. Two are held back this way, and
    // the third carries the acknowledgement and the power, 99, in byte 4.
    board.delayAck('P', 2);
    EXPECT_EQ(exchange(board, 'P', 1, 99).bytes[2], 0);
    EXPECT_EQ(exchange(board, 'P', 1, 99).bytes[2], 0);
    Reply on = exchange(board, 'P', 1, 99);
    EXPECT_EQ(on.bytes[2], 1);
    EXPECT_EQ(on.bytes[4], 99);

    startProgram(board, {motion(100000, {1000, 0, 0, 0})});
    board.delayAck('S', 1);
    // The flags stay at 0 because the held-back "S" has not ended the program; the next one does.
    Reply ignored = exchange(board, 'S');
    EXPECT_EQ(ignored.bytes[2], 0);
    EXPECT_EQ(ignored.flags(), 0);
    Reply stopped = exchange(board, 'S');
    EXPECT_EQ(stopped.bytes[2], 0x02);
    EXPECT_EQ(stopped.flags(), kFlagFinished | kFlagStopCommand);
}

TEST(BoardFaults, QueueCapacity)
{
    VirtualBoard board;
    EXPECT_EQ(board.state().capacity, 64u);
    board.setCapacity(2);
    exchange(board, 'B', 1);
    EXPECT_EQ(sendSalvo(board, motion(10, {1, 0, 0, 0})).bytes[2], 1);
    EXPECT_EQ(sendSalvo(board, motion(10, {1, 0, 0, 0})).bytes[2], 1);
    // A full queue refuses the salvo through byte 2 of the reply, and the two salvos already
    // queued stay.
    EXPECT_EQ(sendSalvo(board, motion(10, {1, 0, 0, 0})).bytes[2], 0);
    EXPECT_EQ(board.state().queued, 2u);
}

TEST(BoardFaults, ClocksAndLatencyInTheLog)
{
    VirtualBoard board;
    exchange(board, 'I');
    board.advance(1500);
    exchange(board, 'I');
    board.usePerCallClock(100);
    exchange(board, 'I');
    exchange(board, 'I');
    board.setLatency(40);
    exchange(board, 'I');
    ASSERT_EQ(board.log().size(), 5u);
    // The manual clock gives 0, then 1500 after the advance. The per-call clock adds 100 each time
    // (1600, 1700), and the latency adds 40 more: 1700 + 100 + 40 = 1840.
    const double expected[] = {0, 1500, 1600, 1700, 1840};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_DOUBLE_EQ(board.log()[i].timeUs, expected[i]) << "call " << i;
    // Changing the clock mode keeps the time reached: with no advance and no latency, the next
    // call is logged at 1840 again.
    board.useManualClock();
    board.setLatency(0);
    exchange(board, 'I');
    EXPECT_DOUBLE_EQ(board.log().back().timeUs, 1840);
}

TEST(BoardFaults, RealTimeClockRuns)
{
    VirtualBoard board;
    board.useRealTimeClock(1000.0);
    // Read before the wait starts, so the measured span contains the whole millisecond and the
    // lower bound holds however slow the machine is.
    const double before = board.state().boardTimeUs;
    // Busy-wait a little real time: a thousandfold clock turns 1 ms into at least 1 s.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1)) {
    }
    EXPECT_GE(board.state().boardTimeUs - before, 1e6);
}

TEST(BoardFaults, ResetRestoresAFreshBoard)
{
    VirtualBoard board;
    writeBlock(board, 4, 0, headerWithSwitches());
    board.failNext(0, 5, -202);
    board.setConnected(false);
    board.configureSwitch(1, -1, 1);
    // Everything set above must go: the written header, the five pending failures and the
    // unplugged state. The log must also restart, so that the single "I" below is its only entry.
    board.reset();
    EXPECT_EQ(board.isConnected(), 1);
    EXPECT_EQ(board.memory(0), defaultTableImage());
    EXPECT_EQ(exchange(board, 'I').status, 1);
    EXPECT_EQ(board.log().size(), 1u);
    EXPECT_EQ(board.state().position, (std::array<int32_t, 4>{}));
}

} // namespace
