#pragma once
// Small graphics helpers shared by the screens and the render passes. Main thread only, with the
// GL context current.
#include "base/Color.h"
#include "base/Size.h"
#include "renderer/Texture2D.h"
#include "scene/Sprite.h"

// Key of the shared dummy texture in the texture cache.
inline constexpr const char* kDummyTextureKey = "Tessaric Dummy Texture";

// An autoreleased sprite of the given size in one colour: a 1 x 1 texture of that colour
// stretched over the texture rectangle (0, 0, width, height). Null when the texture cannot be made.
fw::Sprite* createSolidColorSprite(const fw::Size& size, const fw::Color4B& colour);

// The shared 2 x 2 opaque white texture (not premultiplied), made on first use and kept by the
// texture cache under kDummyTextureKey. Null when the texture cannot be made.
fw::Texture2D* createDummyTexture();

// Whether the GL driver in use can sample shadow maps with filtering (percentage-closer). Asked
// of the current GL context once, then cached for the process.
bool supportsPcfShadows();

// The rule behind supportsPcfShadows, for the vendor and renderer texts of a driver (null reads as
// empty): only an Intel vendor with an "NVS 3100M" renderer, compared without case, lacks it.
bool pcfShadowsSupportedBy(const char* vendor, const char* renderer);
