/*
 * Concrete atlas sheet model that adds no state to its base; its constructors are protected, so
 * instances come from create, with an empty name, or from cloning.
 */
#pragma once
// A texture atlas sheet (see JXBaseModelAtlas).
#include "JXBaseModelAtlas.h"

class JXModelAtlas : public JXBaseModelAtlas {
    JX_MODEL_IDENTITY(JXModelAtlas, JXBaseModelAtlas)
    JX_MODEL_CLONE(JXModelAtlas)

public:
    static std::shared_ptr<JXModelAtlas> create() { return makeModel<JXModelAtlas>(""); }

protected:
    explicit JXModelAtlas(const std::string& name) : JXBaseModelAtlas(name) {}
    JXModelAtlas(const JXModelAtlas& source) : JXBaseModelAtlas(source) {}
};
