#pragma once
// Textures by key: the full path of their file, or a key given with an image. Holds one reference
// to each texture. The antialias switch applies at once to every cached texture and to every
// texture added later: LINEAR filtering (mipmapped where mipmaps exist) when on, NEAREST when off.
#include <string>
#include <unordered_map>

#include "renderer/Texture2D.h"

namespace fw {

class Image;

class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops every texture (needs the GL context that made them to still be current).
    static void destroyInstance();

    // The cached texture of the file, loading it on first use (from the installed ImagePrefetch
    // when it decoded that file, else decoding the file straight into the texture, band by band).
    // Null (with one log line) when the file is missing or not an image.
    Texture2D* addImage(const std::string& path);
    // The texture cached under key, or a new one made from the image. Null when image is null.
    Texture2D* addImage(Image* image, const std::string& key);
    // Null when absent. The key may be the path given to addImage.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Releases every texture nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();

    void setAntialiasEnabled(bool enabled);
    bool isAntialiasEnabled() const { return _antialias; }

private:
    TextureCache() = default;
    ~TextureCache();
    std::string keyFor(const std::string& path) const;
    void applyFilter(Texture2D* texture) const;

    std::unordered_map<std::string, Texture2D*> _textures;
    bool _antialias = true;
};

}  // namespace fw
