#pragma once
// Settings of an on-screen control of a 2D game field (the joystick): its sensitivity and
// "Control Style" (the controls test for "kControlStyleAbsolute").
#include "JXModelObject.h"

#include <memory>
#include <string>

class JXAttributeFloat;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelObjectManipulator : public JXModelObject {
    JX_MODEL_IDENTITY(JXModelObjectManipulator, JXModelObject)
    JX_MODEL_CLONE(JXModelObjectManipulator)

public:
    static std::shared_ptr<JXModelObjectManipulator> create()
    {
        return makeModel<JXModelObjectManipulator>("");
    }

    float getSensitivity() const;
    const std::string& getControlStyle() const;

protected:
    explicit JXModelObjectManipulator(const std::string& name);
    JXModelObjectManipulator(const JXModelObjectManipulator& source);

private:
    static const JXAttributeRow<JXModelObjectManipulator> kAttributes[];

    JXAttributeFloat* m_sensitivity = nullptr;
    JXAttributeStringList* m_controlStyle = nullptr;
};
