// Work for a worker thread: it starts at once when a thread can be had; otherwise it runs when
// its result is first asked for (and not at all when nobody asks).
#pragma once

#include <future>
#include <system_error>
#include <utility>

template <class TWork> auto StartOnWorker(TWork Work) {
    try {
        return std::async(std::launch::async, Work);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, std::move(Work));
    }
}
