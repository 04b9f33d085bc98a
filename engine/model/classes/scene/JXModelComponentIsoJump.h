/*
 * Gives the inherited jump data a concrete class with its own identity, so it can be told apart
 * from its base, and a factory that names it.
 */
#pragma once
// The isometric ("ghost") jump (see JXBaseModelComponentIsoJump).
#include "JXBaseModelComponentIsoJump.h"

#include <memory>
#include <string>

class JXModelComponentIsoJump : public JXBaseModelComponentIsoJump {
    JX_MODEL_IDENTITY(JXModelComponentIsoJump, JXBaseModelComponentIsoJump)
    JX_MODEL_CLONE(JXModelComponentIsoJump)

public:
    static std::shared_ptr<JXModelComponentIsoJump> create()
    {
        // The default name says "Ghost Jump" while the class identity uses the isometric name.
        return makeModel<JXModelComponentIsoJump>("Ghost Jump");
    }

protected:
    explicit JXModelComponentIsoJump(const std::string& name) : JXBaseModelComponentIsoJump(name) {}
    JXModelComponentIsoJump(const JXModelComponentIsoJump& source) : JXBaseModelComponentIsoJump(source) {}
};
