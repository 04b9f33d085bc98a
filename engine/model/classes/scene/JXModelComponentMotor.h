/*
 * Makes the base motor available as a model of its own, with its own identity and the name
 * "Motor", and adds no state to it.
 */
#pragma once
// The motor (see JXBaseModelComponentMotor).
#include "JXBaseModelComponentMotor.h"

#include <memory>
#include <string>

class JXModelComponentMotor : public JXBaseModelComponentMotor {
    JX_MODEL_IDENTITY(JXModelComponentMotor, JXBaseModelComponentMotor)
    JX_MODEL_CLONE(JXModelComponentMotor)

public:
    static std::shared_ptr<JXModelComponentMotor> create()
    {
        return makeModel<JXModelComponentMotor>("Motor");
    }

protected:
    explicit JXModelComponentMotor(const std::string& name) : JXBaseModelComponentMotor(name) {}
    // There are no attributes to bind at this level, so forwarding to the base is enough.
    JXModelComponentMotor(const JXModelComponentMotor& source) : JXBaseModelComponentMotor(source) {}
};
