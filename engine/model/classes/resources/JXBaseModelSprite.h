#pragma once
// Generated half of the sprite model: one image of the game, either packed into an atlas (a frame
// named "JXModelSprite_ID" + id) or exported as a file of its own under the images or effects folder.
#include "JXModel.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "base/Vec2.h"

#include <string>

namespace fw {
class Sprite;
class SpriteFrame;
class Texture2D;
}  // namespace fw

class JXAttributeBool;
class JXAttributePoint;
class JXAttributeRect;
class JXAttributeSize;
class JXAttributeString;
template <class Model> class JXAttributeRow;

class JXBaseModelSprite : public JXModel {
public:
    static constexpr const char* kDefaultFormat = "png";

    fw::Size getSize() const;
    fw::Rect getSourceRect() const;
    fw::Size getSourceSize() const;
    // The stored "Format", as read from the data.
    std::string getFormat() const;
    fw::Vec2 getOffset() const;
    bool hasAlpha() const;
    std::string getImageHash() const;

    // "JXModelSprite_ID" + id: the frame name in the sprite-frame cache and the file stem.
    std::string getFrameName() const;
    // data folder + "/images/" (or "/effects/") + frame name + "." + format. The format goes into
    // a file path, so only a non-empty text of letters, digits and underscores is used; anything else is
    // logged and replaced by "png".
    virtual std::string getImagePath() const;
    virtual std::string getEffectPath() const;

    // Framework objects (JXBaseModelSpriteConversions.cpp); main thread only. The frame and the
    // sprite come from the sprite-frame cache, so only once the atlases are loaded; null without.
    // Autoreleased sprite anchored at its centre.
    fw::Sprite* createSprite() const;
    fw::SpriteFrame* getSpriteFrame() const;
    // The sprite's own image file (effects folder first, then images), loaded once into the
    // texture cache with mipmaps, repeat wrapping and the driver's largest anisotropy; null when
    // neither file can be read.
    fw::Texture2D* getTexture() const;

protected:
    explicit JXBaseModelSprite(const std::string& name);
    JXBaseModelSprite(const JXBaseModelSprite& source);

private:
    static const JXAttributeRow<JXBaseModelSprite> kAttributes[];

    std::string getPathIn(const char* folder) const;

    JXAttributeSize* m_size = nullptr;
    JXAttributeRect* m_sourceRect = nullptr;
    JXAttributeSize* m_sourceSize = nullptr;
    JXAttributeString* m_format = nullptr;
    JXAttributePoint* m_offset = nullptr;
    JXAttributeBool* m_hasAlpha = nullptr;
    JXAttributeString* m_imageHash = nullptr;
};

// True for a non-empty text of ASCII letters, digits and underscores only: the file extensions that may be
// put into a resource path.
bool isSafeFileExtension(const std::string& extension);
