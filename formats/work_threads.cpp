#include "formats/work_threads.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace files {
namespace {

// Below this many items a thread's start costs more than it saves.
constexpr std::size_t itemsPerThread = 64;

}  // namespace

std::size_t threadsFor(std::size_t count, std::size_t maxThreads) {
    const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(count / itemsPerThread, 1, std::min(cores, std::max<std::size_t>(1, maxThreads)));
}

void forEachIndex(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto takeItems = [&] {
        for (std::size_t i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed)) {
            work(i);
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(threads > 1 ? threads - 1 : 0);
    for (std::size_t i = 1; i < threads; ++i) {
        // The standard library reports a thread it cannot start only by an
        // exception; the items wait for the threads that did start.
        try {
            helpers.emplace_back(takeItems);
        } catch (const std::system_error&) {
            break;
        }
    }
    takeItems();
    for (std::thread& helper : helpers) helper.join();
}

}  // namespace files
