/*
 * Runs a slide between two input callbacks: the press disables the owner and exchanges the first
 * Box2D fixture of its body, the release undoes both. Two flags carry the state: the component's
 * active flag means that a slide is running, while the pressed flag follows the button, so that
 * update can start a slide which the press itself could not. The model has to be set before the
 * node, because setNode reads the animation from it. The density read from the replaced fixture
 * serves both the slide outline and the one put back at the end.
 */
#include "JXComponentSlide.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeShape.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXBaseModelObject.h"
#include "JXInputControllerAccess.h"
#include "JXModelAnimation.h"
#include "JXModelComponentSlide.h"
#include "JXModelPolygon.h"
#include "JXModelSound.h"
#include "JXAnimationNode.h"
#include "JXFieldObject.h"
#include "JXSound.h"

#include <box2d/box2d.h>

#include <cstdint>

namespace {

constexpr int kSlidePressedAction = 11;
constexpr int kReleasedAction = 12;
constexpr int kSlideSoundKind = 1;

// A new fixture of the outline at the owner's scale and the given density, carrying the owner as
// its object; null when the outline makes no shape.
b2Fixture* addFixture(b2Body& body, const JXModelPolygon& shape, JXFieldObject& owner, float density)
{
    b2FixtureDef definition = shape.createFixtureDef(owner.getScaleX(), owner.getScaleY());
    if (!definition.shape) {
        return nullptr;
    }
    definition.userData.pointer = reinterpret_cast<std::uintptr_t>(&owner);
    definition.density = density;
    b2Fixture* fixture = body.CreateFixture(&definition);
    // CreateFixture clones the shape into the body, so the one made by createFixtureDef still has
    // to be deleted here.
    delete definition.shape;
    return fixture;
}

// Compares addresses only and does not read through the given pointer, which may belong to a
// fixture already destroyed together with its body.
bool bodyHolds(const b2Body& body, const b2Fixture* fixture)
{
    for (const b2Fixture* held = body.GetFixtureList(); held; held = held->GetNext()) {
        if (held == fixture) {
            return true;
        }
    }
    return false;
}

}  // namespace

JXComponentSlide::JXComponentSlide() = default;

JXComponentSlide::~JXComponentSlide()
{
    if (controller) {
        // The callbacks capture this component as a plain pointer, so they have to go before it
        // does.
        controller->removeActionCallbacks(this);
        controller->release();
        controller = nullptr;
    }
    if (slideNode) {
        slideNode->release();
        slideNode = nullptr;
    }
    delete slideSound;
    slideSound = nullptr;
}

JXFieldObject* JXComponentSlide::getOwner() const { return dynamic_cast<JXFieldObject*>(getNode()); }

void JXComponentSlide::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    // With a controller already held, a second call registers nothing, so neither callback is
    // added twice.
    if (modelAttributeValue<JXAttributeStringList>(model, "Event") == "kEventButton" && !controller) {
        controller = JXInputControllerAccess::getInstance();
        if (controller) {
            controller->retain();
            controller->addActionCallback(kSlidePressedAction, this, [this](fw::Node* node) { beginSlide(node); }, 0);
            controller->addActionCallback(kReleasedAction, this, [this](fw::Node* node) { endSlide(node); }, 0);
        }
    }
    const auto slide = modelCast<JXModelComponentSlide>(model);
    if (const std::shared_ptr<JXModelSound> sound = slide ? slide->getSlideSound() : nullptr; sound && !slideSound) {
        slideSound = new JXSound(sound, kSlideSoundKind);
    }
}

void JXComponentSlide::setNode(fw::Node* node)
{
    JXComponent::setNode(node);
    JXFieldObject* owner = getOwner();
    const auto animation = modelAttributeValue<JXAttributeAnimation>(getModel(), "Animation");
    if (!owner || !animation || slideNode) {
        return;
    }
    slideNode = JXAnimationNode::create(animation, owner, true);
    if (!slideNode) {
        return;
    }
    slideNode->setLocalZOrder(owner->getLocalZOrder());
    owner->addChild(slideNode);
    // A reference besides the parent's: the pointer stays valid for update and the destructor even
    // after the owner has dropped the child.
    slideNode->retain();
    slideNode->setVisible(false);
}

void JXComponentSlide::beginSlide(fw::Node*)
{
    JXFieldObject* owner = getOwner();
    if (!owner || owner->getState() == JXPObject::kStateDead || owner->getState() == JXPObject::kStateRemove) {
        return;
    }
    pressed = true;
    // A running slide has disabled the owner itself, so a second press also ends here and the
    // fixtures are not exchanged twice.
    if (!owner->isEnabled()) {
        return;  // another component drives the owner: the update tries again
    }
    setActive(true);
    owner->setEnabled(false);
    owner->setVisible(true);
    swapInSlideFixture(*owner);
    if (slideSound) {
        slideSound->play(false, false);
    }
}

void JXComponentSlide::swapInSlideFixture(JXFieldObject& owner)
{
    b2Body* body = owner.getBody();
    if (!body) {
        return;
    }
    // The outlines swapped in keep the body's density: Box2D leaves a dynamic body whose fixtures
    // have none without mass, and gravity then no longer moves it.
    if (b2Fixture* first = body->GetFixtureList()) {
        // Box2D puts new fixtures at the head of the list, so this is the latest one made; others
        // behind it stay. Its density has to be read before the destroy frees it.
        ownDensity = first->GetDensity();
        body->DestroyFixture(first);
    }
    if (const auto shape = modelAttributeValue<JXAttributeShape>(getModel(), "Collision Shape")) {
        slideFixture = addFixture(*body, *shape, owner, ownDensity);
    }
}

void JXComponentSlide::endSlide(fw::Node*)
{
    // Cleared even when no slide runs, which cancels a press still waiting for the owner.
    pressed = false;
    JXFieldObject* owner = getOwner();
    if (!isSliding() || !owner) {
        return;
    }
    setActive(false);
    owner->setEnabled(true);
    restoreOwnFixture(*owner);
    if (slideSound) {
        slideSound->stop();
    }
}

void JXComponentSlide::restoreOwnFixture(JXFieldObject& owner)
{
    b2Body* body = owner.getBody();
    // A body built again since the start no longer holds the slide fixture.
    if (body && slideFixture && bodyHolds(*body, slideFixture)) {
        body->DestroyFixture(slideFixture);
    }
    slideFixture = nullptr;
    const std::shared_ptr<JXModelPolygon> shape = owner.getModel() ? owner.getModel()->getCollisionShape() : nullptr;
    if (body && shape) {
        addFixture(*body, *shape, owner, ownDensity);
    }
}

void JXComponentSlide::update(float)
{
    // The node follows the flag here, not in beginSlide, so the animation appears with the first
    // update after the press.
    if (slideNode) {
        slideNode->setVisible(isSliding());
    }
    JXFieldObject* owner = getOwner();
    // A press in the middle of a jump leaves pressed true and no slide running; the first update
    // that finds the owner enabled again starts it, unless the release came first.
    if (!isSliding() && pressed && owner && owner->isEnabled()) {
        beginSlide(nullptr);
    }
}

void JXComponentSlide::onOwnerStateChange()
{
    JXFieldObject* owner = getOwner();
    if (!owner || (owner->getState() != JXPObject::kStateDead && owner->getState() != JXPObject::kStateRemove)) {
        return;
    }
    // Unlike endSlide, this neither enables the owner nor rebuilds its outline. Clearing pressed
    // keeps update from starting the slide again.
    if (isSliding()) {
        pressed = false;
        setActive(false);
        if (slideNode) {
            slideNode->setVisible(false);
        }
    }
    if (slideSound) {
        slideSound->stop();
    }
}
