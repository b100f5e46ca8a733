#pragma once
// A child process for the windowed tests: started in its own process group,
// killed with the test process if that dies, and always reaped.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace framlet::test {

class Process {
public:
    struct Options {
        std::map<std::string, std::string> env;  // set (empty value = unset)
        std::string outputFile;                  // stdout and stderr; empty = /dev/null
        std::vector<int> keepFds;                // descriptors the child inherits
    };
    Process() = default;
    Process(const std::vector<std::string>& argv, const Options& options);
    ~Process();
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The exit code (128 + signal for a signal), or nullopt on timeout.
    std::optional<int> wait(std::chrono::milliseconds timeout);
    // TERM, then KILL after a grace period; reaps.
    void stop();

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// Runs a command to its end (killed after the timeout) and returns its exit
// code and output. `pump` runs while waiting, e.g. to keep Qt answering X
// selection requests.
struct CommandResult {
    int exitCode = -1;
    bool timedOut = false;
    std::string output;
};
CommandResult runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                         const std::map<std::string, std::string>& env = {}, void (*pump)() = nullptr);

}  // namespace framlet::test
