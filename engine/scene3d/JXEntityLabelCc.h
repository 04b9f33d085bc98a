#pragma once
// The node of a label entity: a bitmap-font text in the 3D scene, made from the entity model's
// label object (its first child of class JXModelObjectLabel). Besides a fixed text it can show a
// game value rewritten every step ("Action" "kScoreVector": a score, "kLoadingCounter": the
// loading percent), and it fades out once, for good, after "Autohide" seconds of being visible.
//
// A label entity without label object, or whose label object names no readable font, has no
// text node: it shows nothing and its update only replays the keyframes. Main thread only.
#include "JXEntityCc.h"

#include <memory>

class JXModelEntityLabel;
class JXModelObjectLabel;
class JXSprite3D;

namespace fw {
class LabelBMFont;
}

class JXEntityLabelCc : public JXEntityCc {
public:
    JXEntityLabelCc(std::shared_ptr<JXModelEntityLabel> model, JXScreenScene3D* screen);

    // Keyframes, then the autohide count, then the text "Action" asks for.
    void update(float dt) override;

    // Null when there is no text (see above); a child of the holder.
    fw::LabelBMFont* getTextNode() const { return m_textNode; }
    // The empty 3D sprite between this node and the text.
    JXSprite3D* getHolder() const { return m_holder; }
    bool isFaded() const { return m_faded; }
    // Seconds counted while the entity node was visible.
    float getShownTime() const { return m_shownTime; }

    // How long the fade-out of "Autohide" lasts, in seconds.
    static constexpr float kFadeSeconds = 2.0f;

private:
    void countAutohide(float dt);
    void refreshText();

    std::shared_ptr<JXModelObjectLabel> m_labelObject;
    fw::LabelBMFont* m_textNode = nullptr;  // held by the holder
    JXSprite3D* m_holder = nullptr;         // held by this node
    bool m_faded = false;
    float m_shownTime = 0.0f;
};
