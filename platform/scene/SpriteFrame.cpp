/*
 * Builds autoreleased frames that tie a retained texture to a rectangle, rotation, trim offset and
 * untrimmed size; every factory ends in the full createWithTexture, and a frame is never created
 * without a texture.
 */
#include "scene/SpriteFrame.h"

#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace fw {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture, rect) : nullptr;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // A plain rectangle counts as untrimmed: no rotation, zero offset, and its own size as the
    // original size.
    return createWithTexture(texture, rect, false, Vec2(0.0f, 0.0f), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new SpriteFrame();
    if (!frame->init(texture, rect, rotated, offset, originalSize)) {
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame() { safeRelease(_texture); }

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!texture) return false;
    setTexture(texture);
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    // Retaining first keeps the new texture alive whatever the release of the old one frees.
    safeRetain(texture);
    safeRelease(_texture);
    _texture = texture;
}

// The copy shares the texture and holds its own reference to it.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
}

}  // namespace fw
