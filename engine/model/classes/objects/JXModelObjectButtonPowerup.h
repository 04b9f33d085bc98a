/*
 * Makes the power-up button a concrete model class with identity, cloning and a factory; it adds
 * no state to its base.
 */
#pragma once
// The power-up button (see JXBaseModelObjectButtonPowerup).
#include "JXBaseModelObjectButtonPowerup.h"

#include <memory>
#include <string>

class JXModelObjectButtonPowerup : public JXBaseModelObjectButtonPowerup {
    JX_MODEL_IDENTITY(JXModelObjectButtonPowerup, JXBaseModelObjectButtonPowerup)
    JX_MODEL_CLONE(JXModelObjectButtonPowerup)

public:
    static std::shared_ptr<JXModelObjectButtonPowerup> create()
    {
        return makeModel<JXModelObjectButtonPowerup>("Action Button");
    }

protected:
    // Takes whatever name it is given; "Action Button" comes from create alone.
    explicit JXModelObjectButtonPowerup(const std::string& name) : JXBaseModelObjectButtonPowerup(name) {}
    JXModelObjectButtonPowerup(const JXModelObjectButtonPowerup& source) : JXBaseModelObjectButtonPowerup(source) {}
};
