#include "platform/pictures/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace framlet::pictures {

namespace {

// The child ends its output with the output's length and this tag, so that a
// child cut off midway can never pass for one that finished.
constexpr char kTag[8] = {'f', 'r', 'a', 'm', 'l', 'e', 't', '!'};
constexpr size_t kTrailer = sizeof(uint64_t) + sizeof kTag;

size_t MappedBytes() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long pages = 0;
    const int n = std::fscanf(f, "%lu", &pages);
    std::fclose(f);
    return n == 1 ? size_t(pages) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

[[noreturn]] void ChildMain(int fd, const std::function<bool(ChildWriter&)>& work, const ChildLimits& limits) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Nobody reads what the libraries complain about here.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    // A backstop for the parent's wall clock, in whole seconds of CPU.
    const rlim_t seconds = rlim_t(limits.time.count() / 1000 + 1);
    const rlimit cpu{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    if (const size_t mapped = MappedBytes()) {
        const rlimit memory{mapped + limits.extraMemoryBytes, mapped + limits.extraMemoryBytes};
        setrlimit(RLIMIT_AS, &memory);
    }
    ChildWriter out(fd);
    bool ok = false;
    try {
        ok = work(out);
    } catch (...) {
        ok = false;
    }
    if (!ok) _exit(1);
    const uint64_t length = out.written();
    ChildWriter trailer(fd);
    if (!trailer.write(&length, sizeof length) || !trailer.write(kTag, sizeof kTag)) _exit(1);
    _exit(0);
}

void KillAndReap(pid_t pid) {
    kill(pid, SIGKILL);  // only this child, by its own id
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Where the parent puts what arrives: the first `fixedSize` bytes straight
// into `fixed`, the rest (the trailer, or too much) into `tail`.
struct Receiver {
    char* fixed = nullptr;
    size_t fixedSize = 0;
    size_t have = 0;
    std::string tail;
};

// Runs the child and fills the receiver; true when the child closed its end
// and exited cleanly within the limits.
bool Run(const std::function<bool(ChildWriter&)>& work, Receiver& in, const std::function<char*()>& destination,
         const ChildLimits& limits) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    // Fewer wake-ups for a large picture; the default size still works.
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    const auto deadline = std::chrono::steady_clock::now() + limits.time;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        ChildMain(fds[1], work, limits);
    }
    close(fds[1]);

    if (destination) {
        try {
            in.fixed = destination();
        } catch (...) {
            close(fds[0]);
            KillAndReap(pid);
            throw;
        }
    }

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
        ssize_t n;
        if (in.have < in.fixedSize) {
            n = read(fds[0], in.fixed + in.have, in.fixedSize - in.have);
            if (n > 0) in.have += size_t(n);
        } else {
            n = read(fds[0], buffer, sizeof buffer);
            if (n > 0) in.tail.append(buffer, size_t(n));
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        if (in.tail.size() > kTrailer) break;
    }
    close(fds[0]);

    // The child exits right after closing its end; give it the time left,
    // then end it.
    int status = 0;
    while (true) {
        const pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) break;
        if (w < 0 && errno != EINTR) return complete;  // reaped elsewhere: judge by the tag alone
        if (!complete || std::chrono::steady_clock::now() >= deadline) {
            KillAndReap(pid);
            return false;
        }
        usleep(1000);
    }
    return complete && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool ChildWriter::write(const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
        written_ += size_t(n);
    }
    return true;
}

bool RunInChild(const std::function<bool(ChildWriter&)>& work, size_t bytes, const std::function<char*()>& destination,
                const ChildLimits& limits) {
    if (bytes > 0 && !destination) return false;
    Receiver in;
    in.fixedSize = bytes;
    if (!Run(work, in, destination, limits) || in.have != bytes || in.tail.size() != kTrailer) return false;
    // The trailer: the output's length, then the tag.
    uint64_t length = 0;
    std::memcpy(&length, in.tail.data(), sizeof length);
    return length == bytes && std::memcmp(in.tail.data() + sizeof length, kTag, sizeof kTag) == 0;
}

}  // namespace framlet::pictures
