#include "platform/pictures/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/uio.h>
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
    // A parent that has taken a handed-over block closes its end: a write
    // after that fails instead of killing the child.
    signal(SIGPIPE, SIG_IGN);
    // Nobody reads what the libraries complain about here.
    const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (quiet >= 0) dup2(quiet, STDERR_FILENO);
    // A backstop for the parent's wall clock, in whole seconds of CPU.
    const rlim_t seconds = rlim_t(limits.time.count() / 1000 + 1);
    const rlimit cpu{seconds, seconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    LimitChildMemory(limits.extraMemoryBytes);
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

bool ChildWriter::awaitParent() {
    // The write end reports an error once the reading end is closed.
    while (true) {
        pollfd p{fd_, 0, 0};
        const int ready = poll(&p, 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0 && (p.revents & (POLLERR | POLLHUP)) != 0;
    }
}

bool ChildMemoryReadable() {
    static const bool readable = [] {
        static volatile uint64_t word = 0x6672616D6C657421u;
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        const pid_t pid = fork();
        if (pid < 0) {
            close(fds[0]);
            close(fds[1]);
            return false;
        }
        if (pid == 0) {
            close(fds[1]);
            char byte;
            while (read(fds[0], &byte, 1) < 0 && errno == EINTR) {
            }
            _exit(0);
        }
        close(fds[0]);
        uint64_t copy = 0;
        iovec local{&copy, sizeof copy};
        iovec remote{const_cast<uint64_t*>(&word), sizeof word};
        const bool ok = process_vm_readv(pid, &local, 1, &remote, 1, 0) == ssize_t(sizeof copy) && copy == word;
        close(fds[1]);  // the child reads the end and exits
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return ok;
    }();
    return readable;
}

void LimitChildMemory(size_t bytes) {
    if (const size_t mapped = MappedBytes()) {
        const rlimit memory{mapped + bytes, mapped + bytes};
        setrlimit(RLIMIT_AS, &memory);
    }
}

ChildProcess::ChildProcess(const std::function<bool(ChildWriter&)>& work, const ChildLimits& limits) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    // Fewer wake-ups for a large picture; the default size still works.
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    deadline_ = std::chrono::steady_clock::now() + limits.time;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0) {
        close(fds[0]);
        ChildMain(fds[1], work, limits);
    }
    close(fds[1]);
    pid_ = pid;
    fd_ = fds[0];
}

ChildProcess::~ChildProcess() { end(); }

void ChildProcess::end() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (pid_ > 0) KillAndReap(pid_);
    pid_ = -1;
}

bool ChildProcess::receive(void* into, size_t size) {
    char* at = static_cast<char*>(into);
    while (size > 0 && fd_ >= 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        const int ready = poll(&p, 1, int(std::min<int64_t>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        if (ready == 0) continue;
        const ssize_t n = read(fd_, at, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;  // the child ended early
        at += n;
        size -= size_t(n);
        received_ += size_t(n);
    }
    return size == 0;
}

bool ChildProcess::copyFrom(uint64_t address, void* into, size_t size) {
    if (pid_ <= 0) return false;
    char* at = static_cast<char*>(into);
    // In pieces, so that the deadline is looked at now and then.
    constexpr size_t kPiece = size_t(64) << 20;
    while (size > 0) {
        if (std::chrono::steady_clock::now() >= deadline_) return false;
        const size_t n = std::min(size, kPiece);
        iovec local{at, n};
        iovec remote{reinterpret_cast<void*>(uintptr_t(address)), n};
        const ssize_t got = process_vm_readv(pid_, &local, 1, &remote, 1, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        at += got;
        address += uint64_t(got);
        size -= size_t(got);
    }
    return true;
}

bool ChildProcess::finish() {
    if (pid_ <= 0) return false;
    // The trailer, then the end of the output; one byte more is too much.
    char tail[kTrailer + 1];
    size_t have = 0;
    bool complete = false;  // the child closed its end
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        const int ready = poll(&p, 1, int(std::min<int64_t>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            if (ready < 0) break;
            continue;
        }
        const ssize_t n = read(fd_, tail + have, sizeof tail - have);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) {
            complete = n == 0;
            break;
        }
        have += size_t(n);
        if (have == sizeof tail) break;
    }
    close(fd_);
    fd_ = -1;

    // The child exits right after closing its end; give it the time left,
    // then end it.
    const pid_t pid = pid_;
    pid_ = -1;
    int status = 0;
    bool exited = false;
    // Short naps at first: the child is most often gone within a few
    // microseconds of its end of the pipe.
    useconds_t nap = 20;
    while (true) {
        const pid_t w = waitpid(pid, &status, WNOHANG);
        if (w == pid) {
            exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            break;
        }
        if (w < 0 && errno != EINTR) {
            exited = true;  // reaped elsewhere: judge by the trailer alone
            break;
        }
        if (!complete || std::chrono::steady_clock::now() >= deadline_) {
            KillAndReap(pid);
            return false;
        }
        usleep(nap);
        nap = std::min<useconds_t>(nap * 2, 1000);
    }
    if (!complete || !exited || have != kTrailer) return false;
    uint64_t length = 0;
    std::memcpy(&length, tail, sizeof length);
    return length == received_ && std::memcmp(tail + sizeof length, kTag, sizeof kTag) == 0;
}

bool RunInChild(const std::function<bool(ChildWriter&)>& work, size_t bytes, const std::function<char*()>& destination,
                const ChildLimits& limits) {
    if (bytes > 0 && !destination) return false;
    ChildProcess child(work, limits);
    if (!child.started()) return false;
    char* into = bytes > 0 ? destination() : nullptr;  // a throw ends the child on the way out
    return child.receive(into, bytes) && child.finish();
}

}  // namespace framlet::pictures
