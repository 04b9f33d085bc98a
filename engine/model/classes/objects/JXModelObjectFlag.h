#pragma once
// A waving textured band of a 2D game field, shown by its asset, with a 10 x 10 contact zone of
// its own (made by each constructor, never saved) and a content size of 60 x 60.
#include "JXModelObjectAsset.h"
#include "JXWavingBandAttributes.h"

#include <memory>
#include <string>

class JXModelObjectFlag : public JXModelObjectAsset {
    JX_MODEL_IDENTITY(JXModelObjectFlag, JXModelObjectAsset)
    JX_MODEL_CLONE(JXModelObjectFlag)

public:
    static std::shared_ptr<JXModelObjectFlag> create()
    {
        return std::shared_ptr<JXModelObjectFlag>(new JXModelObjectFlag("Flag"));
    }

    std::shared_ptr<JXModelPolygon> getCollisionShape() const override { return m_zone; }
    fw::Size getContentSize(float time) const override;

    std::shared_ptr<JXModelSpriteContainer> getTexture() const { return m_band.getTexture(); }
    float getStartWidth() const { return m_band.getStartWidth(); }
    float getEndWidth() const { return m_band.getEndWidth(); }
    float getSpeed() const { return m_band.getSpeed(); }
    float getLength() const { return m_band.getLength(); }
    float getWaveHeight() const { return m_band.getWaveHeight(); }
    float getWaveLength() const { return m_band.getWaveLength(); }

protected:
    explicit JXModelObjectFlag(const std::string& name);
    JXModelObjectFlag(const JXModelObjectFlag& source);

private:
    JXWavingBandAttributes m_band;
    std::shared_ptr<JXModelPolygon> m_zone;
};
