/*
 * Answers questions about a placed character by reading its asset's attributes at the moment of
 * the call. Each getter narrows the asset with getCharacterAsset and hands it, with an attribute
 * name, to forwardedValue. Nothing is cached, so after setAsset the next call reads the new asset.
 */
#include "JXModelObjectAssetCharacter.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXModelAssetCharacter.h"

// The cast is by exact class, so even a class derived from the character asset would give empty
// and send the getters to their fallbacks.
std::shared_ptr<JXModelAssetCharacter> JXModelObjectAssetCharacter::getCharacterAsset() const
{
    return modelCastExact<JXModelAssetCharacter>(getAsset());
}

bool JXModelObjectAssetCharacter::isAutoTilt() const
{
    // The temporary shared_ptr lives until the full expression ends, so the raw pointer stays
    // valid during the lookup. With no fallback passed, a missing attribute gives false.
    return forwardedValue<JXAttributeBool>(getCharacterAsset().get(), "Auto Tilt");
}

// A new character asset casts a shadow.
bool JXModelObjectAssetCharacter::isCastShadow() const
{
    // The fallback counts only when the asset or attribute is missing; a stored false is still
    // returned as false.
    return forwardedValue<JXAttributeBool>(getCharacterAsset().get(), "Cast Shadow", true);
}

float JXModelObjectAssetCharacter::getCameraFlash() const
{
    // The name must match the asset's attribute: a misspelling still compiles and quietly yields
    // 0.
    return forwardedValue<JXAttributeFloat>(getCharacterAsset().get(), "Camera Flash");
}

float JXModelObjectAssetCharacter::getCameraShake() const
{
    return forwardedValue<JXAttributeFloat>(getCharacterAsset().get(), "Camera Shake");
}

float JXModelObjectAssetCharacter::getFallAttribute() const
{
    return forwardedValue<JXAttributeFloat>(getCharacterAsset().get(), "Fall Attribute");
}

std::shared_ptr<JXModelAnimation> JXModelObjectAssetCharacter::getDefaultAnimation() const
{
    // The attribute class fixes the return type: an animation attribute yields a shared pointer,
    // empty as the fallback.
    return forwardedValue<JXAttributeAnimation>(getCharacterAsset().get(), "Default Animation");
}

std::shared_ptr<JXModelAnimation> JXModelObjectAssetCharacter::getBulletAnimation() const
{
    return forwardedValue<JXAttributeAnimation>(getCharacterAsset().get(), "Bullet Animation");
}

std::shared_ptr<JXModelAnimation> JXModelObjectAssetCharacter::getDefeatedAnimation() const
{
    return forwardedValue<JXAttributeAnimation>(getCharacterAsset().get(), "Defeated Animation");
}

std::shared_ptr<JXModelAnimation> JXModelObjectAssetCharacter::getJumpAnimation() const
{
    return forwardedValue<JXAttributeAnimation>(getCharacterAsset().get(), "Jump Animation");
}

std::shared_ptr<JXModelAnimation> JXModelObjectAssetCharacter::getMoveAnimation() const
{
    return forwardedValue<JXAttributeAnimation>(getCharacterAsset().get(), "Move Animation");
}

std::shared_ptr<JXModelAnimation> JXModelObjectAssetCharacter::getShootingAnimation() const
{
    return forwardedValue<JXAttributeAnimation>(getCharacterAsset().get(), "Shooting Animation");
}

std::shared_ptr<JXModelSound> JXModelObjectAssetCharacter::getDefeatedSound() const
{
    return forwardedValue<JXAttributeSound>(getCharacterAsset().get(), "Defeated Sound");
}

std::shared_ptr<JXModelSound> JXModelObjectAssetCharacter::getGroundCollision() const
{
    return forwardedValue<JXAttributeSound>(getCharacterAsset().get(), "Ground Collision");
}

std::shared_ptr<JXModelSound> JXModelObjectAssetCharacter::getJumpSound() const
{
    return forwardedValue<JXAttributeSound>(getCharacterAsset().get(), "Jump Sound");
}

std::shared_ptr<JXModelSound> JXModelObjectAssetCharacter::getShootSound() const
{
    return forwardedValue<JXAttributeSound>(getCharacterAsset().get(), "Shoot Sound");
}
