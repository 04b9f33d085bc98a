#include "JXModelComponentDelay.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXModelComponentDelay>;

constinit const Row JXModelComponentDelay::kAttributes[] = {
    Row::of<&JXModelComponentDelay::m_delay>("Delay", 0.5f),
    Row::of<&JXModelComponentDelay::m_in>("In").input(),
    Row::of<&JXModelComponentDelay::m_reset>("Reset").input(),
    Row::of<&JXModelComponentDelay::m_out>("Out").output(),
};

JXModelComponentDelay::JXModelComponentDelay(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentDelay::JXModelComponentDelay(const JXModelComponentDelay& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

float JXModelComponentDelay::getDelay() const { return attributeValue(m_delay); }
