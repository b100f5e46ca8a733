#include "platform/pictures/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace framlet::pictures {

namespace {

// The child ends its output with the output's length and this tag, so that a
// child cut off midway can never pass for one that finished.
constexpr char kTag[8] = {'f', 'r', 'a', 'm', 'l', 'e', 't', '!'};

size_t MappedBytes() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long pages = 0;
    const int n = std::fscanf(f, "%lu", &pages);
    std::fclose(f);
    return n == 1 ? size_t(pages) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

[[noreturn]] void ChildMain(int fd, const std::function<bool(std::string&)>& work, const ChildLimits& limits) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlim_t seconds = rlim_t(limits.time.count() / 1000 + 1);
    const rlimit cpu{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    if (const size_t mapped = MappedBytes()) {
        const rlimit memory{mapped + limits.extraMemoryBytes, mapped + limits.extraMemoryBytes};
        setrlimit(RLIMIT_AS, &memory);
    }
    bool ok = false;
    std::string output;
    try {
        ok = work(output);
    } catch (...) {
        ok = false;
    }
    if (!ok) _exit(1);
    const uint64_t length = output.size();
    if (!WriteAll(fd, output.data(), output.size()) || !WriteAll(fd, reinterpret_cast<const char*>(&length), sizeof length) ||
        !WriteAll(fd, kTag, sizeof kTag))
        _exit(1);
    _exit(0);
}

}  // namespace

std::optional<std::string> RunInChild(const std::function<bool(std::string&)>& work, const ChildLimits& limits) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return std::nullopt;
    }
    if (pid == 0) {
        close(fds[0]);
        ChildMain(fds[1], work, limits);
    }
    close(fds[1]);

    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    const size_t cap = limits.outputBytes + sizeof(uint64_t) + sizeof kTag;
    std::string received;
    bool complete = false;  // the child closed its end
    char buffer[65536];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(std::min<int64_t>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        if (ready == 0) continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        received.append(buffer, size_t(n));
        if (received.size() > cap) break;
    }
    close(fds[0]);

    // The child exits right after closing its end; give it the time left,
    // then end it. Only this child is signalled, by its own id.
    int status = 0;
    bool exited = false;
    while (true) {
        const pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) {
            exited = true;
            break;
        }
        if (w < 0 && errno != EINTR) break;  // reaped elsewhere: judge by the tag alone
        if (!complete || std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            return std::nullopt;
        }
        usleep(1000);
    }
    if (!complete) return std::nullopt;
    if (exited && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) return std::nullopt;

    const size_t trailer = sizeof(uint64_t) + sizeof kTag;
    if (received.size() < trailer || std::memcmp(received.data() + received.size() - sizeof kTag, kTag, sizeof kTag) != 0)
        return std::nullopt;
    uint64_t length = 0;
    std::memcpy(&length, received.data() + received.size() - trailer, sizeof length);
    if (length != received.size() - trailer) return std::nullopt;
    received.resize(size_t(length));
    return received;
}

}  // namespace framlet::pictures
