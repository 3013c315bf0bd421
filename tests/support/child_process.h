#pragma once
// Code run in a child process of the test (fork): what it changes of the process (a limit, its
// user) or does to it (a crash) stays there.
#include <cerrno>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// The child's wait status (-1 when it could not be run); body's result is its exit code.
inline int runInChild(const std::function<int()> &body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0)
        ::_exit(body());
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}
