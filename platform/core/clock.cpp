/*
 * Gives callers the clock and event pump in force: an installed one if there is one, else a static
 * default. The setters hand back the previous pointer so that a caller can restore it. The
 * scripted pump turns each poll into a step of a test's timeline.
 */
#include "platform/core/clock.h"

#include <QCoreApplication>

#include <chrono>
#include <thread>

namespace platform {

namespace {

Clock *installedClock = nullptr;
EventPump *installedPump = nullptr;

} // namespace

Clock::~Clock() = default;
EventPump::~EventPump() = default;

SteadyClock::SteadyClock()
{
    timer_.start();
}

qint64 SteadyClock::microseconds() const
{
    return timer_.nsecsElapsed() / 1000;
}

void SteadyClock::pause(qint64 microseconds)
{
    if (microseconds > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
}

void QtEventPump::processEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void ScriptedPump::at(int poll, std::function<void()> action)
{
    actions_.emplace(poll, std::move(action));
}

void ScriptedPump::processEvents()
{
    ++polls_;
    // Time moves before the actions run, so they see the clock as already advanced for this poll.
    if (clock_)
        clock_->advanceMicroseconds(stepMicroseconds_);
    const auto [first, last] = actions_.equal_range(polls_);
    for (auto it = first; it != last; ++it)
        it->second();
    if (every_)
        every_(polls_);
}

Clock &clock()
{
    static SteadyClock steady;
    // The default timer starts at the first call of clock(), even if another clock is installed
    // then.
    return installedClock ? *installedClock : steady;
}

EventPump &eventPump()
{
    static QtEventPump pump;
    return installedPump ? *installedPump : pump;
}

Clock *setClock(Clock *clock)
{
    Clock *previous = installedClock;
    installedClock = clock;
    return previous;
}

EventPump *setEventPump(EventPump *pump)
{
    EventPump *previous = installedPump;
    installedPump = pump;
    return previous;
}

} // namespace platform
