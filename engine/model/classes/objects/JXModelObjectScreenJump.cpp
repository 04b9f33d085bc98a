#include "JXModelObjectScreenJump.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

namespace {
constexpr float kScreenJumpZoneSide = 60.0f;
const std::string kScreenJumpEmpty;
}  // namespace

JXModelObjectScreenJump::JXModelObjectScreenJump(const std::string& name)
    : JXModelObjectAsset(name)
    , m_zone(makeZonePolygon(kScreenJumpZoneSide))
{
    m_function = new JXAttributeStringList("Function", this);
    m_pauseCurrentWorld = new JXAttributeBool("Pause Current World", this);
}

JXModelObjectScreenJump::JXModelObjectScreenJump(const JXModelObjectScreenJump& source)
    : JXModelObjectAsset(source)
    , m_function(getAttribute<JXAttributeStringList>("Function"))
    , m_pauseCurrentWorld(getAttribute<JXAttributeBool>("Pause Current World"))
    , m_zone(makeZonePolygon(kScreenJumpZoneSide))
{
}

fw::Size JXModelObjectScreenJump::getContentSize(float time) const
{
    (void)time;
    return zoneContentSize();
}

const std::string& JXModelObjectScreenJump::getFunction() const { return m_function ? m_function->getValue() : kScreenJumpEmpty; }
bool JXModelObjectScreenJump::isPauseCurrentWorld() const { return attributeValue(m_pauseCurrentWorld); }
