#pragma once
// Shows a text in a bitmap font under its owning asset entity: flat in the entity's space ("3D
// Mode" off), on a billboard facing the camera ("Billboard Mode" "kPoint" or "kPlane"), or inside
// a JXSprite3D wrapper. The label is built once at attach with the model's alignment, colour and
// transform; scripts ("ComponentLabel") change its text, font and position later.
//
// Without an owning asset entity, or without a font model, no label is built and every operation
// does nothing. Label and wrapper are retained while held and leave their parent with the
// component. Main thread only.
#include "JXComponent.h"

#include "base/Color.h"
#include "base/Rect.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

#include <string>

namespace fw {
class Label;
class Node;
}  // namespace fw

class JXComponentLabel : public JXComponent {
public:
    JXComponentLabel();
    ~JXComponentLabel() override;

    void setActive(bool active) override;
    // On every glyph of the label, then stored.
    float setGlobalDepth(float depth) override;
    // The wrapper's z position; the largest float without a wrapper (also when shown flat).
    float getDepth() const override;
    void attachToCompound(JXCompound* compound) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    void setText(const std::string& text);
    // The text is a font model id in decimal (not a number: 0); a text naming no font leaves the
    // font as it is.
    void setFont(const std::string& fontId);
    // Model units; the 2D form keeps z.
    void setPosition(const fw::Vec2& position);
    void setPosition(const fw::Vec3& position);
    // The label's bounding box in model units; empty without a label.
    fw::Rect getDimensions() const;
    // Fits the label into a box of width x height model units centred on where it stands.
    void alignText(float width, float height);

    fw::Label* getLabel() const { return m_label; }
    // The billboard or 3D-sprite wrapper; null when the label is shown flat or not at all.
    fw::Node* getContainer() const { return m_container; }

private:
    void readAttachValues();
    void buildLabel();
    void applyAlignment();
    void placeLabel();
    void releaseNodes();
    bool isEssential2D() const;
    std::string modelText(const char* name) const;

    fw::Label* m_label = nullptr;      // retained while held
    fw::Node* m_container = nullptr;   // retained while held
    fw::Vec3 m_position;               // model units
    fw::Vec3 m_rotation;               // Euler angles, degrees
    fw::Vec3 m_scale;
    fw::Color4F m_color;               // channels 0..255
    bool m_3DMode = true;
    int m_billboardMode = 0;           // JXBillboardMode
    int m_depthOrder = 0;
};
