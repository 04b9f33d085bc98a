#pragma once
// 2D GAME FIELD STAND-INS — what the screens, widgets and runtime objects call of the 2D game field
// before the field exists, with the names and operations the real classes will have. Each does
// only what those callers rely on and records what it is asked, so that tests can see it; nothing
// here plays a game. The issue that builds the 2D game field replaces each class here by the real
// one and deletes it from this file.
#include "JXPObject.h"
#include "JXPObjectAsset.h"
#include "base/Vec2.h"
#include "scene/Node.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class JXBaseModelObject;
class JXModelObjectAccelerometer;
class JXModelObjectManipulator;

// The tilt control: holds the accelerometer model of the screen that placed one.
class JXPObjectAccelerometer {
public:
    // Made on first use.
    static JXPObjectAccelerometer* getInstance();
    // Deletes the singleton; the next getInstance makes a new one.
    static void destroyShared();

    virtual ~JXPObjectAccelerometer() = default;
    // An empty pointer unbinds it.
    virtual void setModel(const std::shared_ptr<JXModelObjectAccelerometer>& model) { m_model = model; }
    const std::shared_ptr<JXModelObjectAccelerometer>& getModel() const { return m_model; }

private:
    JXPObjectAccelerometer() = default;
    std::shared_ptr<JXModelObjectAccelerometer> m_model;
};

// A node bound to a manipulator model (the joystick derives from it).
class JXPObjectManipulator : public fw::Node {
public:
    explicit JXPObjectManipulator(std::shared_ptr<JXModelObjectManipulator> model);
    // The model's "Control Style" is "kControlStyleAbsolute".
    bool isAbsolute() const;
    const std::shared_ptr<JXModelObjectManipulator>& getModel() const { return m_model; }

private:
    std::shared_ptr<JXModelObjectManipulator> m_model;
};

// The player character, so far only what the asset objects and the input controller ask of it,
// with the kind, collision and destroy rules of the real character (kind 1, collision 1, destroy
// 2, awake from the start). The operations the controller calls are recorded in order ("jump",
// "setMoveDirection 1.000000 0.000000", "setBodyPosition 30.000000 0.000000"; numbers as
// std::to_string writes them); setBodyPosition also moves the body, update first puts the node
// where the body is, and like the real character it refuses to die while a power-up acts on it.
class JXPObjectAssetCharacter : public JXPObjectAsset {
public:
    explicit JXPObjectAssetCharacter(std::shared_ptr<JXBaseModelObject> model);

    void update(float dt) override;
    // State 4 is refused while a power-up acts on the character.
    void setState(int state) override;
    void setMoveDirection(const fw::Vec2& direction) override;

    void applyAnalogMove(float x, float y);
    void jump();
    void endJump();
    void startLeanLeft();
    void stopLeanLeft();
    void startLeanRight();
    void stopLeanRight();
    void setShooting(bool shooting);
    // Ground contact as the 2D gameplay components report it; recorded ("setGrounded true").
    void setGrounded(bool grounded);
    // The gameplay settings' "Direct Movement".
    bool usesDirectMovement() const;
    void setDirectTarget(const fw::Vec2& target) { directTarget = target; }
    const fw::Vec2& getDirectTarget() const { return directTarget; }
    // The body to p (scene points) keeping its angle.
    void setBodyPosition(const fw::Vec2& p);

    // Power-ups acting on the character (not owned).
    void addActivePowerup(JXPObjectAsset* powerup) { activePowerups.insert(powerup); }
    void removeActivePowerup(JXPObjectAsset* powerup) { activePowerups.erase(powerup); }
    bool hasActivePowerups() const { return !activePowerups.empty(); }
    void clearActivePowerups() { activePowerups.clear(); }

    const fw::Vec2& getMoveDirection() const { return moveDirection; }
    const std::vector<std::string>& getRecordedSteps() const { return steps; }
    void clearRecordedSteps() { steps.clear(); }

private:
    fw::Vec2 directTarget;
    fw::Vec2 moveDirection;
    std::unordered_set<JXPObjectAsset*> activePowerups;
    std::vector<std::string> steps;
};
