#include "JXBaseModelObjectUnlocker.h"

#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

namespace {
const std::string kEmpty;
constexpr float kContentSide = 60.0f;
}  // namespace

using Row = JXAttributeRow<JXBaseModelObjectUnlocker>;
using Self = JXBaseModelObjectUnlocker;

constinit const Row JXBaseModelObjectUnlocker::kAttributes[] = {
    Row::of<&Self::m_unlockType>("Unlock Type"),
    Row::of<&Self::m_object>("Object"),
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
    return m_unlockType ? m_unlockType->getValue() : kEmpty;
}

const std::string& JXBaseModelObjectUnlocker::getObject() const { return m_object ? m_object->getValue() : kEmpty; }

fw::Size JXBaseModelObjectUnlocker::getContentSize(float time) const
{
    (void)time;
    return fw::Size(kContentSide, kContentSide);
}
