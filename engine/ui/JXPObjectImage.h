#pragma once
// The image widget: an image model's sprite (animated when its sprite container has several
// frames) with the model's keyframed transform and opacity replayed at the widget's elapsed time
// and the screen's animation state, autohide (a 2 s fade once the elapsed time reaches
// "Autohide", after which the opacity curve no longer applies), an alpha factor and additive
// blending. The 2D field's display nodes use it for their frames too. Scripts see it as "Image".
//
// A model without a sprite container, or whose container yields no sprite (no frames, a missing
// picture), makes a widget without a child: it shows nothing. Main thread only.
#include "JXJsObject.h"
#include "base/Rect.h"
#include "scene/Node.h"

#include <memory>

class JXModelObjectImage;

namespace fw {
class Action;
class Sprite;
}  // namespace fw

class JXPObjectImage : public fw::Node, public JXJsObject {
public:
    // Seconds the autohide fade lasts.
    static constexpr float kAutohideFade = 2.0f;

    // Autoreleased. speed and loop go to the sprite container's frame animation (the screens
    // pass 1.0 and true).
    static JXPObjectImage* create(const std::shared_ptr<JXModelObjectImage>& model, float speed, bool loop);
    ~JXPObjectImage() override;

    // Elapsed time back to 0; every sprite child opaque again (unless autohidden) and its frame
    // animation started again from its first frame.
    virtual void restart();
    virtual void setAnimationState(int state) { m_animationState = state; }

    void setAdditiveBlending(bool additive);
    // On (the default), a model with "Stick To Edge" is placed at its edge-anchored position, as
    // a screen places it. Off, always at its plain position: for an image that belongs to a node
    // moving with a 2D level (a frame of an animation), whose place is relative to that node and
    // not to the window's edges. Applied at once.
    void setAnchoredToScreenEdges(bool anchored);
    // 0 to 1, multiplied into the model's opacity; applied at once.
    void setAlpha(float alpha);
    // Every sprite child shows that frame of the model's sprite container.
    void showFrame(unsigned int index);
    void stopFrameAnimation();

    void pause() override;
    void resume() override;
    void setColor(const fw::Color3B& color) override;
    void setGlobalZOrder(float globalZOrder) override;
    // The union of the children's boxes, in the parent's coordinates.
    fw::Rect getBoundingBox() const override;
    void update(float dt) override;

    const std::shared_ptr<JXModelObjectImage>& getModel() const { return m_model; }
    bool isAutohidden() const { return m_autohidden; }
    fw::Sprite* getSprite() const { return m_sprite; }

private:
    JXPObjectImage() = default;
    void applyTransform();

    std::shared_ptr<JXModelObjectImage> m_model;
    bool m_autohidden = false;
    float m_elapsed = 0.0f;
    fw::Sprite* m_sprite = nullptr;           // a child: held by the node tree
    fw::Action* m_frameAnimation = nullptr;   // retained
    int m_animationState = 0;
    float m_alpha = 1.0f;
    bool m_anchoredToScreenEdges = true;
};

// The union of the bounding boxes of the node's children, taken through the node-to-parent
// transform; an empty rectangle at the origin without children.
fw::Rect childrenBoundingBox(const fw::Node& node);
