/*
 * Turns progress into a frame index and shows that frame when the target is a Sprite; other
 * targets are left unchanged while the time runs. The frame to restore is saved at start and put
 * back in stop, before the base class clears _target.
 */
#include "actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "actions/Animation.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"

namespace fw {

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* animate = new Animate();
    // Zero loops count as one. Four frames of 0.1 s with two loops give 0.8 s, fixed here: later
    // changes to the animation don't alter it.
    animate->initWithDuration(animation->getDuration() * static_cast<float>(std::max(1u, animation->getLoops())));
    animate->_animation = animation;
    animation->retain();
    animate->autorelease();
    return animate;
}

Animate::~Animate() {
    safeRelease(_originalFrame);
    safeRelease(_animation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No index equals -1, so the first update sets a frame even when it is frame 0.
    _currentFrameIndex = -1;
    safeRelease(_originalFrame);
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (sprite && _animation->getRestoreOriginalFrame()) {
        _originalFrame = sprite->getSpriteFrame();
        safeRetain(_originalFrame);
    }
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (sprite && _originalFrame && _animation->getRestoreOriginalFrame()) sprite->setSpriteFrame(_originalFrame);
    safeRelease(_originalFrame);
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = _animation->getFrames();
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (frames.empty() || !sprite) return;
    const auto count = static_cast<int>(frames.size());
    const unsigned int loops = std::max(1u, _animation->getLoops());
    int index = count - 1;
    // With 4 frames and 2 loops, t = 0.6 gives position 4.8 and index 4 % 4 = 0, the start of the
    // second loop. At t = 1 the position 8 would also wrap to 0, so the last frame is chosen
    // directly.
    if (t < 1.0f) {
        const float position = t * static_cast<float>(loops) * static_cast<float>(count);
        index = static_cast<int>(std::floor(position)) % count;
    }
    if (index != _currentFrameIndex) {
        _currentFrameIndex = index;
        sprite->setSpriteFrame(frames[static_cast<size_t>(index)]);
    }
}

}  // namespace fw
