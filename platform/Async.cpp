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
    // One thread: the start's astronomy, the font configuration and database, the lists' items
    // and the pictures of the first frame, in that order, while the window is built. A second
    // one cost more than it saved: its start, its memory arena and the kernel's work for one
    // more running thread.
    static TWorkerPool Pool(1);
    return Pool;
}
