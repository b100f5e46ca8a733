/*
 * Forks a child into its own process group, polls it without blocking and kills the whole group at
 * the end. The polling call that sees the child exit also reaps it and stores the decoded status,
 * which later waits return. A pid of -1 means nothing is owned, which makes moved-from and stopped
 * objects harmless to destroy. Running a command to its end builds on this, with a temporary file
 * collecting the output.
 */
#include "support/Process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace framlet::test {

namespace {

int decode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by SIGKILL (9) gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace

Process::Process(const std::vector<std::string>& argv, const Options& options) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Taken before the fork, so that the child can tell whether its parent has already gone.
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        setpgid(0, 0);
        // A test killed by its timeout takes its X server and programs along.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before the prctl call, its death signal would never arrive, so the
        // child leaves by itself.
        if (getppid() != parent) _exit(127);
        const char* out = options.outputFile.empty() ? "/dev/null" : options.outputFile.c_str();
        // Appending keeps what the file already holds; a caller who wants a fresh log removes it
        // first.
        int fd = open(out, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
        }
        int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        // Clearing the descriptor flags drops close-on-exec, which lets these survive execvp.
        for (int keep : options.keepFds) fcntl(keep, F_SETFD, 0);
        for (const auto& [name, value] : options.env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        execvp(args[0], args.data());
        // Reached only when execvp fails; the message lands in the output file.
        std::fprintf(stderr, "cannot run %s\n", args[0]);
        _exit(127);
    }
    // Parent and child both set the group, so it exists whichever runs first and a later
    // kill(-pid_) finds it.
    setpgid(pid_, pid_);
}

Process::~Process() { stop(); }

Process::Process(Process&& other) noexcept : pid_(other.pid_), status_(other.status_) { other.pid_ = -1; }

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // The child held so far must be ended before its pid is overwritten, or nobody could reap
        // it.
        stop();
        pid_ = other.pid_;
        status_ = other.status_;
        other.pid_ = -1;
    }
    return *this;
}

bool Process::running() {
    // Once reaped, the pid must not be waited for again.
    if (pid_ < 0 || status_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = decode(status);
        return false;
    }
    return true;
}

std::optional<int> Process::wait(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The child is polled before the clock is checked, so a zero timeout still notices an exit.
    while (running()) {
        if (std::chrono::steady_clock::now() >= end) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
}

void Process::stop() {
    if (pid_ < 0) return;
    if (running()) {
        kill(-pid_, SIGTERM);
        if (!wait(std::chrono::milliseconds(2000))) {
            kill(-pid_, SIGKILL);
            wait(std::chrono::milliseconds(5000));
        }
    }
    // Whatever the child started in its group goes too.
    kill(-pid_, SIGKILL);
    // Makes a second stop do nothing; status_ stays, so the exit code can still be asked for.
    pid_ = -1;
}

CommandResult runCommand(const std::vector<std::string>& argv, std::chrono::milliseconds timeout,
                         const std::map<std::string, std::string>& env, void (*pump)()) {
    char path[] = "/tmp/framlet-cmd-XXXXXX";
    int fd = mkstemp(path);
    if (fd >= 0) close(fd);
    CommandResult result;
    {
        // The inner scope ends the process and its group before the output file is read.
        Process p(argv, Process::Options{env, path, {}});
        const auto end = std::chrono::steady_clock::now() + timeout;
        std::optional<int> code;
        while (!(code = p.wait(std::chrono::milliseconds(0)))) {
            if (std::chrono::steady_clock::now() >= end) break;
            if (pump) pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (code) {
            result.exitCode = *code;
        } else {
            // exitCode stays -1 here, and the output written up to the kill is still returned.
            result.timedOut = true;
            p.stop();
        }
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    unlink(path);
    return result;
}

}  // namespace framlet::test
