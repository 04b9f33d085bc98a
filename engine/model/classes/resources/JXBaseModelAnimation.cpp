/*
 * Sets up the animation's attributes from one table and keeps m_objects as a typed list of those
 * children that are placed objects. The list is maintained by the three child hooks, which call
 * the JXModel version first and then update the list. Code that changes children should therefore
 * go through the model's child methods, not the list.
 */
#include "JXBaseModelAnimation.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXModelObject.h"

#include <algorithm>

using JXBaseModelAnimationRow = JXAttributeRow<JXBaseModelAnimation>;

constinit const JXBaseModelAnimationRow JXBaseModelAnimation::kAttributes[] = {
    JXBaseModelAnimationRow::of<&JXBaseModelAnimation::m_speed>("Speed", 1.0f),
    JXBaseModelAnimationRow::of<&JXBaseModelAnimation::m_duration>("Duration"),
    JXBaseModelAnimationRow::of<&JXBaseModelAnimation::m_loop>("Loop", true),
    JXBaseModelAnimationRow::of<&JXBaseModelAnimation::m_additiveBlending>("Additive Blending"),
};

JXBaseModelAnimation::JXBaseModelAnimation(const std::string& name)
    : JXModel(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelAnimation::JXBaseModelAnimation(const JXBaseModelAnimation& source)
    : JXModel(source)
{
    bindAttributes(*this, kAttributes);
}

// The fallback matches the table's default of 1.0, so a missing attribute still plays at normal
// speed.
float JXBaseModelAnimation::getSpeed() const { return m_speed ? m_speed->getValue() : 1.0f; }
float JXBaseModelAnimation::getDuration() const { return m_duration ? m_duration->getValue() : 0.0f; }
// Without the attribute this gives false, although the table creates "Loop" as true.
bool JXBaseModelAnimation::getLoop() const { return m_loop && m_loop->getValue(); }
bool JXBaseModelAnimation::isAdditiveBlending() const { return m_additiveBlending && m_additiveBlending->getValue(); }

void JXBaseModelAnimation::setDuration(float seconds)
{
    if (m_duration) {
        m_duration->setValue(seconds);
    }
}

void JXBaseModelAnimation::setLoop(bool loop)
{
    if (m_loop) {
        m_loop->setValue(loop);
    }
}

std::shared_ptr<JXModelObject> JXBaseModelAnimation::getObjectAt(std::size_t index) const
{
    // With three objects, indexes 0 to 2 give an object and 3 gives an empty pointer.
    return index < m_objects.size() ? m_objects[index] : nullptr;
}

void JXBaseModelAnimation::removeAllObjects()
{
    std::vector<std::shared_ptr<JXModelObject>> objects;
    // Swapping first means that a childRemoved call during the loop searches an empty list,
    // instead of erasing from the vector being walked.
    objects.swap(m_objects);
    for (const auto& object : objects) {
        removeChild(object);
    }
}

void JXBaseModelAnimation::childAdded(const std::shared_ptr<JXModel>& child)
{
    JXModel::childAdded(child);
    if (auto object = modelCast<JXModelObject>(child)) {
        m_objects.push_back(std::move(object));
    }
}

void JXBaseModelAnimation::childRemoved(const std::shared_ptr<JXModel>& child)
{
    JXModel::childRemoved(child);
    // Children that are not placed objects were never listed, so finding no match is normal and
    // leaves the list alone.
    auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& object) { return object == child; });
    if (it != m_objects.end()) {
        m_objects.erase(it);
    }
}

void JXBaseModelAnimation::childrenCleared(int value)
{
    JXModel::childrenCleared(value);
    m_objects.clear();
}
