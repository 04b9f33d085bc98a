#pragma once
// Counts one piece of work in a shared counter for as long as it lives, so that another thread can
// tell whether any such work is under way (the counter above 0).
#include <atomic>

namespace fw {

class ScopedCount {
public:
    explicit ScopedCount(std::atomic<int>& count) : _count(count) { ++_count; }
    ~ScopedCount() { --_count; }
    ScopedCount(const ScopedCount&) = delete;
    ScopedCount& operator=(const ScopedCount&) = delete;

private:
    std::atomic<int>& _count;
};

}  // namespace fw
