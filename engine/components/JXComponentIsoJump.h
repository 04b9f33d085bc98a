#pragma once
// Makes a 2D asset object jump without leaving its place in the physics world, for top-down and
// isometric views: the body stays where it is while the owner's current state-animation node and
// its animation objects rise along a jump arc and fall back, with the optional "Ground" shadow
// shown at the body's place. Heights are in points; "Jump Velocity" and "Jump Gravity" count per
// jump-time unit, of which "Jump Speed" pass per second.
//
// A jump starts on the control "Event" designates (JXControlDesignation; on release with
// "Activate On Release"), may be repeated in the air up to "Jump Count" jumps (the double-jump
// sound instead of the jump sound), repeats on landing while the control is held with "Continuous
// Jump", and ends when the time in the air passes "Jump Duration" or the node is back at height 0
// or below. Gravity acts from the first update after the time since the last take-off passes
// "Jump Timeout". With "Syncronize Animation" (spelled so) the jump animation's frame follows the
// vertical velocity, from 0 at take-off speed to the animation's frame count falling at that
// speed. While the object is in the air the component reports itself active (from the update
// after the take-off to the update after the landing), and move components of the owner postpone
// their starts.
//
// Owner: the JXFieldObject that made the component; no compound, no signals. Main thread only.
#include "JXAnimationNode.h"
#include "JXComponent.h"
#include "JXDesignatedControl.h"

#include <memory>
#include <vector>

class JXModelPolygon;
class JXPAnimationObject;
class JXFieldObject;
class JXSound;

class JXComponentIsoJump : public JXComponent {
public:
    static constexpr int kStateKey = 2;
    // The jump node draws above the owner's other nodes.
    static constexpr int kJumpNodeZOffset = 500;

    JXComponentIsoJump();
    // Removes its input callbacks, releases both nodes and deletes both sounds.
    ~JXComponentIsoJump() override;

    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    // The ground node (a hidden child of the owner) and the hidden jump node.
    void setNode(fw::Node* node) override;
    // Death or removal in the air: the body rises by the drawn height.
    void onOwnerStateChange() override;
    void update(float dt) override;

    void tryJump();
    void land();

    // Input-controller callbacks; node: the control that acted.
    void onControlPressed(fw::Node* node);
    void onControlReleased(fw::Node* node);

    bool isJumping() const { return jumping; }
    int getJumps() const { return jumps; }
    JXPAnimationObject* getJumpNode() const { return jumpNode ? jumpNode->asAnimationObject() : nullptr; }
    JXPAnimationObject* getGroundNode() const
    {
        return groundNode ? groundNode->asAnimationObject() : nullptr;
    }

private:
    JXFieldObject* getOwner() const;
    bool jumpNodeHasFrames() const;
    std::shared_ptr<JXModelPolygon> collisionShape() const;
    // The steps of an update in the air; false when the jump ended.
    bool moveInTheAir(JXFieldObject& owner, float dt);
    void synchroniseFrame(const JXFieldObject& owner);
    void removeJumpEntries(JXFieldObject& owner);

    JXAnimationNode* groundNode = nullptr;  // retained
    JXAnimationNode* jumpNode = nullptr;    // retained
    bool jumping = false;
    bool held = false;
    bool boost = false;       // gravity suspended
    float airTime = 0.0f;     // seconds since the first take-off of this time in the air
    float jumpTime = 0.0f;    // seconds since the last take-off
    bool jumpRequest = false;
    int jumps = 0;            // since the last landing
    fw::Vec2 velocity;        // points per jump-time unit
    JXSound* jumpSound = nullptr;        // owned
    JXSound* doubleJumpSound = nullptr;  // owned
    JXDesignatedControl control;
};
