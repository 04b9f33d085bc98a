#include "JXModelObjectGatekeeper.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

namespace {
constexpr float kGatekeeperZoneSide = 60.0f;
}  // namespace

using JXModelObjectGatekeeperRow = JXAttributeRow<JXModelObjectGatekeeper>;

constinit const JXModelObjectGatekeeperRow JXModelObjectGatekeeper::kAttributes[] = {
    JXModelObjectGatekeeperRow::of<&JXModelObjectGatekeeper::m_passedAmount>("Passed Amount", 1.0f),
};

JXModelObjectGatekeeper::JXModelObjectGatekeeper(const std::string& name)
    : JXModelObjectAsset(name)
    , m_zone(makeZonePolygon(kGatekeeperZoneSide))
{
    createAttributes(*this, kAttributes);
}

JXModelObjectGatekeeper::JXModelObjectGatekeeper(const JXModelObjectGatekeeper& source)
    : JXModelObjectAsset(source)
    , m_zone(makeZonePolygon(kGatekeeperZoneSide))
{
    bindAttributes(*this, kAttributes);
}

fw::Size JXModelObjectGatekeeper::getContentSize(float time) const
{
    (void)time;
    return zoneContentSize();
}

float JXModelObjectGatekeeper::getPassedAmount() const { return attributeValue(m_passedAmount); }
