/*
 * Makes the purchase button a concrete model class with identity, cloning and a factory; it adds
 * no state to its base.
 */
#pragma once
// The purchase button (see JXBaseModelObjectButtonPurchase).
#include "JXBaseModelObjectButtonPurchase.h"

#include <memory>
#include <string>

class JXModelObjectButtonPurchase : public JXBaseModelObjectButtonPurchase {
    JX_MODEL_IDENTITY(JXModelObjectButtonPurchase, JXBaseModelObjectButtonPurchase)
    JX_MODEL_CLONE(JXModelObjectButtonPurchase)

public:
    static std::shared_ptr<JXModelObjectButtonPurchase> create()
    {
        return makeModel<JXModelObjectButtonPurchase>("Purchase Button");
    }

protected:
    // Takes whatever name it is given; "Purchase Button" comes from create alone.
    explicit JXModelObjectButtonPurchase(const std::string& name) : JXBaseModelObjectButtonPurchase(name) {}
    JXModelObjectButtonPurchase(const JXModelObjectButtonPurchase& source) : JXBaseModelObjectButtonPurchase(source) {}
};
