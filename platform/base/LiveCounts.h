#pragma once
// Numbers of live objects of a few kinds (nodes, GL textures and programs, models), kept by the
// code that makes and frees them, for the leak checks of long runs: a count that grows from one
// round of the same walk to the next is a leak. Kinds are named by their makers ("nodes") and
// made on first use. Any thread.
#include <atomic>
#include <map>
#include <string>

namespace fw {

class LiveCounts {
public:
    // The counter of a kind; the reference stays valid for the process.
    static std::atomic<long>& counter(const std::string& kind);
    // Every kind with its count.
    static std::map<std::string, long> snapshot();
};

}  // namespace fw
