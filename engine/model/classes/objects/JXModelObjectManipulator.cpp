#include "JXModelObjectManipulator.h"

#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"

namespace {
const std::string kManipulatorEmpty;
}  // namespace

JXModelObjectManipulator::JXModelObjectManipulator(const std::string& name)
    : JXModelObject(name)
{
    m_sensitivity = new JXAttributeFloat("Sensitivity", this);
    m_controlStyle = new JXAttributeStringList("Control Style", this);
}

JXModelObjectManipulator::JXModelObjectManipulator(const JXModelObjectManipulator& source)
    : JXModelObject(source)
    , m_sensitivity(getAttribute<JXAttributeFloat>("Sensitivity"))
    , m_controlStyle(getAttribute<JXAttributeStringList>("Control Style"))
{
}

float JXModelObjectManipulator::getSensitivity() const { return m_sensitivity ? m_sensitivity->getValue() : 0.0f; }
const std::string& JXModelObjectManipulator::getControlStyle() const
{
    return m_controlStyle ? m_controlStyle->getValue() : kManipulatorEmpty;
}
