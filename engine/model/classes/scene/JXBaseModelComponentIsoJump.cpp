#include "JXBaseModelComponentIsoJump.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeShape.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXBaseModelComponentIsoJump>;
using Self = JXBaseModelComponentIsoJump;

constinit const Row JXBaseModelComponentIsoJump::kAttributes[] = {
    Row::of<&Self::m_jumpVelocity>("Jump Velocity", fw::Vec2(0.0f, 50.0f)),
    Row::of<&Self::m_jumpGravity>("Jump Gravity", fw::Vec2(0.0f, 100.0f)),
    Row::of<&Self::m_jumpSpeed>("Jump Speed", 1.0f),
    Row::of<&Self::m_jumpDuration>("Jump Duration", 0.75f),
    Row::of<&Self::m_jumpTimeout>("Jump Timeout", 0.25f),
    Row::of<&Self::m_jumpCount>("Jump Count", 1.0f),
    Row::of<&Self::m_continuousJump>("Continuous Jump"),
    Row::of<&Self::m_activateOnRelease>("Activate On Release"),
    Row::of<&Self::m_event>("Event"),
    // Spelled so in every saved game.
    Row::of<&Self::m_synchronizeAnimation>("Syncronize Animation"),
    Row::of<&Self::m_collisionShape>("Collision Shape"),
    Row::of<&Self::m_animation>("Animation"),
    Row::of<&Self::m_ground>("Ground"),
    Row::of<&Self::m_jumpSound>("Jump Sound"),
    Row::of<&Self::m_doubleJumpSound>("Double Jump Sound"),
};

JXBaseModelComponentIsoJump::JXBaseModelComponentIsoJump(const std::string& name)
    : JXModelComponentOwnPolygon(name)
{
    createAttributes(*this, kAttributes);
    startWithOwnPolygon();
}

JXBaseModelComponentIsoJump::JXBaseModelComponentIsoJump(const JXBaseModelComponentIsoJump& source)
    : JXModelComponentOwnPolygon(source)
{
    bindAttributes(*this, kAttributes);
}
