/*
 * Keeps one typed pointer for each tuning attribute, so that getters reach a value without a
 * lookup by name. The pointers are filled by the constructors from the kAttributes table and lead
 * into the model's own attribute list. Both constructors are protected, so a model is made through
 * a derived class.
 */
#pragma once
// Generated half of the character's 2D gameplay tuning: movement, jump, lean and drag values the
// 2D game field reads for the player's character. "Forced Movement" is on by default.
#include "JXModelComponent.h"
#include "base/Vec2.h"

#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributePoint;
template <class Model> class JXAttributeRow;

class JXBaseModelComponentCharacterGameplaySettings : public JXModelComponent {
public:
    fw::Vec2 getMaxSpeed() const;
    fw::Vec2 getJumpForce() const;
    float getGroundThreshold() const;
    float getLeftLeanForce() const;
    bool isJumpFromGround() const;

protected:
    explicit JXBaseModelComponentCharacterGameplaySettings(const std::string& name);
    JXBaseModelComponentCharacterGameplaySettings(const JXBaseModelComponentCharacterGameplaySettings& source);

private:
    // Shared by both constructors, so a new member needs a row here to be created and to be bound
    // again in copies.
    static const JXAttributeRow<JXBaseModelComponentCharacterGameplaySettings> kAttributes[];

    // Null until the constructor body runs; in a copy, still null when the attribute is missing or
    // of another class.
    JXAttributePoint* m_maxSpeed = nullptr;
    JXAttributePoint* m_bounceForce = nullptr;
    JXAttributePoint* m_jumpForce = nullptr;
    JXAttributeFloat* m_jumpTimeout = nullptr;
    JXAttributeFloat* m_jumpCounter = nullptr;
    JXAttributeFloat* m_groundThreshold = nullptr;
    JXAttributeBool* m_jumpFromGround = nullptr;
    JXAttributeFloat* m_leftLeanForce = nullptr;
    JXAttributeFloat* m_rightLeanForce = nullptr;
    JXAttributeFloat* m_platformFriction = nullptr;
    JXAttributeFloat* m_rotationDrag = nullptr;
    JXAttributePoint* m_airDrag = nullptr;
    JXAttributeBool* m_directMovement = nullptr;
    JXAttributeBool* m_forcedMovement = nullptr;
    JXAttributeBool* m_fixedRotation = nullptr;
    JXAttributeBool* m_imageDirection = nullptr;
};
