#pragma once
// Ends asked from outside the program, and ends it does not decide.
//
//   SIGTERM (logout, shutdown, kill), SIGHUP (its terminal gone), SIGINT (Ctrl+C): by default
//   each ends the process at once, whatever it drives. StopSignals catches them; the handler only
//   writes the signal's number to a pipe, and a socket notifier reads it on the main thread,
//   inside whatever event pump runs there (a machine loop's included), where `onStop` may do
//   anything the interface does.
//   SIGXFSZ (a write beyond the file-size limit): ignored while StopSignals lives, so that the
//   write fails (EFBIG) and is reported as on a full disk instead of killing the process.
//
//   runAtProcessExit: a hook for exit() called by someone else (Qt calls it when the display
//   connection breaks), which unwinds nothing.
#include <QtGlobal>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

class StopSignals
{
public:
    // Needs an application object (the notifier lives in the main thread's event loop). One
    // object at a time; the destructor restores the dispositions it found.
    explicit StopSignals(std::function<void(int signal)> onStop);
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // False when the pipe could not be made: the signals then keep their default action.
    bool installed() const { return installed_; }
    // True once a stop signal has arrived, even before `onStop` ran for it (code that does not
    // let events run, such as a long exchange with a device, can tell that the end is asked).
    static bool received();
    // Real time since the first of them arrived (0 when none has): an end that starts later
    // still counts its delay from the arrival.
    static qint64 microsecondsSinceReceived();
    // Forgets the signals received (a test starting afresh).
    static void forget();

private:
    void readPipe();

    std::function<void(int)> onStop_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};

// Runs `hook` when the process ends through exit() (a return from main included), before the
// objects of static storage built until now are destroyed: whatever the hook uses must exist
// before this call. Objects built after it are destroyed before the hook runs.
bool runAtProcessExit(void (*hook)());

} // namespace platform
