/*
 * Picks a field effect's texture, from the model's sprite if there is one and otherwise through
 * the shared texture cache, and hands the caller a reference of its own to release.
 */
#include "JXPEffectTexture.h"

#include "JXModelController.h"
#include "JXModelSpriteContainer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

JXPEffectTexture retainEffectTexture(const std::shared_ptr<JXModelSpriteContainer>& sprite, const char* fxMapName)
{
    JXPEffectTexture found;
    if (sprite) {
        found.texture = sprite->getTexture(0);
    } else {
        found.path = JXModelController::getInstance()->getDataFolder() + "/fx/" + fxMapName;
        found.texture = fw::TextureCache::getInstance()->addImage(found.path);
    }
    if (found.texture) found.texture->retain();
    return found;
}
