#include "JXBaseAttributePoint.h"

#include "base/Crt.h"

#include <stdexcept>

JXBaseAttributePoint::JXBaseAttributePoint(const std::string& name, JXModel* owner, int kind)
    : JXAttributeValue<fw::Vec2>(name, owner, kind)
{
}

JXBaseAttributePoint::JXBaseAttributePoint(const std::string& name, JXModel* owner, const JXBaseAttributePoint& source)
    : JXAttributeValue<fw::Vec2>(name, owner, source)
    , m_variableValue(source.m_variableValue)
    , m_min(source.m_min)
    , m_max(source.m_max)
    , m_canBeEmpty(source.m_canBeEmpty)
    , m_isXEmpty(source.m_canBeEmpty && source.m_isXEmpty)
    , m_isYEmpty(source.m_canBeEmpty && source.m_isYEmpty)
    , m_curvesX(copyAnimationMap(source.m_curvesX))
    , m_curvesY(copyAnimationMap(source.m_curvesY))
{
}

void JXBaseAttributePoint::collectKeys() const
{
    JXAttributeValue<fw::Vec2>::collectKeys();
    for (const char* key : {"variableValue", "isXEmpty", "isYEmpty", "animationsX", "animationsY"}) {
        JXMessagePackMap::collectKey(key);
    }
}

void JXBaseAttributePoint::pack(JXMessagePackMap& map) const
{
    JXAttributeValue<fw::Vec2>::pack(map);
    jxvalue::put(map, "variableValue", m_variableValue);
    map.putBool("isXEmpty", m_isXEmpty);
    map.putBool("isYEmpty", m_isYEmpty);
    if (!m_curvesX.empty()) {
        map.putAnimations("animationsX", m_curvesX);
    }
    if (!m_curvesY.empty()) {
        map.putAnimations("animationsY", m_curvesY);
    }
}

void JXBaseAttributePoint::unpack(const JXMessagePackMap& map)
{
    jxvalue::get(map, "variableValue", m_variableValue);
    map.getBool("isXEmpty", m_isXEmpty);
    map.getBool("isYEmpty", m_isYEmpty);
    map.getAnimations("animationsX", m_curvesX);
    map.getAnimations("animationsY", m_curvesY);
    // The value family's unpack: "value", then the base keys.
    JXAttributeValue<fw::Vec2>::unpack(map);
}

fw::Vec2 JXBaseAttributePoint::clamped(const fw::Vec2& value) const
{
    return fw::Vec2(jxvalue::clampAxis(value.x, m_min.x, m_max.x), jxvalue::clampAxis(value.y, m_min.y, m_max.y));
}

void JXBaseAttributePoint::setValue(const fw::Vec2& value, bool silent)
{
    JXAttributeValue<fw::Vec2>::setValue(clamped(value), silent);
}

void JXBaseAttributePoint::applyRange(bool silent)
{
    m_value = clamped(m_value);
    m_variableValue = clamped(m_variableValue);
    if (!silent) {
        valueChanged(kChangeValue);
    }
}

void JXBaseAttributePoint::setMin(const fw::Vec2& min, bool silent)
{
    m_min = min;
    applyRange(silent);
}

void JXBaseAttributePoint::setMax(const fw::Vec2& max, bool silent)
{
    m_max = max;
    applyRange(silent);
}

void JXBaseAttributePoint::setEmpty(bool empty, bool silent)
{
    if (m_isXEmpty == empty && m_isYEmpty == empty) {
        return;
    }
    m_isXEmpty = empty;
    m_isYEmpty = empty;
    if (m_canBeEmpty && !silent) {
        valueChanged(kChangeValue);
    }
}

void JXBaseAttributePoint::setCanBeEmpty(bool allowed, bool silent)
{
    if (!allowed) {
        const bool report = m_canBeEmpty && !silent;
        for (bool* flag : {&m_isXEmpty, &m_isYEmpty}) {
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

fw::Vec2 JXBaseAttributePoint::getRandomizedValue() const
{
    const int drawY = fw::rand();
    const int drawX = fw::rand();
    return fw::Vec2(jxvalue::randomized(m_value.x, m_variableValue.x, drawX),
                    jxvalue::randomized(m_value.y, m_variableValue.y, drawY));
}

fw::Vec2 JXBaseAttributePoint::getAnimatedValue(float time, int animationKey) const
{
    const JXAnimationCurve* x = jxvalue::curveAt(m_curvesX, animationKey);
    const JXAnimationCurve* y = jxvalue::curveAt(m_curvesY, animationKey);
    return fw::Vec2(x ? x->getValueAt(time) : 0.0f, y ? y->getValueAt(time) : 0.0f);
}

std::vector<JXAnimationCurve*> JXBaseAttributePoint::getAnimations(int animationKey) const
{
    std::vector<JXAnimationCurve*> curves;
    for (const JXAnimationMap* axis : {&m_curvesX, &m_curvesY}) {
        if (JXAnimationCurve* curve = jxvalue::curveAt(*axis, animationKey)) {
            curves.push_back(curve);
        }
    }
    return curves;
}

void JXBaseAttributePoint::setAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey)
{
    JXAnimationMap* axes[] = {&m_curvesX, &m_curvesY};
    for (std::size_t i = 0; i < 2; ++i) {
        if (i >= curves.size()) {
            throw std::out_of_range("JXBaseAttributePoint::setAnimations - one curve per axis expected");
        }
        // One curve owned by two axes would be deleted twice.
        assert(!curves[i] || !jxvalue::ownsCurve(*axes[1 - i], curves[i]));
        jxvalue::replaceCurve(*axes[i], animationKey, curves[i]);
        valueChanged(kChangeValue);
    }
}
