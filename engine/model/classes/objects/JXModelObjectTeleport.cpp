/*
 * Gives a teleport its five attributes and its contact square, and reads the settings back for the
 * game field. One table drives both constructors: the named one creates the attributes with the
 * defaults listed there, the copying one only binds to attributes by those names. Each constructor
 * makes a new zone, so a copy's zone is separate from its source's.
 */
#include "JXModelObjectTeleport.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

namespace {
// Sizes the contact square only. The content size comes from zoneContentSize(), so changing this
// value leaves the content at 60 x 60.
constexpr float kTeleportZoneSide = 60.0f;
}  // namespace

using JXModelObjectTeleportRow = JXAttributeRow<JXModelObjectTeleport>;

// Appended after "Asset".
constinit const JXModelObjectTeleportRow JXModelObjectTeleport::kAttributes[] = {
    JXModelObjectTeleportRow::of<&JXModelObjectTeleport::m_groupId>("Group ID"),
    JXModelObjectTeleportRow::of<&JXModelObjectTeleport::m_deleteInputObject>("Delete Input Object", true),
    JXModelObjectTeleportRow::of<&JXModelObjectTeleport::m_singleUse>("Single Use", true),
    JXModelObjectTeleportRow::of<&JXModelObjectTeleport::m_exitOnly>("Exit Only"),
    JXModelObjectTeleportRow::of<&JXModelObjectTeleport::m_searchRadius>("Search Radius", 600.0f),
};

JXModelObjectTeleport::JXModelObjectTeleport(const std::string& name)
    : JXModelObjectAsset(name)
    , m_zone(makeZonePolygon(kTeleportZoneSide))
{
    createAttributes(*this, kAttributes);
}

JXModelObjectTeleport::JXModelObjectTeleport(const JXModelObjectTeleport& source)
    : JXModelObjectAsset(source)
    , m_zone(makeZonePolygon(kTeleportZoneSide))
{
    // The member pointers start null in a copy too; they must point at this object's own
    // attributes, not at those of the source.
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
