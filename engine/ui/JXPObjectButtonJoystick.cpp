/*
 * Turns finger drags into movement for the input controller. onTouchBegan claims a touch and keeps
 * its start point, then each move goes to moveAbsolute or moveRelative, which flip and turn the
 * drag before scaling it. The stick vector is kept up to date even when there is no controller to
 * receive it.
 */
#include "JXPObjectButtonJoystick.h"

#include "JXInputControllerAccess.h"
#include "JXModelObjectManipulator.h"
#include "JXTouchArea.h"
#include "input/Touch.h"

namespace {
constexpr float kButtonJoystickDegreesToRadians = 0.017453292f;
// Each absolute-style step drags the characters by sensitivity x step x 0.1.
constexpr float kAbsoluteScale = 0.1f;
// The relative style's move vector is sensitivity x drag x 0.01.
constexpr float kRelativeScale = 0.01f;

// In view coordinates y grows downwards; the characters' y grows upwards.
fw::Vec2 upright(const fw::Vec2& viewDelta) { return fw::Vec2(viewDelta.x, -viewDelta.y); }
}  // namespace

JXPObjectButtonJoystick* JXPObjectButtonJoystick::create(const std::shared_ptr<JXModelObjectManipulator>& model)
{
    auto* joystick = new JXPObjectButtonJoystick();
    joystick->init();
    joystick->autorelease();
    // The listener may come before the model, because onTouchBegan refuses touches while there is
    // none.
    joystick->registerTouchListener(1);
    joystick->setModel(model);
    return joystick;
}

void JXPObjectButtonJoystick::setModel(std::shared_ptr<JXModelObjectManipulator> model)
{
    JXPObjectManipulator::setModel(std::move(model));
    if (getModel()) {
        setPosition(getModel()->getPosition(0.0f, 0));
    }
}

bool JXPObjectButtonJoystick::onTouchBegan(fw::Touch* touch, fw::Event* event)
{
    (void)event;
    if (!touch || !getModel() || !isInTouchArea(*this, *getModel(), *touch)) {
        return false;
    }
    m_startPoint = touch->getLocationInView();
    return true;
}

void JXPObjectButtonJoystick::onTouchMoved(fw::Touch* touch, fw::Event* event)
{
    (void)event;
    if (!touch || !getModel()) {
        return;
    }
    if (isAbsolute()) {
        moveAbsolute(*touch);
    } else {
        moveRelative(*touch);
    }
}

void JXPObjectButtonJoystick::onTouchEnded(fw::Touch* touch, fw::Event* event)
{
    (void)touch;
    (void)event;
    if (JXInputControllerAccess* controller = JXInputControllerAccess::getInstance()) {
        // Sent in both styles.
        controller->setMoveVector(fw::Vec2(0.0f, 0.0f));
    }
    if (!isAbsolute()) {
        m_stickVector = fw::Vec2(0.0f, 0.0f);
    }
}

fw::Vec2 JXPObjectButtonJoystick::rotated(const fw::Vec2& v) const
{
    // Needs a model, which onTouchMoved has checked. The y flip must come before the turn; in the
    // other order the same angle would turn the drag the opposite way.
    return v.rotateByAngle(fw::Vec2(0.0f, 0.0f), getModel()->getRotation(0.0f, 0) * kButtonJoystickDegreesToRadians);
}

void JXPObjectButtonJoystick::moveAbsolute(const fw::Touch& touch)
{
    const fw::Vec2 delta = rotated(upright(touch.getLocationInView() - touch.getPreviousLocationInView()));
    const float s = getSensitivity();
    // With sensitivity 2 and no rotation, a step of 10 right and 10 up becomes (2, 2).
    const fw::Vec2 step(s * delta.x * kAbsoluteScale, s * delta.y * kAbsoluteScale);
    m_stickVector += step;
    if (JXInputControllerAccess* controller = JXInputControllerAccess::getInstance()) {
        controller->moveCharacters(step.x, step.y);
    }
}

void JXPObjectButtonJoystick::moveRelative(const fw::Touch& touch)
{
    const fw::Vec2 d = rotated(upright(touch.getLocationInView() - m_startPoint));
    // Replaces the vector instead of adding to it, so moving back to the start point gives zero.
    // With sensitivity 2, a drag of 50 to the right gives 1.0.
    m_stickVector = d * (getSensitivity() * kRelativeScale);
    if (JXInputControllerAccess* controller = JXInputControllerAccess::getInstance()) {
        controller->setMoveVector(m_stickVector);
    }
}
