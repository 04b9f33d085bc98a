#pragma once
// Draws a fading ribbon (a MotionStreak3D) behind its asset entity: every update moves the
// ribbon's head to the point "Position" fixed to the entity and turns the sweep axis across the
// entity's direction of travel. The streak lives in the entity's parent and moves with the entity
// when it changes parent; the component holds it too, so that the first parent's removal cannot
// free it. The component does not take it out when it dies, so the ribbon left behind fades out
// over "Fade" seconds. Without an owning asset entity it makes no streak and stays inert.
// Scripts see it as "ComponentTrail". Main thread only.
#include "JXComponent.h"

#include "base/Vec3.h"

namespace fw {
class MotionStreak3D;
}
class JXEntityAssetCc;

class JXComponentTrail : public JXComponent {
public:
    JXComponentTrail();
    ~JXComponentTrail() override;

    void update(float dt) override;
    void init() override;
    float setGlobalDepth(float depth) override;
    // The streak's z position; the largest float without a streak.
    float getDepth() const override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    // Channels 0..255, truncated; nothing without a streak.
    void setColor(float r, float g, float b);
    // Null before init and without an owning entity.
    fw::MotionStreak3D* getStreak() const { return m_streak; }

private:
    void applyBlending();
    void applyInitialVisibility();
    // The streak goes under the entity's parent when the entity moved to another one.
    void followEntityParent(const JXEntityAssetCc& entity);

    fw::MotionStreak3D* m_streak = nullptr;  // retained; its parent holds it too
    int m_pendingVisibility = 0;             // 1 show, -1 hide, 0 none: a signal before init
    fw::Vec3 m_lastPosition;                 // the entity's position at the previous update
};
