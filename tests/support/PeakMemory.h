#pragma once
// Peak memory of one piece of work, measured in a child process of its own:
// the kernel's peak-resident mark is reset just before the work, so that
// nothing the benchmark run touched earlier counts.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace framlet::testing {

// A field of /proc/self/status (VmRSS, VmHWM), in kB; -1 when missing.
inline long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::strtol(line.c_str() + key.size(), nullptr, 10);
    return -1;
}

// Resets VmHWM to the present resident size; false where the kernel has no
// clear_refs.
inline bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return static_cast<bool>(clear);
}

// Runs `measure` in a forked child and returns the plain struct it returned,
// through a pipe; `failed` when the child could not run or report.
template <class Measured, class Measure>
Measured MeasureInChild(Measure measure, Measured failed = {}) {
    int fds[2];
    if (pipe(fds) != 0) return failed;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return failed;
    }
    if (pid == 0) {
        close(fds[0]);
        const Measured m = measure();
        (void)!write(fds[1], &m, sizeof m);
        _exit(0);
    }
    close(fds[1]);
    Measured m;
    if (read(fds[0], &m, sizeof m) != static_cast<ssize_t>(sizeof m)) m = failed;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return m;
}

}  // namespace framlet::testing
