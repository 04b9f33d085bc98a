#pragma once
// Settings of the tilt control of a 2D game field: what tilting does ("Control Type": the control
// tests for "kControlTypeMove") and on which axes ("Active Axes": "kActiveAxeX", "kActiveAxeY").
#include "JXModelObjectManipulator.h"

#include <memory>
#include <string>

template <class Model> class JXAttributeRow;

class JXModelObjectAccelerometer : public JXModelObjectManipulator {
    JX_MODEL_IDENTITY(JXModelObjectAccelerometer, JXModelObjectManipulator)
    JX_MODEL_CLONE(JXModelObjectAccelerometer)

public:
    static std::shared_ptr<JXModelObjectAccelerometer> create()
    {
        return makeModel<JXModelObjectAccelerometer>("");
    }

    const std::string& getControlType() const;
    const std::string& getActiveAxes() const;

    // 60 x 60 whatever the time and the scale.
    fw::Size getContentSize(float time) const override;

protected:
    explicit JXModelObjectAccelerometer(const std::string& name);
    JXModelObjectAccelerometer(const JXModelObjectAccelerometer& source);

private:
    static const JXAttributeRow<JXModelObjectAccelerometer> kAttributes[];

    JXAttributeStringList* m_controlType = nullptr;
    JXAttributeStringList* m_activeAxes = nullptr;
};
