/*
 * Sets up the attributes of the isometric jump from one static table and gives a new model its own
 * collision polygon. A new model creates the attributes and then calls startWithOwnPolygon; a copy
 * only binds its members to the attributes the base has copied. No getters are defined here.
 */
#include "JXBaseModelComponentIsoJump.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXAttributeShape.h"
#include "JXAttributeSound.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"

using JXBaseModelComponentIsoJumpRow = JXAttributeRow<JXBaseModelComponentIsoJump>;

// The "Collision Shape" row fills a member inherited from the base class, while the other rows
// fill members of this class. With the defaults a jump starts with velocity (0, 50), gravity (0,
// 100), a duration of 0.75 and a count of 1.
constinit const JXBaseModelComponentIsoJumpRow JXBaseModelComponentIsoJump::kAttributes[] = {
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_jumpVelocity>("Jump Velocity", fw::Vec2(0.0f, 50.0f)),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_jumpGravity>("Jump Gravity", fw::Vec2(0.0f, 100.0f)),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_jumpSpeed>("Jump Speed", 1.0f),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_jumpDuration>("Jump Duration", 0.75f),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_jumpTimeout>("Jump Timeout", 0.25f),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_jumpCount>("Jump Count", 1.0f),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_continuousJump>("Continuous Jump"),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_activateOnRelease>("Activate On Release"),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_event>("Event"),
    // Spelled so in every saved game.
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_synchronizeAnimation>("Syncronize Animation"),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_collisionShape>("Collision Shape"),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_animation>("Animation"),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_ground>("Ground"),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_jumpSound>("Jump Sound"),
    JXBaseModelComponentIsoJumpRow::of<&JXBaseModelComponentIsoJump::m_doubleJumpSound>("Double Jump Sound"),
};

JXBaseModelComponentIsoJump::JXBaseModelComponentIsoJump(const std::string& name)
    : JXModelComponentOwnPolygon(name)
{
    createAttributes(*this, kAttributes);
    // Comes after the table has been applied, because "Collision Shape" is made there and not by
    // the base constructor.
    startWithOwnPolygon();
}

JXBaseModelComponentIsoJump::JXBaseModelComponentIsoJump(const JXBaseModelComponentIsoJump& source)
    : JXModelComponentOwnPolygon(source)
{
    // No startWithOwnPolygon here: a copy keeps the shape that came with the source's attributes
    // instead of starting with a new one.
    bindAttributes(*this, kAttributes);
}
