// The worker behind the real host's background jobs: one at a time, in the
// order given, off the calling thread, and none lost at the end.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/BackgroundQueue.h"

namespace framlet {
namespace {

TEST(BackgroundQueueTest, JobsRunOneAtATimeInOrderAwayFromTheCaller) {
    BackgroundQueue queue;
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false}, onCaller{false};
    const auto caller = std::this_thread::get_id();
    for (int i = 0; i < 200; ++i) {
        queue.run([&, i] {
            if (running.fetch_add(1) != 0) overlapped = true;
            if (std::this_thread::get_id() == caller) onCaller = true;
            if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
            }
            running.fetch_sub(1);
        });
    }
    queue.finish();
    std::lock_guard lock(mutex);
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(onCaller);
}

TEST(BackgroundQueueTest, FinishWaitsForTheJobUnderWayAndTheEndForAllQueued) {
    std::atomic<int> done{0};
    {
        BackgroundQueue queue;
        queue.run([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            ++done;
        });
        queue.finish();
        EXPECT_EQ(done, 1);
        // A throwing job stops nothing after it.
        queue.run([] { throw std::runtime_error("job"); });
        for (int i = 0; i < 10; ++i)
            queue.run([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                ++done;
            });
    }
    EXPECT_EQ(done, 11);
}

}  // namespace
}  // namespace framlet
