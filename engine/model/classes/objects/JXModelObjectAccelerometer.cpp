/*
 * Adds the control type and the active axes to the manipulator as two text attributes, created for
 * a new object and bound again for a copy, with a content size that does not depend on time.
 */
#include "JXModelObjectAccelerometer.h"

#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

namespace {
// Static storage is needed because both getters return a reference, even when their attribute is
// null.
const std::string kAccelerometerEmpty;
}  // namespace

using JXModelObjectAccelerometerRow = JXAttributeRow<JXModelObjectAccelerometer>;

constinit const JXModelObjectAccelerometerRow JXModelObjectAccelerometer::kAttributes[] = {
    JXModelObjectAccelerometerRow::of<&JXModelObjectAccelerometer::m_controlType>("Control Type"),
    JXModelObjectAccelerometerRow::of<&JXModelObjectAccelerometer::m_activeAxes>("Active Axes"),
};

JXModelObjectAccelerometer::JXModelObjectAccelerometer(const std::string& name)
    : JXModelObjectManipulator(name)
{
    createAttributes(*this, kAttributes);
}

JXModelObjectAccelerometer::JXModelObjectAccelerometer(const JXModelObjectAccelerometer& source)
    : JXModelObjectManipulator(source)
{
    // The pointers are not copied from the source, whose attributes are its own; they are looked
    // up in this object instead.
    bindAttributes(*this, kAttributes);
}

const std::string& JXModelObjectAccelerometer::getControlType() const
{
    return m_controlType ? m_controlType->getValue() : kAccelerometerEmpty;
}
const std::string& JXModelObjectAccelerometer::getActiveAxes() const { return m_activeAxes ? m_activeAxes->getValue() : kAccelerometerEmpty; }

fw::Size JXModelObjectAccelerometer::getContentSize(float time) const
{
    (void)time;
    return fw::Size(60.0f, 60.0f);
}
