#pragma once
// The text widget: a label model's text node (the child with tag 123, made by the model's
// createLabel) with the model's keyframed transform and opacity replayed at the widget's elapsed
// time and the screen's animation state, autohide (a 2 s fade to 0 once the elapsed time reaches
// "Autohide"), a colour applied at the next update, and for "kScoreVector" and "kLoadingCounter"
// a text rewritten every frame from the score table or the loading progress. A label whose node
// could not be made (no font) gives a widget without a text node, which shows nothing. Scripts
// see it as "Label". Main thread only.
#include "JXPObject.h"
#include "base/Color.h"

#include <memory>
#include <string>

class JXModelObjectLabel;

namespace fw {
class LabelBMFont;
}  // namespace fw

class JXPObjectText : public JXPObject {
public:
    static constexpr int kTextTag = 123;
    static constexpr int kTextKindBits = 64;
    static constexpr float kAutohideFade = 2.0f;

    // Autoreleased; null without a model.
    static JXPObjectText* create(const std::shared_ptr<JXModelObjectLabel>& model);

    void resetTimer() override { m_elapsed = 0.0f; }
    virtual void setAnimationState(int state) { m_animationState = state; }

    // The text node's text; nothing without the node.
    void setText(const std::string& text);
    // Moves the text by this offset from the place its model gives it, at once and at every
    // update: a 2D level lays a section's texts at the section's offset.
    void setPositionOffset(const fw::Vec2& offset);
    // Stored only: the next update gives it to the text node.
    void setColor(const fw::Color3B& color) override { m_color = color; }
    // The widget's, then every child of the text node.
    void setGlobalZOrder(float globalZOrder) override;
    fw::Rect getBoundingBox() const override;
    void update(float dt) override;

    // The text node, or null.
    fw::LabelBMFont* getLabel() const;
    const std::shared_ptr<JXModelObjectLabel>& getLabelModel() const { return m_labelModel; }
    bool isAutohidden() const { return m_autohidden; }

private:
    explicit JXPObjectText(const std::shared_ptr<JXModelObjectLabel>& model);
    void applyModel(fw::LabelBMFont& label);
    // The text that "Action" asks for now; none to keep the node's text.
    bool currentText(std::string& text) const;

    std::shared_ptr<JXModelObjectLabel> m_labelModel;
    float m_elapsed = 0.0f;
    bool m_autohidden = false;
    int m_animationState = 0;
    fw::Color3B m_color = fw::Color3B::WHITE;
    fw::Vec2 m_positionOffset;
};

// The score value a "kScoreVector" label shows: the record "World" chooses ("kCurrentWorld", the
// global one for "kGlobal" or an empty name, else the named world's, created empty when missing),
// the group "Score Type" chooses, and the number "Amount" chooses; the global current value is
// the sum over the named worlds.
double scoreValue(const JXModelObjectLabel& model);
// A score value as the text widget writes it: fixed notation without decimals (12.6 is "13").
std::string scoreText(double value);
