#include "JXWavingBandObject.h"

#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeTable.h"
#include "JXModelPolygon.h"
#include "JXModelSpriteContainer.h"
#include "JXZonePolygon.h"

namespace {

constexpr float kWavingBandObjectZoneSide = 10.0f;

JXAttributeFloat* makeFloat(const char* name, float value, JXModel* owner)
{
    auto* attribute = new JXAttributeFloat(name, owner);
    attribute->setValue(value, true);
    return attribute;
}

}  // namespace

JXWavingBandObject::JXWavingBandObject(const std::string& name, const Defaults& defaults)
    : JXModelObjectAsset(name)
    , m_zone(makeZonePolygon(kWavingBandObjectZoneSide))
{
    m_texture = new JXAttributeSprite("Texture", this);
    m_texture->setExcludedFromAtlasState(true);
    m_startWidth = makeFloat("Start Width", defaults.startWidth, this);
    m_endWidth = makeFloat("End Width", defaults.endWidth, this);
    m_speed = makeFloat("Speed", defaults.speed, this);
    m_length = makeFloat("Length", defaults.length, this);
    m_waveHeight = makeFloat("Wave Height", defaults.waveHeight, this);
    m_waveLength = makeFloat("Wave Length", defaults.waveLength, this);
}

JXWavingBandObject::JXWavingBandObject(const JXWavingBandObject& source)
    : JXModelObjectAsset(source)
    , m_texture(getAttribute<JXAttributeSprite>("Texture"))
    , m_startWidth(getAttribute<JXAttributeFloat>("Start Width"))
    , m_endWidth(getAttribute<JXAttributeFloat>("End Width"))
    , m_speed(getAttribute<JXAttributeFloat>("Speed"))
    , m_length(getAttribute<JXAttributeFloat>("Length"))
    , m_waveHeight(getAttribute<JXAttributeFloat>("Wave Height"))
    , m_waveLength(getAttribute<JXAttributeFloat>("Wave Length"))
    , m_zone(makeZonePolygon(kWavingBandObjectZoneSide))
{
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
