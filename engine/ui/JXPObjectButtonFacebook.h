#pragma once
// The button that opens the game's Facebook page ("Facebook URL" and "Facebook ID") through the
// platform services when tapped. It plays no release sound and runs no script handler or menu
// callback; a missing address or page id is logged.
#include "JXPObjectButton.h"

class JXPObjectButtonFacebook : public JXPObjectButton {
public:
    // With these images and no menu callback. Autoreleased.
    static JXPObjectButtonFacebook* create(fw::Node* normal, fw::Node* selected, fw::Node* disabled);

    void activate() override;

protected:
    JXPObjectButtonFacebook() = default;
};
