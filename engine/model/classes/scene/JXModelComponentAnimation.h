#pragma once
// "Animation": shows a 2D frame animation in the 3D scene. "3D Mode" and "Billboard Mode"
// ("kPoint", "kPlane") choose the kind of display; "End" signals the end of a run.
#include "JXBillboardMode.h"
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttribute;
class JXAttributeAnimation;
class JXAttributeBool;
class JXAttributeColor;
class JXAttributeInt;
class JXAttributePoint;
class JXAttributeStringList;
class JXAttributeVector3D;
class JXModelAnimation;
template <class Model> class JXAttributeRow;

class JXModelComponentAnimation : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentAnimation, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentAnimation)

public:
    // getBillboardMode: no billboard, "kPoint", "kPlane".
    static constexpr int kBillboardNone = JXBillboardMode::kNone;
    static constexpr int kBillboardPoint = JXBillboardMode::kPoint;
    static constexpr int kBillboardPlane = JXBillboardMode::kPlane;

    static std::shared_ptr<JXModelComponentAnimation> create()
    {
        return makeModel<JXModelComponentAnimation>("Animation");
    }

    // Empty when "Animation" refers to none.
    std::shared_ptr<JXModelAnimation> getAnimation() const;
    int getDepthOrder() const;
    // See JXBillboardMode::fromText.
    int getBillboardMode() const;

protected:
    explicit JXModelComponentAnimation(const std::string& name);
    JXModelComponentAnimation(const JXModelComponentAnimation& source);

private:
    static const JXAttributeRow<JXModelComponentAnimation> kAttributes[];

    JXAttributeAnimation* m_animation = nullptr;
    JXAttributeColor* m_color = nullptr;
    JXAttributeBool* m_enabled = nullptr;
    JXAttributeBool* m_additiveBlending = nullptr;
    JXAttribute* m_end = nullptr;
    JXAttributeInt* m_depthOrder = nullptr;
    JXAttributeBool* m_3dMode = nullptr;
    JXAttributeStringList* m_billboardMode = nullptr;
    JXAttributeBool* m_twoSided = nullptr;
    JXAttributeBool* m_looped = nullptr;
    JXAttributeVector3D* m_rotation3d = nullptr;
    JXAttributeVector3D* m_position3d = nullptr;
    JXAttributePoint* m_scale3d = nullptr;
};
