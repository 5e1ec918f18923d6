#pragma once

// Many independent items worked on by a few threads, for the file commands
// whose time goes to the system's calls on each file.

#include <cstddef>
#include <functional>

namespace files {

// How many threads share the work of count items: one for a few items,
// else as many as the cores allow, at most maxThreads.
std::size_t threadsFor(std::size_t count, std::size_t maxThreads);

// Calls work(i) for every i below count on the given number of threads, the
// caller's among them, and returns once every call has returned. Where a
// thread cannot be started, the others do its share.
void forEachIndex(std::size_t count, std::size_t threads, const std::function<void(std::size_t)>& work);

}  // namespace files
