#pragma once
// Plays the keyframe curves (animation key 0) of its "Out" number and its "3D" vector over
// "Duration" frames at 30 per second. Each update while playing advances the elapsed time and
// sends "Out" (value plus curve) and "3D" (value plus axis curves, times 50 from model units to
// scene points); the pass ends with the update whose elapsed time reaches the duration, and
// starts over in the next one when "Looped". With "Play" unlinked it plays on its own from the
// first update; a bool on "Play" rewinds it and starts (true) or stops (false) it. When "Output"
// is linked, the first update stops it and sends the component itself on "Output", so that the
// linked components read its curve. The playing state is the base active flag. Main thread only.
#include "JXComponent.h"

class JXAnimationCurve;

class JXComponentAnimationCurve : public JXComponent {
public:
    void update(float dt) override;
    void attachToCompound(JXCompound* compound) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    // The curve of animation key 0 of "Out"; null when there is none.
    JXAnimationCurve* getCurve() const;
    float getElapsed() const { return m_elapsed; }

private:
    // The first update: a linked "Output" takes the curve over from the playing.
    void announceToLinkedOutput();
    void emitSamples();
    bool hasLinks(const char* name) const;

    float m_elapsed = 0.0f;  // seconds
    bool m_started = false;
};
