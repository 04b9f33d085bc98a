#pragma once
// A text shown beside an entity in the 3D scene, in a bitmap font, optionally as a billboard.
// Position is in model units (the runtime multiplies by 50); colour channels run 0 to 255.
#include "JXBillboardMode.h"
#include "JXModelComponent.h"

#include "base/Color.h"
#include "base/Vec3.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeColor;
class JXAttributeInt;
class JXAttributeString;
class JXAttributeStringList;
class JXAttributeVector3D;
class JXModelFont;
template <class Model> class JXAttributeRow;

class JXModelComponentLabel : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentLabel, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentLabel)

public:
    static std::shared_ptr<JXModelComponentLabel> create()
    {
        return makeModel<JXModelComponentLabel>("Label");
    }

    // Billboard modes of getBillboardMode.
    enum BillboardMode : int {
        kBillboardNone = JXBillboardMode::kNone,
        kBillboardPoint = JXBillboardMode::kPoint,
        kBillboardPlane = JXBillboardMode::kPlane,
    };

    // The font model whose id "Font" begins with (font 0 for a text without a number); empty when
    // no font model has that id.
    std::shared_ptr<JXModelFont> getFont() const;
    // See JXBillboardMode::fromText.
    int getBillboardMode() const;
    fw::Color4F getColor() const;
    int getDepthOrder() const;
    // "kCCTextAlignmentLeft"/"...Right" and "...Top"/"...Bottom"; any other text is centred.
    std::string getHorizontalAlignment() const;
    std::string getVerticalAlignment() const;
    fw::Vec3 getPosition() const;
    fw::Vec3 getRotation() const;
    fw::Vec3 getScale() const;

protected:
    explicit JXModelComponentLabel(const std::string& name);
    JXModelComponentLabel(const JXModelComponentLabel& source);

private:
    static const JXAttributeRow<JXModelComponentLabel> kAttributes[];

    JXAttributeBool* m_enabled = nullptr;
    JXAttributeVector3D* m_position = nullptr;
    JXAttributeVector3D* m_rotation = nullptr;
    JXAttributeVector3D* m_scale = nullptr;
    JXAttributeColor* m_color = nullptr;
    JXAttributeStringList* m_horizontalAlignment = nullptr;
    JXAttributeStringList* m_verticalAlignment = nullptr;
    JXAttributeString* m_text = nullptr;
    JXAttributeStringList* m_font = nullptr;
    JXAttributeBool* m_3DMode = nullptr;
    JXAttributeStringList* m_billboardMode = nullptr;
    JXAttributeBool* m_2Sided = nullptr;
    JXAttributeInt* m_depthOrder = nullptr;
};
