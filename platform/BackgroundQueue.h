#pragma once
// One worker thread that runs jobs one at a time, in the order given: the
// realisation of Host::runInBackground on a real system. The thread starts
// with the first job and ends with the queue.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace framlet {

class BackgroundQueue {
public:
    BackgroundQueue() = default;
    // Runs what is queued, then ends the thread.
    ~BackgroundQueue();
    BackgroundQueue(const BackgroundQueue&) = delete;
    BackgroundQueue& operator=(const BackgroundQueue&) = delete;

    // Where no thread can be had, the job runs here and now.
    void run(std::function<void()> job);
    // Returns once every job handed over so far has run.
    void finish();

private:
    void work();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    bool running_ = false;  // a job is under way
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace framlet
