#pragma once
// Plays an Animation3D on a node. Each curve drives the bone of its name in the target's skeleton
// (a Sprite3D with a skeleton), else the target itself or the first descendant of that name
// (position, rotation quaternion, scale).
//
// Duration = the animation's duration / |speed|; a negative speed plays it backwards. Every step
// adds one blend state per bone with the action's weight (bones blend them at the sprite's next
// draw); nodes are set directly.
//
// Cross-fade: one transition time for the whole process (0.1 s at start). When an Animate3D
// starts on a target on which another one is the current animation, the new one fades in (weight
// 0 to 1 over the transition time) while the old one fades out (its weight to 0); a fade-out that
// reaches 0 ends the action (isDone). With a transition time below 0.001 the old one stops at once.
// Both fades begin counting at their first step after the start (whose dt, like the first step
// of every interval action, counts 0), so the two weights always add up to the old one's weight.
#include <unordered_map>
#include <utility>
#include <vector>

#include "3d/Animation3D.h"
#include "actions/ActionInterval.h"

namespace fw {

class Bone3D;
class Node;
class Skeleton3D;

enum class Animate3DState { FadeIn = 0, FadeOut = 1, Running = 2 };

class Animate3D : public ActionInterval {
public:
    // Autoreleased; null without an animation.
    static Animate3D* create(Animation3D* animation);
    bool init(Animation3D* animation);
    ~Animate3D() override;

    // Non-finite speeds are ignored; speed 0 holds the first frame without end.
    void setSpeed(float speed);
    float getSpeed() const { return _playReverse ? -_absSpeed : _absSpeed; }
    // Absolute value taken; non-finite weights are ignored.
    void setWeight(float weight);
    float getWeight() const { return _weight; }
    Animate3DState getState() const { return _state; }
    Animation3D* getAnimation() const { return _animation; }

    // Process-wide; negative and non-finite times are ignored.
    static float getTransitionTime() { return s_transitionTime; }
    static void setTransitionTime(float seconds);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    bool isDone() const override;

protected:
    Animate3D() = default;

private:
    void mapCurves(Node* target);
    void releaseCurves();
    // Takes over the target from the animation current on it.
    void takeOverFrom(Animate3D* current);
    void beginFade(Animate3DState state);
    void advanceFade(float dt);
    // Forgets this action as the current one of its target.
    void removeFromCurrent();

    Animation3D* _animation = nullptr;  // retained
    float _absSpeed = 1.0f;
    bool _playReverse = false;
    float _weight = 1.0f;
    Animate3DState _state = Animate3DState::Running;
    float _fadeFrom = 1.0f;      // weight when the fade-out began
    float _fadeElapsed = 0.0f;   // seconds since the fade began
    bool _fadeCounting = false;  // false until the first step after the fade began
    bool _fadedOut = false;

    Node* _mappedTarget = nullptr;
    Skeleton3D* _skeleton = nullptr;  // retained while curves drive its bones
    std::vector<std::pair<Bone3D*, const Animation3D::Curve*>> _boneCurves;
    std::vector<std::pair<Node*, const Animation3D::Curve*>> _nodeCurves;  // nodes retained

    static float s_transitionTime;
    // The current (running or fading-in) animation of each target.
    static std::unordered_map<Node*, Animate3D*> s_current;
};

}  // namespace fw
