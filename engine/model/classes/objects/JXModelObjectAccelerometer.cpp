#include "JXModelObjectAccelerometer.h"

#include "JXAttributeStringList.h"

namespace {
const std::string kAccelerometerEmpty;
}  // namespace

JXModelObjectAccelerometer::JXModelObjectAccelerometer(const std::string& name)
    : JXModelObjectManipulator(name)
{
    m_controlType = new JXAttributeStringList("Control Type", this);
    m_activeAxes = new JXAttributeStringList("Active Axes", this);
}

JXModelObjectAccelerometer::JXModelObjectAccelerometer(const JXModelObjectAccelerometer& source)
    : JXModelObjectManipulator(source)
    , m_controlType(getAttribute<JXAttributeStringList>("Control Type"))
    , m_activeAxes(getAttribute<JXAttributeStringList>("Active Axes"))
{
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
