#pragma once
// One mouse button of an entity: "Pressed" follows the button down and up, "Released" fires when
// it goes up. "Mouse Buttons" holds the button's number in the framework's numbering, as text.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelComponentMouseButton : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentMouseButton, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentMouseButton)

public:
    static std::shared_ptr<JXModelComponentMouseButton> create()
    {
        return makeModel<JXModelComponentMouseButton>("Mouse Button");
    }

    // The leading decimal number of "Mouse Buttons"; 0 when the text does not begin with one.
    int getMouseButton() const;

protected:
    explicit JXModelComponentMouseButton(const std::string& name);
    JXModelComponentMouseButton(const JXModelComponentMouseButton& source);

private:
    static const JXAttributeRow<JXModelComponentMouseButton> kAttributes[];

    JXAttributeStringList* m_mouseButtons = nullptr;
    JXAttributeBool* m_pressed = nullptr;
    JXAttributeBool* m_released = nullptr;
};
