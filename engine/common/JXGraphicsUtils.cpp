/*
 * Makes single-colour sprites and a shared white texture, and decides whether filtered shadow maps
 * can be used. The sprite gets a new texture per call, while the dummy texture is looked up in the
 * texture cache before it is built. The shadow answer comes from the driver's texts through
 * pcfShadowsSupportedBy and is then held in pcfShadowSupport.
 */
#include "JXGraphicsUtils.h"

#include <cctype>
#include <string>

#include "JXDebugLog.h"
#include "base/Rect.h"
#include "gl/GLHeaders.h"
#include "renderer/Image.h"
#include "renderer/TextureCache.h"

namespace {

std::string lowerCase(const char* text) {
    std::string lower = text ? text : "";
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which plain chars above 127 can be.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// 0 until asked, then 1 (supported) or -1 (not supported).
int pcfShadowSupport = 0;

}  // namespace

fw::Sprite* createSolidColorSprite(const fw::Size& size, const fw::Color4B& colour) {
    const unsigned char pixel[4] = {colour.r, colour.g, colour.b, colour.a};
    auto* texture = new fw::Texture2D();
    if (!texture->initWithData(pixel, sizeof pixel, fw::Texture2D::PixelFormat::RGBA8888_LEGACY, 1, 1,
                               fw::Size(1.0f, 1.0f))) {
        // No sprite has taken the texture yet, so the reference from new is dropped here.
        texture->release();
        debugLog("createSolidColorSprite: cannot create the colour texture");
        return nullptr;
    }
    fw::Sprite* sprite = fw::Sprite::createWithTexture(texture, fw::Rect(0.0f, 0.0f, size.width, size.height));
    // The sprite holds the texture from here on.
    texture->release();
    return sprite;
}

fw::Texture2D* createDummyTexture() {
    fw::TextureCache* cache = fw::TextureCache::getInstance();
    if (fw::Texture2D* texture = cache->getTextureForKey(kDummyTextureKey)) return texture;
    unsigned char white[2 * 2 * 4];
    for (unsigned char& byte : white) byte = 0xFF;
    fw::Image image;
    fw::Texture2D* texture = nullptr;
    // A failure in either step leaves texture null, which the check below logs and the caller
    // receives.
    if (image.initWithRawData(white, sizeof white, 2, 2, 8, false)) texture = cache->addImage(&image, kDummyTextureKey);
    if (!texture) debugLog("createDummyTexture: cannot create the dummy texture");
    return texture;
}

bool pcfShadowsSupportedBy(const char* vendor, const char* renderer) {
    // The search words must be lower case, as the driver texts are lowered first. A null text
    // matches neither word and so counts as supported.
    const bool intel = lowerCase(vendor).find("intel") != std::string::npos;
    const bool nvs3100m = lowerCase(renderer).find("nvs 3100m") != std::string::npos;
    return !(intel && nvs3100m);
}

bool supportsPcfShadows() {
    // The first call settles the answer for the process, so it has to come with the GL context
    // current.
    if (pcfShadowSupport == 0) {
        // Without a current context glGetString gives null, which reads as an unknown driver.
        const auto* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        pcfShadowSupport = pcfShadowsSupportedBy(vendor, renderer) ? 1 : -1;
    }
    return pcfShadowSupport > 0;
}
