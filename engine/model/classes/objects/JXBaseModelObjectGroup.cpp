#include "JXBaseModelObjectGroup.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

namespace {
const std::string kEmpty;
}  // namespace

using Row = JXAttributeRow<JXBaseModelObjectGroup>;
using Self = JXBaseModelObjectGroup;

constinit const Row JXBaseModelObjectGroup::kAttributes[] = {
    Row::of<&Self::m_autoDepthSorting>("Auto Depth Sorting"),
    Row::of<&Self::m_sortDirection>("Sort Direction"),
    Row::of<&Self::m_sortOrder>("Sort Order"),
};

JXBaseModelObjectGroup::JXBaseModelObjectGroup(const std::string& name)
    : JXModelObject(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelObjectGroup::JXBaseModelObjectGroup(const JXBaseModelObjectGroup& source)
    : JXModelObject(source)
{
    bindAttributes(*this, kAttributes);
}

bool JXBaseModelObjectGroup::isAutoDepthSorting() const { return attributeValue(m_autoDepthSorting); }
const std::string& JXBaseModelObjectGroup::getSortDirection() const
{
    return m_sortDirection ? m_sortDirection->getValue() : kEmpty;
}
const std::string& JXBaseModelObjectGroup::getSortOrder() const { return m_sortOrder ? m_sortOrder->getValue() : kEmpty; }
