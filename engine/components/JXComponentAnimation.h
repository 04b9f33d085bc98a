#pragma once
// Shows a 2D frame animation (the 2D field's display node of the "Animation" model) under its
// owning asset entity: flat in the entity's space ("3D Mode" off), on a billboard facing the camera
// ("Billboard Mode" "kPoint" or "kPlane"), or in a JXSprite3D wrapper that draws it in the 3D
// queue (also the fallback of billboards in an essential-2D scene). Every end of the animation
// sends true on "End"; "Enabled" shows and restarts it. Scripts see it as "AnimationComponent".
//
// A replaced object stays in the scene graph until the next update. Without an owning asset
// entity, or with an animation model without children, there is no object: the operations that
// need one do nothing, the bounds are empty and the depth is the largest float. Main thread only.
#include "JXComponent.h"

#include "base/AABB.h"
#include "base/Color.h"
#include "base/OBB.h"
#include "base/Rect.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

#include <memory>
#include <vector>

class JXModelAnimation;
class JXAnimationNode;
class JXPAnimationObject;

namespace fw {
struct Mat4;
}

class JXComponentAnimation : public JXComponent {
public:
    JXComponentAnimation();
    ~JXComponentAnimation() override;

    // Detaches the replaced objects, then advances the current one.
    void update(float dt) override;
    // True restarts the object from its first frame and shows it; false hides it.
    void setActive(bool active) override;
    float setGlobalDepth(float depth) override;
    // The object's z in 3D mode, "Depth Order" otherwise; the largest float without an object.
    float getDepth() const override;
    void attachToCompound(JXCompound* compound) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;
    void onVec3Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec3 value) override;

    // The object as the 2D game field's own class; null without one.
    JXPAnimationObject* getAnimationObject() const;
    // The object; null without one.
    JXAnimationNode* getAnimationNode() const { return m_object; }
    // The new object keeps the visibility of the one it replaces (shown when there was none).
    void setAnimation(const std::shared_ptr<JXModelAnimation>& animation);
    const std::shared_ptr<JXModelAnimation>& getAnimationModel() const { return m_animationModel; }
    void set3DMode(bool on);
    bool is3DMode() const { return m_3DMode; }
    // JXBillboardMode.
    void setBillboardMode(int mode);
    int getBillboardMode() const { return m_billboardMode; }
    // Channels 0..255.
    void setColor(const fw::Color4F& color);
    const fw::Color4F& getColor() const { return m_color; }
    void setDepth(int depthOrder);
    int getDepthOrder() const { return m_depthOrder; }
    // Model units.
    void setPosition(const fw::Vec3& position);
    const fw::Vec3& getPosition() const { return m_position; }
    // Euler angles, degrees.
    void setRotation(const fw::Vec3& rotation);
    const fw::Vec3& getRotation() const { return m_rotation; }
    void setScale(const fw::Vec2& scale);
    const fw::Vec2& getScale() const { return m_scale; }

    // The object's box (scene points) in model units, scaled by the component's scale.
    fw::Rect getDimensions() const;
    // The object's box in model units, unscaled, flat (z 0).
    fw::AABB getLocalAABB() const;
    // The box through the object's parent or world transform, in model units.
    fw::AABB getTransformedAABB() const;
    fw::AABB getWorldAABB() const;
    fw::OBB getTransformedOBB() const;
    fw::OBB getWorldOBB() const;

    // The objects replaced since the last update (tests).
    const std::vector<JXAnimationNode*>& getRetiredObjects() const { return m_retired; }

    void buildAnimationObject();
    void placeAnimationObject();
    void releaseRetiredObjects();

private:
    void readAttachValues();
    bool isEssential2D() const;
    // The object's box in scene points, flat.
    fw::AABB pointsBox() const;
    fw::AABB boxThrough(const fw::Mat4& transform) const;
    fw::OBB orientedBoxThrough(const fw::Mat4& transform) const;

    JXAnimationNode* m_object = nullptr;  // retained while current
    std::vector<JXAnimationNode*> m_retired;  // retained until detached
    std::shared_ptr<JXModelAnimation> m_animationModel;
    fw::Vec3 m_position;  // model units
    fw::Vec3 m_rotation;  // degrees
    fw::Vec2 m_scale;
    fw::Color4F m_color;  // channels 0..255
    bool m_3DMode = true;
    int m_billboardMode = 0;
    int m_depthOrder = 0;
};
