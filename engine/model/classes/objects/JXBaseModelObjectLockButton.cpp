#include "JXBaseModelObjectLockButton.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXModelSpriteContainer.h"
#include "JXStringUtils.h"

namespace {
const std::string kLockButtonEmpty;
}  // namespace

JXBaseModelObjectLockButton::JXBaseModelObjectLockButton(const std::string& name)
    : JXModelObjectButton(name)
{
    m_lockedImage = new JXAttributeSprite("Locked Image", nullptr);
    m_lockedImageSelected = new JXAttributeSprite("Locked Image Selected", nullptr);
    insertAttributesAfter(getImageSelectedAttribute(), {m_lockedImage, m_lockedImageSelected});

    m_unlock = new JXAttributeStringList("Unlock", nullptr);
    m_price = new JXAttributeFloat("Price", nullptr);
    m_storeIdentifier = new JXAttributeString("Store Identifier", nullptr);
    m_destination = new JXAttributeStringList("Destination", nullptr);
    m_world = new JXAttributeStringList("World", nullptr);
    m_scene = new JXAttributeStringList("Scene", nullptr);
    m_autoFollow = new JXAttributeBool("Auto Follow", nullptr);
    m_autoLock = new JXAttributeBool("Auto Lock", nullptr);
    insertAttributesAfter(getActionAttribute(), {m_unlock, m_price, m_storeIdentifier, m_destination, m_world, m_scene,
                                                 m_autoFollow, m_autoLock});
}

JXBaseModelObjectLockButton::JXBaseModelObjectLockButton(const JXBaseModelObjectLockButton& source)
    : JXModelObjectButton(source)
    , m_lockedImage(getAttribute<JXAttributeSprite>("Locked Image"))
    , m_lockedImageSelected(getAttribute<JXAttributeSprite>("Locked Image Selected"))
    , m_unlock(getAttribute<JXAttributeStringList>("Unlock"))
    , m_price(getAttribute<JXAttributeFloat>("Price"))
    , m_storeIdentifier(getAttribute<JXAttributeString>("Store Identifier"))
    , m_destination(getAttribute<JXAttributeStringList>("Destination"))
    , m_world(getAttribute<JXAttributeStringList>("World"))
    , m_scene(getAttribute<JXAttributeStringList>("Scene"))
    , m_autoFollow(getAttribute<JXAttributeBool>("Auto Follow"))
    , m_autoLock(getAttribute<JXAttributeBool>("Auto Lock"))
{
}

std::shared_ptr<JXModelSpriteContainer> JXBaseModelObjectLockButton::getLockedImage() const
{
    return m_lockedImage ? m_lockedImage->getValue() : nullptr;
}

std::shared_ptr<JXModelSpriteContainer> JXBaseModelObjectLockButton::getLockedImageSelected() const
{
    return m_lockedImageSelected ? m_lockedImageSelected->getValue() : nullptr;
}

const std::string& JXBaseModelObjectLockButton::getUnlock() const { return m_unlock ? m_unlock->getValue() : kLockButtonEmpty; }
float JXBaseModelObjectLockButton::getPrice() const { return m_price ? m_price->getValue() : 0.0f; }
const std::string& JXBaseModelObjectLockButton::getStoreIdentifier() const
{
    return m_storeIdentifier ? m_storeIdentifier->getValue() : kLockButtonEmpty;
}
const std::string& JXBaseModelObjectLockButton::getDestination() const
{
    return m_destination ? m_destination->getValue() : kLockButtonEmpty;
}
const std::string& JXBaseModelObjectLockButton::getWorld() const { return m_world ? m_world->getValue() : kLockButtonEmpty; }
int JXBaseModelObjectLockButton::getSceneId() const { return m_scene ? parseLeadingInt(m_scene->getValue()) : 0; }
const std::string& JXBaseModelObjectLockButton::getSceneText() const { return m_scene ? m_scene->getValue() : kLockButtonEmpty; }
bool JXBaseModelObjectLockButton::isAutoFollow() const { return m_autoFollow && m_autoFollow->getValue(); }
bool JXBaseModelObjectLockButton::isAutoLock() const { return m_autoLock && m_autoLock->getValue(); }
