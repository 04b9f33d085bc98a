/*
 * Extends the button with the attributes of locking, paying and leading on to a scene. One table
 * drives both constructors: a new button creates the attributes and slots them in among the
 * inherited ones, a copy looks its own up again. The getters then read through the bound pointers,
 * and each has a fallback for a pointer that is null.
 */
#include "JXBaseModelObjectLockButton.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelSpriteContainer.h"
#include "JXStringUtils.h"

namespace {
// The text getters return references, so their fallback needs storage that outlives the call; a
// temporary string would leave the caller with a dangling reference.
const std::string kLockButtonEmpty;
}  // namespace

using JXBaseModelObjectLockButtonRow = JXAttributeRow<JXBaseModelObjectLockButton>;

// The locked images stand right after the button's "Image Selected", the rest right after its
// "Action".
constinit const JXBaseModelObjectLockButtonRow JXBaseModelObjectLockButton::kAttributes[] = {
    JXBaseModelObjectLockButtonRow::of<&JXBaseModelObjectLockButton::m_lockedImage>("Locked Image").after("Image Selected"),
    JXBaseModelObjectLockButtonRow::of<&JXBaseModelObjectLockButton::m_lockedImageSelected>("Locked Image Selected").after("Locked Image"),
    JXBaseModelObjectLockButtonRow::of<&JXBaseModelObjectLockButton::m_unlock>("Unlock").after("Action"),
    JXBaseModelObjectLockButtonRow::of<&JXBaseModelObjectLockButton::m_price>("Price").after("Unlock"),
    JXBaseModelObjectLockButtonRow::of<&JXBaseModelObjectLockButton::m_storeIdentifier>("Store Identifier").after("Price"),
    JXBaseModelObjectLockButtonRow::of<&JXBaseModelObjectLockButton::m_destination>("Destination").after("Store Identifier"),
    JXBaseModelObjectLockButtonRow::of<&JXBaseModelObjectLockButton::m_world>("World").after("Destination"),
    JXBaseModelObjectLockButtonRow::of<&JXBaseModelObjectLockButton::m_scene>("Scene").after("World"),
    JXBaseModelObjectLockButtonRow::of<&JXBaseModelObjectLockButton::m_autoFollow>("Auto Follow").after("Scene"),
    JXBaseModelObjectLockButtonRow::of<&JXBaseModelObjectLockButton::m_autoLock>("Auto Lock").after("Auto Follow"),
};

JXBaseModelObjectLockButton::JXBaseModelObjectLockButton(const std::string& name)
    : JXModelObjectButton(name)
{
    // The base constructor has to run first, because the rows anchor to the button's own "Image
    // Selected" and "Action". Later rows anchor to earlier ones, so the order of the table
    // matters: "Action" is followed by "Unlock", then "Price", then "Store Identifier" and so on
    // to "Auto Lock". A row moved above its anchor would name an attribute not yet created.
    createAttributes(*this, kAttributes);
}

JXBaseModelObjectLockButton::JXBaseModelObjectLockButton(const JXBaseModelObjectLockButton& source)
    : JXModelObjectButton(source)
{
    bindAttributes(*this, kAttributes);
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
// A result of 0 can be a stored price as well as a missing attribute.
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
// The text "42" gives 42, while "abc" and a missing attribute both give 0; getSceneText() tells
// these last two apart.
int JXBaseModelObjectLockButton::getSceneId() const { return m_scene ? parseLeadingInt(m_scene->getValue()) : 0; }
const std::string& JXBaseModelObjectLockButton::getSceneText() const { return m_scene ? m_scene->getValue() : kLockButtonEmpty; }
bool JXBaseModelObjectLockButton::isAutoFollow() const { return m_autoFollow && m_autoFollow->getValue(); }
bool JXBaseModelObjectLockButton::isAutoLock() const { return m_autoLock && m_autoLock->getValue(); }
