/*
 * Makes the base move available as a model of its own, with its own identity, and adds no state to
 * it.
 */
#pragma once
// The advanced move (see JXBaseModelComponentMove).
#include "JXBaseModelComponentMove.h"

#include <memory>
#include <string>

class JXModelComponentMove : public JXBaseModelComponentMove {
    JX_MODEL_IDENTITY(JXModelComponentMove, JXBaseModelComponentMove)
    JX_MODEL_CLONE(JXModelComponentMove)

public:
    static std::shared_ptr<JXModelComponentMove> create()
    {
        // The plain name "Move" is the one JXModelComponentMove3D gives its models.
        return makeModel<JXModelComponentMove>("Advanced Move");
    }

protected:
    explicit JXModelComponentMove(const std::string& name) : JXBaseModelComponentMove(name) {}
    JXModelComponentMove(const JXModelComponentMove& source) : JXBaseModelComponentMove(source) {}
};
