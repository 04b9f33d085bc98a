/*
 * Forwards each wheel event as a single vector signal, both axes together and unscaled; the
 * compound is looked up per event, so without one the event is dropped.
 */
#include "JXComponentMouseScroll.h"

#include "JXCompound.h"
#include "input/EventMouse.h"

JXComponentMouseScroll::~JXComponentMouseScroll() = default;

void JXComponentMouseScroll::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    registerMouseListener(1);
}

void JXComponentMouseScroll::onMouseScroll(fw::EventMouse* event)
{
    if (JXCompound* compound = getCompound()) {
        compound->emitSignalVec2(this, getAttribute("Scroll"), fw::Vec2(event->getScrollX(), event->getScrollY()));
    }
}
