/*
 * Makes the timeline base class instantiable without adding data or behaviour; the constructors
 * are protected, so outside code makes one through create(), which passes an empty name.
 */
#pragma once
// A timeline of placed objects (see JXBaseModelAnimation).
#include "JXBaseModelAnimation.h"

class JXModelAnimation : public JXBaseModelAnimation {
    JX_MODEL_IDENTITY(JXModelAnimation, JXBaseModelAnimation)
    JX_MODEL_CLONE(JXModelAnimation)

public:
    static std::shared_ptr<JXModelAnimation> create() { return makeModel<JXModelAnimation>(""); }

protected:
    explicit JXModelAnimation(const std::string& name) : JXBaseModelAnimation(name) {}
    JXModelAnimation(const JXModelAnimation& source) : JXBaseModelAnimation(source) {}
};
