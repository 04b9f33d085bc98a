/*
 * Binds a control to its manipulator model and caches whether the style is absolute, so a later
 * style change shows only after setModel runs again.
 */
#include "JXPObjectManipulator.h"

#include "JXModelObjectManipulator.h"

void JXPObjectManipulator::setModel(std::shared_ptr<JXModelObjectManipulator> manipulator)
{
    model = std::move(manipulator);
    if (model) {
        absolute = model->getControlStyle() == "kControlStyleAbsolute";
    }
}

float JXPObjectManipulator::getSensitivity() const { return model ? model->getSensitivity() : 0.0f; }

void JXPObjectManipulator::setControlValue(float value) { (void)value; }
