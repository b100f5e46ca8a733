/*
 * Hands jobs from callers to one worker thread through a deque guarded by a mutex. The caller's
 * side starts the thread when needed and signals each job; the worker takes jobs from the front
 * and runs them unlocked, so a job may itself queue another.
 */
#include "platform/BackgroundQueue.h"

#include <system_error>

namespace framlet {

BackgroundQueue::~BackgroundQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void BackgroundQueue::run(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { work(); });
            } catch (const std::system_error&) {
            }
        }
        if (thread_.joinable()) {
            jobs_.push_back(std::move(job));
            queued_.notify_one();
            return;
        }
    }
    job();
}

// Must not be called from a job on the worker: running_ would stay true and the wait would never
// end.
void BackgroundQueue::finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !running_; });
}

void BackgroundQueue::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        // Stopping ends the loop only once the deque is empty, so the destructor's join waits for
        // all queued jobs.
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        running_ = true;
        lock.unlock();
        // A job reports its own failures; one that throws must not end the program.
        try {
            job();
        } catch (...) {
        }
        lock.lock();
        running_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace framlet
