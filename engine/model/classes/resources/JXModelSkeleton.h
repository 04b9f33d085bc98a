/*
 * Makes the skeleton base class available as a concrete model with its own identity, clone support
 * and factory; both constructors just forward to the base.
 */
#pragma once
// The skeleton model (see JXBaseModelSkeleton).
#include "JXBaseModelSkeleton.h"

#include <memory>

class JXModelSkeleton : public JXBaseModelSkeleton {
    JX_MODEL_IDENTITY(JXModelSkeleton, JXBaseModelSkeleton)
    JX_MODEL_CLONE(JXModelSkeleton)

public:
    static std::shared_ptr<JXModelSkeleton> create() { return makeModel<JXModelSkeleton>(""); }

protected:
    explicit JXModelSkeleton(const std::string& name) : JXBaseModelSkeleton(name) {}
    JXModelSkeleton(const JXModelSkeleton& source) : JXBaseModelSkeleton(source) {}
};
