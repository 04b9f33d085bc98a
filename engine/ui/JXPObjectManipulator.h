#pragma once
// Base of the controls that steer the characters continuously (the on-screen joystick, the tilt
// control): a node bound to its manipulator model, answering how sensitive the control is and
// whether its style is absolute ("Control Style" "kControlStyleAbsolute", compared whole).
#include "scene/Node.h"

#include <memory>

class JXModelObjectManipulator;

class JXPObjectManipulator : public fw::Node {
public:
    // An empty model; not absolute.
    JXPObjectManipulator() = default;

    // Keeps the model. A model recomputes the absolute style; an empty one leaves it as it was.
    virtual void setModel(std::shared_ptr<JXModelObjectManipulator> model);
    // The model's "Sensitivity"; 0 without a model.
    virtual float getSensitivity() const;
    // Takes one value and does nothing; no control uses it.
    virtual void setControlValue(float value);

    bool isAbsolute() const { return absolute; }
    const std::shared_ptr<JXModelObjectManipulator>& getModel() const { return model; }

private:
    std::shared_ptr<JXModelObjectManipulator> model;
    bool absolute = false;
};
