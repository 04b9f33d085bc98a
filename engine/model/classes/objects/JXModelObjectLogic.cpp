#include "JXModelObjectLogic.h"

#include "JXModelPolygon.h"

namespace {

constexpr float kZoneSide = 60.0f;

std::shared_ptr<JXModelPolygon> makeZone()
{
    auto zone = JXModelPolygon::create();
    zone->addRectangle(fw::Size(kZoneSide, kZoneSide), fw::Vec2(), true);
    return zone;
}

}  // namespace

JXModelObjectLogic::JXModelObjectLogic(const std::string& name)
    : JXBaseModelObjectLogic(name)
    , m_zone(makeZone())
{
}

JXModelObjectLogic::JXModelObjectLogic(const JXModelObjectLogic& source)
    : JXBaseModelObjectLogic(source)
    , m_zone(makeZone())
{
}

fw::Size JXModelObjectLogic::getContentSize(float time) const
{
    (void)time;
    return fw::Size(kZoneSide, kZoneSide);
}
