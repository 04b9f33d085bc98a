#pragma once
// A sound on/off button: its image is named "Sound is ON" (the sound-on look) and its pressed
// image "Sound is OFF" (the sound-off look).
#include "JXModelObjectButton.h"

#include <memory>
#include <string>

class JXModelObjectButtonSoundControl : public JXModelObjectButton {
    JX_MODEL_IDENTITY(JXModelObjectButtonSoundControl, JXModelObjectButton)
    JX_MODEL_CLONE(JXModelObjectButtonSoundControl)

public:
    static std::shared_ptr<JXModelObjectButtonSoundControl> create()
    {
        return makeModel<JXModelObjectButtonSoundControl>("Audio Button");
    }

protected:
    explicit JXModelObjectButtonSoundControl(const std::string& name);
    JXModelObjectButtonSoundControl(const JXModelObjectButtonSoundControl& source);
};
