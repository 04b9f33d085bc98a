/*
 * Sets up a screen jump's two attributes and its square contact zone, then answers reads from
 * them. The named constructor creates the attributes from the table; the copying one binds the
 * members through the same table once the base copy has run. The getters read through those member
 * pointers.
 */
#include "JXModelObjectScreenJump.h"

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

namespace {
constexpr float kScreenJumpZoneSide = 60.0f;
// Returned by reference when m_function is null, so it has to outlive the call; a local string
// would leave the caller with a dangling reference.
const std::string kScreenJumpEmpty;
}  // namespace

using JXModelObjectScreenJumpRow = JXAttributeRow<JXModelObjectScreenJump>;

constinit const JXModelObjectScreenJumpRow JXModelObjectScreenJump::kAttributes[] = {
    JXModelObjectScreenJumpRow::of<&JXModelObjectScreenJump::m_function>("Function"),
    JXModelObjectScreenJumpRow::of<&JXModelObjectScreenJump::m_pauseCurrentWorld>("Pause Current World"),
};

JXModelObjectScreenJump::JXModelObjectScreenJump(const std::string& name)
    : JXModelObjectAsset(name)
    , m_zone(makeZonePolygon(kScreenJumpZoneSide))
{
    createAttributes(*this, kAttributes);
}

JXModelObjectScreenJump::JXModelObjectScreenJump(const JXModelObjectScreenJump& source)
    : JXModelObjectAsset(source)
    , m_zone(makeZonePolygon(kScreenJumpZoneSide))
{
    bindAttributes(*this, kAttributes);
}

fw::Size JXModelObjectScreenJump::getContentSize(float time) const
{
    (void)time;
    return zoneContentSize();
}

const std::string& JXModelObjectScreenJump::getFunction() const { return m_function ? m_function->getValue() : kScreenJumpEmpty; }
bool JXModelObjectScreenJump::isPauseCurrentWorld() const { return attributeValue(m_pauseCurrentWorld); }
