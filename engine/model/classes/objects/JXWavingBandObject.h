#pragma once
// A textured band of a 2D game field that waves as it moves (the flag, the trail): "Texture" (kept
// out of sprite atlases), "Start Width", "End Width", "Speed", "Length", "Wave Height", "Wave
// Length" after "Asset", each class with its own defaults. Shown by its asset, with a 10 x 10 zone
// of its own (made by each constructor, never saved) and a content size of 60 x 60.
#include "JXModelObjectAsset.h"

#include <memory>
#include <string>

class JXAttributeFloat;
class JXAttributeSprite;
template <class Model> class JXAttributeRow;

class JXWavingBandObject : public JXModelObjectAsset {
public:
    std::shared_ptr<JXModelPolygon> getCollisionShape() const override { return m_zone; }
    fw::Size getContentSize(float time) const override;

    std::shared_ptr<JXModelSpriteContainer> getTexture() const;
    float getStartWidth() const;
    float getEndWidth() const;
    float getSpeed() const;
    float getLength() const;
    float getWaveHeight() const;
    float getWaveLength() const;

protected:
    struct Defaults {
        float startWidth;
        float endWidth;
        float speed;
        float length;
        float waveHeight;
        float waveLength;
    };

    JXWavingBandObject(const std::string& name, const Defaults& defaults);
    JXWavingBandObject(const JXWavingBandObject& source);

private:
    static const JXAttributeRow<JXWavingBandObject> kAttributes[];

    JXAttributeSprite* m_texture = nullptr;
    JXAttributeFloat* m_startWidth = nullptr;
    JXAttributeFloat* m_endWidth = nullptr;
    JXAttributeFloat* m_speed = nullptr;
    JXAttributeFloat* m_length = nullptr;
    JXAttributeFloat* m_waveHeight = nullptr;
    JXAttributeFloat* m_waveLength = nullptr;
    std::shared_ptr<JXModelPolygon> m_zone;
};
