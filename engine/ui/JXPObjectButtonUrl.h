#pragma once
// The button that opens its model's "URL" through the platform services when tapped. It plays no
// release sound and runs no script handler or menu callback; an empty address is logged.
#include "JXPObjectButton.h"

class JXPObjectButtonUrl : public JXPObjectButton {
public:
    // With these images and no menu callback. Autoreleased.
    static JXPObjectButtonUrl* create(fw::Node* normal, fw::Node* selected, fw::Node* disabled);

    void activate() override;

protected:
    JXPObjectButtonUrl() = default;
};
