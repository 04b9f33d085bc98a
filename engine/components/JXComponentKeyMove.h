#pragma once
// Turns W, A, S, D and/or the arrow keys into a movement vector sent as "X" then "Y" after every
// key step. "Key Type" (read once, in initWithModel) chooses the schemes: "kAll" both, "kWASD",
// "kArrow"; any other text none. A press adds the key's unit step and its release takes it away;
// left and up are negative (screen axes). The vector is neither clamped nor normalised: opposite
// keys cancel and the two schemes add up. A release whose press the component did not see (the
// key was held before the component existed, pressed on the screen before) changes nothing, so the
// vector never points away from the keys held. Keys held through a restart of its 3D screen are
// pressed into the new component by the new screen. While the screen is paused no key counts (no
// signal could go out): the screen lets go of a key let go then as it resumes, and presses a key
// pressed then and still held at its first update after the resume.
// The keyboard listener is registered at construction with priority 1. Without a compound (a 2D
// owner) nothing is sent. Main thread only.
#include "JXComponent.h"
#include "JXPObjectKeyHandler.h"

#include "base/Vec2.h"

#include <set>

class JXComponentKeyMove : public JXComponent, public JXPObjectKeyHandler {
public:
    JXComponentKeyMove();
    ~JXComponentKeyMove() override;

    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    void keyPressed(int keyCode, fw::Event* event) override;
    void keyReleased(int keyCode, fw::Event* event) override;

    const fw::Vec2& getMoveVector() const { return moveVector; }

private:
    // sign +1 for a press, -1 for a release.
    void step(int keyCode, float sign);

    bool wasdEnabled = false;
    bool arrowsEnabled = false;
    fw::Vec2 moveVector;
    std::set<int> pressedKeys;  // the framework codes of the keys whose press this component saw
};
