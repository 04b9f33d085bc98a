/*
 * Keeps one textured quad in local space and queues a world-space copy of it for drawing. The
 * factories and setSpriteFrame lead to setTexture and then setTextureRect, which store the source
 * rectangle and rebuild texture coordinates and corner positions. Both rebuilds read members set
 * earlier (texture, rotation, content size, trim offset, flips), so those must be in place first.
 * Colour follows a separate path, through updateColor. draw leaves the local quad unchanged and
 * transforms a copy.
 */
#include "scene/Sprite.h"

#include <utility>

#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"

namespace fw {

namespace {

// Shared end of the factories: a sprite that failed to initialise has no other holder and is
// deleted directly; a good one is autoreleased, so a caller that keeps it must retain it or give
// it to an owner.
Sprite* finishSprite(Sprite* sprite, bool ok) {
    if (!ok) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return finishSprite(sprite, sprite->init());
}

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? createWithTexture(texture) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    const Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(0.0f, 0.0f, size.width, size.height));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    auto* sprite = new Sprite();
    return finishSprite(sprite, sprite->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    auto* sprite = new Sprite();
    if (!sprite->init()) return finishSprite(sprite, false);
    sprite->setSpriteFrame(frame);
    return finishSprite(sprite, true);
}

// An unknown name gives a null frame, which createWithSpriteFrame passes on as a null sprite.
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

Sprite::~Sprite() {
    safeRelease(_texture);
    safeRelease(_programState);
    safeRelease(_spriteFrame);
}

bool Sprite::init() { return initWithTexture(nullptr, Rect(), false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR));
    // The texture goes first: setTextureRect divides by its pixel size and leaves the texture
    // coordinates alone when there is none.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

// Changes neither the rectangle nor the texture coordinates; a texture of another size needs a
// setTextureRect call after it. Blending and vertex colours are recomputed even for the same
// texture, which replaces a function given to setBlendFunc.
void Sprite::setTexture(Texture2D* texture) {
    if (texture != _texture) {
        // Retained before the old texture is released, in case that release drops the last other
        // holder of the new one.
        safeRetain(texture);
        safeRelease(_texture);
        _texture = texture;
    }
    updateBlendFunc();
    updateColor();
}

void Sprite::updateBlendFunc() {
    _blendFunc = (!_texture || _texture->hasPremultipliedAlpha()) ? BlendFunc::ALPHA_PREMULTIPLIED
                                                                  : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // Rectangle, rotation and content size are stored before the two rebuilds, which read them
    // from the members.
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    setTextureCoords(rect);
    updateVertices();
}

void Sprite::setTextureCoords(const Rect& rect) {
    // An empty sprite has no size to divide by; its content size and corner positions are still
    // updated by the caller.
    if (!_texture) return;
    const float w = static_cast<float>(_texture->getPixelsWide());
    const float h = static_cast<float>(_texture->getPixelsHigh());
    const float left = rect.origin.x / w;
    const float top = rect.origin.y / h;
    float right, bottom;
    if (_rectRotated) {
        // Stored turned 90 degrees clockwise: the image's top-left corner is the atlas's top-right.
        right = (rect.origin.x + rect.size.height) / w;
        // Width and height trade places in the atlas. With a 100x100 texture and a 30x40 rectangle
        // at (10, 20), the area is 40 wide and 30 high: left 0.1, right 0.5, top 0.2, bottom 0.5.
        bottom = (rect.origin.y + rect.size.width) / h;
        _quad.tl.texCoords = {right, top};
        _quad.bl.texCoords = {left, top};
        _quad.tr.texCoords = {right, bottom};
        _quad.br.texCoords = {left, bottom};
    } else {
        right = (rect.origin.x + rect.size.width) / w;
        bottom = (rect.origin.y + rect.size.height) / h;
        _quad.tl.texCoords = {left, top};
        _quad.bl.texCoords = {left, bottom};
        _quad.tr.texCoords = {right, top};
        _quad.br.texCoords = {right, bottom};
    }
    // Flips swap the coordinates of finished corners, so they act on the upright image and work
    // alike for rotated and unrotated frames.
    if (_flippedX) {
        std::swap(_quad.tl.texCoords, _quad.tr.texCoords);
        std::swap(_quad.bl.texCoords, _quad.br.texCoords);
    }
    if (_flippedY) {
        std::swap(_quad.tl.texCoords, _quad.bl.texCoords);
        std::swap(_quad.tr.texCoords, _quad.br.texCoords);
    }
}

void Sprite::updateVertices() {
    const float w = _rect.size.width;
    const float h = _rect.size.height;
    // The trimmed rectangle sits inside the untrimmed content at the frame's offset.
    float x = _unflippedOffset.x + (_contentSize.width - w) / 2.0f;
    // A 60x40 rectangle in 100x80 content with offset (10, 5) starts at x = 10 + 20 = 30 and y = 5
    // + 20 = 25.
    float y = _unflippedOffset.y + (_contentSize.height - h) / 2.0f;
    // Mirrors the rectangle's place within the content, so the trimmed margins change sides: x =
    // 30 from the example becomes 100 - 30 - 60 = 10.
    if (_flippedX) x = _contentSize.width - x - w;
    if (_flippedY) y = _contentSize.height - y - h;
    _quad.bl.vertices = Vec3(x, y, 0.0f);
    _quad.br.vertices = Vec3(x + w, y, 0.0f);
    _quad.tl.vertices = Vec3(x, y + h, 0.0f);
    _quad.tr.vertices = Vec3(x + w, y + h, 0.0f);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Only the reference is skipped for the same frame; its values are read again below, since the
    // frame's texture and rectangle can change through its setters.
    if (frame != _spriteFrame) {
        frame->retain();
        safeRelease(_spriteFrame);
        _spriteFrame = frame;
    }
    // Must precede setTextureRect, whose updateVertices places the rectangle by this offset.
    _unflippedOffset = frame->getOffset();
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // The stored frame still counts only while texture and rectangle match it. Otherwise each call
    // builds a new autoreleased frame from the current state.
    if (_spriteFrame && _spriteFrame->getTexture() == _texture && _spriteFrame->getRect() == _rect) return _spriteFrame;
    if (!_texture) return nullptr;
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffset, _contentSize);
}

void Sprite::setFlippedX(bool flipped) {
    if (_flippedX == flipped) return;
    _flippedX = flipped;
    // A flip mirrors the picture through the coordinates and the trim margins through the
    // positions, so both are rebuilt.
    setTextureCoords(_rect);
    updateVertices();
}

void Sprite::setFlippedY(bool flipped) {
    if (_flippedY == flipped) return;
    _flippedY = flipped;
    setTextureCoords(_rect);
    updateVertices();
}

void Sprite::setGLProgram(GLProgram* program) {
    if (program) setGLProgramState(GLProgramState::getOrCreateWithGLProgram(program));
}

// Null is accepted here, unlike in setGLProgram, and makes draw queue nothing.
void Sprite::setGLProgramState(GLProgramState* state) {
    if (state == _programState) return;
    safeRetain(state);
    safeRelease(_programState);
    _programState = state;
}

GLProgram* Sprite::getGLProgram() const { return _programState ? _programState->getGLProgram() : nullptr; }

void Sprite::updateColor() {
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_texture && _texture->hasPremultipliedAlpha()) {
        // Premultiplied textures need the colour scaled by opacity as well: 200 at opacity 128
        // becomes 200 * 128 / 255 = 100. Alpha itself stays 128.
        color.r = static_cast<uint8_t>(color.r * _displayedOpacity / 255);
        color.g = static_cast<uint8_t>(color.g * _displayedOpacity / 255);
        color.b = static_cast<uint8_t>(color.b * _displayedOpacity / 255);
    }
    _quad.tl.colors = _quad.bl.colors = _quad.tr.colors = _quad.br.colors = color;
}

void Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!_texture || !_programState) return;
    V3F_C4B_T2F_Quad world = _quad;
    for (V3F_C4B_T2F* v : {&world.tl, &world.bl, &world.tr, &world.br}) transform.transformPoint(&v->vertices);
    // The first command is still waiting with the address of _worldQuad, so overwriting that quad
    // would move the earlier draw. This draw takes an entry of its own from _repeatDraws.
    if (renderer->isQueued(&_quadCommand)) {
        RepeatDraw& repeat =
            renderer->firstUnqueued(_repeatDraws, [](RepeatDraw& r) -> QuadCommand& { return r.command; });
        repeat.quad = world;
        // The command gets the address of the entry's quad, not of the local copy, which ends with
        // this call; list entries keep their address as the list grows.
        repeat.command.init(_globalZOrder, _texture->getName(), _programState, _blendFunc, &repeat.quad, 1, transform,
                            flags);
        renderer->addCommand(&repeat.command);
        return;
    }
    _worldQuad = world;
    _quadCommand.init(_globalZOrder, _texture->getName(), _programState, _blendFunc, &_worldQuad, 1, transform, flags);
    renderer->addCommand(&_quadCommand);
}

}  // namespace fw
