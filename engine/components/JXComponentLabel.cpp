/*
 * Builds a bitmap-font label from the model's attributes and puts it under the owning entity in
 * one of three forms. On attach the attributes are copied into members; buildLabel then creates
 * the label, sets its look and transform, and hands it to placeLabel, which may put a wrapper
 * around it. Position, rotation and scale go on the label itself, not on the wrapper. Visibility
 * and removal act on the outermost node, which is the wrapper if there is one. Later text, font
 * and position calls change the existing label without rebuilding it.
 */
#include "JXComponentLabel.h"

#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeInt.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXBillboardMode.h"
#include "JXEntityAssetCc.h"
#include "JXMath.h"
#include "JXModelComponentLabel.h"
#include "JXModelController.h"
#include "JXModelFont.h"
#include "JXModelScene.h"
#include "JXScreenScene3D.h"
#include "JXSprite3D.h"

#include "3d/BillBoard.h"
#include "label/Label.h"

#include <cctype>
#include <cstdint>
#include <limits>

namespace {

// Node units per model unit: a model position of 2 becomes 100 on the node, and sizes read back
// are divided by the same factor.
constexpr float kLabelPointsPerUnit = 50.0f;

// A text alignment with the anchor that goes with it, so that the aligned edge of the label sits
// on its position: anchor 0 puts the left edge there, 1 the right edge.
struct HorizontalChoice {
    fw::TextHAlignment alignment;
    float anchor;
};

struct VerticalChoice {
    fw::TextVAlignment alignment;
    float anchor;
};

// Any other text, an empty one included, means centred.
HorizontalChoice horizontalChoice(const std::string& text)
{
    if (text == "kCCTextAlignmentLeft") return {fw::TextHAlignment::LEFT, 0.0f};
    if (text == "kCCTextAlignmentRight") return {fw::TextHAlignment::RIGHT, 1.0f};
    return {fw::TextHAlignment::CENTER, 0.5f};
}

// The anchor counts upwards from the bottom edge, so top is 1 and bottom is 0. Unknown text is
// centred here too.
VerticalChoice verticalChoice(const std::string& text)
{
    if (text == "kCCTextAlignmentTop") return {fw::TextVAlignment::TOP, 1.0f};
    if (text == "kCCTextAlignmentBottom") return {fw::TextVAlignment::BOTTOM, 0.0f};
    return {fw::TextVAlignment::CENTER, 0.5f};
}

// The leading decimal digits as an unsigned number (wrapping like an unsigned parse); 0 without
// digits.
std::uint32_t leadingUnsigned(const std::string& text)
{
    std::uint32_t value = 0;
    // "42x" gives 4, then 42, and stops at the x. A sign or a leading space stops it at once, so
    // "-5" gives 0.
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

// Drops the fraction instead of rounding: 127.9 becomes 127.
std::uint8_t truncatedChannel(float value)
{
    return static_cast<std::uint8_t>(truncateTowardZero(value));
}

} // namespace

JXComponentLabel::JXComponentLabel()
{
    createJsObject("ComponentLabel");
}

JXComponentLabel::~JXComponentLabel()
{
    releaseNodes();
}

// Detaches the outermost node only, since a wrapped label leaves the entity together with its
// wrapper. The references are given up after that, and the cleared pointers make a second call
// harmless.
void JXComponentLabel::releaseNodes()
{
    if (m_container) {
        m_container->removeFromParent();
    } else if (m_label) {
        m_label->removeFromParent();
    }
    if (m_label) m_label->release();
    if (m_container) m_container->release();
    m_label = nullptr;
    m_container = nullptr;
}

std::string JXComponentLabel::modelText(const char* name) const
{
    return attributeValue(getAttributeAs<JXAttributeStringList>(name));
}

// ---- Overrides of the component base ----

void JXComponentLabel::attachToCompound(JXCompound* compound)
{
    JXComponent::attachToCompound(compound);
    if (!getEntity()) {
        return;  // no owning asset entity: nothing to place the label under
    }
    readAttachValues();
    buildLabel();
}

void JXComponentLabel::readAttachValues()
{
    m_position = attributeValue(getAttributeAs<JXAttributeVector3D>("Position"));
    m_rotation = attributeValue(getAttributeAs<JXAttributeVector3D>("Rotation"));
    m_scale = attributeValue(getAttributeAs<JXAttributeVector3D>("Scale"));
    m_color = attributeValue(getAttributeAs<JXAttributeColor>("Color"));
    m_3DMode = attributeValue(getAttributeAs<JXAttributeBool>("3D Mode"));
    m_billboardMode = JXBillboardMode::fromText(modelText("Billboard Mode"));
    m_depthOrder = attributeValue(getAttributeAs<JXAttributeInt>("Depth Order"));
}

// Hiding the wrapper hides the label inside it, so one node is enough. With no label built, just
// the base state changes.
void JXComponentLabel::setActive(bool active)
{
    JXComponent::setActive(active);
    if (m_container) {
        m_container->setVisible(active);
    } else if (m_label) {
        m_label->setVisible(active);
    }
}

float JXComponentLabel::setGlobalDepth(float depth)
{
    if (m_label) {
        for (fw::Node* glyph : m_label->getChildren()) glyph->setGlobalZOrder(depth);
    }
    return JXComponent::setGlobalDepth(depth);
}

float JXComponentLabel::getDepth() const
{
    return m_container ? m_container->getPositionZ() : std::numeric_limits<float>::max();
}

void JXComponentLabel::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    // Compared by identity with the model's own attribute, so a port of the same name on another
    // model does not switch this label.
    if (port && getModel() && port == getModel()->getAttribute("Enabled")) {
        setActive(value);
    }
}

// ---- Building ----

void JXComponentLabel::buildLabel()
{
    // Drops the nodes of an earlier build first, so that attaching again does not leave two labels
    // under the entity.
    releaseNodes();
    auto model = std::dynamic_pointer_cast<JXModelComponentLabel>(getModel());
    std::shared_ptr<JXModelFont> font = model ? model->getFont() : nullptr;
    if (!font) {
        return;
    }
    // The "0" is just a starting string; the model's text replaces it below.
    m_label = fw::Label::createWithBMFont(font->getPath(), "0", fw::TextHAlignment::LEFT, 0, fw::Vec2::ZERO);
    if (!m_label) {
        return;
    }
    // This reference is the one releaseNodes gives back; it keeps the label alive even while it
    // has no parent.
    m_label->retain();
    m_label->setString(attributeValue(getAttributeAs<JXAttributeString>("Text")));
    m_label->setColor(fw::Color3B(truncatedChannel(m_color.r), truncatedChannel(m_color.g), truncatedChannel(m_color.b)));
    m_label->setCameraMask(getEntity()->getCameraMask(), true);
    m_label->setPosition3D(m_position * kLabelPointsPerUnit);
    m_label->setRotationQuat(quaternionFromEuler(m_rotation));
    m_label->setScaleX(m_scale.x);
    m_label->setScaleY(m_scale.y);
    m_label->setScaleZ(m_scale.z);
    applyAlignment();
    placeLabel();
    // Comes last because setActive works on the outermost node, which is known only after
    // placeLabel.
    setActive(attributeValue(getAttributeAs<JXAttributeBool>("Enabled")));
}

// Needs an existing label. The alignment arranges the lines inside the text box, while the anchor
// decides which point of the box stands on the label's position.
void JXComponentLabel::applyAlignment()
{
    const HorizontalChoice horizontal = horizontalChoice(modelText("Horizontal Alignment"));
    const VerticalChoice vertical = verticalChoice(modelText("Vertical Alignment"));
    m_label->setAlignment(horizontal.alignment, vertical.alignment);
    m_label->setAnchorPoint(fw::Vec2(horizontal.anchor, vertical.anchor));
}

// False as soon as the entity, its screen or the scene model is missing; otherwise both scene
// flags must be set.
bool JXComponentLabel::isEssential2D() const
{
    const JXEntityAssetCc* entity = getEntity();
    const JXScreenScene3D* screen = entity ? entity->getScreen() : nullptr;
    const auto& scene = screen ? screen->getModel() : nullptr;
    return scene && scene->isEssentialMode() && scene->is2DMode();
}

// Expects a label and an entity, which buildLabel and attachToCompound have checked. Flat labels
// become direct children and leave m_container null, which the other methods take as the sign that
// there is no wrapper.
void JXComponentLabel::placeLabel()
{
    JXEntityAssetCc* entity = getEntity();
    if (!m_3DMode) {
        entity->addChild(m_label, m_depthOrder);
        return;
    }
    const bool essential2D = isEssential2D();
    // An essential 2D scene gets the sprite wrapper even when a billboard mode is set.
    if (m_billboardMode != JXBillboardMode::kNone && !essential2D) {
        const auto mode = m_billboardMode == JXBillboardMode::kPoint ? fw::BillBoard::Mode::VIEW_POINT_ORIENTED
                                                                       : fw::BillBoard::Mode::VIEW_PLANE_ORIENTED;
        m_container = fw::BillBoard::create(mode);
        entity->addChild(m_container, m_depthOrder);
    } else {
        JXSprite3D* wrapper = JXSprite3D::create();
        wrapper->setLightMask(entity->getScreen() ? 1u : 2u);
        // Back faces are culled only for a one-sided label outside an essential 2D scene.
        wrapper->cullFaceEnabled = !attributeValue(getAttributeAs<JXAttributeBool>("2 Sided")) && !essential2D;
        wrapper->cullFaceByCommands = false;
        if (!entity->getScreen() || essential2D) wrapper->setForce2DQueueNoDepth();
        m_container = wrapper;
        // The sibling order comes from the depth position here, not from "Depth Order": a z of 1.5
        // gives 75, and a fraction left after scaling is cut off.
        entity->addChild(m_container, truncateTowardZero(m_position.z * kLabelPointsPerUnit));
    }
    m_container->retain();
    // The label is not a child yet, so this does not reach it; it got the same mask in buildLabel.
    m_container->setCameraMask(entity->getCameraMask(), true);
    m_container->addChild(m_label);
}

// ---- Operations for scripts ----

void JXComponentLabel::setText(const std::string& text)
{
    if (m_label) m_label->setString(text);
}

void JXComponentLabel::setFont(const std::string& fontId)
{
    const auto font = JXModelController::getInstance()->getFont(static_cast<std::int32_t>(leadingUnsigned(fontId)));
    if (font && m_label) m_label->setBMFontFilePath(font->getPath(), fw::Vec2::ZERO, 0.0f);
}

void JXComponentLabel::setPosition(const fw::Vec2& position)
{
    setPosition(fw::Vec3(position.x, position.y, m_position.z));
}

void JXComponentLabel::setPosition(const fw::Vec3& position)
{
    m_position = position;
    if (m_label) m_label->setPosition3D(m_position * kLabelPointsPerUnit);
}

// Minimum and size are converted separately: a box from 100 to 300 in x gives a minimum of 2 and a
// width of 4.
fw::Rect JXComponentLabel::getDimensions() const
{
    if (!m_label) return fw::Rect();
    const fw::Rect box = m_label->getBoundingBox();
    const float minX = box.getMinX() / kLabelPointsPerUnit;
    const float minY = box.getMinY() / kLabelPointsPerUnit;
    return fw::Rect(minX, minY, box.getMaxX() / kLabelPointsPerUnit - minX, box.getMaxY() / kLabelPointsPerUnit - minY);
}

// Moves the label by half the box towards the aligned edge, where its anchor lies, so the box
// stays centred on the old spot. A left-aligned label at x 0 with width 4 moves to -100 and covers
// -100 to 100. Centred directions need no shift. The shift starts from the node's current
// position, and m_position is left unchanged.
void JXComponentLabel::alignText(float width, float height)
{
    if (!m_label) return;
    float x = m_label->getPositionX();
    float y = m_label->getPositionY();
    const std::string horizontal = modelText("Horizontal Alignment");
    if (horizontal == "kCCTextAlignmentLeft") {
        m_label->setOverflow(fw::Label::Overflow::CLAMP);
        x -= width * kLabelPointsPerUnit * 0.5f;
    } else if (horizontal == "kCCTextAlignmentRight") {
        x += width * kLabelPointsPerUnit * 0.5f;
    }
    const std::string vertical = modelText("Vertical Alignment");
    if (vertical == "kCCTextAlignmentTop") {
        y += height * kLabelPointsPerUnit * 0.5f;
    } else if (vertical == "kCCTextAlignmentBottom") {
        y -= height * kLabelPointsPerUnit * 0.5f;
    }
    m_label->setPosition(x, y);
    m_label->setDimensions(width * kLabelPointsPerUnit, height * kLabelPointsPerUnit);
}
