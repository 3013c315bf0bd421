#pragma once
// A write stopped short without root: code run in a child process under a file-size limit of
// 64 bytes. Left to its signal (SIGXFSZ), the limit kills the child in the middle of the write,
// as a crash or a power cut would; with the signal ignored, the write fails (EFBIG) as on a full
// disk.
#include "support/child_process.h"

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>

enum class BeyondTheLimit
{
    Killed,
    WriteFails
};

// The child's wait status (-1 when it could not be run); body's result is its exit code.
inline int runUnderFileSizeLimit(BeyondTheLimit beyond, const std::function<int()> &body)
{
    return runInChild([&] {
        ::signal(SIGXFSZ, beyond == BeyondTheLimit::Killed ? SIG_DFL : SIG_IGN);
        const rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return body();
    });
}

inline bool killedByTheLimit(int status)
{
    return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

inline bool exitedWith(int status, int code)
{
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code;
}
