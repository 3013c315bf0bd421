#include "platform/core/stop_signals.h"

#include <QSocketNotifier>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 3> kStopSignals = {SIGTERM, SIGHUP, SIGINT};

// Write end of the pipe, read by the handler (only async-signal-safe work there).
volatile sig_atomic_t writeEnd = -1;
volatile sig_atomic_t signalReceived = 0;
// When the first signal arrived, in nanoseconds of the monotonic clock (the one the program's
// steady clock reads), so that the end's delay can count from the arrival and not from the moment
// code first looks.
std::atomic<std::int64_t> receivedAtNs{0};
static_assert(std::atomic<std::int64_t>::is_always_lock_free, "read from a signal handler");

std::int64_t monotonicNs()
{
    struct timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct sigaction previousActions[kStopSignals.size()];
struct sigaction previousFileSize;

void onSignal(int signal)
{
    const int saved = errno;
    if (!signalReceived)
        receivedAtNs.store(monotonicNs());
    signalReceived = 1;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a request: the byte may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(std::function<void(int signal)> onStop) : onStop_(std::move(onStop))
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &previousFileSize);

    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    writeEnd = pipe_[1];
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readPipe(); });

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume: the program's own reads and writes see nothing.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kStopSignals.size(); ++i)
        ::sigaction(kStopSignals[i], &action, &previousActions[i]);
    installed_ = true;
}

StopSignals::~StopSignals()
{
    if (installed_) {
        for (std::size_t i = 0; i < kStopSignals.size(); ++i)
            ::sigaction(kStopSignals[i], &previousActions[i], nullptr);
    }
    ::sigaction(SIGXFSZ, &previousFileSize, nullptr);
    notifier_.reset();
    writeEnd = -1;
    for (int &end : pipe_) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void StopSignals::readPipe()
{
    unsigned char numbers[16];
    ssize_t n;
    while ((n = ::read(pipe_[0], numbers, sizeof numbers)) > 0 || (n < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < n; ++i) {
            if (onStop_)
                onStop_(numbers[i]);
        }
    }
}

bool StopSignals::received()
{
    return signalReceived != 0;
}

qint64 StopSignals::microsecondsSinceReceived()
{
    if (!signalReceived)
        return 0;
    const std::int64_t ns = monotonicNs() - receivedAtNs.load();
    return ns > 0 ? ns / 1000 : 0;
}

void StopSignals::forget()
{
    signalReceived = 0;
    receivedAtNs.store(0);
}

bool runAtProcessExit(void (*hook)())
{
    return std::atexit(hook) == 0;
}

} // namespace platform
