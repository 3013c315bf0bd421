#pragma once
// A write stopped short without root: code run in a child process under a file-size limit of
// 64 bytes. Left to its signal (SIGXFSZ), the limit kills the child in the middle of the write,
// as a crash or a power cut would; with the signal ignored, the write fails (EFBIG) as on a full
// disk.
#include <cerrno>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

enum class BeyondTheLimit
{
    Killed,
    WriteFails
};

// The child's wait status (-1 when it could not be run); body's result is its exit code.
inline int runUnderFileSizeLimit(BeyondTheLimit beyond, const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        ::signal(SIGXFSZ, beyond == BeyondTheLimit::Killed ? SIG_DFL : SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

inline bool killedByTheLimit(int status)
{
    return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

inline bool exitedWith(int status, int code)
{
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code;
}
