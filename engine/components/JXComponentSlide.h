#pragma once
// A slide of a 2D asset object while a control button is held (under obstacles): with "Event"
// "kEventButton" any control press (input action 11) starts it and any release (12) ends it. While
// sliding, the body's first fixture gives way to one of "Collision Shape" (none without that
// shape), the owner's own motion is suspended, the slide animation shows (a child of the owner)
// and the slide sound plays; at the end the asset's own outline becomes the fixture again. A press
// while another component drives the owner (its motion suspended, as by a move or an iso-jump in
// the air) waits, pressed, until the owner's motion runs again.
//
// The start shows the owner and the end leaves it visible. Owner: the JXFieldObject that made
// the component; no compound, no signals. Main thread only.
#include "JXAnimationNode.h"
#include "JXComponent.h"

class JXPAnimationObject;
class JXFieldObject;
class JXInputControllerAccess;
class JXSound;
class b2Fixture;

class JXComponentSlide : public JXComponent {
public:
    JXComponentSlide();
    // Removes its input callbacks, releases the slide node and deletes the sound.
    ~JXComponentSlide() override;

    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    // The hidden slide node, a child of the owner.
    void setNode(fw::Node* node) override;
    // Death or removal ends a slide (the slide fixture stays) and stops the sound.
    void onOwnerStateChange() override;
    // Shows the node exactly while sliding; retries a waiting press.
    void update(float dt) override;

    // Input-controller callbacks; the control that acted does not matter.
    void beginSlide(fw::Node* node);
    void endSlide(fw::Node* node);

    bool isSliding() const { return isActive(); }
    bool isPressed() const { return pressed; }
    JXPAnimationObject* getSlideNode() const { return slideNode ? slideNode->asAnimationObject() : nullptr; }

private:
    JXFieldObject* getOwner() const;
    void swapInSlideFixture(JXFieldObject& owner);
    void restoreOwnFixture(JXFieldObject& owner);

    b2Fixture* slideFixture = nullptr;       // the body's, while it has it
    float ownDensity = 0.0f;                 // of the body's fixture the slide replaced
    JXAnimationNode* slideNode = nullptr;  // retained
    bool pressed = false;
    JXSound* slideSound = nullptr;  // owned
    JXInputControllerAccess* controller = nullptr;  // retained while it holds this component's callbacks
};
