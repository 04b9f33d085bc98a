#pragma once
// Frames shown one after another, each for delayPerUnit seconds. Duration = frames x delay (one
// loop); loops is how many times an Animate plays it.
#include <vector>

#include "base/Ref.h"

namespace fw {

class SpriteFrame;

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay = 0.0f,
                                             unsigned int loops = 1);
    ~Animation() override;

    // Retains the frame; null is ignored.
    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<SpriteFrame*>& getFrames() const { return _frames; }
    void setDelayPerUnit(float delay) { _delayPerUnit = delay; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    float getDuration() const { return _delayPerUnit * static_cast<float>(_frames.size()); }
    void setLoops(unsigned int loops) { _loops = loops; }
    unsigned int getLoops() const { return _loops; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }

private:
    Animation() = default;

    std::vector<SpriteFrame*> _frames;  // retained
    float _delayPerUnit = 0.0f;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace fw
