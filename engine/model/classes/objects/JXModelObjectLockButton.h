#pragma once
// The lock button (see JXBaseModelObjectLockButton).
#include "JXBaseModelObjectLockButton.h"

#include <memory>
#include <string>

class JXModelObjectLockButton : public JXBaseModelObjectLockButton {
    JX_MODEL_IDENTITY(JXModelObjectLockButton, JXBaseModelObjectLockButton)
    JX_MODEL_CLONE(JXModelObjectLockButton)

public:
    static std::shared_ptr<JXModelObjectLockButton> create()
    {
        return makeModel<JXModelObjectLockButton>("Lock Button");
    }

protected:
    explicit JXModelObjectLockButton(const std::string& name) : JXBaseModelObjectLockButton(name) {}
    JXModelObjectLockButton(const JXModelObjectLockButton& source) : JXBaseModelObjectLockButton(source) {}
};
