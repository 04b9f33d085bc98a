#include "JXModelObjectMirror.h"

#include "JXAttributeColor.h"
#include "JXAttributePoint.h"
#include "JXAttributeTable.h"
#include "JXAttributeValue.h"
#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

#include <cmath>

namespace {

constexpr float kMirrorZoneSide = 10.0f;
constexpr fw::Color4F kWhite{255.0f, 255.0f, 255.0f, 255.0f};

// Into 0 to the largest scale. NaN becomes 0: kept as it is, it would never equal the stored
// value, and every store would report and clamp again without end.
float clampScale(float value)
{
    return std::isnan(value) ? 0.0f : jxvalue::clampAxis(value, 0.0f, JXModelObjectMirror::kMaxScale);
}

}  // namespace

using JXModelObjectMirrorRow = JXAttributeRow<JXModelObjectMirror>;

constinit const JXModelObjectMirrorRow JXModelObjectMirror::kAttributes[] = {
    JXModelObjectMirrorRow::of<&JXModelObjectMirror::m_color>("Color", kWhite),
};

JXModelObjectMirror::JXModelObjectMirror(const std::string& name)
    : JXModelObjectAsset(name)
    , m_zone(makeZonePolygon(kMirrorZoneSide))
{
    createAttributes(*this, kAttributes);
}

JXModelObjectMirror::JXModelObjectMirror(const JXModelObjectMirror& source)
    : JXModelObjectAsset(source)
    , m_zone(makeZonePolygon(kMirrorZoneSide))
{
    bindAttributes(*this, kAttributes);
}

fw::Size JXModelObjectMirror::getContentSize(float time) const
{
    (void)time;
    return zoneContentSize();
}

void JXModelObjectMirror::attributeChanged(JXBaseAttribute* attribute, int changeKind)
{
    auto* scale = getAttribute<JXAttributePoint>("Scale");
    if (attribute && attribute == scale) {
        const fw::Vec2 value = scale->getValue();
        // An unchanged value reports nothing, so the nested notification ends there.
        scale->setValue(fw::Vec2(clampScale(value.x), clampScale(value.y)));
    }
    JXModelObjectAsset::attributeChanged(attribute, changeKind);
}

fw::Color4F JXModelObjectMirror::getColor() const { return m_color ? m_color->getValue() : JXBaseAttributeColor::kDefaultColor; }
