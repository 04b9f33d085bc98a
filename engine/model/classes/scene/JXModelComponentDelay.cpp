/*
 * Maps the node's delay and its three ports to named attributes through one table that both
 * constructors use: a new node creates its attributes from it, a copy binds its pointers through
 * it.
 */
#include "JXModelComponentDelay.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

using JXModelComponentDelayRow = JXAttributeRow<JXModelComponentDelay>;

// Row order sets creation order, so "In" is created before "Reset" although the class holds
// m_reset first.
constinit const JXModelComponentDelayRow JXModelComponentDelay::kAttributes[] = {
    JXModelComponentDelayRow::of<&JXModelComponentDelay::m_delay>("Delay", 0.5f),
    JXModelComponentDelayRow::of<&JXModelComponentDelay::m_in>("In").input(),
    JXModelComponentDelayRow::of<&JXModelComponentDelay::m_reset>("Reset").input(),
    JXModelComponentDelayRow::of<&JXModelComponentDelay::m_out>("Out").output(),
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
