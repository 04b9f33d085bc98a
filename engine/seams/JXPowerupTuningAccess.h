#pragma once
// What the gameplay power-up model writes into the live 2D gameplay tuning: it saves the current
// values, then sets those the power-up carries. Main thread only.
//
// Implemented by the 2D gameplay settings (JXPGameplaySettings, field2d); the lookup of its one
// live copy is installed at start-up by the 2D field's services (JXPGameFieldServices::install,
// through JXPGameplaySettings::installAccess).
#include "base/Vec2.h"

class JXPowerupTuningAccess {
public:
    virtual ~JXPowerupTuningAccess() = default;

    virtual void saveValues() = 0;
    virtual void setGravity(fw::Vec2 value) = 0;
    virtual void setMoveSpeed(fw::Vec2 value) = 0;
    virtual void setBounceForce(fw::Vec2 value) = 0;
    virtual void setUpForce(fw::Vec2 value) = 0;
    virtual void setUpForceDuration(float value) = 0;
    virtual void setUpForceCounter(float value) = 0;
    virtual void setGroundThreshold(float value) = 0;
    virtual void setLeftLeanForce(float value) = 0;
    virtual void setRightLeanForce(float value) = 0;
    virtual void setSimulationTimeScale(float value) = 0;
    virtual void setFriction(float value) = 0;
    virtual void setCharacterFriction(fw::Vec2 value) = 0;
    virtual void setVelocityScale(float value) = 0;
    virtual void setRotationScale(float value) = 0;
    virtual void setRestitution(float value) = 0;
    virtual void setPlatformFriction(float value) = 0;
    virtual void setScoreMultiplier(float value) = 0;
    virtual void setUpForceFromGround(bool value) = 0;
    virtual void setFixedRotation(bool value) = 0;
    virtual void setGameSpeedMin(float value) = 0;
    virtual void setGameSpeedMax(float value) = 0;
    virtual void setGameSpeedIncrease(float value) = 0;
    // Degrees.
    virtual void setGameplayAngle(float degrees) = 0;

    using Lookup = JXPowerupTuningAccess* (*)();
    static void installLookup(Lookup lookup);
    // The live tuning; null when no lookup is installed.
    static JXPowerupTuningAccess* getInstance();
};
