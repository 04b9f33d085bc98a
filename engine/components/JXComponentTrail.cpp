/*
 * Builds a ribbon from the model's attributes in init and steers it from the entity's movement on
 * each update. Everything hangs on m_streak: until init has made it, a bool signal is only
 * remembered and the other operations skip the ribbon. The ribbon is a sibling of the entity, not
 * its child, so its position must be computed through the entity's transform and its parent
 * checked again on each update.
 */
#include "JXComponentTrail.h"

#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXEntityAssetCc.h"
#include "JXGraphicsUtils.h"
#include "JXModel.h"
#include "JXModelSpriteContainer.h"

#include "3d/MotionStreak3D.h"
#include "base/Mat4.h"
#include "base/Vec2.h"
#include "base/Vec4.h"
#include "renderer/BlendFunc.h"

#include <limits>
#include <string>

namespace {

constexpr float kTrailPointsPerUnit = 50.0f;
constexpr float kMinSegment = 10.0f;  // points

// Drops the fraction instead of rounding: a channel of 127.9 becomes 127.
fw::Color3B truncatedColor(float r, float g, float b)
{
    return fw::Color3B(static_cast<std::uint8_t>(truncateTowardZero(r)), static_cast<std::uint8_t>(truncateTowardZero(g)),
                       static_cast<std::uint8_t>(truncateTowardZero(b)));
}

// A name that matches none of the three, an empty one included, gives additive blending.
fw::BlendFunc blendFuncOf(const std::string& blending)
{
    if (blending == "kDisabled") return fw::BlendFunc::DISABLE;
    if (blending == "kAlphaPremultiplied") return fw::BlendFunc::ALPHA_PREMULTIPLIED;
    if (blending == "kAlphaNonPremultiplied") return fw::BlendFunc::ALPHA_NON_PREMULTIPLIED;
    return fw::BlendFunc::ADDITIVE;
}

} // namespace

JXComponentTrail::JXComponentTrail()
{
    createJsObject("ComponentTrail");
}

// The ribbon stays in its parent to fade out; only this component's hold on it ends.
JXComponentTrail::~JXComponentTrail()
{
    // Balances the retain in init. The parent's own reference keeps the ribbon alive after this.
    if (m_streak) m_streak->release();
}

void JXComponentTrail::init()
{
    JXEntityAssetCc* entity = getEntity();
    // The parent is needed as well as the entity, because the ribbon is added beside the entity
    // and not under it.
    if (!entity || !entity->getParent()) {
        return;  // no owning entity in a scene: no streak
    }
    fw::Texture2D* texture = nullptr;
    if (auto sprites = attributeValue(getAttributeAs<JXAttributeSprite>("Texture"))) {
        texture = sprites->getTexture(0);
    }
    // Covers both a missing "Texture" attribute value and a sprite container that yields no
    // texture.
    if (!texture) texture = createDummyTexture();

    if (m_streak) {
        m_streak->release();  // a second init: the earlier ribbon is left to fade where it is
    }
    m_streak = fw::MotionStreak3D::create(attributeValue(getAttributeAs<JXAttributeFloat>("Fade")), kMinSegment,
                                          attributeValue(getAttributeAs<JXAttributeFloat>("Width")), fw::Color3B::WHITE,
                                          texture);
    if (!m_streak) return;
    // The component's own reference; it is given back in the destructor or by a second init.
    m_streak->retain();
    // The ribbon takes the entity's mask so that the same cameras draw both.
    m_streak->setCameraMask(entity->getCameraMask(), true);
    const fw::Color4F color = attributeValue(getAttributeAs<JXAttributeColor>("Color"));
    m_streak->setColor(truncatedColor(color.r, color.g, color.b));
    m_streak->setOpaque(false);
    applyBlending();
    const fw::Vec3 position = attributeValue(getAttributeAs<JXAttributeVector3D>("Position"));
    // A "Position" z of 0.5 gives the local order 25 here; the first update then sets it to 0.
    entity->getParent()->addChild(m_streak, truncateTowardZero(position.z * kTrailPointsPerUnit));
    applyInitialVisibility();
}

void JXComponentTrail::applyBlending()
{
    m_streak->setBlendFunc(blendFuncOf(attributeValue(getAttributeAs<JXAttributeStringList>("Blending"))));
}

// The unlinked switch decides; a linked one hides the streak until a signal comes. A signal
// that came before init wins over both.
void JXComponentTrail::applyInitialVisibility()
{
    const JXBaseAttribute* enabled = getModel() ? getModel()->getAttribute("Enabled") : nullptr;
    if (enabled && enabled->getLinks().empty()) {
        m_streak->setVisible(attributeValue(dynamic_cast<const JXAttributeBool*>(enabled)));
    } else {
        m_streak->setVisible(false);
    }
    // Must come after the model's choice above, which it overrides. Clearing the value keeps a
    // second init from applying an old signal again.
    if (m_pendingVisibility != 0) {
        m_streak->setVisible(m_pendingVisibility > 0);
        m_pendingVisibility = 0;
    }
}

void JXComponentTrail::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    // With no ribbon to switch, the latest value is kept for applyInitialVisibility; 1 and -1
    // leave 0 free to mean that no signal came.
    if (!m_streak) {
        m_pendingVisibility = value ? 1 : -1;
        return;
    }
    if (port && getModel() && port == getModel()->getAttribute("Enabled")) {
        m_streak->setVisible(value);
    }
}

void JXComponentTrail::update(float)
{
    JXEntityAssetCc* entity = getEntity();
    if (!m_streak || !entity) {
        return;
    }
    // Runs before the placement below, so the new position and order are set on the ribbon under
    // its current parent.
    followEntityParent(*entity);
    // The step since the previous update, reduced to a direction, so that speed does not affect
    // the axis.
    fw::Vec3 direction = entity->getPosition3D() - m_lastPosition;
    direction.normalize();
    // The horizontal part is turned by a quarter turn in the x-z plane. Travel along +x gives (1,
    // 0), turned to (0, 1), so the axis is (0, 0, 1). Travel along +y leaves the horizontal part
    // zero, and direction.y alone makes the axis (1, 0, 0).
    fw::Vec2 across(direction.x, direction.z);
    across.rotate(fw::Vec2::ZERO, 1.5707964f);
    m_streak->setSweepAxis(fw::Vec3(direction.y + across.x, 0.0f, across.y));
    m_lastPosition = entity->getPosition3D();

    const fw::Vec3 position = attributeValue(getAttributeAs<JXAttributeVector3D>("Position"));
    // The w of 1 makes the transform apply the entity's translation too. A "Position" of (0, 1, 0)
    // enters it as (0, 50, 0).
    fw::Vec4 head(position.x * kTrailPointsPerUnit, position.y * kTrailPointsPerUnit, position.z * kTrailPointsPerUnit, 1.0f);
    entity->getNodeToWorldTransform().transformVector(&head);
    m_streak->setPosition3D(fw::Vec3(head.x, head.y, head.z));
    // Without the factor of init: from the first update the order is the model-unit z.
    m_streak->setLocalZOrder(truncateTowardZero(position.z));
}

void JXComponentTrail::followEntityParent(const JXEntityAssetCc& entity)
{
    fw::Node* parent = entity.getParent();
    // An entity without a parent leaves the ribbon where it is, so it can go on fading there.
    if (!parent || m_streak->getParent() == parent) {
        return;
    }
    // The component's retain keeps the ribbon alive between leaving the old parent and joining the
    // new one.
    m_streak->removeFromParent();
    parent->addChild(m_streak, m_streak->getLocalZOrder());
}

float JXComponentTrail::setGlobalDepth(float depth)
{
    if (m_streak) m_streak->setGlobalZOrder(depth);
    return JXComponent::setGlobalDepth(depth);
}

float JXComponentTrail::getDepth() const
{
    return m_streak ? m_streak->getPositionZ() : std::numeric_limits<float>::max();
}

void JXComponentTrail::setColor(float r, float g, float b)
{
    if (m_streak) m_streak->setColor(truncatedColor(r, g, b));
}
