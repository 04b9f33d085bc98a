/*
 * Collects retained frames with one delay and a loop count for Animate to play.
 */
#include "actions/Animation.h"

#include "scene/SpriteFrame.h"

namespace fw {

Animation* Animation::create() {
    auto* animation = new Animation();
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay,
                                             unsigned int loops) {
    Animation* animation = create();
    // Null pointers are skipped and take up no time: three pointers, one of them null, at 0.1 s
    // make 0.2 s.
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->_delayPerUnit = delay;
    animation->_loops = loops;
    return animation;
}

Animation::~Animation() {
    for (SpriteFrame* frame : _frames) frame->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // A frame added twice is retained twice, matching the destructor's one release per list entry.
    frame->retain();
    _frames.push_back(frame);
}

}  // namespace fw
