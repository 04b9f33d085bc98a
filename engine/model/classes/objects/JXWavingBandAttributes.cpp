/*
 * Creates or finds again the seven attributes of a waving band on a model, and reads their values
 * through cached pointers. A new model goes through create, a copied one through bind; until one
 * of them has run, every pointer is null. The model owns the attributes, so this class never
 * deletes them.
 */
#include "JXWavingBandAttributes.h"

#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeTable.h"
#include "JXModelSpriteContainer.h"

#include <array>
#include <utility>

void JXWavingBandAttributes::create(JXModel& model, const Defaults& defaults)
{
    m_texture = new JXAttributeSprite("Texture", &model);
    m_texture->setExcludedFromAtlasState(true);
    // Each row pairs the address of a member pointer with its attribute's name and default, so one
    // loop can fill all six. Row order is creation order and so decides the order of the
    // attributes after "Texture". The names must stay equal to those in bind, or copies lose the
    // link.
    const std::array<std::pair<JXAttributeFloat**, std::pair<const char*, float>>, 6> floats{{
        {&m_startWidth, {"Start Width", defaults.startWidth}},
        {&m_endWidth, {"End Width", defaults.endWidth}},
        {&m_speed, {"Speed", defaults.speed}},
        {&m_length, {"Length", defaults.length}},
        {&m_waveHeight, {"Wave Height", defaults.waveHeight}},
        {&m_waveLength, {"Wave Length", defaults.waveLength}},
    }};
    // The true passed with each default sets it silently, as no change is to be reported while the
    // model is being built.
    for (const auto& [member, row] : floats) {
        *member = new JXAttributeFloat(row.first, &model);
        (*member)->setValue(row.second, true);
    }
}

// Needs a model that already holds its copied attributes, so it belongs after the base copy. No
// defaults are applied here: the copied values stand.
void JXWavingBandAttributes::bind(const JXModel& model)
{
    m_texture = model.getAttribute<JXAttributeSprite>("Texture");
    m_startWidth = model.getAttribute<JXAttributeFloat>("Start Width");
    m_endWidth = model.getAttribute<JXAttributeFloat>("End Width");
    m_speed = model.getAttribute<JXAttributeFloat>("Speed");
    m_length = model.getAttribute<JXAttributeFloat>("Length");
    m_waveHeight = model.getAttribute<JXAttributeFloat>("Wave Height");
    m_waveLength = model.getAttribute<JXAttributeFloat>("Wave Length");
}

std::shared_ptr<JXModelSpriteContainer> JXWavingBandAttributes::getTexture() const { return attributeValue(m_texture); }
float JXWavingBandAttributes::getStartWidth() const { return attributeValue(m_startWidth); }
float JXWavingBandAttributes::getEndWidth() const { return attributeValue(m_endWidth); }
float JXWavingBandAttributes::getSpeed() const { return attributeValue(m_speed); }
float JXWavingBandAttributes::getLength() const { return attributeValue(m_length); }
float JXWavingBandAttributes::getWaveHeight() const { return attributeValue(m_waveHeight); }
float JXWavingBandAttributes::getWaveLength() const { return attributeValue(m_waveLength); }
