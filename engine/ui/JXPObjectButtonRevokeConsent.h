#pragma once
// The button that withdraws the player's consent to personalised ads. The ad bridge of this
// platform has no consent to withdraw, so a tap reaches the bridge and does nothing more: no
// sound, script handler or menu callback.
#include "JXPObjectButton.h"

class JXPObjectButtonRevokeConsent : public JXPObjectButton {
public:
    // With these images and no menu callback. Autoreleased.
    static JXPObjectButtonRevokeConsent* create(fw::Node* normal, fw::Node* selected, fw::Node* disabled);

    void activate() override;

protected:
    JXPObjectButtonRevokeConsent() = default;
};
