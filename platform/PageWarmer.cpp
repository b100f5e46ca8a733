#include "platform/PageWarmer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

namespace framlet {

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

uintptr_t RoundDown(uintptr_t at, uintptr_t unit) { return at & ~(unit - 1); }

}  // namespace

PageWarmer& PageWarmer::operator=(const PageWarmer&) {
    finish();
    return *this;
}

PageWarmer& PageWarmer::operator=(PageWarmer&& other) noexcept {
    if (this != &other) {
        finish();
        helper_ = std::move(other.helper_);
        stop_ = std::move(other.stop_);
    }
    return *this;
}

void PageWarmer::start(char* data, size_t bytes) {
    finish();
    if (bytes < kMinBytes) return;
    const uintptr_t begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t end = begin + bytes;
    // Huge pages only where a whole one fits; both ends keep small pages.
    const uintptr_t hugeBegin = RoundDown(begin + kHugePage - 1, kHugePage);
    const uintptr_t hugeEnd = RoundDown(end, kHugePage);
    if (hugeEnd > hugeBegin) madvise(reinterpret_cast<void*>(hugeBegin), hugeEnd - hugeBegin, MADV_HUGEPAGE);

    // One huge page at a time, so that a stop is seen soon. A kernel
    // without the call, or a shortage of memory, ends the helper early;
    // the writer's own first touch then faults in what is left.
    const uintptr_t first = RoundDown(begin, uintptr_t(sysconf(_SC_PAGESIZE)));
    auto stop = std::make_shared<std::atomic<bool>>(false);
    try {
        helper_ = std::thread([stop, first, end] {
            for (uintptr_t at = first; at < end && !stop->load(std::memory_order_relaxed);) {
                const uintptr_t next = std::min(end, RoundDown(at + kHugePage, kHugePage));
                if (madvise(reinterpret_cast<void*>(at), next - at, MADV_POPULATE_WRITE) != 0) return;
                at = next;
            }
        });
    } catch (const std::system_error&) {
        return;  // no thread to be had: the pages are faulted in as they are written
    }
    stop_ = std::move(stop);
}

void PageWarmer::finish() {
    if (!helper_.joinable()) return;
    stop_->store(true, std::memory_order_relaxed);
    helper_.join();
    stop_.reset();
}

}  // namespace framlet
