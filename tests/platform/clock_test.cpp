// The time seams: scripted polls on a manual clock, as the board loops use them.
#include "platform/core/clock.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

TEST(ScriptedPump, RunsActionsAtTheirPollAndAdvancesTheClock)
{
    ManualClock clock(1'000);
    ScriptedPump pump(&clock, 20'000);
    std::vector<int> log;
    bool stop = false;
    pump.at(3, [&] { stop = true; });
    pump.at(3, [&] { log.push_back(-3); });
    pump.at(5, [&] { log.push_back(-5); });
    pump.everyPoll([&](int poll) { log.push_back(poll); });

    int polls = 0;
    while (!stop) {
        pump.processEvents();
        ++polls;
    }
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(pump.polls(), 3);
    EXPECT_EQ(clock.microseconds(), 1'000 + 3 * 20'000);
    EXPECT_EQ(log, (std::vector<int>{1, 2, -3, 3}));
}

TEST(ManualClock, MovesOnlyForward)
{
    ManualClock clock;
    clock.advance(2.5);
    EXPECT_EQ(clock.microseconds(), 2'500'000);
    EXPECT_DOUBLE_EQ(clock.seconds(), 2.5);
    clock.pause(-10);
    clock.advanceMicroseconds(-10);
    EXPECT_EQ(clock.microseconds(), 2'500'000);
    clock.pause(1);
    EXPECT_EQ(clock.microseconds(), 2'500'001);
}

TEST(TimeSeams, InstalledForAScopeOnly)
{
    ManualClock clock(42);
    ScriptedPump pump;
    {
        ScopedTime installed(clock, pump);
        EXPECT_EQ(platform::clock().microseconds(), 42);
        eventPump().processEvents();
        EXPECT_EQ(pump.polls(), 1);
    }
    EXPECT_NE(&platform::clock(), &clock);
    // Production pump without an application object: nothing to do, no crash.
    eventPump().processEvents();
    EXPECT_EQ(pump.polls(), 1);
    // The steady clock never goes back.
    const qint64 before = platform::clock().microseconds();
    platform::clock().pause(1'000);
    EXPECT_GE(platform::clock().microseconds(), before + 1'000);
}

} // namespace
