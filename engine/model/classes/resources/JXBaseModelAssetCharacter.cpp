#include "JXBaseModelAssetCharacter.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXModelSpriteContainer.h"

#include <type_traits>

JXBaseModelAssetCharacter::JXBaseModelAssetCharacter(const std::string& name)
    : JXModelAsset(name)
{
    for (const char* animation : {"Default Animation", "Shooting Animation", "Bullet Animation", "Jump Animation",
                                  "Move Animation", "Defeated Animation"}) {
        new JXAttributeAnimation(animation, this);
    }
    for (const char* sound : {"Jump Sound", "Shoot Sound", "Defeated Sound", "Ground Collision"}) {
        new JXAttributeSound(sound, this);
    }
    (new JXAttributeBool("Cast Shadow", this))->setValue(true, true);
    new JXAttributeBool("Auto Tilt", this);
    for (const char* value : {"Game Over Delay", "Camera Shake", "Camera Flash", "Fall Attribute"}) {
        new JXAttributeFloat(value, this);
    }
    new JXAttributeStringList("Purchase Method", this);
    new JXAttributeStringList("Ad Network", this);
    new JXAttributeString("Store Identifier", this);
    new JXAttributeString("Web Link", this);
    new JXAttributeFloat("Price", this);
    bindAttributes();
}

JXBaseModelAssetCharacter::JXBaseModelAssetCharacter(const JXBaseModelAssetCharacter& source)
    : JXModelAsset(source)
{
    bindAttributes();
}

void JXBaseModelAssetCharacter::bindAttributes()
{
    m_defaultAnimation = getAttribute<JXAttributeAnimation>("Default Animation");
    m_shootingAnimation = getAttribute<JXAttributeAnimation>("Shooting Animation");
    m_bulletAnimation = getAttribute<JXAttributeAnimation>("Bullet Animation");
    m_jumpAnimation = getAttribute<JXAttributeAnimation>("Jump Animation");
    m_moveAnimation = getAttribute<JXAttributeAnimation>("Move Animation");
    m_defeatedAnimation = getAttribute<JXAttributeAnimation>("Defeated Animation");
    m_shootSound = getAttribute<JXAttributeSound>("Shoot Sound");
    m_defeatedSound = getAttribute<JXAttributeSound>("Defeated Sound");
    m_groundCollision = getAttribute<JXAttributeSound>("Ground Collision");
    m_castShadow = getAttribute<JXAttributeBool>("Cast Shadow");
    m_gameOverDelay = getAttribute<JXAttributeFloat>("Game Over Delay");
    m_cameraShake = getAttribute<JXAttributeFloat>("Camera Shake");
    m_cameraFlash = getAttribute<JXAttributeFloat>("Camera Flash");
    m_fallAttribute = getAttribute<JXAttributeFloat>("Fall Attribute");
    m_storeIdentifier = getAttribute<JXAttributeString>("Store Identifier");
    m_price = getAttribute<JXAttributeFloat>("Price");
}

namespace {
template <class Attribute>
auto targetOf(const Attribute* attribute) -> std::decay_t<decltype(attribute->getValue())>
{
    return attribute ? attribute->getValue() : nullptr;
}
float valueOf(const JXAttributeFloat* attribute) { return attribute ? attribute->getValue() : 0.0f; }
const std::string kAssetCharacterEmpty;
}  // namespace

std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getDefaultAnimation() const { return targetOf(m_defaultAnimation); }
std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getShootingAnimation() const { return targetOf(m_shootingAnimation); }
std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getBulletAnimation() const { return targetOf(m_bulletAnimation); }
std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getJumpAnimation() const { return targetOf(m_jumpAnimation); }
std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getMoveAnimation() const { return targetOf(m_moveAnimation); }
std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getDefeatedAnimation() const { return targetOf(m_defeatedAnimation); }
std::shared_ptr<JXModelSound> JXBaseModelAssetCharacter::getShootSound() const { return targetOf(m_shootSound); }
std::shared_ptr<JXModelSound> JXBaseModelAssetCharacter::getDefeatedSound() const { return targetOf(m_defeatedSound); }
std::shared_ptr<JXModelSound> JXBaseModelAssetCharacter::getGroundCollision() const { return targetOf(m_groundCollision); }
bool JXBaseModelAssetCharacter::isCastShadow() const { return m_castShadow && m_castShadow->getValue(); }
float JXBaseModelAssetCharacter::getGameOverDelay() const { return valueOf(m_gameOverDelay); }
float JXBaseModelAssetCharacter::getCameraShake() const { return valueOf(m_cameraShake); }
float JXBaseModelAssetCharacter::getCameraFlash() const { return valueOf(m_cameraFlash); }
float JXBaseModelAssetCharacter::getFallAttribute() const { return valueOf(m_fallAttribute); }
const std::string& JXBaseModelAssetCharacter::getStoreIdentifier() const { return m_storeIdentifier ? m_storeIdentifier->getValue() : kAssetCharacterEmpty; }
float JXBaseModelAssetCharacter::getPrice() const { return valueOf(m_price); }

std::shared_ptr<JXModelSpriteContainer> JXBaseModelAssetCharacter::getDisplayModel() const
{
    return m_defaultAnimation ? m_defaultAnimation->getSpriteContainer() : nullptr;
}
