#pragma once
// Shows the frames of an Animation on a Sprite target: with n frames, frame i for progress t in
// [i/n, (i+1)/n) of each loop, the last frame at t = 1. Duration = animation duration x loops.
#include "actions/ActionInterval.h"

namespace fw {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    // Null when animation is null.
    static Animate* create(Animation* animation);
    ~Animate() override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return _animation; }
    // Index of the frame last shown, -1 before the first.
    int getCurrentFrameIndex() const { return _currentFrameIndex; }

private:
    Animate() = default;

    Animation* _animation = nullptr;        // retained
    SpriteFrame* _originalFrame = nullptr;  // retained while running with restore
    int _currentFrameIndex = -1;
};

}  // namespace fw
