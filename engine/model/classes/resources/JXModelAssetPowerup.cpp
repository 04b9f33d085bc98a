/*
 * Turns a power-up's attribute values into the 2D field's live tuning. The current tuning is saved
 * first, then each setting is overwritten in turn through the shared access object.
 */
#include "JXModelAssetPowerup.h"

#include "JXAttributeFloat.h"
#include "JXPowerupTuningAccess.h"
#include "JXTruncate.h"

int JXModelAssetPowerup::getAppearanceChance() const { return truncateTo<int>(floatValue("Appearance Chance")); }

// The divisors turn the editor's values into the field's units; all in single precision.
void JXModelAssetPowerup::applyGameplaySettings() const
{
    JXPowerupTuningAccess* tuning = JXPowerupTuningAccess::getInstance();
    if (!tuning) return;  // a program without the 2D field
    // Must precede the setters; otherwise the saved values would already contain the power-up's
    // own.
    tuning->saveValues();
    // The point is divided per component: (30, 15) becomes (10, 5).
    tuning->setMoveSpeed(pointValue("Max Speed") / 3.0f);
    tuning->setGravity(pointValue("Gravity"));
    tuning->setUpForce(pointValue("Jump Force") / 4.0f);
    tuning->setUpForceCounter(floatValue("Jump Counter"));
    tuning->setUpForceDuration(floatValue("Jump Timeout"));
    const JXAttributeFloat* groundThreshold = floatAttribute("Ground Threshold");
    // An empty threshold leaves the field's current one in force. The other settings have no such
    // test and are overwritten regardless.
    if (groundThreshold && !groundThreshold->isEmpty()) {
        tuning->setGroundThreshold(groundThreshold->getValue());
    }
    tuning->setUpForceFromGround(boolValue("Jump From Ground"));
    tuning->setRightLeanForce(floatValue("Right Lean Force") / 100.0f);
    tuning->setLeftLeanForce(floatValue("Left Lean Force") / 100.0f);
    // Minimum, maximum and increase share the divisor 25 and so stay comparable: 50 becomes 2.
    tuning->setGameSpeedMin(floatValue("Game Speed Min") / 25.0f);
    tuning->setGameSpeedMax(floatValue("Game Speed Max") / 25.0f);
    tuning->setGameSpeedIncrease(floatValue("Speed Increase") / 25.0f);
    tuning->setFriction(floatValue("Friction") / 100.0f);
    // An editor value of 50 gives a scale of 1, and 25 gives 0.5.
    tuning->setSimulationTimeScale(floatValue("Time Warp") / 50.0f);
    tuning->setVelocityScale(floatValue("Velocity Drag"));
    tuning->setRotationScale(floatValue("Rotation Drag"));
    tuning->setBounceForce(pointValue("Bounce Force") / 2.0f);
    tuning->setRestitution(floatValue("Bounce") / 100.0f);
    tuning->setScoreMultiplier(floatValue("Score Multiplier"));
    const fw::Vec2 airDrag = pointValue("Air Drag");
    // Drag is a percentage taken away, friction the share that remains: a drag of 20 gives 0.8,
    // and 0 gives 1. Each axis is worked out separately.
    tuning->setCharacterFriction(fw::Vec2(1.0f - airDrag.x / 100.0f, 1.0f - airDrag.y / 100.0f));
    tuning->setPlatformFriction(floatValue("Platform Friction") / 40.0f);
    tuning->setGameplayAngle(floatValue("Game Direction"));
    tuning->setFixedRotation(boolValue("Fixed Rotation"));
}
