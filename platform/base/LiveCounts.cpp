#include "base/LiveCounts.h"

#include <memory>
#include <mutex>

namespace fw {

namespace {

struct Registry {
    std::mutex mutex;
    // Counters are never removed, so references to them stay valid.
    std::map<std::string, std::unique_ptr<std::atomic<long>>> counters;
};

Registry& registry()
{
    static Registry* instance = new Registry();  // never destroyed: counted objects may die at exit
    return *instance;
}

}  // namespace

std::atomic<long>& LiveCounts::counter(const std::string& kind)
{
    Registry& all = registry();
    std::lock_guard<std::mutex> lock(all.mutex);
    std::unique_ptr<std::atomic<long>>& slot = all.counters[kind];
    if (!slot) slot = std::make_unique<std::atomic<long>>(0);
    return *slot;
}

std::map<std::string, long> LiveCounts::snapshot()
{
    Registry& all = registry();
    std::lock_guard<std::mutex> lock(all.mutex);
    std::map<std::string, long> counts;
    for (const auto& [kind, count] : all.counters) counts[kind] = count->load();
    return counts;
}

}  // namespace fw
