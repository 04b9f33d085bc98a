#pragma once
// The 2D game tuning: starts as a copy of the general settings' 2D gameplay defaults when it is
// made (the tuning values are the members of JXGameplayDefaults); screens and power-ups change it
// while a field runs.
#include "JXGameplayDefaults.h"
#include "base/Vec2.h"

#include <map>
#include <string>
#include <variant>

class JXPGameplaySettings : public JXGameplayDefaults {
public:
    // Made on first use from the general settings that exist then.
    static JXPGameplaySettings* getInstance();

    JXPGameplaySettings();

    // Raises the nesting counter; the outermost call keeps every named setting so that the end
    // of a power-up effect can restore them.
    void saveValues();
    int getSaveDepth() const { return m_saveDepth; }
    // Forgets every saveValues nesting level (the kept values stay until the next outermost save).
    void resetSaveNesting() { m_saveDepth = 0; }
    // The settings kept by the outermost saveValues, by name.
    using SavedValue = std::variant<fw::Vec2, float, bool>;
    const std::map<std::string, SavedValue>& getSavedValues() const { return m_savedValues; }

    void setMoveSpeed(const fw::Vec2& value) { moveSpeed = value; }
    void setGravity(const fw::Vec2& value) { gravity = value; }
    void setUpForce(const fw::Vec2& value) { upForce = value; }
    void setBounceForce(const fw::Vec2& value) { bounceForce = value; }
    void setCharacterFriction(const fw::Vec2& value) { characterFriction = value; }
    void setUpForceCounter(float value) { upForceCounter = value; }
    void setUpForceDuration(float value) { upForceDuration = value; }
    void setGroundThreshold(float value) { groundThreshold = value; }
    void setRightLeanForce(float value) { rightLeanForce = value; }
    void setLeftLeanForce(float value) { leftLeanForce = value; }
    void setGameSpeedMin(float value) { gameSpeedMin = value; }
    void setGameSpeedMax(float value) { gameSpeedMax = value; }
    void setGameSpeedIncrease(float value) { gameSpeedIncrease = value; }
    void setFriction(float value) { friction = value; }
    void setSimulationTimeScale(float value) { simulationTimeScale = value; }
    void setVelocityScale(float value) { velocityScale = value; }
    void setRotationScale(float value) { rotationScale = value; }
    void setRestitution(float value) { restitution = value; }
    void setScoreMultiplier(float value) { scoreMultiplier = value; }
    void setPlatformFriction(float value) { platformFriction = value; }
    // Margins (scene points) beyond the visible area behind and beside it, within which objects
    // still count as in view.
    float getDeletionThresholdBack() const { return backDeletionThreshold; }
    float getDeletionThresholdSides() const { return sidesDeletionThreshold; }
    // Offset of the visible area from the game layer's origin: always none on this platform.
    fw::Vec2 getVisibleAreaOffset() const { return fw::Vec2(0.0f, 0.0f); }

    // Degrees.
    void setGameplayAngle(float degrees) { gameplayAngleDirection = degrees; }
    void setUpForceFromGround(bool value) { upForceFromGround = value; }
    void setFixedRotation(bool value) { fixedRotation = value; }

    // Degrees.
    float gameplayAngleDirection = 0.0f;

private:
    int m_saveDepth = 0;
    std::map<std::string, SavedValue> m_savedValues;
};
