#pragma once
// On-screen joystick of an entity: its position leaves on "X" and "Y", each axis shifted by the
// offset and multiplied by the scale.
#include "JXModelComponent.h"

#include "base/Vec2.h"

#include <memory>
#include <string>

class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelComponentJoystick : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentJoystick, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentJoystick)

public:
    static std::shared_ptr<JXModelComponentJoystick> create()
    {
        return makeModel<JXModelComponentJoystick>("Touch Move");
    }

    fw::Vec2 getScale() const;
    // Stored under "Offest", as the data spells it.
    fw::Vec2 getOffset() const;
    // "kControlStyleAbsolute" or any other text (relative).
    std::string getControlStyle() const;

protected:
    explicit JXModelComponentJoystick(const std::string& name);
    JXModelComponentJoystick(const JXModelComponentJoystick& source);

private:
    static const JXAttributeRow<JXModelComponentJoystick> kAttributes[];

    JXAttributeFloat* m_x = nullptr;
    JXAttributeFloat* m_y = nullptr;
    JXAttributePoint* m_scale = nullptr;
    JXAttributePoint* m_offset = nullptr;
    JXAttributeStringList* m_controlStyle = nullptr;
};
