#pragma once
// Generated half of the lock button: a button that stays locked until the player unlocks it ("Unlock":
// "kInAppPurchase" or "kInGameCurrency", at "Price" coins or the store's "Store Identifier"),
// then leads to a scene ("Destination": "kSceneDestination" or "kNextSceneDestination"; "Scene"
// holds a scene model's id as decimal text). Its attributes stand beside the button attributes
// they belong to: the locked images after "Image Selected", the rest after "Action".
#include "JXModelObjectButton.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeSprite;
class JXAttributeString;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectLockButton : public JXModelObjectButton {
public:
    std::shared_ptr<JXModelSpriteContainer> getLockedImage() const;
    std::shared_ptr<JXModelSpriteContainer> getLockedImageSelected() const;
    const std::string& getUnlock() const;
    float getPrice() const;
    const std::string& getStoreIdentifier() const;
    const std::string& getDestination() const;
    const std::string& getWorld() const;
    // "Scene" read as a decimal integer; 0 when the text does not begin with a number.
    int getSceneId() const;
    // "Scene" as it is stored.
    const std::string& getSceneText() const;
    bool isAutoFollow() const;
    bool isAutoLock() const;

protected:
    explicit JXBaseModelObjectLockButton(const std::string& name);
    JXBaseModelObjectLockButton(const JXBaseModelObjectLockButton& source);

private:
    static const JXAttributeRow<JXBaseModelObjectLockButton> kAttributes[];

    JXAttributeSprite* m_lockedImage = nullptr;
    JXAttributeSprite* m_lockedImageSelected = nullptr;
    JXAttributeStringList* m_unlock = nullptr;
    JXAttributeFloat* m_price = nullptr;
    JXAttributeString* m_storeIdentifier = nullptr;
    JXAttributeStringList* m_destination = nullptr;
    JXAttributeStringList* m_world = nullptr;
    JXAttributeStringList* m_scene = nullptr;
    JXAttributeBool* m_autoFollow = nullptr;
    JXAttributeBool* m_autoLock = nullptr;
};
