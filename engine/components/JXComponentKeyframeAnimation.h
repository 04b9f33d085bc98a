#pragma once
// The keyframe animation component ("Keyframe Animation"): plays its keyframe animation on the
// sub-scene components its "Self" port is linked to (each link to a sub-scene model's
// "Animation" port names one), on "Play" (true) and at start when "Play" is unlinked and true;
// "Stop" (any value) stops it. "End" (true) is sent once per played action: as soon as the time
// left falls to "Transition Time" (so that an animation started on it blends over the rest), or
// when the action ends or is stopped by someone else; a stop through "Stop" sends it again in any
// case. A looped action has no length of its own: it ends only when its loop ends.
//
// With several sub-scene targets only the action of the last one is kept. The component does
// not use the active flag. Scripts see it as "Keyframe Animation". Main thread only.
#include "JXComponent.h"

#include <memory>
#include <vector>

class JXComponentSubScene;
class JXModelComponentKeyframeAnimation;

namespace fw {
class ActionInterval;
}

class JXComponentKeyframeAnimation : public JXComponent {
public:
    JXComponentKeyframeAnimation();
    ~JXComponentKeyframeAnimation() override;

    void update(float dt) override;
    void start() override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    void play();
    void stop();

    // The action of the last successful play, until it ends, is stopped or replaced.
    fw::ActionInterval* getAction() const { return m_action; }
    bool isEndSent() const { return m_endSent; }
    // The sub-scene components of the compound linked from "Self", in link order.
    std::vector<JXComponentSubScene*> getTargets() const;

private:
    std::shared_ptr<JXModelComponentKeyframeAnimation> keyframeModel() const;
    void releaseAction();
    void sendEnd();

    fw::ActionInterval* m_action = nullptr;  // retained
    bool m_endSent = false;
};
