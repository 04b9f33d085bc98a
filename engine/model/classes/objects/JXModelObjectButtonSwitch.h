#pragma once
// An on/off switch of the 2D game field's input controller; its "Action" defaults to
// "kInputControllerActionButton".
#include "JXModelObjectButton.h"

#include <memory>
#include <string>

class JXModelObjectButtonSwitch : public JXModelObjectButton {
    JX_MODEL_IDENTITY(JXModelObjectButtonSwitch, JXModelObjectButton)
    JX_MODEL_CLONE(JXModelObjectButtonSwitch)

public:
    static std::shared_ptr<JXModelObjectButtonSwitch> create()
    {
        return makeModel<JXModelObjectButtonSwitch>("Switch Button");
    }

protected:
    explicit JXModelObjectButtonSwitch(const std::string& name);
    JXModelObjectButtonSwitch(const JXModelObjectButtonSwitch& source) : JXModelObjectButton(source) {}
};
