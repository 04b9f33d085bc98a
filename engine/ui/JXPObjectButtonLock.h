#pragma once
// The button that stays locked until it is bought, with the store's "Store Identifier" or with
// "Price" coins ("Unlock"), and then leads on like an ordinary button, optionally setting the
// level section where the next 2D run starts ("Destination") and locking itself again after each
// use ("Auto Lock").
//
// Its truth is its entry in the lock-state table under the model's "Name" (true = locked, a name
// never unlocked is locked): unlockers, purchases and a progress reset change it and the button
// follows it every frame, showing "Locked Image" and "Locked Image Selected" while locked and its
// ordinary images once unlocked. The table's entries move when it is rebuilt, so the button is a
// lock-state listener that fetches its entry again. Main thread only.
#include "JXPObjectButton.h"

#include <string>

class JXPObjectButtonLock : public JXPObjectButton {
public:
    // Not autoreleased: the factory autoreleases it and sets its model.
    JXPObjectButtonLock();
    ~JXPObjectButtonLock() override;

    // The button's model, then its entry of the lock-state table and the images to match.
    void setModel(const std::shared_ptr<JXModelObjectButton>& model) override;
    // Follows the entry (new images when it changed), then the button's update.
    void update(float dt) override;
    // Locked: buys the unlock. Unlocked: the destination, "Auto Lock", then the button's own
    // activate. Saves the settings last.
    void activate() override;

    // The entry of the model's "Name" again (none without a model: locked), then the images.
    void refreshLockFlag();
    // The locked or the unlocked pair of images, under the node's camera mask.
    void refreshImages();
    // The unlock is bought (the product id is not compared): unlocked at once; with "Auto Follow"
    // the button leads on as if tapped again.
    void onPurchased(const std::string& productId);

    bool isLocked() const { return m_locked; }

private:
    void buyUnlock();
    void applyDestination();

    bool* m_lockFlag = nullptr;  // the table's entry; fetched again by refreshLockFlag
    bool m_locked = true;        // the value the images were last built for
};
