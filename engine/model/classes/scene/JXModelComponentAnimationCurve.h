#pragma once
// Plays the keyframe curves of its "Out" (a number) and "3D" (a vector) attributes over
// "Duration" frames (30 per second) and sends their values on those ports; "Output" fires as a
// value-less signal.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttribute;
class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeInt;
class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXModelComponentAnimationCurve : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentAnimationCurve, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentAnimationCurve)

public:
    static std::shared_ptr<JXModelComponentAnimationCurve> create()
    {
        return makeModel<JXModelComponentAnimationCurve>("Animation Curve");
    }

    // "Duration" in seconds: frames x 1/30 in double precision, rounded once to float.
    float getDurationSeconds() const;

protected:
    explicit JXModelComponentAnimationCurve(const std::string& name);
    JXModelComponentAnimationCurve(const JXModelComponentAnimationCurve& source);

private:
    static const JXAttributeRow<JXModelComponentAnimationCurve> kAttributes[];

    JXAttributeInt* m_duration = nullptr;
    JXAttributeFloat* m_out = nullptr;
    JXAttributeVector3D* m_out3D = nullptr;
    JXAttributeBool* m_play = nullptr;
    JXAttributeBool* m_looped = nullptr;
    JXAttribute* m_output = nullptr;
};
