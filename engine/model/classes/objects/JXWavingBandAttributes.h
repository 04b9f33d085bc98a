#pragma once
// The attributes of a textured band that waves as it moves (the flag and the trail of a 2D game
// field): "Texture" (kept out of sprite atlases), "Start Width", "End Width", "Speed", "Length",
// "Wave Height", "Wave Length", in that order. Both classes hold one of these; each gives its own
// defaults. A member whose attribute a copy's source lacks (or holds under another class) stays
// null and reads as 0 or nothing.
#include <memory>

class JXAttributeFloat;
class JXAttributeSprite;
class JXModel;
class JXModelSpriteContainer;

class JXWavingBandAttributes {
public:
    struct Defaults {
        float startWidth;
        float endWidth;
        float speed;
        float length;
        float waveHeight;
        float waveLength;
    };

    // The named constructor's step: the seven attributes owned by the model, defaults set silently.
    void create(JXModel& model, const Defaults& defaults);
    // The copying constructor's step: every member found again by name and exact class.
    void bind(const JXModel& model);

    std::shared_ptr<JXModelSpriteContainer> getTexture() const;
    float getStartWidth() const;
    float getEndWidth() const;
    float getSpeed() const;
    float getLength() const;
    float getWaveHeight() const;
    float getWaveLength() const;

private:
    JXAttributeSprite* m_texture = nullptr;
    JXAttributeFloat* m_startWidth = nullptr;
    JXAttributeFloat* m_endWidth = nullptr;
    JXAttributeFloat* m_speed = nullptr;
    JXAttributeFloat* m_length = nullptr;
    JXAttributeFloat* m_waveHeight = nullptr;
    JXAttributeFloat* m_waveLength = nullptr;
};
