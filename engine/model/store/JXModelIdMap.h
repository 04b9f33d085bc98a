#pragma once
// The model store's map from model id to model. Exported games number their models from 1
// upwards with few gaps, so ids below a bound are slots of one array, found by their index; an id
// beyond it (negative, or far beyond the ids held) is kept in a hash map. An id is in one of the
// two, never both. The array grows with the number of models held, so damaged data naming huge ids
// cannot make it large: it stays within 16 slots (256 bytes) per model held at most at once.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class JXModel;

class JXModelIdMap {
public:
    // The model held under the id; null when none.
    const std::shared_ptr<JXModel>* find(std::int32_t id) const;
    // False, changing nothing, when the id is held already.
    bool emplace(std::int32_t id, const std::shared_ptr<JXModel>& model);
    // False when the id is not held.
    bool erase(std::int32_t id);
    std::size_t size() const { return m_count; }
    void swap(JXModelIdMap& other) noexcept;
    // Calls visit(model) for every model held, in no particular order.
    template <class Visit>
    void forEach(Visit&& visit) const
    {
        for (const std::shared_ptr<JXModel>& model : m_slots) {
            if (model) {
                visit(model);
            }
        }
        for (const auto& entry : m_others) {
            visit(entry.second);
        }
    }

private:
    // Makes the array cover the id when the bound allows it; false when the id stays beyond it.
    bool coverBySlots(std::int32_t id);

    // m_slots[id] for 0 <= id < m_slots.size(); an empty pointer where no model has that id.
    std::vector<std::shared_ptr<JXModel>> m_slots;
    // Models whose ids the array did not cover when they were added.
    std::unordered_map<std::int32_t, std::shared_ptr<JXModel>> m_others;
    std::size_t m_count = 0;
};
