#include "JXModelObjectLogic.h"

#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

namespace {
constexpr float kLogicZoneSide = 60.0f;
}  // namespace

JXModelObjectLogic::JXModelObjectLogic(const std::string& name)
    : JXBaseModelObjectLogic(name)
    , m_zone(makeZonePolygon(kLogicZoneSide))
{
}

JXModelObjectLogic::JXModelObjectLogic(const JXModelObjectLogic& source)
    : JXBaseModelObjectLogic(source)
    , m_zone(makeZonePolygon(kLogicZoneSide))
{
}

fw::Size JXModelObjectLogic::getContentSize(float time) const
{
    (void)time;
    return zoneContentSize();
}
