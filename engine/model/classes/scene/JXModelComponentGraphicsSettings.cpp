/*
 * Ties the filtering switch, on by default, to its saved name through a one-row table used by both
 * constructors.
 */
#include "JXModelComponentGraphicsSettings.h"

#include "JXAttributeBool.h"
#include "JXAttributeTable.h"

using JXModelComponentGraphicsSettingsRow = JXAttributeRow<JXModelComponentGraphicsSettings>;

constinit const JXModelComponentGraphicsSettingsRow JXModelComponentGraphicsSettings::kAttributes[] = {
    JXModelComponentGraphicsSettingsRow::of<&JXModelComponentGraphicsSettings::m_imageFiltering>("Image Filtering", true),
};

JXModelComponentGraphicsSettings::JXModelComponentGraphicsSettings(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentGraphicsSettings::JXModelComponentGraphicsSettings(const JXModelComponentGraphicsSettings& source)
    : JXModelComponent(source)
{
    // Binding relies on the attributes the base copy has already made, so it must run after the
    // base constructor.
    bindAttributes(*this, kAttributes);
}

bool JXModelComponentGraphicsSettings::isImageFiltering() const { return attributeValue(m_imageFiltering); }
