#pragma once
// Touch input of an entity: "Pressed" goes true when a touch begins and false when it ends,
// "Released" fires when it ends; "Enabled" switches the handling on and off.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
template <class Model> class JXAttributeRow;

class JXModelComponentTouch : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentTouch, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentTouch)

public:
    static std::shared_ptr<JXModelComponentTouch> create()
    {
        return makeModel<JXModelComponentTouch>("Touch");
    }

    bool isEnabled() const;

protected:
    explicit JXModelComponentTouch(const std::string& name);
    JXModelComponentTouch(const JXModelComponentTouch& source);

private:
    static const JXAttributeRow<JXModelComponentTouch> kAttributes[];

    JXAttributeBool* m_enabled = nullptr;
    JXAttributeBool* m_pressed = nullptr;
    JXAttributeBool* m_released = nullptr;
};
