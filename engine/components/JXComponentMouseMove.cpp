/*
 * Turns each mouse move into one vector signal on the compound, measured against the window height
 * of that moment.
 */
#include "JXComponentMouseMove.h"

#include "JXCompound.h"
#include "app/Director.h"
#include "input/EventMouse.h"

JXComponentMouseMove::~JXComponentMouseMove() = default;

void JXComponentMouseMove::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    registerMouseListener(1);
}

void JXComponentMouseMove::onMouseMove(fw::EventMouse* event)
{
    if (JXCompound* compound = getCompound()) {
        // Fetched per event, not cached: at a height of 600 a cursor y of 100 goes out as 500.
        const float height = fw::Director::getInstance()->getWinSize().height;
        compound->emitSignalVec2(this, getAttribute("Position"),
                                 fw::Vec2(event->getCursorX(), height - event->getCursorY()));
    }
}
