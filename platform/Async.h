// Work for worker threads. Where no thread can be had, the work runs when its result is first
// asked for (and not at all when nobody asks).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// A few worker threads that live as long as the process and take short jobs in their order, so
// that a job costs no thread start (and no thread exit, which unmaps a stack). Its threads start
// with the first job; at the end of the process it finishes the jobs still queued.
class TWorkerPool {
public:
    explicit TWorkerPool(unsigned Threads) : FWanted(Threads) {}
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool &) = delete;
    TWorkerPool &operator=(const TWorkerPool &) = delete;

    // Queues Job; false when no worker thread could be started (Job is then not queued).
    bool Post(std::function<void()> Job);

    // The pool for pictures and other short jobs of the program.
    static TWorkerPool &Shared();

private:
    void Work();
    const unsigned FWanted;
    std::mutex FLock;
    std::condition_variable FWake;
    std::deque<std::function<void()>> FJobs;
    std::vector<std::thread> FThreads;
    bool FStopping = false;
};

// Work for the shared pool. Unlike std::async's, the future does not wait in its
// destructor: whoever needs the work finished waits for it.
template <class TWork> auto QueueOnWorker(TWork Work) {
    using TResult = std::invoke_result_t<TWork &>;
    auto Task = std::make_shared<std::packaged_task<TResult()>>(std::move(Work));
    std::future<TResult> Result = Task->get_future();
    if (TWorkerPool::Shared().Post([Task] { (*Task)(); }))
        return Result;
    return std::async(std::launch::deferred, [Task, Pending = std::move(Result)]() mutable {
        (*Task)();
        return Pending.get();
    });
}

// Work for the shared pool that whoever needs its result first does: the pool's thread when it
// comes to it, or the thread that asks for the result before then. The pool's one thread takes
// its jobs in their order, and a result needed now then waits behind none of those queued before
// it. Work dropped before it started is not done at all; work under way is waited for, so that
// it never outlives what it uses.
template <class TResult> class TSharedWork {
public:
    TSharedWork() = default;
    template <class TWork> explicit TSharedWork(TWork Work) : FState(std::make_shared<TState>()) {
        FState->Task = std::packaged_task<TResult()>(std::move(Work));
        FState->Result = FState->Task.get_future();
        // Without a worker thread it waits to be asked for.
        TWorkerPool::Shared().Post([State = FState] { State->Run(); });
    }
    TSharedWork(TSharedWork &&Other) noexcept = default;
    TSharedWork &operator=(TSharedWork &&Other) noexcept {
        if (this != &Other) {
            Drop();
            FState = std::move(Other.FState);
        }
        return *this;
    }
    TSharedWork(const TSharedWork &) = delete;
    TSharedWork &operator=(const TSharedWork &) = delete;
    ~TSharedWork() { Drop(); }

    bool Valid() const { return static_cast<bool>(FState); }

    // The result, once: the work done here if nobody has started it, else waited for. Its
    // exception, if it threw.
    TResult Get() {
        const std::shared_ptr<TState> State = std::move(FState);
        State->Run();
        return State->Result.get();
    }

    // Waits for work under way and drops the rest.
    void Drop() {
        if (!FState)
            return;
        if (FState->Taken.exchange(true))
            FState->Result.wait();
        FState.reset();
    }

private:
    struct TState {
        std::atomic<bool> Taken{false};
        std::packaged_task<TResult()> Task;
        std::future<TResult> Result;
        void Run() {
            if (!Taken.exchange(true))
                Task();
        }
    };
    std::shared_ptr<TState> FState;
};
