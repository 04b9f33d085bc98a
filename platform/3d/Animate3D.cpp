/*
 * Plays a keyframe animation on a target and cross-fades it with the one played there before.
 * startWithTarget binds the curves to bones or nodes and takes the target's slot in s_current;
 * each step then advances the fade and, through update, hands the sampled values to the bones with
 * the current weight. s_current and the transition time are shared by all instances, and the map
 * holds plain pointers, so an action must leave it before it dies.
 */
#include "3d/Animate3D.h"

#include <cmath>

#include "3d/Bone3D.h"
#include "3d/Skeleton3D.h"
#include "3d/Sprite3D.h"
#include "scene/Node.h"

namespace fw {

float Animate3D::s_transitionTime = 0.1f;
std::unordered_map<Node*, Animate3D*> Animate3D::s_current;

namespace {

// Below this transition time the old animation stops at once.
constexpr float kMinTransitionTime = 0.001f;
// A fade whose elapsed time is this close to the transition time has ended (sums of 1/60 steps
// fall just short of round times).
constexpr float kFadeEndTolerance = 1e-4f;

// Depth-first: a child's whole subtree is searched before its next sibling, so the first match
// need not be the shallowest one.
Node* findDescendant(Node* node, const std::string& name) {
    for (Node* child : node->getChildren()) {
        if (child->getName() == name) return child;
        if (Node* found = findDescendant(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

Animate3D* Animate3D::create(Animation3D* animation) {
    if (!animation) return nullptr;
    auto* action = new Animate3D();
    action->init(animation);
    action->autorelease();
    return action;
}

bool Animate3D::init(Animation3D* animation) {
    if (!animation) return false;
    // Retaining before releasing keeps the animation alive when it is the one already held.
    safeRetain(animation);
    safeRelease(_animation);
    _animation = animation;
    _absSpeed = 1.0f;
    _playReverse = false;
    _weight = 1.0f;
    _state = Animate3DState::Running;
    _fadedOut = false;
    return initWithDuration(animation->getDuration());
}

Animate3D::~Animate3D() {
    removeFromCurrent();
    releaseCurves();
    safeRelease(_animation);
}

void Animate3D::setSpeed(float speed) {
    if (!std::isfinite(speed)) return;
    _absSpeed = std::fabs(speed);
    _playReverse = speed < 0.0f;
    const float length = _animation ? _animation->getDuration() : 0.0f;
    // A 2 s animation at speed -0.5 lasts 4 s and plays backwards. Speed 0 gives an infinite
    // duration instead of a division by zero.
    _duration = _absSpeed > 0.0f ? length / _absSpeed : INFINITY;
}

void Animate3D::setWeight(float weight) {
    if (std::isfinite(weight)) _weight = std::fabs(weight);
}

void Animate3D::setTransitionTime(float seconds) {
    if (std::isfinite(seconds) && seconds >= 0.0f) s_transitionTime = seconds;
}

void Animate3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _fadedOut = false;
    // The binding survives a restart on the same target; stop() clears it, so a start after that
    // searches again.
    if (target != _mappedTarget) mapCurves(target);
    if (!target) return;
    auto it = s_current.find(target);
    // When this action is already the current one, neither branch below runs, and a fade in
    // progress carries on with its state and weight.
    Animate3D* current = it == s_current.end() ? nullptr : it->second;
    if (current && current != this) {
        takeOverFrom(current);
    } else if (!current) {
        _state = Animate3DState::Running;
        _weight = 1.0f;
    }
    // Written after the takeover: an old animation that ends at once erases its own entry, and one
    // that fades out must lose the slot to this action.
    s_current[target] = this;
}

void Animate3D::takeOverFrom(Animate3D* current) {
    if (s_transitionTime >= kMinTransitionTime) {
        current->beginFade(Animate3DState::FadeOut);
        beginFade(Animate3DState::FadeIn);
        return;
    }
    // No cross-fade: the old animation contributes nothing from now on and ends. An animation
    // the target runs itself is removed at once; one inside another action (a repeat) reports
    // done to it.
    current->_state = Animate3DState::FadeOut;
    current->_weight = 0.0f;
    current->_fadedOut = true;
    current->removeFromCurrent();
    if (Node* target = current->getTarget()) target->stopAction(current);
    _state = Animate3DState::Running;
    _weight = 1.0f;
}

void Animate3D::beginFade(Animate3DState state) {
    _state = state;
    _fadeElapsed = 0.0f;
    _fadeCounting = false;
    if (state == Animate3DState::FadeIn) {
        _weight = 0.0f;
    } else {
        // An action taken over halfway through its own fade-in sinks from 0.5, not from 1, so its
        // weight does not jump.
        _fadeFrom = _weight;
    }
}

void Animate3D::advanceFade(float dt) {
    if (_state == Animate3DState::Running) return;
    if (_fadeCounting) {
        _fadeElapsed += dt;
    } else {
        _fadeCounting = true;
    }
    // With a transition time of 0.1 and a fade-out from 0.8, an elapsed 0.025 s gives progress
    // 0.25 and weight 0.6. Each fading step overwrites what setWeight stored.
    const float progress = s_transitionTime > 0.0f ? _fadeElapsed / s_transitionTime : 1.0f;
    const bool ended = progress >= 1.0f - kFadeEndTolerance;
    if (_state == Animate3DState::FadeIn) {
        _weight = ended ? 1.0f : progress;
        if (ended) _state = Animate3DState::Running;
        return;
    }
    _weight = ended ? 0.0f : _fadeFrom * (1.0f - progress);
    if (ended) {
        _fadedOut = true;
        removeFromCurrent();
    }
}

void Animate3D::step(float dt) {
    // The fade goes first so that update sees this step's weight, and an action that has just
    // faded out adds no more blend states.
    advanceFade(dt);
    if (_fadedOut) return;
    ActionInterval::step(dt);
}

void Animate3D::update(float t) {
    if (!_target || !_animation || _weight <= 0.0f) return;
    // At t = 0.25 a 2 s animation is sampled at 0.5 s forwards and at 1.5 s backwards.
    const float progress = _playReverse ? 1.0f - t : t;
    const float time = progress * _animation->getDuration();
    for (const auto& [bone, curve] : _boneCurves) {
        Vec3 translation;
        Quaternion rotation;
        Vec3 scale;
        if (curve->hasTranslation()) translation = curve->evaluateTranslation(time);
        if (curve->hasRotation()) rotation = curve->evaluateRotation(time);
        if (curve->hasScale()) scale = curve->evaluateScale(time);
        // This action is the tag, so a second update before the bones blend replaces its state,
        // while two fading actions each keep their own. Null marks a channel without keys.
        bone->setAnimationValue(curve->hasTranslation() ? &translation.x : nullptr,
                                curve->hasRotation() ? &rotation.x : nullptr, curve->hasScale() ? &scale.x : nullptr,
                                this, _weight);
    }
    // Nodes take no weight: during a cross-fade the action updated last decides.
    for (const auto& [node, curve] : _nodeCurves) {
        if (curve->hasTranslation()) node->setPosition3D(curve->evaluateTranslation(time));
        if (curve->hasRotation()) node->setRotationQuat(curve->evaluateRotation(time));
        if (curve->hasScale()) {
            const Vec3 scale = curve->evaluateScale(time);
            node->setScaleX(scale.x);
            node->setScaleY(scale.y);
            node->setScaleZ(scale.z);
        }
    }
}

bool Animate3D::isDone() const { return _fadedOut || ActionInterval::isDone(); }

void Animate3D::stop() {
    removeFromCurrent();
    releaseCurves();
    ActionInterval::stop();
}

void Animate3D::removeFromCurrent() {
    // Searched by action rather than by target, since the target's entry may already belong to a
    // newer animation.
    for (auto it = s_current.begin(); it != s_current.end(); ++it) {
        if (it->second == this) {
            s_current.erase(it);
            return;
        }
    }
}

void Animate3D::mapCurves(Node* target) {
    releaseCurves();
    _mappedTarget = target;
    if (!target || !_animation) return;
    auto* sprite = dynamic_cast<Sprite3D*>(target);
    Skeleton3D* skeleton = sprite ? sprite->getSkeleton() : nullptr;
    for (const auto& [name, curve] : _animation->getBoneCurves()) {
        if (Bone3D* bone = skeleton ? skeleton->getBoneByName(name) : nullptr) {
            // The curve pointers lead into _animation's map, and the bones are kept alive through
            // the retained skeleton.
            _boneCurves.emplace_back(bone, &curve);
            continue;
        }
        Node* node = target->getName() == name ? target : findDescendant(target, name);
        if (!node) continue;
        node->retain();
        _nodeCurves.emplace_back(node, &curve);
    }
    if (!_boneCurves.empty()) {
        _skeleton = skeleton;
        _skeleton->retain();
    }
}

void Animate3D::releaseCurves() {
    for (auto& [node, curve] : _nodeCurves) node->release();
    _nodeCurves.clear();
    _boneCurves.clear();
    safeRelease(_skeleton);
    _mappedTarget = nullptr;
}

}  // namespace fw
