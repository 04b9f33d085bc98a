#pragma once
// The one live copy of the 2D game's tuning. It starts from the general settings' built-in 2D
// gameplay defaults, takes the running scene's values when a game field starts and the
// character's gameplay-settings component when a character is made; a gameplay power-up saves
// it, overwrites it and restores it when it ends. Saves nest: overlapping power-ups restore the
// values from before the first one. Main thread only.
//
// Tuning comes from game data: a value that is not a finite number never replaces a member (the
// Box2D world it goes on to stops the program on such values); one debug line names the key.
#include "JXPowerupTuningAccess.h"
#include "base/Vec2.h"

#include <memory>

class JXModelComponentCharacterGameplaySettings;
class JXModelGeneralSettings;
class JXModelScreenScene;

namespace fw {
class __Dictionary;
}

class JXPGameplaySettings : public JXPowerupTuningAccess {
public:
    // The process-wide instance, made on first use from the general settings that exist then;
    // never deleted.
    static JXPGameplaySettings* getInstance();
    // Makes getInstance (still made on first use) the live tuning the power-up model writes into.
    static void installAccess();

    // A fresh tuning from the general settings' built-in defaults (the singleton is one of these).
    JXPGameplaySettings();
    ~JXPGameplaySettings() override;
    JXPGameplaySettings(const JXPGameplaySettings&) = delete;
    JXPGameplaySettings& operator=(const JXPGameplaySettings&) = delete;

    fw::Vec2 getGravity() const { return gravity; }
    fw::Vec2 getMoveSpeed() const { return moveSpeed; }
    fw::Vec2 getBounceForce() const { return bounceForce; }
    fw::Vec2 getUpForce() const { return upForce; }
    // Seconds.
    float getUpForceDuration() const { return upForceDuration; }
    // Number of jumps.
    float getUpForceCounter() const { return upForceCounter; }
    float getGroundThreshold() const { return groundThreshold; }
    float getLeftLeanForce() const { return leftLeanForce; }
    float getRightLeanForce() const { return rightLeanForce; }
    float getSimulationTimeScale() const { return simulationTimeScale; }
    float getFriction() const { return friction; }
    fw::Vec2 getCharacterFriction() const { return characterFriction; }
    float getVelocityScale() const { return velocityScale; }
    float getRotationScale() const { return rotationScale; }
    float getRestitution() const { return restitution; }
    float getPlatformFriction() const { return platformFriction; }
    float getScoreMultiplier() const { return scoreMultiplier; }
    bool isUpForceFromGround() const { return upForceFromGround; }
    bool isDirectMovement() const { return directMovement; }
    bool isForcedMovement() const { return forcedMovement; }
    bool isFixedRotation() const { return fixedRotation; }
    bool isImageDirection() const { return imageDirection; }
    float getGameSpeedMin() const { return gameSpeedMin; }
    float getGameSpeedMax() const { return gameSpeedMax; }
    // Scene points per frame at 60 frames per second.
    float getGameSpeed() const { return gameSpeed; }
    float getGameSpeedIncrease() const { return gameSpeedIncrease; }
    // Degrees; the field advances clockwise from the x axis by this angle.
    float getGameplayAngle() const { return gameplayAngleDirection; }
    // Margins (scene points) beside and behind the visible area within which objects still count
    // as in view; -1 from a scene stands for the field's default margin.
    float getDeletionThresholdSides() const { return deletionThresholdSides; }
    float getDeletionThresholdBack() const { return deletionThresholdBack; }

    void setGravity(fw::Vec2 value) override;
    void setMoveSpeed(fw::Vec2 value) override;
    void setBounceForce(fw::Vec2 value) override;
    void setUpForce(fw::Vec2 value) override;
    void setUpForceDuration(float value) override;
    void setUpForceCounter(float value) override;
    void setGroundThreshold(float value) override;
    void setLeftLeanForce(float value) override;
    void setRightLeanForce(float value) override;
    void setSimulationTimeScale(float value) override;
    void setFriction(float value) override;
    void setCharacterFriction(fw::Vec2 value) override;
    void setVelocityScale(float value) override;
    void setRotationScale(float value) override;
    void setRestitution(float value) override;
    void setPlatformFriction(float value) override;
    void setScoreMultiplier(float value) override;
    void setUpForceFromGround(bool value) override { upForceFromGround = value; }
    // The power-up application writes the flag directly; it is saved and restored with the rest.
    void setFixedRotation(bool value) override { fixedRotation = value; }
    void setGameSpeedMin(float value) override;
    void setGameSpeedMax(float value) override;
    void setGameSpeed(float value);
    void setGameSpeedIncrease(float value) override;
    // Degrees.
    void setGameplayAngle(float degrees) override;

    // The unit vector the field advances along: the gameplay angle turned clockwise from the x
    // axis (90 degrees gives (0, -1)).
    fw::Vec2 getGameplayDirection() const;
    // Offset of the visible area from the game layer's origin: always none on this platform.
    fw::Vec2 visibleAreaOffset() const { return fw::Vec2(0.0f, 0.0f); }

    // The scene's gravity, time warp, friction, velocity drag, bounce, score multiplier and game
    // direction; the speed range of its forced-movement component and the margins of its
    // deletion-threshold component, each kept as it is when the scene has no such component.
    // The current game speed is left alone. Nothing for a null scene.
    void applySceneSettings(const std::shared_ptr<JXModelScreenScene>& scene);
    // The character's sixteen tuning values; nothing for a null component.
    void applyCharacterSettings(const std::shared_ptr<JXModelComponentCharacterGameplaySettings>& component);

    // Raises the nesting; the outermost call (nesting 0 or less before) writes the 22 saved
    // members into the saved-values dictionary as texts: vectors "{%.3f,%.3f}", floats "%f",
    // the two flags "%d". The ground threshold, the game speed, the three movement and image
    // flags and the deletion margins are never saved.
    void saveValues() override;
    // Nothing at nesting 0; else lowers it and, when it reaches 0 or less, reads the 22 members
    // back from their texts (so vectors keep three decimals, floats six).
    void restoreValues();
    // Nesting 0, values and dictionary untouched: a later restoreValues without a save does
    // nothing. The navigator calls it whenever it makes a screen's scene.
    void resetSaveNesting() { saveNesting = 0; }
    int getSaveNesting() const { return saveNesting; }
    const fw::__Dictionary* getSavedValues() const { return savedValues; }

private:
    // member := value unless the value is not finite, which is logged under the key and dropped.
    static void assign(float& member, float value, const char* key);
    static void assign(fw::Vec2& member, fw::Vec2 value, const char* key);
    // Calls visit(key, member) for the 22 saved members, in the dictionary's order.
    template <class Visit>
    void forEachSavedMember(Visit visit);

    fw::Vec2 gravity;
    fw::Vec2 moveSpeed;
    fw::Vec2 bounceForce;
    fw::Vec2 upForce;
    float upForceDuration = 0.0f;
    float upForceCounter = 0.0f;
    float groundThreshold = 0.0f;
    float leftLeanForce = 0.0f;
    float rightLeanForce = 0.0f;
    float simulationTimeScale = 0.0f;
    float friction = 0.0f;
    fw::Vec2 characterFriction;
    float velocityScale = 0.0f;
    float rotationScale = 0.0f;
    float restitution = 0.0f;
    float platformFriction = 0.0f;
    float scoreMultiplier = 0.0f;
    bool upForceFromGround = false;
    bool directMovement = false;
    bool forcedMovement = false;
    bool fixedRotation = false;
    bool imageDirection = false;
    float gameSpeedMin = 0.0f;
    float gameSpeedMax = 0.0f;
    float gameSpeed = 0.0f;
    float gameSpeedIncrease = 0.0f;
    float gameplayAngleDirection = 0.0f;  // degrees
    float deletionThresholdSides = 0.0f;
    float deletionThresholdBack = 0.0f;
    int saveNesting = 0;
    fw::__Dictionary* savedValues = nullptr;  // retained; __String values by member name
    std::shared_ptr<JXModelGeneralSettings> generalSettings;
};
