#pragma once
// A button that withdraws the player's consent to personalised ads; nothing of its own.
#include "JXModelObjectButton.h"

#include <memory>
#include <string>

class JXModelObjectButtonRevokeConsent : public JXModelObjectButton {
    JX_MODEL_IDENTITY(JXModelObjectButtonRevokeConsent, JXModelObjectButton)
    JX_MODEL_CLONE(JXModelObjectButtonRevokeConsent)

public:
    static std::shared_ptr<JXModelObjectButtonRevokeConsent> create()
    {
        return makeModel<JXModelObjectButtonRevokeConsent>("Revoke Consent Button");
    }

protected:
    explicit JXModelObjectButtonRevokeConsent(const std::string& name) : JXModelObjectButton(name) {}
    JXModelObjectButtonRevokeConsent(const JXModelObjectButtonRevokeConsent& source) : JXModelObjectButton(source) {}
};
