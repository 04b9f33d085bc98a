/*
 * Shows one animation model as a node under the component's asset entity and lets signals and
 * scripts change it while it runs. Attaching reads the attributes into fields, builds the node
 * from them and places it, either straight under the entity or inside a billboard or sprite
 * wrapper. The script setters store a new value and pass it to the node if there is one; apart
 * from the colour, a later build starts from the stored values. Replacing the animation moves the
 * old node to a retired list, which the next update or the destructor empties.
 */
#include "JXComponentAnimation.h"

#include "JXAnimationNode.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeInt.h"
#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXBillboardMode.h"
#include "JXCompound.h"
#include "JXEntityAssetCc.h"
#include "JXModelAnimation.h"
#include "JXModelScene.h"
#include "JXModelUnitBoxes.h"
#include "JXScreenScene3D.h"
#include "JXSprite3D.h"

#include "3d/BillBoard.h"
#include "base/Mat4.h"

#include <limits>

namespace {

// Positions are multiplied by this on the way to the node, and local bounds are divided by it on
// the way back: a position of 2 becomes 100 points, and an edge at 150 points is reported as 3.
constexpr float kPointsPerUnit = 50.0f;

} // namespace

JXComponentAnimation::JXComponentAnimation()
{
    createJsObject("AnimationComponent");
}

JXComponentAnimation::~JXComponentAnimation()
{
    if (m_object) {
        // The callback captures this component, so it is cleared in case the node outlives the
        // component.
        m_object->animationEndedCallback = nullptr;
        m_retired.push_back(m_object);
        m_object = nullptr;
    }
    releaseRetiredObjects();
}

JXPAnimationObject* JXComponentAnimation::getAnimationObject() const
{
    return m_object ? m_object->asAnimationObject() : nullptr;
}

// ---- Lifecycle ----

void JXComponentAnimation::attachToCompound(JXCompound* compound)
{
    // The base runs first because it stores the compound that getEntity needs and fills the table
    // that getAttributeAs reads.
    JXComponent::attachToCompound(compound);
    if (!getEntity()) {
        return;  // no owning asset entity: nothing to place an object under
    }
    readAttachValues();
    buildAnimationObject();
    // A linked "Enabled" decides later; its own value is not read.
    const JXBaseAttribute* enabled = getModel() ? getModel()->getAttribute("Enabled") : nullptr;
    if (!enabled || enabled->getLinks().empty()) {
        setActive(true);
    }
}

void JXComponentAnimation::readAttachValues()
{
    // These fields are what the script setters change and what a rebuild uses, but "Additive
    // Blending", "2 Sided" and the colour are read from the attributes again each time.
    m_animationModel = attributeValue(getAttributeAs<JXAttributeAnimation>("Animation"));
    m_position = attributeValue(getAttributeAs<JXAttributeVector3D>("Position 3D"));
    m_rotation = attributeValue(getAttributeAs<JXAttributeVector3D>("Rotation 3D"));
    m_scale = attributeValue(getAttributeAs<JXAttributePoint>("Scale 3D"));
    m_color = attributeValue(getAttributeAs<JXAttributeColor>("Color"));
    m_3DMode = attributeValue(getAttributeAs<JXAttributeBool>("3D Mode"));
    m_billboardMode = JXBillboardMode::fromText(attributeValue(getAttributeAs<JXAttributeStringList>("Billboard Mode")));
    m_depthOrder = attributeValue(getAttributeAs<JXAttributeInt>("Depth Order"));
}

void JXComponentAnimation::update(float dt)
{
    // Nodes retired since the last update leave the scene graph here, before the current one
    // advances; a node replaced during this step therefore stays alive until the next.
    releaseRetiredObjects();
    if (m_object) m_object->update(dt);
}

// ---- The object ----

void JXComponentAnimation::buildAnimationObject()
{
    if (m_object) {
        // Stays in the scene graph until the next update; it reports no more ends.
        m_object->animationEndedCallback = nullptr;
        // The reference taken by retain below moves to the list with the pointer, and
        // releaseRetiredObjects gives it back.
        m_retired.push_back(m_object);
        m_object = nullptr;
    }
    JXEntityAssetCc* entity = getEntity();
    if (entity && m_animationModel && !m_animationModel->getChildren().empty()) {
        m_object = JXAnimationNode::create(m_animationModel, entity, true);
    }
    if (m_object) {
        m_object->retain();
        // Hidden and stopped until setActive at the end applies the stored flag. On a first attach
        // that flag is normally still false, so the node waits for attachToCompound or an
        // "Enabled" signal to show it.
        m_object->setVisible(false);
        m_object->stop();
        m_object->setAdditiveBlending(attributeValue(getAttributeAs<JXAttributeBool>("Additive Blending")));
        m_object->setRotation3D(m_rotation);
        m_object->setPosition3D(m_position * kPointsPerUnit);
        m_object->setScaleX(m_scale.x);
        m_object->setScaleY(m_scale.y);
        m_object->setCameraMask(entity->getCameraMask(), true);
        m_object->setGlobalZOrder(getGlobalDepth());
        // The model's colour, not one a script set since.
        const fw::Color4F color = attributeValue(getAttributeAs<JXAttributeColor>("Color"));
        // Model colours run from 0 to 255 and the node takes 0 to 1, so 51 becomes 0.2.
        m_object->setColor4F(fw::Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f));
        m_object->animationEndedCallback = [this] {
            if (JXCompound* compound = getCompound()) {
                compound->emitSignalBool(this, getModel() ? getModel()->getAttribute("End") : nullptr, true);
            }
        };
        placeAnimationObject();
    }
    setActive(m_active);
}

void JXComponentAnimation::placeAnimationObject()
{
    JXEntityAssetCc* entity = getEntity();
    if (!m_object || !entity) {
        return;
    }
    // Holds the node while it changes parents; both ways out below give this reference back.
    m_object->retain();
    if (fw::Node* parent = m_object->getParent()) {
        // No cleanup here because the node is used again at once, whereas the old holder is
        // removed for good.
        m_object->removeFromParentAndCleanup(false);
        // An earlier billboard or wrapper leaves with the object.
        if (parent != entity) parent->removeFromParentAndCleanup(true);
    }
    if (!m_3DMode) {
        entity->addChild(m_object, m_depthOrder);
        m_object->release();
        return;
    }
    const bool essential2D = isEssential2D();
    if (m_billboardMode != JXBillboardMode::kNone && !essential2D) {
        const auto mode = m_billboardMode == JXBillboardMode::kPoint ? fw::BillBoard::Mode::VIEW_POINT_ORIENTED
                                                                       : fw::BillBoard::Mode::VIEW_PLANE_ORIENTED;
        fw::BillBoard* board = fw::BillBoard::create(mode);
        board->addChild(m_object);
        board->setCameraMask(entity->getCameraMask(), true);
        entity->addChild(board, m_depthOrder);
    } else {
        JXSprite3D* wrapper = JXSprite3D::create();
        wrapper->cullFaceEnabled = !attributeValue(getAttributeAs<JXAttributeBool>("2 Sided")) && !essential2D;
        wrapper->cullFaceByCommands = true;
        wrapper->addChild(m_object);
        wrapper->setCameraMask(entity->getCameraMask(), true);
        wrapper->setLightMask(entity->getScreen() ? 1u : 2u);
        // The wrapper is ordered by the node's z, not by m_depthOrder: a z of 2 gives an order of
        // 100.
        entity->addChild(wrapper, truncateTowardZero(m_object->getPositionZ() * kPointsPerUnit));
    }
    m_object->release();
}

void JXComponentAnimation::releaseRetiredObjects()
{
    const JXEntityAssetCc* entity = getEntity();
    for (JXAnimationNode* object : m_retired) {
        if (fw::Node* parent = object->getParent()) {
            // A node straight under the entity is removed alone; otherwise its billboard or
            // wrapper is removed and takes the node along.
            if (parent == entity) {
                object->removeFromParent();
            } else {
                parent->removeFromParent();
            }
        }
        object->release();
    }
    m_retired.clear();
}

bool JXComponentAnimation::isEssential2D() const
{
    const JXEntityAssetCc* entity = getEntity();
    const JXScreenScene3D* screen = entity ? entity->getScreen() : nullptr;
    const auto& scene = screen ? screen->getModel() : nullptr;
    return scene && scene->isEssentialMode() && scene->is2DMode();
}

// ---- Overrides of the component base ----

void JXComponentAnimation::setActive(bool active)
{
    // The flag is stored even without a node, so that a later build can apply it. Turning it off
    // hides the node but does not stop it, and update still passes time on to it.
    JXComponent::setActive(active);
    if (!m_object) return;
    if (active) {
        m_object->play();
        m_object->setVisible(true);
    } else {
        m_object->setVisible(false);
    }
}

float JXComponentAnimation::setGlobalDepth(float depth)
{
    if (m_object) m_object->setGlobalZOrder(depth);
    return JXComponent::setGlobalDepth(depth);
}

float JXComponentAnimation::getDepth() const
{
    if (!m_object) return std::numeric_limits<float>::max();
    return m_3DMode ? m_object->getPositionZ() : static_cast<float>(attributeValue(getAttributeAs<JXAttributeInt>("Depth Order")));
}

void JXComponentAnimation::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    // Matched by pointer against the model's own attribute, not by name, so a true value on
    // another port changes nothing.
    if (!port || !getModel() || port != getModel()->getAttribute("Enabled")) {
        return;
    }
    setActive(value);
    // Each true signal comes through here, even when the component is already active, so play and
    // spawnObjects run again.
    if (m_object && value) m_object->spawnObjects();
}

void JXComponentAnimation::onVec3Signal(JXComponent*, JXBaseAttribute* port, fw::Vec3 value)
{
    // Without a node the value is dropped, whereas setRotation keeps it for the next build.
    if (port && port->getName() == "Rotation 3D" && m_object) {
        m_rotation = value;
        m_object->setRotation3D(value);
    }
}

// ---- Operations for scripts ----

void JXComponentAnimation::setAnimation(const std::shared_ptr<JXModelAnimation>& animation)
{
    // buildAnimationObject sets the visibility from the active flag, so the old node's state is
    // saved here and put back afterwards; with no old node it counts as visible.
    const bool visible = m_object ? m_object->isVisible() : true;
    m_animationModel = animation;
    buildAnimationObject();
    if (m_object && m_animationModel) m_object->setVisible(visible);
}

void JXComponentAnimation::set3DMode(bool on)
{
    if (on == m_3DMode) return;
    m_3DMode = on;
    placeAnimationObject();
}

void JXComponentAnimation::setBillboardMode(int mode)
{
    if (mode == m_billboardMode) return;
    m_billboardMode = mode;
    if (m_3DMode) placeAnimationObject();
}

void JXComponentAnimation::setColor(const fw::Color4F& color)
{
    m_color = color;
    if (m_object) m_object->setColor4F(fw::Color4F(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f));
}

void JXComponentAnimation::setDepth(int depthOrder)
{
    m_depthOrder = depthOrder;
    if (m_object) m_object->setLocalZOrder(depthOrder);
}

void JXComponentAnimation::setPosition(const fw::Vec3& position)
{
    m_position = position;
    if (m_object) m_object->setPosition3D(position * kPointsPerUnit);
}

void JXComponentAnimation::setRotation(const fw::Vec3& rotation)
{
    m_rotation = rotation;
    if (m_object) m_object->setRotation3D(rotation);
}

void JXComponentAnimation::setScale(const fw::Vec2& scale)
{
    m_scale = scale;
    if (m_object) {
        m_object->setScaleX(scale.x);
        m_object->setScaleY(scale.y);
    }
}

// ---- Bounds ----

fw::AABB JXComponentAnimation::pointsBox() const
{
    // Needs a node, so the public bounds methods test m_object first. The box is flat, with z 0 on
    // both sides.
    const fw::Rect box = m_object->getBoundingBox();
    return fw::AABB(fw::Vec3(box.getMinX(), box.getMinY(), 0.0f), fw::Vec3(box.getMaxX(), box.getMaxY(), 0.0f));
}

fw::Rect JXComponentAnimation::getDimensions() const
{
    if (!m_object) return fw::Rect();
    const fw::Rect box = m_object->getBoundingBox();
    // The edges are scaled before the width is taken: -100 to 100 points at scale 0.5 gives -1 to
    // 1, a width of 2.
    const float minX = box.getMinX() * m_scale.x / kPointsPerUnit;
    const float minY = box.getMinY() * m_scale.y / kPointsPerUnit;
    const float maxX = box.getMaxX() * m_scale.x / kPointsPerUnit;
    const float maxY = box.getMaxY() * m_scale.y / kPointsPerUnit;
    return fw::Rect(minX, minY, maxX - minX, maxY - minY);
}

fw::AABB JXComponentAnimation::getLocalAABB() const
{
    if (!m_object) return fw::AABB();
    const fw::AABB box = pointsBox();
    return fw::AABB(box._min / kPointsPerUnit, box._max / kPointsPerUnit);
}

fw::AABB JXComponentAnimation::boxThrough(const fw::Mat4& transform) const
{
    return modelUnitBox(pointsBox(), transform);
}

fw::OBB JXComponentAnimation::orientedBoxThrough(const fw::Mat4& transform) const
{
    return modelUnitOrientedBox(pointsBox(), transform);
}

fw::AABB JXComponentAnimation::getTransformedAABB() const
{
    // Relative to the node's parent, which in 3D mode is the billboard or wrapper and not the
    // entity.
    return m_object ? boxThrough(m_object->getNodeToParentTransform()) : fw::AABB();
}

fw::AABB JXComponentAnimation::getWorldAABB() const
{
    return m_object ? boxThrough(m_object->getNodeToWorldTransform()) : fw::AABB();
}

fw::OBB JXComponentAnimation::getTransformedOBB() const
{
    return m_object ? orientedBoxThrough(m_object->getNodeToParentTransform()) : fw::OBB(fw::AABB());
}

fw::OBB JXComponentAnimation::getWorldOBB() const
{
    // Without a node the result is built from a default AABB, not reported as an error.
    return m_object ? orientedBoxThrough(m_object->getNodeToWorldTransform()) : fw::OBB(fw::AABB());
}
