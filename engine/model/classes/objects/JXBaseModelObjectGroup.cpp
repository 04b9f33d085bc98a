/*
 * Stores whether and how a group sorts the depth of its members and returns these settings
 * unchanged; no sorting takes place here. A new group creates the attributes from the table, a
 * copy binds to those its base copied.
 */
#include "JXBaseModelObjectGroup.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

namespace {
const std::string kGroupEmpty;
}  // namespace

using JXBaseModelObjectGroupRow = JXAttributeRow<JXBaseModelObjectGroup>;

constinit const JXBaseModelObjectGroupRow JXBaseModelObjectGroup::kAttributes[] = {
    JXBaseModelObjectGroupRow::of<&JXBaseModelObjectGroup::m_autoDepthSorting>("Auto Depth Sorting"),
    JXBaseModelObjectGroupRow::of<&JXBaseModelObjectGroup::m_sortDirection>("Sort Direction"),
    JXBaseModelObjectGroupRow::of<&JXBaseModelObjectGroup::m_sortOrder>("Sort Order"),
};

JXBaseModelObjectGroup::JXBaseModelObjectGroup(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

// The fields begin as null and are bound by name to the copy's own attributes, so later changes to
// the source's attributes do not show through them.
JXBaseModelObjectGroup::JXBaseModelObjectGroup(const JXBaseModelObjectGroup& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

bool JXBaseModelObjectGroup::isAutoDepthSorting() const { return attributeValue(m_autoDepthSorting); }
const std::string& JXBaseModelObjectGroup::getSortDirection() const
{
    return m_sortDirection ? m_sortDirection->getValue() : kGroupEmpty;
}
const std::string& JXBaseModelObjectGroup::getSortOrder() const { return m_sortOrder ? m_sortOrder->getValue() : kGroupEmpty; }
