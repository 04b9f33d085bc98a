#include "JXModelIdMap.h"

#include <algorithm>

namespace {
// Slots the array may always have, and per model held: the models of one data file are of one
// class, and their ids are spread among those of the other classes' files.
constexpr std::size_t kIdMapFreeSlots = 4096;
constexpr std::size_t kIdMapSlotsPerModel = 16;
}  // namespace

const std::shared_ptr<JXModel>* JXModelIdMap::find(std::int32_t id) const
{
    if (id >= 0 && static_cast<std::size_t>(id) < m_slots.size() && m_slots[static_cast<std::size_t>(id)]) {
        return &m_slots[static_cast<std::size_t>(id)];
    }
    if (m_others.empty()) {
        return nullptr;
    }
    const auto it = m_others.find(id);
    return it == m_others.end() ? nullptr : &it->second;
}

bool JXModelIdMap::emplace(std::int32_t id, const std::shared_ptr<JXModel>& model)
{
    if (find(id)) {
        return false;
    }
    if (coverBySlots(id)) {
        m_slots[static_cast<std::size_t>(id)] = model;
    } else {
        m_others.emplace(id, model);
    }
    ++m_count;
    return true;
}

bool JXModelIdMap::erase(std::int32_t id)
{
    if (id >= 0 && static_cast<std::size_t>(id) < m_slots.size() && m_slots[static_cast<std::size_t>(id)]) {
        m_slots[static_cast<std::size_t>(id)].reset();
    } else if (m_others.erase(id) == 0) {
        return false;
    }
    --m_count;
    return true;
}

void JXModelIdMap::swap(JXModelIdMap& other) noexcept
{
    m_slots.swap(other.m_slots);
    m_others.swap(other.m_others);
    std::swap(m_count, other.m_count);
}

bool JXModelIdMap::coverBySlots(std::int32_t id)
{
    if (id < 0) {
        return false;
    }
    const auto index = static_cast<std::size_t>(id);
    if (index < m_slots.size()) {
        return true;
    }
    const std::size_t bound = kIdMapSlotsPerModel * (m_count + 1) + kIdMapFreeSlots;
    if (index >= bound) {
        return false;
    }
    // Doubling, so that ids counting upwards grow the array a few times only.
    m_slots.resize(std::min(bound, std::max(index + 1, 2 * m_slots.size())));
    return true;
}
