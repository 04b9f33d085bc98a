/*
 * Exposes a level section's attributes and keeps a typed list of its object children. One table
 * drives both constructors: a new section creates its attributes, a copy binds its own. The
 * getters and setters go through the resulting pointers and tolerate a null one, while the three
 * child overrides let JXModel handle a change before the object list follows.
 */
#include "JXBaseModelLevelSection.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXModelObject.h"
#include "JXTruncate.h"

#include <algorithm>

using JXBaseModelLevelSectionRow = JXAttributeRow<JXBaseModelLevelSection>;

constinit const JXBaseModelLevelSectionRow JXBaseModelLevelSection::kAttributes[] = {
    JXBaseModelLevelSectionRow::of<&JXBaseModelLevelSection::m_initSection>("Init Section"),
    JXBaseModelLevelSectionRow::of<&JXBaseModelLevelSection::m_muted>("Muted"),
    JXBaseModelLevelSectionRow::of<&JXBaseModelLevelSection::m_solo>("Solo"),
    JXBaseModelLevelSectionRow::of<&JXBaseModelLevelSection::m_startDistance>("Start Distance"),
    JXBaseModelLevelSectionRow::of<&JXBaseModelLevelSection::m_endDistance>("End Distance", -1.0f),
    JXBaseModelLevelSectionRow::of<&JXBaseModelLevelSection::m_width>("Width"),
    JXBaseModelLevelSectionRow::of<&JXBaseModelLevelSection::m_playCooldown>("Play Cooldown"),
};

JXBaseModelLevelSection::JXBaseModelLevelSection(const std::string& name)
    : JXModel(name)
{
    createAttributes(*this, kAttributes);
}

// The two run-time values travel with the copy, so it continues the source's cooldown instead of
// starting afresh.
JXBaseModelLevelSection::JXBaseModelLevelSection(const JXBaseModelLevelSection& source)
    : JXModel(source)
    , playCooldownCounter(source.playCooldownCounter)
    , placementDistance(source.placementDistance)
{
    bindAttributes(*this, kAttributes);
}

bool JXBaseModelLevelSection::isInitSection() const { return m_initSection && m_initSection->getValue(); }
bool JXBaseModelLevelSection::isMuted() const { return m_muted && m_muted->getValue(); }
bool JXBaseModelLevelSection::isSolo() const { return m_solo && m_solo->getValue(); }
float JXBaseModelLevelSection::getStartDistance() const { return m_startDistance ? m_startDistance->getValue() : 0.0f; }
// Falls back to -1, the same value the table gives a new section, so a missing attribute reads
// like an untouched one; a fallback of 0 would look like a real distance.
float JXBaseModelLevelSection::getEndDistance() const { return m_endDistance ? m_endDistance->getValue() : -1.0f; }
float JXBaseModelLevelSection::getWidth() const { return m_width ? m_width->getValue() : 0.0f; }
// A stored 2.9 gives 2, and 0.9 gives 0.
int JXBaseModelLevelSection::getPlayCooldown() const { return m_playCooldown ? truncateTo<int>(m_playCooldown->getValue()) : 0; }

void JXBaseModelLevelSection::setMuted(bool muted)
{
    if (m_muted) {
        m_muted->setValue(muted);
    }
}

void JXBaseModelLevelSection::setSolo(bool solo)
{
    if (m_solo) {
        m_solo->setValue(solo);
    }
}

std::shared_ptr<JXModelObject> JXBaseModelLevelSection::getObject(std::size_t index) const
{
    // The index is unsigned, so a negative number converted to it becomes huge and also ends in
    // the empty result.
    return index < m_objects.size() ? m_objects[index] : nullptr;
}

void JXBaseModelLevelSection::childAdded(const std::shared_ptr<JXModel>& child)
{
    JXModel::childAdded(child);
    if (auto object = modelCast<JXModelObject>(child)) {
        m_objects.push_back(std::move(object));
    }
}

void JXBaseModelLevelSection::childRemoved(const std::shared_ptr<JXModel>& child)
{
    JXModel::childRemoved(child);
    // The search goes by pointer identity; a child that is not an object was never listed and is
    // simply not found.
    auto it = std::find(m_objects.begin(), m_objects.end(), child);
    if (it != m_objects.end()) {
        m_objects.erase(it);
    }
}

void JXBaseModelLevelSection::childrenCleared(int value)
{
    JXModel::childrenCleared(value);
    m_objects.clear();
}
