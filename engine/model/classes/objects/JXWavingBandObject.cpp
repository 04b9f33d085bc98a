/*
 * Holds the shared behaviour of waving bands: seven attributes, a small contact square and a fixed
 * content size. A subclass passes its numeric defaults to the named constructor, which creates the
 * attributes from the table and then writes those numbers in. The copying constructor takes no
 * defaults and only binds the members to the copied attributes. Both make a new zone, so no two
 * bands share one.
 */
#include "JXWavingBandObject.h"

#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeTable.h"
#include "JXModelPolygon.h"
#include "JXModelSpriteContainer.h"
#include "JXZonePolygon.h"

namespace {

// Side of the contact square, much smaller than the 60 x 60 content size that getContentSize
// reports.
constexpr float kWavingBandObjectZoneSide = 10.0f;

}  // namespace

using JXWavingBandObjectRow = JXAttributeRow<JXWavingBandObject>;

// The defaults of the numbers are the subclass's own (Defaults).
constinit const JXWavingBandObjectRow JXWavingBandObject::kAttributes[] = {
    JXWavingBandObjectRow::of<&JXWavingBandObject::m_texture>("Texture"),
    JXWavingBandObjectRow::of<&JXWavingBandObject::m_startWidth>("Start Width"),
    JXWavingBandObjectRow::of<&JXWavingBandObject::m_endWidth>("End Width"),
    JXWavingBandObjectRow::of<&JXWavingBandObject::m_speed>("Speed"),
    JXWavingBandObjectRow::of<&JXWavingBandObject::m_length>("Length"),
    JXWavingBandObjectRow::of<&JXWavingBandObject::m_waveHeight>("Wave Height"),
    JXWavingBandObjectRow::of<&JXWavingBandObject::m_waveLength>("Wave Length"),
};

JXWavingBandObject::JXWavingBandObject(const std::string& name, const Defaults& defaults)
    : JXModelObjectAsset(name)
    , m_zone(makeZonePolygon(kWavingBandObjectZoneSide))
{
    createAttributes(*this, kAttributes);
    // Must follow createAttributes, which sets the member pointers; before it they are null and
    // this call would dereference a null pointer.
    m_texture->setExcludedFromAtlasState(true);
    // The table rows carry no numbers because they differ by subclass. The trail, for example,
    // passes 15, 5, 50, 300, 0 and 50, giving a start width of 15, an end width of 5 and a wave
    // height of 0. The order of the fields in Defaults matters, since the trail fills them by
    // position.
    m_startWidth->setValue(defaults.startWidth, true);
    m_endWidth->setValue(defaults.endWidth, true);
    m_speed->setValue(defaults.speed, true);
    m_length->setValue(defaults.length, true);
    m_waveHeight->setValue(defaults.waveHeight, true);
    m_waveLength->setValue(defaults.waveLength, true);
}

JXWavingBandObject::JXWavingBandObject(const JXWavingBandObject& source)
    : JXModelObjectAsset(source)
    , m_zone(makeZonePolygon(kWavingBandObjectZoneSide))
{
    // Binding keeps the values that came with the copy; writing defaults here would overwrite what
    // the source had set.
    bindAttributes(*this, kAttributes);
}

fw::Size JXWavingBandObject::getContentSize(float time) const
{
    (void)time;
    return zoneContentSize();
}

std::shared_ptr<JXModelSpriteContainer> JXWavingBandObject::getTexture() const { return attributeValue(m_texture); }
float JXWavingBandObject::getStartWidth() const { return attributeValue(m_startWidth); }
float JXWavingBandObject::getEndWidth() const { return attributeValue(m_endWidth); }
float JXWavingBandObject::getSpeed() const { return attributeValue(m_speed); }
float JXWavingBandObject::getLength() const { return attributeValue(m_length); }
float JXWavingBandObject::getWaveHeight() const { return attributeValue(m_waveHeight); }
float JXWavingBandObject::getWaveLength() const { return attributeValue(m_waveLength); }
