#pragma once
// Runs a piece of work in a forked child process and hands back the bytes it
// produced. The metafile libraries are old C code that can crash or loop on
// a damaged file, and drawing a hostile picture can take minutes; in a child
// with a deadline and a memory ceiling, a crash or a hang costs only the
// child, and the caller gets its answer within the deadline.
#include <chrono>
#include <cstddef>
#include <functional>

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

private:
    int fd_;
    size_t written_ = 0;
};

// Runs work in a child, which writes exactly `bytes` of output; they arrive
// straight in the caller's memory. destination is called in the parent once
// the child runs (so that the child never shares those pages) and gives room
// for exactly `bytes`; it may throw (std::bad_alloc), which ends the child
// and goes on to the caller. True only when the work succeeded, wrote
// exactly `bytes` and the child exited within the limits; a crash, a hang,
// too little or too much output, or running out of memory give false.
// The child must only call code that is safe after fork: nothing that waits
// for a thread of the parent or for a lock another thread may hold.
bool RunInChild(const std::function<bool(ChildWriter& out)>& work, size_t bytes,
                const std::function<char*()>& destination, const ChildLimits& limits = {});

}  // namespace framlet::pictures
