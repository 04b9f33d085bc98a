/*
 * Turns a stroke into one controller action: onTouchBegan claims a touch and stores its start
 * point and time, onTouchMoved measures each move against that pair, and endSwipe clears it. The
 * zeroed start point doubles as the flag for no swipe, so the rest of a finished touch is ignored.
 */
#include "JXPObjectSwipeControl.h"

#include "JXInputControllerAccess.h"
#include "JXModelObjectSwipeControl.h"
#include "JXObjectModelHolder.h"
#include "JXTouchArea.h"
#include "base/Clock.h"
#include "input/Touch.h"

JXPObjectSwipeControl::JXPObjectSwipeControl(std::shared_ptr<JXModelObjectSwipeControl> model)
{
    init();
    setModel(std::move(model));
    // Registered last, once the model and position that a touch is tested against are in place.
    registerTouchListener(1);
}

void JXPObjectSwipeControl::setModel(std::shared_ptr<JXModelObjectSwipeControl> model)
{
    m_model = std::move(model);
    if (m_model) {
        setPosition(m_model->getPosition(0.0f, 0));
        setUserObject(JXObjectModelHolder::create(m_model));
    } else {
        setPosition(fw::Vec2(0.0f, 0.0f));
        setUserObject(nullptr);
    }
}

bool JXPObjectSwipeControl::onTouchBegan(fw::Touch* touch, fw::Event* event)
{
    (void)event;
    if (!touch || !m_model || !isInTouchArea(*this, *m_model, *touch)) {
        return false;
    }
    m_startPoint = touch->getLocationInView();
    m_startTime = fw::steadyTicks100ns();
    return true;
}

void JXPObjectSwipeControl::onTouchMoved(fw::Touch* touch, fw::Event* event)
{
    (void)event;
    if (!touch || !isSwiping()) {
        return;
    }
    // Time is tested before distance, so a stroke of 40 points that arrives too late is dropped.
    if (fw::steadyTicks100ns() - m_startTime >= kMaxStrokeTicks) {
        endSwipe();
        return;
    }
    const int action = actionFor(touch->getLocationInView() - m_startPoint);
    if (action == 0) {
        return;
    }
    // The stroke is used up before the controller is looked up; without a controller it is lost,
    // not retried.
    endSwipe();
    if (JXInputControllerAccess* controller = JXInputControllerAccess::getInstance()) {
        controller->notifyAction(this, action, 0);
    }
}

void JXPObjectSwipeControl::onTouchEnded(fw::Touch* touch, fw::Event* event)
{
    (void)touch;
    (void)event;
    endSwipe();
}

void JXPObjectSwipeControl::endSwipe()
{
    m_startPoint = fw::Vec2(0.0f, 0.0f);
    m_startTime = 0;
}

// View coordinates: a positive y is downwards on the screen.
int JXPObjectSwipeControl::actionFor(const fw::Vec2& delta)
{
    // The comparisons are strict: (31, -80) gives 14, while (30, 30) gives 0.
    if (delta.x > kMinStroke) return kActionRight;
    if (delta.x < -kMinStroke) return kActionLeft;
    if (delta.y > kMinStroke) return kActionDown;
    if (delta.y < -kMinStroke) return kActionUp;
    return 0;
}
