#pragma once
// One keyboard key of an entity: "Pressed" follows the key down and up, "Released" fires when it
// goes up. "Button" holds the editor's key code (Qt's key numbering, 0x20 the space bar); the
// runtime translates it into the framework's key code.
#include "JXModelComponent.h"

#include <cstdint>
#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeKey;
template <class Model> class JXAttributeRow;

class JXModelComponentKeyButton : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentKeyButton, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentKeyButton)

public:
    static std::shared_ptr<JXModelComponentKeyButton> create()
    {
        return makeModel<JXModelComponentKeyButton>("Keyboard Button");
    }

    // The editor's key code, as stored.
    std::int32_t getButton() const;

protected:
    explicit JXModelComponentKeyButton(const std::string& name);
    JXModelComponentKeyButton(const JXModelComponentKeyButton& source);

private:
    static const JXAttributeRow<JXModelComponentKeyButton> kAttributes[];

    JXAttributeBool* m_pressed = nullptr;
    JXAttributeBool* m_released = nullptr;
    JXAttributeKey* m_button = nullptr;
};
