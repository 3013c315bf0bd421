// Salvo timing: the acceleration table and the time a ramped salvo takes on the board.
#include <gtest/gtest.h>

#include <cmath>

#include "virtual_board/board_helpers.h"

using namespace vexlor_sim;
using namespace board_test;

namespace {

TEST(SalvoTiming, AccelerationTableRows)
{
    struct Row
    {
        int code;
        int32_t periods[5]; // frequency codes 1..5
    };
    const Row rows[] = {
        {0, {65535, 65535, 65535, 65535, 65535}}, {1, {46008, 35372, 28730, 24188, 20886}},
        {2, {35447, 24223, 18398, 14831, 12423}}, {64, {2327, 1179, 790, 594, 476}},
        {128, {1185, 595, 397, 298, 239}},        {254, {602, 301, 201, 151, 120}},
        {255, {600, 300, 200, 150, 120}},
    };
    for (const Row &row : rows)
        for (int a = 1; a <= 5; ++a)
            EXPECT_EQ(accelerationPeriod(a, row.code), row.periods[a - 1])
                << "code " << row.code << " at " << a * 10 << " kHz";
}

TEST(SalvoTiming, PlainSalvoTicksAtTheBoardFrequency)
{
    const SalvoTiming t = SalvoTiming::plain(30000, 3);
    EXPECT_DOUBLE_EQ(t.duration(), 1.0);
    EXPECT_DOUBLE_EQ(t.ticksAt(0.5), 15000);
    EXPECT_DOUBLE_EQ(t.ticksAt(5), 30000);
    EXPECT_DOUBLE_EQ(t.secondsAt(3000), 0.1);
}

// The duration the program expects of a ramped salvo: ramp codes from the start and end codes up
// to the peak, each held K / 12,000,000 s, and the cruise at 1/F.
struct Expected
{
    double duration;
    uint32_t decelTick;
};

Expected expectedRamp(uint32_t ticks, int start, int end, int a, int p)
{
    const double k = std::ldexp(1.0, p + 9);
    double acc = 0, dec = 0;
    int peak = 255;
    for (int h = std::min(start, end); h <= 254; ++h) {
        if (h >= start)
            acc += k / (2 * accelerationPeriod(a, h));
        if (h >= end)
            dec += k / (2 * accelerationPeriod(a, h));
        if (acc + dec > ticks) {
            peak = h;
            break;
        }
    }
    const double hold = k / 12000000.0;
    const double cruise = std::max(0.0, ticks - acc - dec) / (a * 10000.0);
    return {cruise + (peak - start) * hold + (peak - end) * hold,
            ticks - static_cast<uint32_t>(std::floor(dec))};
}

TEST(SalvoTiming, RampedSalvoLastsWhatTheProgramExpects)
{
    struct Case
    {
        const char *name;
        uint32_t ticks;
        int start, end, a, p;
        double tolerance; // s; 0 = a tick at the cruise plus a tick at the end code
    };
    const Case cases[] = {
        // Long moves reach the cruise: the board and the estimate differ by the fraction of a
        // tick that the deceleration tick drops.
        {"long move, 50 kHz", 200000, 100, 120, 5, 6, 0},
        {"long move, 10 kHz, steep ramp", 50000, 10, 3, 1, 2, 0},
        {"deceleration only", 100000, 254, 100, 5, 6, 0},
        // A short move turns back before the cruise; the estimate rounds to whole ramp codes.
        {"short move", 3000, 100, 100, 5, 6, 2 * std::ldexp(1.0, 15) / 12e6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Expected e = expectedRamp(c.ticks, c.start, c.end, c.a, c.p);
        const double tolerance = c.tolerance > 0
                                     ? c.tolerance
                                     : 1.0 / (c.a * 10000) + accelerationPeriod(c.a, c.end) / 6e6;
        const SalvoTiming t = SalvoTiming::ramped(c.ticks, c.start, c.end, e.decelTick, c.a, c.p);
        EXPECT_NEAR(t.duration(), e.duration, tolerance);
        EXPECT_DOUBLE_EQ(t.ticksAt(t.duration()), c.ticks);
        // Ticks grow with time and the two directions agree.
        double previous = 0;
        for (int i = 1; i <= 200; ++i) {
            const double s = t.duration() * i / 200;
            const double x = t.ticksAt(s);
            EXPECT_GE(x, previous);
            EXPECT_NEAR(t.secondsAt(x), s, 1e-9) << "at " << s << " s";
            previous = x;
        }
    }
}

TEST(SalvoTiming, BoardRunsARampedSalvoForItsDuration)
{
    VirtualBoard board;
    Salvo s = motion(20000, {1000, 0, 0, 0});
    s[0] |= 32;
    s[25] = 100;
    s[26] = 100;
    const Expected e = expectedRamp(20000, 100, 100, 5, 6);
    putLe32(&s[27], e.decelTick);
    const double duration = SalvoTiming::ramped(20000, 100, 100, e.decelTick, 5, 6).duration();
    EXPECT_GT(duration, 20000 / 50000.0) << "the ramp makes the salvo longer than at 1/F";

    startProgram(board, {s, endSalvo()});
    board.advance(static_cast<int64_t>(duration * 1e6) - 1000);
    EXPECT_EQ(exchange(board, 'I').number(), 1u);
    EXPECT_GT(exchange(board, 'I').ticksLeft(), 0u);
    board.advance(2000);
    EXPECT_EQ(exchange(board, 'I').flags(), 0x82);
    EXPECT_EQ(board.state().position[0], 1000);
}

} // namespace
