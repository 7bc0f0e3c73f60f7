// The worker pool for short jobs: results and errors come back through the future, jobs posted
// from several threads all run, and the pool finishes what is queued before it goes.
#include "platform/Async.h"

#include <atomic>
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
    std::future<int> Failing = QueueOnWorker([]() -> int { throw std::runtime_error("no"); });
    EXPECT_EQ(Sum.get(), 5050);
    EXPECT_THROW(Failing.get(), std::runtime_error);
}

TEST(WorkerPool, JobsPostedFromSeveralThreadsAllRunOnce) {
    std::atomic<int> Runs{0};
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
} // namespace
