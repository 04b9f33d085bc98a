#pragma once
// Generated half of the sprite container: a still image (one sprite) or a frame animation (several),
// whose frames are its children of exactly class JXModelSprite, in the order they became children.
#include "JXModel.h"
#include "base/Size.h"
#include "base/Vec2.h"

#include <memory>
#include <string>
#include <vector>

namespace fw {
class Sprite;
class SpriteFrame;
class Texture2D;
}  // namespace fw

class JXAttributeBool;
class JXAttributeFloat;
class JXModelSprite;
template <class Model> class JXAttributeRow;

class JXBaseModelSpriteContainer : public JXModel {
public:
    float getAnimationSpeed() const;
    float getDuration() const;
    bool hasAlpha() const;
    bool isExcludedFromAtlas() const;
    // Stores the flag and reports a real change (kind 0).
    void setExcludedFromAtlas(bool excluded);

    const std::vector<std::shared_ptr<JXModelSprite>>& getSprites() const { return m_sprites; }
    // Index of the frame shown at time t (seconds): integer part of ("Animation Speed" x t x 30),
    // computed in single precision, modulo the number of sprites. Only with sprites.
    std::size_t getFrameIndexAt(float time) const;
    // "Size" / "SourceSize" of the frame shown at the time; (0, 0) without sprites.
    fw::Size getFrameSizeAt(float time) const;
    fw::Size getFrameSourceSizeAt(float time) const;

    // Framework objects (JXBaseModelSpriteContainerConversions.cpp); main thread only.
    // The container as an autoreleased sprite: the first frame, running a frame animation (tag
    // kFrameActionTag, 30 frames per second divided by speed and "Animation Speed", repeated
    // forever or once) when there are several frames. Null without sprites or without the first
    // sprite's frame.
    fw::Sprite* getSprite(float speed, bool loop) const;
    // The frame of sprite (index modulo the number of sprites); null without sprites.
    fw::SpriteFrame* getSpriteFrame(unsigned int index) const;
    // The own texture of sprite number index; null when index is out of range.
    fw::Texture2D* getTexture(unsigned int index) const;
    static constexpr int kFrameActionTag = 76;

    // Never saved; (0, 0) from the named constructor, copied by the copying constructor.
    fw::Vec2 offset;

    void childAdded(const std::shared_ptr<JXModel>& child) override;
    void childRemoved(const std::shared_ptr<JXModel>& child) override;
    void childrenCleared(int value) override;

protected:
    explicit JXBaseModelSpriteContainer(const std::string& name);
    JXBaseModelSpriteContainer(const JXBaseModelSpriteContainer& source);

private:
    static const JXAttributeRow<JXBaseModelSpriteContainer> kAttributes[];

    JXAttributeFloat* m_animationSpeed = nullptr;
    JXAttributeFloat* m_duration = nullptr;
    JXAttributeBool* m_excludedFromAtlas = nullptr;
    JXAttributeBool* m_hasAlpha = nullptr;
    std::vector<std::shared_ptr<JXModelSprite>> m_sprites;
};
