#pragma once
// The texture an immediate-drawn field effect (trail, flag, 2D light) draws with: the model's own
// sprite when it has one, else the named map in the data folder's "fx" folder.
#include <memory>
#include <string>

class JXModelSpriteContainer;
namespace fw {
class Texture2D;
}

struct JXPEffectTexture {
    fw::Texture2D* texture = nullptr;  // retained by `retainEffectTexture`; null when none was found
    std::string path;                  // the fx map tried; empty when the sprite gave the texture
};

// Finds the effect's texture and retains it; the caller releases it.
JXPEffectTexture retainEffectTexture(const std::shared_ptr<JXModelSpriteContainer>& sprite, const char* fxMapName);
