/*
 * Builds the character asset's attributes from one table and offers typed, null-tolerant access to
 * those that have a member pointer. A new asset creates its attributes with createAttributes,
 * while a copy runs the base copy first and then bindAttributes with the same table. The getters
 * share two small helpers, so a missing attribute reads as an empty pointer, zero, false or an
 * empty string instead of failing.
 */
#include "JXBaseModelAssetCharacter.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelSpriteContainer.h"

#include <type_traits>

using JXBaseModelAssetCharacterRow = JXAttributeRow<JXBaseModelAssetCharacter>;

// Rows made with "of" tie an attribute to a member that the getters below read. Rows made with
// "named" have no member, so their type is spelled out and they have to be looked up by name. To
// add a getter for such a row, declare a member in the header and change the row to "of".
constinit const JXBaseModelAssetCharacterRow JXBaseModelAssetCharacter::kAttributes[] = {
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_defaultAnimation>("Default Animation"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_shootingAnimation>("Shooting Animation"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_bulletAnimation>("Bullet Animation"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_jumpAnimation>("Jump Animation"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_moveAnimation>("Move Animation"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_defeatedAnimation>("Defeated Animation"),
    JXBaseModelAssetCharacterRow::named<JXAttributeSound>("Jump Sound"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_shootSound>("Shoot Sound"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_defeatedSound>("Defeated Sound"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_groundCollision>("Ground Collision"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_castShadow>("Cast Shadow", true),
    JXBaseModelAssetCharacterRow::named<JXAttributeBool>("Auto Tilt"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_gameOverDelay>("Game Over Delay"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_cameraShake>("Camera Shake"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_cameraFlash>("Camera Flash"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_fallAttribute>("Fall Attribute"),
    JXBaseModelAssetCharacterRow::named<JXAttributeStringList>("Purchase Method"),
    JXBaseModelAssetCharacterRow::named<JXAttributeStringList>("Ad Network"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_storeIdentifier>("Store Identifier"),
    JXBaseModelAssetCharacterRow::named<JXAttributeString>("Web Link"),
    JXBaseModelAssetCharacterRow::of<&JXBaseModelAssetCharacter::m_price>("Price"),
};

JXBaseModelAssetCharacter::JXBaseModelAssetCharacter(const std::string& name)
    : JXModelAsset(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelAssetCharacter::JXBaseModelAssetCharacter(const JXBaseModelAssetCharacter& source)
    : JXModelAsset(source)
{
    // The copy has its own member pointers, which start null, so they have to be set here before
    // the getters can return anything but their fallbacks.
    bindAttributes(*this, kAttributes);
}

namespace {
// One template serves the animation and the sound attributes. The return type is taken from
// getValue with const and reference removed, so the caller receives its own shared pointer; for a
// null attribute, nullptr converts to an empty one. The decltype expression is not evaluated, so
// it never touches a null attribute.
template <class Attribute>
auto targetOf(const Attribute* attribute) -> std::decay_t<decltype(attribute->getValue())>
{
    return attribute ? attribute->getValue() : nullptr;
}
float valueOf(const JXAttributeFloat* attribute) { return attribute ? attribute->getValue() : 0.0f; }
// Has to outlive the call because getStoreIdentifier returns a reference; a local or temporary
// empty string would dangle.
const std::string kAssetCharacterEmpty;
}  // namespace

// An empty result can mean either that the attribute is missing or that it refers to no animation,
// so callers must check before use.
std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getDefaultAnimation() const { return targetOf(m_defaultAnimation); }
std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getShootingAnimation() const { return targetOf(m_shootingAnimation); }
std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getBulletAnimation() const { return targetOf(m_bulletAnimation); }
std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getJumpAnimation() const { return targetOf(m_jumpAnimation); }
std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getMoveAnimation() const { return targetOf(m_moveAnimation); }
std::shared_ptr<JXModelAnimation> JXBaseModelAssetCharacter::getDefeatedAnimation() const { return targetOf(m_defeatedAnimation); }
std::shared_ptr<JXModelSound> JXBaseModelAssetCharacter::getShootSound() const { return targetOf(m_shootSound); }
std::shared_ptr<JXModelSound> JXBaseModelAssetCharacter::getDefeatedSound() const { return targetOf(m_defeatedSound); }
std::shared_ptr<JXModelSound> JXBaseModelAssetCharacter::getGroundCollision() const { return targetOf(m_groundCollision); }
// The fallback is false, whereas a newly created asset starts with "Cast Shadow" set to true.
bool JXBaseModelAssetCharacter::isCastShadow() const { return m_castShadow && m_castShadow->getValue(); }
// Zero is returned both for a missing attribute and for one whose value is 0; callers cannot tell
// these apart.
float JXBaseModelAssetCharacter::getGameOverDelay() const { return valueOf(m_gameOverDelay); }
float JXBaseModelAssetCharacter::getCameraShake() const { return valueOf(m_cameraShake); }
float JXBaseModelAssetCharacter::getCameraFlash() const { return valueOf(m_cameraFlash); }
float JXBaseModelAssetCharacter::getFallAttribute() const { return valueOf(m_fallAttribute); }
const std::string& JXBaseModelAssetCharacter::getStoreIdentifier() const { return m_storeIdentifier ? m_storeIdentifier->getValue() : kAssetCharacterEmpty; }
float JXBaseModelAssetCharacter::getPrice() const { return valueOf(m_price); }

std::shared_ptr<JXModelSpriteContainer> JXBaseModelAssetCharacter::getDisplayModel() const
{
    // Asks the attribute for its recorded container instead of going through the animation that
    // getDefaultAnimation returns.
    return m_defaultAnimation ? m_defaultAnimation->getSpriteContainer() : nullptr;
}
