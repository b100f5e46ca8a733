#pragma once
// Gets the memory of a large, freshly allocated buffer ready ahead of the
// code that fills it front to back.
//
// A block of tens of megabytes comes straight from the system on every
// allocation, and each of its pages is cleared on first touch: with 4 KB
// pages that costs more than half as much as filling a generated text. The
// warmer asks for huge pages over the block and has a helper thread fault
// them in ahead of the writer, so the clearing runs beside the filling
// instead of inside it. The contents are never touched. Buffers below
// kMinBytes are left alone: the allocator mostly recycles those, and a
// helper would cost more than it saves.
#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

namespace framlet {

class PageWarmer {
public:
    static constexpr size_t kMinBytes = size_t(4) << 20;

    PageWarmer() = default;
    ~PageWarmer() { finish(); }
    // A copy of a buffer is not being filled: it starts idle.
    PageWarmer(const PageWarmer&) {}
    PageWarmer& operator=(const PageWarmer&);
    PageWarmer(PageWarmer&&) noexcept = default;
    PageWarmer& operator=(PageWarmer&&) noexcept;

    // Starts on the first bytes of data, which are about to be written.
    // Does nothing for a small buffer or where the system offers neither.
    void start(char* data, size_t bytes);
    // Stops the helper and waits for it; the buffer may then be freed or
    // moved. The memory is usable whether or not the helper got through.
    void finish();

private:
    std::thread helper_;
    std::shared_ptr<std::atomic<bool>> stop_;
};

}  // namespace framlet
