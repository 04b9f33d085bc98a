#pragma once
// Generated half of the UI-button component model (no class identity of its own): what drives
// the button ("UI Buttons": "kNone", "kScreen" for touches anywhere, any other text two engine
// actions of the input controller), its "Enabled" switch (on by default) and its two outputs.
#include "JXModelComponent.h"

#include <string>

class JXAttributeBool;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelComponentUIButton : public JXModelComponent {
public:
    std::string getUIButtons() const;
    bool isEnabled() const;

protected:
    explicit JXBaseModelComponentUIButton(const std::string& name);
    JXBaseModelComponentUIButton(const JXBaseModelComponentUIButton& source);

private:
    static const JXAttributeRow<JXBaseModelComponentUIButton> kAttributes[];

    JXAttributeStringList* m_uiButtons = nullptr;
    JXAttributeBool* m_enabled = nullptr;
    JXAttributeBool* m_pressed = nullptr;
    JXAttributeBool* m_released = nullptr;
};
