#pragma once
// A UI control: components of a 3D scene designate it by its "Name" and receive its presses.
// Nothing of its own.
#include "JXModelObjectButton.h"

#include <memory>
#include <string>

class JXModelObjectButtonControl : public JXModelObjectButton {
    JX_MODEL_IDENTITY(JXModelObjectButtonControl, JXModelObjectButton)
    JX_MODEL_CLONE(JXModelObjectButtonControl)

public:
    static std::shared_ptr<JXModelObjectButtonControl> create()
    {
        return makeModel<JXModelObjectButtonControl>("Control Button");
    }

protected:
    explicit JXModelObjectButtonControl(const std::string& name) : JXModelObjectButton(name) {}
    JXModelObjectButtonControl(const JXModelObjectButtonControl& source) : JXModelObjectButton(source) {}
};
