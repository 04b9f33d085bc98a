#include "JXModelObjectGatekeeper.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

namespace {
constexpr float kGatekeeperZoneSide = 60.0f;
}  // namespace

JXModelObjectGatekeeper::JXModelObjectGatekeeper(const std::string& name)
    : JXModelObjectAsset(name)
    , m_zone(makeZonePolygon(kGatekeeperZoneSide))
{
    m_passedAmount = new JXAttributeFloat("Passed Amount", this);
    m_passedAmount->setValue(1.0f, true);
}

JXModelObjectGatekeeper::JXModelObjectGatekeeper(const JXModelObjectGatekeeper& source)
    : JXModelObjectAsset(source)
    , m_passedAmount(getAttribute<JXAttributeFloat>("Passed Amount"))
    , m_zone(makeZonePolygon(kGatekeeperZoneSide))
{
}

fw::Size JXModelObjectGatekeeper::getContentSize(float time) const
{
    (void)time;
    return zoneContentSize();
}

float JXModelObjectGatekeeper::getPassedAmount() const { return attributeValue(m_passedAmount); }
