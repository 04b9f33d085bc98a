#pragma once
// Generated half of the isometric ("ghost") jump: velocity, gravity and timing of a jump started
// by a button, a switch or a swipe, the outline the owner takes while in the air, and the
// animations and sounds of the jump. Starts with a collision polygon of its own
// (JXModelComponentOwnPolygon.h).
#include "JXModelComponentOwnPolygon.h"
#include "base/Vec2.h"

#include <string>

class JXAttributeAnimation;
class JXAttributeBool;
class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeSound;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelComponentIsoJump : public JXModelComponentOwnPolygon {
protected:
    explicit JXBaseModelComponentIsoJump(const std::string& name);
    JXBaseModelComponentIsoJump(const JXBaseModelComponentIsoJump& source);

private:
    static const JXAttributeRow<JXBaseModelComponentIsoJump> kAttributes[];

    JXAttributePoint* m_jumpVelocity = nullptr;
    JXAttributePoint* m_jumpGravity = nullptr;
    JXAttributeFloat* m_jumpSpeed = nullptr;
    JXAttributeFloat* m_jumpDuration = nullptr;
    JXAttributeFloat* m_jumpTimeout = nullptr;
    JXAttributeFloat* m_jumpCount = nullptr;
    JXAttributeBool* m_continuousJump = nullptr;
    JXAttributeBool* m_activateOnRelease = nullptr;
    JXAttributeStringList* m_event = nullptr;
    JXAttributeBool* m_synchronizeAnimation = nullptr;
    JXAttributeAnimation* m_animation = nullptr;
    JXAttributeAnimation* m_ground = nullptr;
    JXAttributeSound* m_jumpSound = nullptr;
    JXAttributeSound* m_doubleJumpSound = nullptr;
};
