#include "JXBaseAttributeVector3D.h"

#include "base/Crt.h"

#include <stdexcept>

JXBaseAttributeVector3D::JXBaseAttributeVector3D(const std::string& name, JXModel* owner, int kind)
    : JXAttributeValue<fw::Vec3>(name, owner, kind)
{
}

JXBaseAttributeVector3D::JXBaseAttributeVector3D(const std::string& name, JXModel* owner,
                                                 const JXBaseAttributeVector3D& source)
    : JXAttributeValue<fw::Vec3>(name, owner, source)
    , m_variableValue(source.m_variableValue)
    , m_min(source.m_min)
    , m_max(source.m_max)
    , m_canBeEmpty(source.m_canBeEmpty)
    , m_isXEmpty(source.m_canBeEmpty && source.m_isXEmpty)
    , m_isYEmpty(source.m_canBeEmpty && source.m_isYEmpty)
    , m_isZEmpty(source.m_canBeEmpty && source.m_isZEmpty)
    , m_curvesX(copyAnimationMap(source.m_curvesX))
    , m_curvesY(copyAnimationMap(source.m_curvesY))
    , m_curvesZ(copyAnimationMap(source.m_curvesZ))
{
}

void JXBaseAttributeVector3D::collectKeys() const
{
    JXAttributeValue<fw::Vec3>::collectKeys();
    for (const char* key : {"variableValue", "isXEmpty", "isYEmpty", "isZEmpty", "animationsX", "animationsY",
                            "animationsZ"}) {
        JXMessagePackMap::collectKey(key);
    }
}

void JXBaseAttributeVector3D::pack(JXMessagePackMap& map) const
{
    JXAttributeValue<fw::Vec3>::pack(map);
    jxvalue::put(map, "variableValue", m_variableValue);
    map.putBool("isXEmpty", m_isXEmpty);
    map.putBool("isYEmpty", m_isYEmpty);
    map.putBool("isZEmpty", m_isZEmpty);
    if (!m_curvesX.empty()) {
        map.putAnimations("animationsX", m_curvesX);
    }
    if (!m_curvesY.empty()) {
        map.putAnimations("animationsY", m_curvesY);
    }
    if (!m_curvesZ.empty()) {
        map.putAnimations("animationsZ", m_curvesZ);
    }
}

void JXBaseAttributeVector3D::unpack(const JXMessagePackMap& map)
{
    // The value family's unpack: "value", then the base keys.
    JXAttributeValue<fw::Vec3>::unpack(map);
    jxvalue::get(map, "variableValue", m_variableValue);
    map.getBool("isXEmpty", m_isXEmpty);
    map.getBool("isYEmpty", m_isYEmpty);
    map.getBool("isZEmpty", m_isZEmpty);
    map.getAnimations("animationsX", m_curvesX);
    map.getAnimations("animationsY", m_curvesY);
    map.getAnimations("animationsZ", m_curvesZ);
}

fw::Vec3 JXBaseAttributeVector3D::clamped(const fw::Vec3& value) const
{
    return fw::Vec3(jxvalue::clampAxis(value.x, m_min.x, m_max.x), jxvalue::clampAxis(value.y, m_min.y, m_max.y),
                    jxvalue::clampAxis(value.z, m_min.z, m_max.z));
}

void JXBaseAttributeVector3D::setValue(const fw::Vec3& value, bool silent)
{
    JXAttributeValue<fw::Vec3>::setValue(clamped(value), silent);
}

void JXBaseAttributeVector3D::applyRange(bool silent)
{
    m_value = clamped(m_value);
    m_variableValue = clamped(m_variableValue);
    if (!silent) {
        valueChanged(kChangeValue);
    }
}

void JXBaseAttributeVector3D::setMin(const fw::Vec3& min, bool silent)
{
    m_min = min;
    applyRange(silent);
}

void JXBaseAttributeVector3D::setMax(const fw::Vec3& max, bool silent)
{
    m_max = max;
    applyRange(silent);
}

void JXBaseAttributeVector3D::setEmpty(bool empty, bool silent)
{
    if (m_isXEmpty == empty && m_isYEmpty == empty && m_isZEmpty == empty) {
        return;
    }
    m_isXEmpty = empty;
    m_isYEmpty = empty;
    m_isZEmpty = empty;
    if (m_canBeEmpty && !silent) {
        valueChanged(kChangeValue);
    }
}

void JXBaseAttributeVector3D::setCanBeEmpty(bool allowed, bool silent)
{
    if (!allowed) {
        const bool report = m_canBeEmpty && !silent;
        for (bool* flag : {&m_isXEmpty, &m_isYEmpty, &m_isZEmpty}) {
            if (*flag) {
                *flag = false;
                if (report) {
                    valueChanged(kChangeValue);
                }
            }
        }
    }
    m_canBeEmpty = allowed;
}

fw::Vec3 JXBaseAttributeVector3D::getRandomizedValue() const
{
    const int drawZ = fw::rand();
    const int drawY = fw::rand();
    const int drawX = fw::rand();
    return fw::Vec3(jxvalue::randomized(m_value.x, m_variableValue.x, drawX),
                    jxvalue::randomized(m_value.y, m_variableValue.y, drawY),
                    jxvalue::randomized(m_value.z, m_variableValue.z, drawZ));
}

fw::Vec3 JXBaseAttributeVector3D::getAnimatedValue(float time, int animationKey) const
{
    const JXAnimationCurve* x = jxvalue::curveAt(m_curvesX, animationKey);
    const JXAnimationCurve* y = jxvalue::curveAt(m_curvesY, animationKey);
    const JXAnimationCurve* z = jxvalue::curveAt(m_curvesZ, animationKey);
    return fw::Vec3(x ? x->getValueAt(time) : 0.0f, y ? y->getValueAt(time) : 0.0f, z ? z->getValueAt(time) : 0.0f);
}

fw::Vec3 JXBaseAttributeVector3D::getValueAt(float time, int animationKey) const
{
    const fw::Vec3 animated = getAnimatedValue(time, animationKey);
    return fw::Vec3(m_value.x + animated.x, m_value.y + animated.y, m_value.z + animated.z);
}

bool JXBaseAttributeVector3D::hasAnimations() const
{
    return !m_curvesX.empty() || !m_curvesY.empty() || !m_curvesZ.empty();
}

void JXBaseAttributeVector3D::addKeyframe(const fw::Vec3& vector, float time, int animationKey)
{
    const float components[] = {vector.x, vector.y, vector.z};
    JXAnimationMap* axes[] = {&m_curvesX, &m_curvesY, &m_curvesZ};
    for (std::size_t i = 0; i < 3; ++i) {
        std::unique_ptr<JXAnimationCurve>& curve = (*axes[i])[animationKey];
        if (!curve) {
            curve = JXAnimationCurve::createEmpty();
        }
        curve->addPoint(components[i], time, true);
    }
    valueChanged(kChangeValue);
}

std::vector<JXAnimationCurve*> JXBaseAttributeVector3D::getAnimations(int animationKey) const
{
    return {jxvalue::curveAt(m_curvesX, animationKey), jxvalue::curveAt(m_curvesY, animationKey),
            jxvalue::curveAt(m_curvesZ, animationKey)};
}

void JXBaseAttributeVector3D::setAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey)
{
    JXAnimationMap* axes[] = {&m_curvesX, &m_curvesY, &m_curvesZ};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i >= curves.size()) {
            throw std::out_of_range("JXBaseAttributeVector3D::setAnimations - one curve per axis expected");
        }
        // One curve owned by two axes would be deleted twice.
        assert(!curves[i] || (!jxvalue::ownsCurve(*axes[(i + 1) % 3], curves[i]) &&
                              !jxvalue::ownsCurve(*axes[(i + 2) % 3], curves[i])));
        jxvalue::replaceCurve(*axes[i], animationKey, curves[i]);
        valueChanged(kChangeValue);
    }
}
