/*
 * Loads an image file on first request and hands out the same texture while it stays cached.
 * addImage resolves the path to a key, looks in _textures, then takes a prefetched image or
 * decodes the file, sets the filter and stores the result. The map owns the reference the texture
 * was created with; callers get a plain pointer and must retain it to keep it past a removal.
 */
#include "renderer/TextureCache.h"

#include "fs/FileUtils.h"
#include "os/DebugOutput.h"
#include "renderer/Image.h"
#include "renderer/ImageDecoder.h"
#include "renderer/ImagePrefetch.h"

namespace fw {

namespace {
TextureCache* g_textureCache = nullptr;
}

TextureCache* TextureCache::getInstance() {
    if (!g_textureCache) g_textureCache = new TextureCache();
    return g_textureCache;
}

void TextureCache::destroyInstance() {
    delete g_textureCache;
    g_textureCache = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::keyFor(const std::string& path) const {
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    // A path that cannot be resolved is its own key, so addImage still finds a texture stored
    // under a key that names no file.
    return full.empty() ? path : full;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    const std::string key = keyFor(path);
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    // The decoded image is freed when this statement ends, after its pixels were uploaded. If the
    // upload fails, null is returned without trying the file.
    if (const std::unique_ptr<Image> decoded = ImagePrefetch::takeInstalled(key)) return addImage(decoded.get(), key);
    const Data file = FileUtils::getInstance()->getDataFromFile(key);
    if (file.isNull()) {
        outputDebugLine(("[TextureCache] cannot open image file: " + path).c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    std::string why;
    if (!texture->initWithEncodedImage(file.getBytes(), static_cast<size_t>(file.getSize()), &why)) {
        texture->release();
        if (why == ImageDecoder::kClosing) {
            outputDebugLine(("[TextureCache] texture " + path + " not loaded: " + why).c_str());
        } else {
            outputDebugLine(("[TextureCache] cannot load texture " + path + ": " + why).c_str());
        }
        return nullptr;
    }
    // Success with a reason means part of the picture is missing; the texture is cached all the
    // same.
    if (!why.empty()) outputDebugLine(("[TextureCache] texture " + path + ": " + why).c_str());
    applyFilter(texture);
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    auto it = _textures.find(key);
    // An existing texture wins: the image given is then ignored, even a null one.
    if (it != _textures.end()) return it->second;
    if (!image) return nullptr;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    applyFilter(texture);
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    // The key is tried as given first, since a key passed with an image need not be a path.
    if (it == _textures.end()) it = _textures.find(keyFor(key));
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            _textures.erase(it);
            // Erasing ends the iterator's validity, so the loop must stop here.
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(keyFor(key));
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference, so this release destroys the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& [key, texture] : _textures) texture->release();
    _textures.clear();
}

void TextureCache::setAntialiasEnabled(bool enabled) {
    _antialias = enabled;
    for (auto& [key, texture] : _textures) applyFilter(texture);
}

void TextureCache::applyFilter(Texture2D* texture) const {
    if (_antialias) {
        texture->setAntiAliasTexParameters();
    } else {
        texture->setAliasTexParameters();
    }
}

}  // namespace fw
