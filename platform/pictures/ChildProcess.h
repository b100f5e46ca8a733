#pragma once
// Runs a piece of work in a forked child process and hands back the bytes it
// produced. The picture decoders and the metafile libraries can crash or
// loop on a damaged file, and decoding a hostile picture can take minutes
// and gigabytes; in a child with a deadline and a memory ceiling, a crash or
// a hang costs only the child, and the caller gets its answer within the
// deadline.
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace framlet::pictures {

struct ChildLimits {
    // Wall-clock time from the fork to the last byte received.
    std::chrono::milliseconds time{3000};
    size_t extraMemoryBytes = size_t(1) << 30;  // address space beyond what the parent already maps
};

// The child's end of the pipe: work streams its output through write().
class ChildWriter {
public:
    explicit ChildWriter(int fd) : fd_(fd) {}
    bool write(const void* data, size_t size);
    size_t written() const { return written_; }
    // Whether the parent reads a finished block of output straight from the
    // child's memory (see ChildProcess::copyFrom) instead of the pipe.
    bool handsOver() const { return handsOver_; }
    void setHandsOver(bool on) { handsOver_ = on; }
    // After telling the parent where a block lies: waits until the parent
    // has taken it and closed its end. False when the parent went away.
    bool awaitParent();

private:
    int fd_;
    size_t written_ = 0;
    bool handsOver_ = false;
};

// Whether this process may read a child's memory (process_vm_readv; a
// kernel or sandbox may forbid it). Found out once, with a child of its own.
bool ChildMemoryReadable();

// In the child: lowers its address space to what it maps now plus `bytes`,
// once the work knows what it needs.
void LimitChildMemory(size_t bytes);

// A child running work, forked when made. The output is taken in pieces of
// known sizes, each straight into the caller's memory, so that the caller
// can make room for the rest once a first piece has said how much; the
// reading side may run on another thread than the one that forked.
// The child must only call code that is safe after fork: nothing that waits
// for a thread of the parent or for a lock another thread may hold.
class ChildProcess {
public:
    ChildProcess(const std::function<bool(ChildWriter& out)>& work, const ChildLimits& limits);
    ~ChildProcess();  // a child still running is ended and reaped
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Whether the fork succeeded.
    bool started() const { return pid_ > 0; }
    // Exactly `size` more bytes of output into `into`; false when the child
    // ended or the deadline passed first.
    bool receive(void* into, size_t size);
    // After the last byte expected: true when the work succeeded, nothing
    // but the trailer followed what was received, and the child exited
    // cleanly within the limits. The child is reaped either way.
    bool finish();
    // `size` bytes at `address` in the child's memory into `into`, while the
    // child waits in awaitParent. False when the child is gone or the
    // deadline passed first.
    bool copyFrom(uint64_t address, void* into, size_t size);
    // Ends the child at once: after a hand-over, when its pixels are copied.
    void release() { end(); }

private:
    void end();

    pid_t pid_ = -1;
    int fd_ = -1;
    std::chrono::steady_clock::time_point deadline_;
    size_t received_ = 0;
};

// Runs work in a child, which writes exactly `bytes` of output; they arrive
// straight in the caller's memory. destination is called in the parent once
// the child runs (so that the child never shares those pages) and gives room
// for exactly `bytes`; it may throw (std::bad_alloc), which ends the child
// and goes on to the caller. True only when the work succeeded, wrote
// exactly `bytes` and the child exited within the limits; a crash, a hang,
// too little or too much output, or running out of memory give false.
bool RunInChild(const std::function<bool(ChildWriter& out)>& work, size_t bytes,
                const std::function<char*()>& destination, const ChildLimits& limits = {});

}  // namespace framlet::pictures
