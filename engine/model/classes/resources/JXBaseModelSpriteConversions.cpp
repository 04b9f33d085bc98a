// The sprite model's conversions into framework objects: frames and sprites from the atlases'
// sprite-frame cache, and textures from the sprite's own image file.
#include "JXBaseModelSprite.h"

#include "fs/FileUtils.h"
#include "gl/GLHeaders.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrameCache.h"

namespace {

// Mipmaps, trilinear filtering where mipmaps exist, repeat wrapping and the largest anisotropy
// the driver offers: these textures cover 3D meshes, trails, particles and the ground.
void prepareTexture(fw::Texture2D* texture)
{
    texture->generateMipmap();
    fw::Texture2D::TexParams params{};
    params.minFilter = texture->hasMipmaps() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    params.magFilter = GL_LINEAR;
    params.wrapS = GL_REPEAT;
    params.wrapT = GL_REPEAT;
    texture->setTexParameters(params);
    if (GLEW_EXT_texture_filter_anisotropic) {
        GLfloat largest = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
        glBindTexture(GL_TEXTURE_2D, texture->getName());
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, largest);
    }
}

}  // namespace

fw::Sprite* JXBaseModelSprite::createSprite() const
{
    fw::Sprite* sprite = fw::Sprite::createWithSpriteFrameName(getFrameName());
    if (sprite) {
        sprite->setAnchorPoint(fw::Vec2(0.5f, 0.5f));
    }
    return sprite;
}

fw::SpriteFrame* JXBaseModelSprite::getSpriteFrame() const
{
    return fw::SpriteFrameCache::getInstance()->getSpriteFrameByName(getFrameName());
}

fw::Texture2D* JXBaseModelSprite::getTexture() const
{
    fw::TextureCache* cache = fw::TextureCache::getInstance();
    fw::FileUtils* files = fw::FileUtils::getInstance();
    const std::string effectPath = getEffectPath();
    if (fw::Texture2D* cached = cache->getTextureForKey(effectPath)) {
        return cached;
    }
    if (files->isFileExist(effectPath)) {
        if (fw::Texture2D* texture = cache->addImage(effectPath)) {
            prepareTexture(texture);
            return texture;
        }
    }
    const std::string imagePath = getImagePath();
    if (fw::Texture2D* cached = cache->getTextureForKey(imagePath)) {
        return cached;
    }
    if (!files->isFileExist(imagePath)) {
        return nullptr;
    }
    fw::Texture2D* texture = cache->addImage(imagePath);
    if (texture) {
        prepareTexture(texture);
    }
    return texture;
}
