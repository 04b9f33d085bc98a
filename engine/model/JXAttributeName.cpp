#include "JXAttributeName.h"

#include <mutex>
#include <unordered_map>

namespace {

// Every shared name, keyed by its own text. The loader thread and the main thread both build
// models, so the table is locked; each thread keeps the names it has met in a table of its own,
// which answers nearly every lookup without the lock.
struct SharedAttributeNames {
    std::mutex mutex;
    std::unordered_map<std::string_view, const JXAttributeName*> names;
};

SharedAttributeNames& sharedAttributeNames()
{
    // Lives until the process ends: attributes of models that outlive other statics point into it.
    static SharedAttributeNames* table = new SharedAttributeNames();
    return *table;
}

// Positions beyond this (models with more attributes) go straight to the lookup.
constexpr std::size_t kRememberedPositions = 256;

}  // namespace

const JXAttributeName& JXAttributeName::acquire(std::string_view text, std::size_t position)
{
    thread_local const JXAttributeName* lastAtPosition[kRememberedPositions] = {};
    if (position < kRememberedPositions && lastAtPosition[position] != nullptr &&
        lastAtPosition[position]->m_text == text) {
        return *lastAtPosition[position];
    }
    thread_local std::unordered_map<std::string_view, const JXAttributeName*> known;
    const JXAttributeName* name = nullptr;
    if (auto it = known.find(text); it != known.end()) {
        name = it->second;
    } else {
        name = acquireShared(text);
        if (name == nullptr) {
            return *new JXAttributeName(text, false);
        }
        known.emplace(name->m_text, name);
    }
    if (position < kRememberedPositions) {
        lastAtPosition[position] = name;
    }
    return *name;
}

const JXAttributeName* JXAttributeName::acquireShared(std::string_view text)
{
    SharedAttributeNames& shared = sharedAttributeNames();
    std::lock_guard<std::mutex> lock(shared.mutex);
    auto it = shared.names.find(text);
    if (it != shared.names.end()) {
        return it->second;
    }
    if (shared.names.size() >= kSharedLimit) {
        return nullptr;
    }
    const JXAttributeName* name = new JXAttributeName(text, true);
    shared.names.emplace(name->m_text, name);
    return name;
}
