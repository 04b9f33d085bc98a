#pragma once
// Shows the Box2D body angle of a 2D asset object as a frame of "Animation": a rotation drawn with
// pre-rendered frames instead of a turning sprite. The animation's frame count n comes from its
// duration (x 30 frames a second); an angle a in degrees shows frame trunc(|a| / 360 x n) mod n,
// counted back from n for negative angles (the node wraps frame n to 0).
//
// The mapper switches itself on in its first update with a positive dt, showing its node as the
// owner's state animation of key 3 (which never restarts), and stays off for good once it finds
// its owner carrying the wake-up flag (JXPObject::isSpawnedByCharacter's slot). Activating the
// owner turns its node back to rotation 0. Owner: the JXFieldObject that made the component; no
// compound, no signals. Main thread only.
#include "JXAnimationNode.h"
#include "JXComponent.h"

class JXPAnimationObject;
class JXFieldObject;

class JXComponentRotationMapper : public JXComponent {
public:
    static constexpr int kStateKey = 3;

    JXComponentRotationMapper();
    // Releases the node.
    ~JXComponentRotationMapper() override;

    // Builds the hidden, stopped node of "Animation".
    void setNode(fw::Node* node) override;
    void onOwnerStateChange() override;
    void update(float dt) override;
    void onOwnerActivate() override;
    // On: the node joins the owner's state animations; off: it leaves them, hidden.
    void setActive(bool active) override;

    // The frame an angle in degrees shows among n frames (n > 0).
    static int frameForAngle(double degrees, int frames);

    JXPAnimationObject* getAnimationNode() const { return node ? node->asAnimationObject() : nullptr; }

private:
    JXFieldObject* getOwner() const;

    JXAnimationNode* node = nullptr;  // retained
    bool firstUpdate = true;
};
