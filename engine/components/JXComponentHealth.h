#pragma once
// Hit points of a 2D asset object on the game field. The object's collision handling hands hits
// to damage; the component counts them down, refuses further damage for the invulnerable time of
// the last accepted hit, shows the damage animation (state-animation key 0) and plays the damage
// sound in the update after a hit the object survives, and marks its owner to die once the death
// delay after the fatal hit has run out (the owner's update then sets state 4).
//
// The invulnerable time runs on the wall clock (fw::wallTicks100ns), so it also runs out while the
// game is paused. From the fatal hit on every damage is refused. Owner: the JXFieldObject that
// made the component (setNode); no compound, no signals. Main thread only.
#include "JXAnimationNode.h"
#include "JXComponent.h"

#include <cstdint>

class JXPAnimationObject;
class JXFieldObject;

class JXComponentHealth : public JXComponent {
public:
    // The state-animation key of the damage animation.
    static constexpr int kDamageStateKey = 0;

    JXComponentHealth();
    // Releases the damage node.
    ~JXComponentHealth() override;

    // Hit points from "Health" truncated, at least 1.
    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    // Builds the hidden damage node of "Taking Damage Anim." (an animation with objects).
    void setNode(fw::Node* node) override;
    // Death (state 4) takes the damage animation off the owner.
    void onOwnerStateChange() override;
    // The death countdown while dying; else the animation and sound of a hit waiting.
    void update(float dt) override;

    // Takes amount hit points (never below 0; a negative amount adds); false when refused (no
    // hit points left, or within the invulnerable time of the last hit). invulnerableTime:
    // seconds, counted in whole milliseconds.
    bool damage(int amount, float invulnerableTime);
    // The damage node's end callback: the animation plays once per hit.
    void onDamageAnimationEnd();

    int getHealth() const { return health; }
    bool isDying() const { return dying; }
    JXPAnimationObject* getDamageNode() const
    {
        return damageNode ? damageNode->asAnimationObject() : nullptr;
    }

private:
    JXFieldObject* getOwner() const;
    void showHit();

    JXAnimationNode* damageNode = nullptr;  // retained
    int health = 0;
    bool dying = false;
    bool hit = false;            // a survived hit waiting for the next update
    float deathRemaining = 0.0f;  // seconds
    std::int64_t nextHit = 0;     // wall-clock ticks of 100 ns from which damage counts again
};
