#pragma once
// An on-screen button of an entity or a scene (see JXBaseModelComponentUIButton for its data).
#include "JXBaseModelComponentUIButton.h"

#include <memory>
#include <string>

class JXModelComponentUIButton : public JXBaseModelComponentUIButton {
    JX_MODEL_IDENTITY(JXModelComponentUIButton, JXBaseModelComponentUIButton)
    JX_MODEL_CLONE(JXModelComponentUIButton)

public:
    static std::shared_ptr<JXModelComponentUIButton> create()
    {
        return makeModel<JXModelComponentUIButton>("UI Button");
    }

protected:
    explicit JXModelComponentUIButton(const std::string& name) : JXBaseModelComponentUIButton(name) {}
    JXModelComponentUIButton(const JXModelComponentUIButton& source) : JXBaseModelComponentUIButton(source) {}
};
