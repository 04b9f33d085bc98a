#pragma once
// A collectable power-up on the 2D game field (kind 4), built from a placed power-up whose asset
// is a power-up asset. It shows its idle animation and plays its idle sound near the view; a
// character touching it becomes its collector, and the next update activates it: the start
// animation and sound, the floating reward numbers, the coins and points, the camera effects and
// the effect of its "Powerup Type" (magnet, strike, invincibility, kill all enemies, checkpoints,
// gameplay tuning, end of the game). Timed kinds are undone when "Duration" runs out; a second
// power-up of the same exclusive kind ends the first.
//
// States: 0 waiting -> (contact: pending 1) -> 1 active -> 4 ended -> 7 removed. Without both
// reward labels the removal follows the end at once; with both it waits for their float.
//
// Slot names of the asset object as this class uses them: trigger is wakeUp, blocksLight is
// castsShadow, setEnabled is setMovementEnabled.
//
// The contact handler only records the collector (inside the world's step); everything else
// happens in updates. Main thread only.
#include "JXPObjectAsset.h"
#include "base/Rect.h"

#include <memory>
#include <string>

class JXModelObjectAssetPowerup;
class JXPObjectAssetCharacter;
class JXSound;

namespace fw {
class LabelBMFont;
}

class JXPObjectAssetPowerup : public JXPObjectAsset {
public:
    static constexpr int kKind = 4;

    // Kind 4, linear movement, collision type 1; the idle animation as a child, the start
    // animation held hidden, the reward labels (hidden children) when the asset shows a positive
    // reward and a font exists. A null model or one without a power-up asset gives a bare
    // power-up that has no body and does nothing when activated beyond its state.
    explicit JXPObjectAssetPowerup(std::shared_ptr<JXBaseModelObject> model);
    // The start sound plays on without its callback; an active power-up is undone; the collector
    // loses this power-up's callbacks and the start animation.
    ~JXPObjectAssetPowerup() override;

    // Overrides, in slot order.
    // Shown: the start animation, else the idle animation, when it is a hidden child; hidden:
    // both.
    void setVisible(bool visible) override;
    void update(float dt) override;
    // Nothing for the current state. 0: the model's scale back; 1: the running field's other
    // active power-up of the same exclusive type ends, then activate; 4 after 1: deactivate;
    // 7: deactivate when still active and not ended, the collector released.
    void setState(int state) override;
    // The rectangle shared by every power-up (set from the first one asked) at this position in
    // the game layer's space.
    fw::Rect getFieldRect() const override;
    // wakeUp: awake only with a body.
    void trigger() override;
    // castsShadow: while the idle animation is a visible child above opacity 0.
    bool blocksLight() const override;
    // setMovementEnabled: false is ignored while active (state 1).
    void setEnabled(bool enabled) override;
    // No body without an idle animation; else the base body with its first fixture a sensor.
    void initPhysics(b2World* world, bool allowSkip) override;
    // A live character (kind bit 1, not a spawned copy with bit 16) becomes the collector and the
    // next update activates the power-up; ignored once collected or ended.
    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override;

    // Applies the power-up (once): see the steps in the source.
    void activate() override;
    // Undoes it (once), and removes the power-up unless both reward labels float.
    void deactivate();
    // The non-looping start animation reached its end.
    void onStartAnimationFinished();
    // The collector is being removed.
    void onCollectorRemoved();

    bool isActive() const { return active; }
    // The placed power-up's "Powerup Type"; empty without a power-up asset.
    std::string getPowerupTypeName() const;
    // A character touched it or it has left state 0: the field's checkpoint search skips it.
    bool isCollected() const;

    JXPAnimationObject* getIdleAnimation() const { return idleAnimation; }
    JXPAnimationObject* getStartAnimation() const { return startAnimation; }
    fw::LabelBMFont* getCoinLabel() const { return coinLabel; }
    fw::LabelBMFont* getPointsLabel() const { return pointsLabel; }
    JXPObjectAsset* getCollector() const { return collector; }
    JXSound* getStartSound() const { return startSound; }
    float getRemainingTime() const { return remainingTime; }
    bool isExclusive() const { return exclusive; }

private:
    std::shared_ptr<JXModelObjectAssetPowerup> powerupModel() const;

    // The steps of construction after the base.
    void makeIdleAnimation(const JXModelObjectAssetPowerup& model);
    void makeStartAnimation(const JXModelObjectAssetPowerup& model);
    void makeRewardLabels(const JXModelObjectAssetPowerup& model);
    void readPlacementAndDuration(const JXModelObjectAssetPowerup& model);

    // The steps of activate and deactivate.
    void showStartAnimation();
    void playStartSound(const JXModelObjectAssetPowerup& model);
    void placeStartAnimationOnCollector();
    void startRewardLabels(const JXModelObjectAssetPowerup& model);
    void addRewardToScores(const JXModelObjectAssetPowerup& model, bool onField);
    void applyKind(const JXModelObjectAssetPowerup& model);
    void undoKind(const JXModelObjectAssetPowerup& model);
    // The start animation leaves the collector (state animation 1 or overlay).
    void takeStartAnimationOffCollector();
    void releaseCollector();

    // The steps of update after the base.
    void fadeStartSound(float dt);
    void floatLabel(fw::LabelBMFont* label, bool running, float& time, float dt);
    void followPlacement();
    void followCollector();
    void stayAtScreenCentre();
    void countDown(float dt);
    void runPendingFieldSteps();

    bool hasReplaceBehaviour() const;
    bool hasOverlayBehaviour() const;
    // The collector as a player character (the replace behaviour's state animation); null for an
    // actor or none.
    JXPObjectAssetCharacter* characterCollector() const;

    JXPAnimationObject* idleAnimation = nullptr;   // retained; a child until taken away
    JXPAnimationObject* startAnimation = nullptr;  // retained
    bool coinLabelRunning = false;
    float coinLabelTime = 0.0f;
    fw::LabelBMFont* coinLabel = nullptr;  // a child
    bool pointsLabelRunning = false;
    float pointsLabelTime = 0.0f;
    fw::LabelBMFont* pointsLabel = nullptr;  // a child
    bool characterConstraint = false;
    bool screenConstraint = false;
    bool nextCheckpointPending = false;
    bool endGamePending = false;
    float remainingTime = 0.0f;  // seconds
    bool exclusive = false;
    bool active = false;
    // Not retained: its removal callback clears it.
    JXPObjectAsset* collector = nullptr;
    // Deletes itself when it finishes; its finish callback clears this.
    JXSound* startSound = nullptr;
};
