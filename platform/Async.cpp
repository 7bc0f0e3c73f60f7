#include "platform/Async.h"

TWorkerPool::~TWorkerPool() {
    {
        std::lock_guard<std::mutex> Guard(FLock);
        FStopping = true;
    }
    FWake.notify_all();
    for (std::thread &T : FThreads)
        T.join();
}

bool TWorkerPool::Post(std::function<void()> Job) {
    {
        std::lock_guard<std::mutex> Guard(FLock);
        while (FThreads.size() < FWanted) {
            try {
                FThreads.emplace_back([this] { Work(); });
            } catch (const std::system_error &) {
                break;
            }
        }
        if (FThreads.empty())
            return false;
        FJobs.push_back(std::move(Job));
    }
    FWake.notify_one();
    return true;
}

void TWorkerPool::Work() {
    std::unique_lock<std::mutex> Guard(FLock);
    for (;;) {
        FWake.wait(Guard, [this] { return FStopping || !FJobs.empty(); });
        if (FJobs.empty())
            return; // stopping, and nothing is left to do
        std::function<void()> Job = std::move(FJobs.front());
        FJobs.pop_front();
        Guard.unlock();
        Job();
        Guard.lock();
    }
}

TWorkerPool &TWorkerPool::Shared() {
    // Two threads: the start's astronomy and font configuration, and the pictures of the first
    // frame, are made while the window is built.
    static TWorkerPool Pool(2);
    return Pool;
}
