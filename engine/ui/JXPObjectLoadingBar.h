#pragma once
// The loading bar of the loading screen: a 400 x 4 outline at the node's position, filled from
// its left end to the loading percent of the model store, in (0.75, 0.75, 0.75, 0.75), whatever
// the model's size. The node replays its model's keyframed transform and opacity at its own
// elapsed time and the screen's animation state. It has no children: the drawing reads only the
// node's position, so rotation, scale and opacity show as the node's properties. Main thread only.
#include "renderer/CustomCommand.h"
#include "scene/Node.h"

#include <memory>

class JXModelObjectLoadingBar;

class JXPObjectLoadingBar : public fw::Node {
public:
    // Half the bar's width and height, in design points.
    static constexpr float kHalfWidth = 200.0f;
    static constexpr float kHalfHeight = 2.0f;

    // Autoreleased; transform of the model at (0, 0), the model as user data, its content size.
    static JXPObjectLoadingBar* create(const std::shared_ptr<JXModelObjectLoadingBar>& model);

    virtual void resetTimer() { m_elapsed = 0.0f; }
    virtual void setAnimationState(int state) { m_animationState = state; }

    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override;
    void update(float dt) override;

    const std::shared_ptr<JXModelObjectLoadingBar>& getModel() const { return m_model; }

private:
    JXPObjectLoadingBar() = default;
    void drawBar();

    std::shared_ptr<JXModelObjectLoadingBar> m_model;
    float m_elapsed = 0.0f;
    int m_animationState = 0;
    fw::CustomCommand m_command;
};
