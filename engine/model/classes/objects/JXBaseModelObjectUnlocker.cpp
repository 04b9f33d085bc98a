/*
 * Stores what to unlock as two texts and reports a fixed content size; the unlocking itself is not
 * done here.
 */
#include "JXBaseModelObjectUnlocker.h"

#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

namespace {
// Returned by reference when an attribute is not bound, so it must live as long as the program's
// models do.
const std::string kUnlockerEmpty;
constexpr float kContentSide = 60.0f;
}  // namespace

using JXBaseModelObjectUnlockerRow = JXAttributeRow<JXBaseModelObjectUnlocker>;

constinit const JXBaseModelObjectUnlockerRow JXBaseModelObjectUnlocker::kAttributes[] = {
    JXBaseModelObjectUnlockerRow::of<&JXBaseModelObjectUnlocker::m_unlockType>("Unlock Type"),
    JXBaseModelObjectUnlockerRow::of<&JXBaseModelObjectUnlocker::m_object>("Object"),
};

JXBaseModelObjectUnlocker::JXBaseModelObjectUnlocker(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelObjectUnlocker::JXBaseModelObjectUnlocker(const JXBaseModelObjectUnlocker& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

const std::string& JXBaseModelObjectUnlocker::getUnlockType() const
{
    return m_unlockType ? m_unlockType->getValue() : kUnlockerEmpty;
}

// The text is handed out as stored, without checking it against the unlock type, so the caller has
// to read both together.
const std::string& JXBaseModelObjectUnlocker::getObject() const { return m_object ? m_object->getValue() : kUnlockerEmpty; }

fw::Size JXBaseModelObjectUnlocker::getContentSize(float time) const
{
    (void)time;
    return fw::Size(kContentSide, kContentSide);
}
