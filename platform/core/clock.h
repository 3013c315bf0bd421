#pragma once
// Time and event seams. Every wait and every loop that polls the board reads time from the Clock
// in force and lets the interface breathe through the EventPump in force. Production uses a
// monotonic timer and QCoreApplication::processEvents; tests install a ManualClock and a
// ScriptedPump and say what happens at poll n ("press STOP at poll 3").
#include <QElapsedTimer>
#include <QtGlobal>

#include <functional>
#include <map>

namespace platform {

class Clock
{
public:
    virtual ~Clock();
    // Monotonic time since an arbitrary origin.
    virtual qint64 microseconds() const = 0;
    double seconds() const { return double(microseconds()) / 1e6; }
    // Lets the given time pass without burning a core (production sleeps; a manual clock
    // advances). Negative durations count as 0.
    virtual void pause(qint64 microseconds) = 0;
};

class EventPump
{
public:
    virtual ~EventPump();
    // Handles the window events that are pending, then returns.
    virtual void processEvents() = 0;
};

// QElapsedTimer; pause() sleeps the thread.
class SteadyClock : public Clock
{
public:
    SteadyClock();
    qint64 microseconds() const override;
    void pause(qint64 microseconds) override;

private:
    QElapsedTimer timer_;
};

// QCoreApplication::processEvents when an application object exists; nothing otherwise.
class QtEventPump : public EventPump
{
public:
    void processEvents() override;
};

// A clock that moves only when told to.
class ManualClock : public Clock
{
public:
    explicit ManualClock(qint64 startMicroseconds = 0) : now_(startMicroseconds) {}
    qint64 microseconds() const override { return now_; }
    void pause(qint64 microseconds) override { advanceMicroseconds(microseconds); }
    void advanceMicroseconds(qint64 microseconds) { now_ += qMax<qint64>(0, microseconds); }
    void advance(double seconds) { advanceMicroseconds(qint64(seconds * 1e6)); }
    void set(qint64 microseconds) { now_ = microseconds; }

private:
    qint64 now_;
};

// Counts polls (calls of processEvents, numbered from 1) and runs the actions registered for
// them; optionally advances a manual clock by a fixed step at every poll.
class ScriptedPump : public EventPump
{
public:
    ScriptedPump() = default;
    ScriptedPump(ManualClock *clock, qint64 stepMicroseconds)
        : clock_(clock), stepMicroseconds_(stepMicroseconds)
    {
    }

    // Runs the action during poll n (several actions for one poll run in registration order).
    void at(int poll, std::function<void()> action);
    // Runs at every poll, with the poll's number, after the actions registered with at().
    void everyPoll(std::function<void(int)> action) { every_ = std::move(action); }
    void processEvents() override;
    int polls() const { return polls_; }

private:
    ManualClock *clock_ = nullptr;
    qint64 stepMicroseconds_ = 0;
    int polls_ = 0;
    std::multimap<int, std::function<void()>> actions_;
    std::function<void(int)> every_;
};

// The seams in force (a SteadyClock and a QtEventPump until others are installed).
Clock &clock();
EventPump &eventPump();
// Install a clock or pump (not owned; nullptr restores production). Return the previous one.
Clock *setClock(Clock *clock);
EventPump *setEventPump(EventPump *pump);

// Installs a clock and a pump for the lifetime of the object (tests).
class ScopedTime
{
public:
    ScopedTime(Clock &clock, EventPump &pump)
        : previousClock_(setClock(&clock)), previousPump_(setEventPump(&pump))
    {
    }
    ~ScopedTime()
    {
        setClock(previousClock_);
        setEventPump(previousPump_);
    }
    ScopedTime(const ScopedTime &) = delete;
    ScopedTime &operator=(const ScopedTime &) = delete;

private:
    Clock *previousClock_;
    EventPump *previousPump_;
};

} // namespace platform
