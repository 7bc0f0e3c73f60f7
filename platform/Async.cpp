#include "platform/Async.h"

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace {
// Keeps a new thread off the processor of the thread that starts it, where there are others to
// run on. Linux places a new thread beside the one that starts it: there it would wait for that
// one's turn to end before it starts, and the two would take turns on one processor while both
// are busy, as the worker and the thread that builds the window are during the start.
void KeepOffStarter(std::thread &Thread) {
#ifdef __linux__
    const int Cpu = sched_getcpu();
    cpu_set_t Allowed;
    CPU_ZERO(&Allowed);
    if (Cpu < 0 || Cpu >= CPU_SETSIZE ||
        pthread_getaffinity_np(Thread.native_handle(), sizeof Allowed, &Allowed) != 0 ||
        !CPU_ISSET(Cpu, &Allowed) || CPU_COUNT(&Allowed) < 2)
        return;
    CPU_CLR(Cpu, &Allowed);
    pthread_setaffinity_np(Thread.native_handle(), sizeof Allowed, &Allowed);
#else
    (void)Thread;
#endif
}
} // namespace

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
                KeepOffStarter(FThreads.emplace_back([this] { Work(); }));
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
    // One thread: the font configuration and database, the day's astronomy, the lists' items and
    // the pictures of the first frame, in that order, while the window is built; what the window
    // needs before the thread comes to it, the main thread makes itself (TSharedWork). A second
    // thread cost more than it saved: its start, its memory arena and the kernel's work for one
    // more running thread.
    static TWorkerPool Pool(1);
    return Pool;
}
