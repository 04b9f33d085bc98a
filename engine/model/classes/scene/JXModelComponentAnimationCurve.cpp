/*
 * Sets up the curve component's attributes from one table and converts its length from frames to
 * seconds. A new component creates the attributes the table lists, while a copy receives them from
 * the base copy and only points its own fields at them.
 */
#include "JXModelComponentAnimationCurve.h"

#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"

using JXModelComponentAnimationCurveRow = JXAttributeRow<JXModelComponentAnimationCurve>;

// Being constinit, the table is filled before any dynamic initialisation, so a component built by
// another file's static initialiser can use it.
constinit const JXModelComponentAnimationCurveRow JXModelComponentAnimationCurve::kAttributes[] = {
    JXModelComponentAnimationCurveRow::of<&JXModelComponentAnimationCurve::m_out>("Out").output(),
    JXModelComponentAnimationCurveRow::of<&JXModelComponentAnimationCurve::m_out3D>("3D").output(),
    JXModelComponentAnimationCurveRow::of<&JXModelComponentAnimationCurve::m_duration>("Duration", 100),
    JXModelComponentAnimationCurveRow::of<&JXModelComponentAnimationCurve::m_play>("Play").input(),
    JXModelComponentAnimationCurveRow::of<&JXModelComponentAnimationCurve::m_looped>("Looped"),
    JXModelComponentAnimationCurveRow::of<&JXModelComponentAnimationCurve::m_output>("Output").output(),
};

JXModelComponentAnimationCurve::JXModelComponentAnimationCurve(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentAnimationCurve::JXModelComponentAnimationCurve(const JXModelComponentAnimationCurve& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

float JXModelComponentAnimationCurve::getDurationSeconds() const
{
    // The default of 100 frames gives about 3.3333 seconds; 30 frames give 1.
    return static_cast<float>(static_cast<double>(attributeValue(m_duration)) * 0.03333333333333333);
}
