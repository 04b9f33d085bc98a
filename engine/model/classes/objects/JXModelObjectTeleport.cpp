#include "JXModelObjectTeleport.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

namespace {
constexpr float kZoneSide = 60.0f;
}  // namespace

using Row = JXAttributeRow<JXModelObjectTeleport>;
using Self = JXModelObjectTeleport;

// Appended after "Asset".
constinit const Row JXModelObjectTeleport::kAttributes[] = {
    Row::of<&Self::m_groupId>("Group ID"),
    Row::of<&Self::m_deleteInputObject>("Delete Input Object", true),
    Row::of<&Self::m_singleUse>("Single Use", true),
    Row::of<&Self::m_exitOnly>("Exit Only"),
    Row::of<&Self::m_searchRadius>("Search Radius", 600.0f),
};

JXModelObjectTeleport::JXModelObjectTeleport(const std::string& name)
    : JXModelObjectAsset(name)
    , m_zone(makeZonePolygon(kZoneSide))
{
    createAttributes(*this, kAttributes);
}

JXModelObjectTeleport::JXModelObjectTeleport(const JXModelObjectTeleport& source)
    : JXModelObjectAsset(source)
    , m_zone(makeZonePolygon(kZoneSide))
{
    bindAttributes(*this, kAttributes);
}

fw::Size JXModelObjectTeleport::getContentSize(float time) const
{
    (void)time;
    return zoneContentSize();
}

float JXModelObjectTeleport::getGroupId() const { return attributeValue(m_groupId); }
bool JXModelObjectTeleport::isDeleteInputObject() const { return attributeValue(m_deleteInputObject); }
bool JXModelObjectTeleport::isSingleUse() const { return attributeValue(m_singleUse); }
bool JXModelObjectTeleport::isExitOnly() const { return attributeValue(m_exitOnly); }
float JXModelObjectTeleport::getSearchRadius() const { return attributeValue(m_searchRadius); }
