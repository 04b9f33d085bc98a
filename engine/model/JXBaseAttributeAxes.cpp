/*
 * Implements the per-axis behaviour shared by the two- and three-component vector attributes.
 * Vectors are split into float arrays, handled axis by axis and joined again, so the same loops
 * serve both sizes. Values given to the setters pass through clamped before they are stored, while
 * the randomized and animated getters compute a result and leave the stored state alone. Curves
 * are held as raw pointers owned by one axis, which is why copying duplicates them.
 */
#include "JXBaseAttributeAxes.h"

#include "base/Crt.h"

#include <stdexcept>

namespace {

// Indexed by axis, x first. The read tables below must keep the same names in the same order, or
// saved data would load into another axis.
constexpr const char* kEmptyKeys[] = {"isXEmpty", "isYEmpty", "isZEmpty"};
constexpr const char* kAnimationKeys[] = {"animationsX", "animationsY", "animationsZ"};
// The same keys for reading, each with its id cached.
constinit const JXKey kEmptyReadKeys[] = {JXKey{"isXEmpty"}, JXKey{"isYEmpty"}, JXKey{"isZEmpty"}};
constinit const JXKey kAnimationReadKeys[] = {JXKey{"animationsX"}, JXKey{"animationsY"}, JXKey{"animationsZ"}};

}  // namespace

template <class Vec>
JXBaseAttributeAxes<Vec>::JXBaseAttributeAxes(std::string_view name, JXModel* owner, int kind)
    : JXAttributeValue<Vec>(name, owner, kind)
{
}

template <class Vec>
JXBaseAttributeAxes<Vec>::JXBaseAttributeAxes(std::string_view name, JXModel* owner, const JXBaseAttributeAxes& source)
    : JXAttributeValue<Vec>(name, owner, source)
    , m_variableValue(source.m_variableValue)
    , m_min(source.m_min)
    , m_max(source.m_max)
    , m_canBeEmpty(source.m_canBeEmpty)
{
    // The base constructor has already joined the owner, so reports sent during it went out before
    // these fields were filled. A flag stored as true while the source's canBeEmpty is off arrives
    // here as false. Curves are duplicated because two attributes owning one curve would both
    // delete it.
    for (std::size_t i = 0; i < kAxes; ++i) {
        m_isEmpty[i] = source.m_canBeEmpty && source.m_isEmpty[i];
        m_curves[i] = copyAnimationMap(source.m_curves[i]);
    }
}

template <class Vec>
void JXBaseAttributeAxes<Vec>::collectKeys() const
{
    JXAttributeValue<Vec>::collectKeys();
    JXMessagePackMap::collectKey("variableValue");
    for (std::size_t i = 0; i < kAxes; ++i) {
        JXMessagePackMap::collectKey(kEmptyKeys[i]);
    }
    for (std::size_t i = 0; i < kAxes; ++i) {
        JXMessagePackMap::collectKey(kAnimationKeys[i]);
    }
}

template <class Vec>
void JXBaseAttributeAxes<Vec>::pack(JXMessagePackMap& map) const
{
    JXAttributeValue<Vec>::pack(map);
    jxvalue::put(map, "variableValue", m_variableValue);
    for (std::size_t i = 0; i < kAxes; ++i) {
        map.putBool(kEmptyKeys[i], m_isEmpty[i]);
    }
    for (std::size_t i = 0; i < kAxes; ++i) {
        // collectKeys lists the animation keys for each axis regardless, so it can name keys that
        // are not written here.
        if (!m_curves[i].empty()) {
            map.putAnimations(kAnimationKeys[i], m_curves[i]);
        }
    }
}

template <class Vec>
void JXBaseAttributeAxes<Vec>::unpack(const JXMessagePackMap& map)
{
    JXAttributeValue<Vec>::unpack(map);
    jxvalue::get(map, jxkeys::kVariableValue, m_variableValue);
    for (std::size_t i = 0; i < kAxes; ++i) {
        map.getBool(kEmptyReadKeys[i], m_isEmpty[i]);
    }
    for (std::size_t i = 0; i < kAxes; ++i) {
        map.getAnimations(kAnimationReadKeys[i], m_curves[i]);
    }
}

template <class Vec>
Vec JXBaseAttributeAxes<Vec>::clamped(const Vec& value) const
{
    std::array<float, kAxes> axes = JXVectorAxes<Vec>::split(value);
    const std::array<float, kAxes> min = JXVectorAxes<Vec>::split(m_min);
    const std::array<float, kAxes> max = JXVectorAxes<Vec>::split(m_max);
    for (std::size_t i = 0; i < kAxes; ++i) {
        axes[i] = jxvalue::clampAxis(axes[i], min[i], max[i]);
    }
    return JXVectorAxes<Vec>::join(axes);
}

template <class Vec>
void JXBaseAttributeAxes<Vec>::setValue(const Vec& value, bool silent)
{
    // Clamping comes first, so with a maximum of 10 a request for 25 reaches the base setter as
    // 10.
    JXAttributeValue<Vec>::setValue(clamped(value), silent);
}

template <class Vec>
void JXBaseAttributeAxes<Vec>::applyRange(bool silent)
{
    // Written directly, since setValue could send a report of its own besides the one below.
    // Clamping is not undone by widening the range: a 5 cut to 3 by a maximum of 3 stays 3 when
    // the maximum returns to 10.
    this->m_value = clamped(this->m_value);
    m_variableValue = clamped(m_variableValue);
    if (!silent) {
        this->valueChanged(JXAttribute::kChangeValue);
    }
}

template <class Vec>
void JXBaseAttributeAxes<Vec>::setMin(const Vec& min, bool silent)
{
    m_min = min;
    applyRange(silent);
}

template <class Vec>
void JXBaseAttributeAxes<Vec>::setMax(const Vec& max, bool silent)
{
    m_max = max;
    applyRange(silent);
}

template <class Vec>
void JXBaseAttributeAxes<Vec>::setEmpty(bool empty, bool silent)
{
    bool changed = false;
    for (bool& flag : m_isEmpty) {
        // Compared before the flag is overwritten; however many axes differ, one report follows
        // the loop.
        changed = changed || flag != empty;
        flag = empty;
    }
    if (changed && m_canBeEmpty && !silent) {
        this->valueChanged(JXAttribute::kChangeValue);
    }
}

template <class Vec>
void JXBaseAttributeAxes<Vec>::setCanBeEmpty(bool allowed, bool silent)
{
    if (!allowed) {
        // Taken from the old setting, which is replaced only after the loop. During the reports
        // canBeEmpty() still answers true, and axes not yet reached still have their flags.
        const bool report = m_canBeEmpty && !silent;
        for (bool& flag : m_isEmpty) {
            if (flag) {
                flag = false;
                if (report) {
                    this->valueChanged(JXAttribute::kChangeValue);
                }
            }
        }
    }
    m_canBeEmpty = allowed;
}

template <class Vec>
Vec JXBaseAttributeAxes<Vec>::getRandomizedValue() const
{
    std::array<int, kAxes> draws;
    // Counts down, so for three axes the draws go to z, y, x. Another order would give each axis a
    // different number from the same random sequence.
    for (std::size_t i = kAxes; i-- > 0;) {
        draws[i] = fw::rand();
    }
    std::array<float, kAxes> axes = JXVectorAxes<Vec>::split(this->m_value);
    const std::array<float, kAxes> variance = JXVectorAxes<Vec>::split(m_variableValue);
    for (std::size_t i = 0; i < kAxes; ++i) {
        // The result is not clamped, so it can lie outside min and max.
        axes[i] = jxvalue::randomized(axes[i], variance[i], draws[i]);
    }
    return JXVectorAxes<Vec>::join(axes);
}

template <class Vec>
Vec JXBaseAttributeAxes<Vec>::getAnimatedValue(float time, int animationKey) const
{
    std::array<float, kAxes> axes;
    for (std::size_t i = 0; i < kAxes; ++i) {
        const JXAnimationCurve* curve = jxvalue::curveAt(m_curves[i], animationKey);
        axes[i] = curve ? curve->getValueAt(time) : 0.0f;
    }
    return JXVectorAxes<Vec>::join(axes);
}

template <class Vec>
void JXBaseAttributeAxes<Vec>::setAxisAnimations(const std::vector<JXAnimationCurve*>& curves, int animationKey,
                                                 const char* shortListError)
{
    for (std::size_t i = 0; i < kAxes; ++i) {
        // Checked per axis and not up front: with two curves for three axes, x and y are already
        // replaced and reported when this throws.
        if (i >= curves.size()) {
            throw std::out_of_range(shortListError);
        }
#ifndef NDEBUG
        // One curve owned by two axes would be deleted twice.
        for (std::size_t other = 0; other < kAxes; ++other) {
            // Axes before i already hold their new curves, so this also catches one curve listed
            // twice in the same call. The axis itself is skipped, and a null entry passes.
            assert(other == i || !curves[i] || !jxvalue::ownsCurve(m_curves[other], curves[i]));
        }
#endif
        jxvalue::replaceCurve(m_curves[i], animationKey, curves[i]);
        this->valueChanged(JXAttribute::kChangeValue);
    }
}

// The member definitions are visible only here, so another vector type needs its own JXVectorAxes
// specialisation and an instantiation in this place to link.
template class JXBaseAttributeAxes<fw::Vec2>;
template class JXBaseAttributeAxes<fw::Vec3>;
