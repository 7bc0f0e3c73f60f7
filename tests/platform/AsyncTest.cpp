// The worker pool for short jobs: results and errors come back through the future, jobs posted
// from several threads all run, and the pool finishes what is queued before it goes.
#include "platform/Async.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
TEST(WorkerPool, ResultsAndErrorsComeBackThroughTheFuture) {
    std::future<int> Sum = QueueOnWorker([] {
        int S = 0;
        for (int I = 1; I <= 100; ++I)
            S += I;
        return S;
    });
    // The return type is spelled out because a body that only throws would deduce void, and its
    // future would not convert to std::future<int>.
    std::future<int> Failing = QueueOnWorker([]() -> int { throw std::runtime_error("no"); });
    EXPECT_EQ(Sum.get(), 5050);
    EXPECT_THROW(Failing.get(), std::runtime_error);
}

TEST(WorkerPool, JobsPostedFromSeveralThreadsAllRunOnce) {
    std::atomic<int> Runs{0};
    // Each poster appends only to its own Results[P], so the vectors need no lock; they are read
    // after the joins.
    std::vector<std::future<int>> Results[4];
    std::vector<std::thread> Posters;
    for (int P = 0; P < 4; ++P)
        Posters.emplace_back([P, &Runs, &Results] {
            for (int I = 0; I < 250; ++I)
                Results[P].push_back(QueueOnWorker([&Runs, P, I] {
                    ++Runs;
                    return P * 1000 + I;
                }));
        });
    for (std::thread &T : Posters)
        T.join();
    for (int P = 0; P < 4; ++P)
        for (int I = 0; I < 250; ++I)
            EXPECT_EQ(Results[P][static_cast<size_t>(I)].get(), P * 1000 + I);
    EXPECT_EQ(Runs.load(), 1000);
}

TEST(WorkerPool, QueuedJobsAreFinishedWhenThePoolGoes) {
    std::atomic<int> Runs{0};
    {
        // One thread needs at least 50 * 100 microseconds for the jobs, so posting normally gets
        // ahead of it and the closing brace finds jobs still queued. No future is waited for: the
        // count of 50 rests on the destructor alone.
        TWorkerPool Pool(1);
        for (int I = 0; I < 50; ++I)
            ASSERT_TRUE(Pool.Post([&Runs] {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                ++Runs;
            }));
    }
    EXPECT_EQ(Runs.load(), 50);
}

TEST(WorkerPool, PoolWithoutThreadsTakesNoJob) {
    TWorkerPool Pool(0);
    bool Ran = false;
    EXPECT_FALSE(Pool.Post([&Ran] { Ran = true; }));
    EXPECT_FALSE(Ran);
}

// Keeps the shared pool's thread busy until freed: the jobs queued meanwhile wait.
class TBusyPool {
public:
    // Returns only once the job occupies the thread; otherwise work queued next might still find
    // it idle.
    TBusyPool() {
        FBusy = QueueOnWorker([this] {
            FStarted.set_value();
            FRelease.get_future().wait();
        });
        FStarted.get_future().wait();
    }
    ~TBusyPool() { Free(); }
    // May be called early and again by the destructor: FFreed guards against a second set_value,
    // which would throw. Waiting for FBusy keeps the promises alive until the job has finished
    // with them.
    void Free() {
        if (!FFreed) {
            FFreed = true;
            FRelease.set_value();
            FBusy.wait();
        }
    }
    // Returns once the pool has come to every job queued before.
    static void Drain() {
        // Blocks for as long as a TBusyPool holds the thread, so call Free first.
        QueueOnWorker([] {}).wait();
    }

private:
    std::promise<void> FStarted;
    std::promise<void> FRelease;
    std::future<void> FBusy;
    bool FFreed = false;
};

TEST(SharedWork, ANeededResultIsMadeHereWhenThePoolHasNotComeToIt) {
    TBusyPool Pool;
    std::atomic<int> Runs{0};
    std::thread::id Where;
    TSharedWork<int> Work([&] {
        ++Runs;
        Where = std::this_thread::get_id();
        return 42;
    });
    EXPECT_EQ(Work.Get(), 42);
    EXPECT_EQ(Where, std::this_thread::get_id());
    EXPECT_FALSE(Work.Valid());
    // Lets the pool reach the entry still queued for work that Get has already done; Runs must
    // stay at 1.
    Pool.Free();
    TBusyPool::Drain();
    EXPECT_EQ(Runs.load(), 1) << "the pool's thread did it again";
}

TEST(SharedWork, TheResultOfThePoolsThreadIsWaitedFor) {
    std::atomic<int> Runs{0};
    std::thread::id Where;
    TSharedWork<int> Work([&] {
        ++Runs;
        Where = std::this_thread::get_id();
        return 7;
    });
    // Without this, Get could come first and run the job on the test's own thread.
    TBusyPool::Drain();
    EXPECT_EQ(Work.Get(), 7);
    EXPECT_NE(Where, std::this_thread::get_id());
    EXPECT_EQ(Runs.load(), 1);
}

TEST(SharedWork, DroppedBeforeItStartsItIsNotDone) {
    std::atomic<int> Runs{0};
    {
        // Declared first and so destroyed last: all three works are given up while the thread is
        // still held.
        TBusyPool Pool;
        TSharedWork<int> Dropped([&Runs] { return ++Runs; });
        TSharedWork<int> Replaced([&Runs] { return ++Runs; });
        Dropped.Drop();
        EXPECT_FALSE(Dropped.Valid());
        Replaced = TSharedWork<int>();
        {
            TSharedWork<int> GoesOutOfScope([&Runs] { return ++Runs; });
        }
    }
    TBusyPool::Drain();
    EXPECT_EQ(Runs.load(), 0);
}

TEST(SharedWork, WorkUnderWayIsWaitedForWhenDropped) {
    std::promise<void> Started;
    std::atomic<bool> Done{false};
    TSharedWork<int> Work([&] {
        Started.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Done = true;
        return 1;
    });
    // Makes sure Drop meets a running job; one not yet started would be skipped, leaving Done
    // false.
    Started.get_future().wait();
    Work.Drop();
    EXPECT_TRUE(Done.load());
}

TEST(SharedWork, AnErrorComesBackThroughGet) {
    // With the thread held, the first error arises inside Get on this thread; the second is thrown
    // on the pool's thread and kept until Get.
    TBusyPool Pool;
    TSharedWork<int> Here([]() -> int { throw std::runtime_error("here"); });
    EXPECT_THROW(Here.Get(), std::runtime_error);
    Pool.Free();
    TSharedWork<int> There([]() -> int { throw std::runtime_error("there"); });
    TBusyPool::Drain();
    EXPECT_THROW(There.Get(), std::runtime_error);
}
} // namespace
