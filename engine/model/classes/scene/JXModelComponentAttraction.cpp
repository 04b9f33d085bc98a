/*
 * Lists the attraction component's attributes once and uses that list in both constructors, to
 * create them for a new component and to find them again in a copy. The movement itself is not
 * done here.
 */
#include "JXModelComponentAttraction.h"

#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

using JXModelComponentAttractionRow = JXAttributeRow<JXModelComponentAttraction>;

constinit const JXModelComponentAttractionRow JXModelComponentAttraction::kAttributes[] = {
    JXModelComponentAttractionRow::of<&JXModelComponentAttraction::m_enabled>("Enabled").input(),
    JXModelComponentAttractionRow::of<&JXModelComponentAttraction::m_magnitude>("Magnitude", 0.5f),
    JXModelComponentAttractionRow::of<&JXModelComponentAttraction::m_speed>("Speed", 1.0f),
    JXModelComponentAttractionRow::of<&JXModelComponentAttraction::m_target>("Target").input(),
};

JXModelComponentAttraction::JXModelComponentAttraction(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentAttraction::JXModelComponentAttraction(const JXModelComponentAttraction& source)
    : JXModelComponent(source)
{
    // The base constructor has already copied the attributes, so creating them here would make a
    // second set.
    bindAttributes(*this, kAttributes);
}
