#include "JXModelObjectFlag.h"

#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

namespace {
constexpr float kZoneSide = 10.0f;
}  // namespace

JXModelObjectFlag::JXModelObjectFlag(const std::string& name)
    : JXModelObjectAsset(name)
    , m_zone(makeZonePolygon(kZoneSide))
{
    m_band.create(*this, {50.0f, 50.0f, 100.0f, 200.0f, 100.0f, 100.0f});
}

JXModelObjectFlag::JXModelObjectFlag(const JXModelObjectFlag& source)
    : JXModelObjectAsset(source)
    , m_zone(makeZonePolygon(kZoneSide))
{
    m_band.bind(*this);
}

fw::Size JXModelObjectFlag::getContentSize(float time) const
{
    (void)time;
    return zoneContentSize();
}
