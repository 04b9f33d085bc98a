#include "JXModelObjectManipulator.h"

#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

namespace {
const std::string kManipulatorEmpty;
}  // namespace

using JXModelObjectManipulatorRow = JXAttributeRow<JXModelObjectManipulator>;

constinit const JXModelObjectManipulatorRow JXModelObjectManipulator::kAttributes[] = {
    JXModelObjectManipulatorRow::of<&JXModelObjectManipulator::m_sensitivity>("Sensitivity"),
    JXModelObjectManipulatorRow::of<&JXModelObjectManipulator::m_controlStyle>("Control Style"),
};

JXModelObjectManipulator::JXModelObjectManipulator(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

JXModelObjectManipulator::JXModelObjectManipulator(const JXModelObjectManipulator& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

float JXModelObjectManipulator::getSensitivity() const { return m_sensitivity ? m_sensitivity->getValue() : 0.0f; }
const std::string& JXModelObjectManipulator::getControlStyle() const
{
    return m_controlStyle ? m_controlStyle->getValue() : kManipulatorEmpty;
}
