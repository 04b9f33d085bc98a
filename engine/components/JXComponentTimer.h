#pragma once
// A periodic timeout and a running time: every update counts the remaining time down by dt and,
// once it is 0 or less, sends true on "Timeout" and draws a new time from "Timer" and its
// variance (the overshoot is not carried over); then the elapsed time, never reset, goes out on
// "Time". The first time is drawn when the model is given. Main thread only.
#include "JXComponent.h"

class JXComponentTimer : public JXComponent {
public:
    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    void update(float dt) override;

    float getElapsed() const { return m_elapsed; }
    float getRemaining() const { return m_remaining; }

private:
    float drawTime() const;

    float m_elapsed = 0.0f;    // seconds
    float m_remaining = 0.0f;  // seconds
};
