/*
 * Narrows the mouse events its listener receives to the one button the model names and passes them
 * on as bool signals, looking up the compound again at every send.
 */
#include "JXComponentMouseButton.h"

#include "JXCompound.h"
#include "JXModelComponentMouseButton.h"
#include "input/EventMouse.h"

JXComponentMouseButton::~JXComponentMouseButton() = default;

void JXComponentMouseButton::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    registerMouseListener(1);
}

bool JXComponentMouseButton::isOwnButton(const fw::EventMouse* event) const
{
    const auto model = modelCast<JXModelComponentMouseButton>(getModel());
    // With no model of the mouse-button type the comparison falls back to 0, so the component
    // still answers to one button.
    return event->getMouseButton() == (model ? model->getMouseButton() : 0);
}

void JXComponentMouseButton::send(const char* output, bool value)
{
    if (JXCompound* compound = getCompound()) {
        compound->emitSignalBool(this, getAttribute(output), value);
    }
}

void JXComponentMouseButton::onMouseDown(fw::EventMouse* event)
{
    if (isOwnButton(event)) {
        send("Pressed", true);
    }
}

void JXComponentMouseButton::onMouseUp(fw::EventMouse* event)
{
    if (isOwnButton(event)) {
        send("Released", true);
        send("Pressed", false);
    }
}
