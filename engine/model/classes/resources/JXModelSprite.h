/*
 * Turns the sprite base into a model that can be instantiated and cloned; outside code starts from
 * create(), since the constructors are protected.
 */
#pragma once
// One image of the game (see JXBaseModelSprite).
#include "JXBaseModelSprite.h"

#include <memory>

class JXModelSprite : public JXBaseModelSprite {
    JX_MODEL_IDENTITY(JXModelSprite, JXBaseModelSprite)
    JX_MODEL_CLONE(JXModelSprite)

public:
    static std::shared_ptr<JXModelSprite> create() { return makeModel<JXModelSprite>(""); }

protected:
    explicit JXModelSprite(const std::string& name) : JXBaseModelSprite(name) {}
    JXModelSprite(const JXModelSprite& source) : JXBaseModelSprite(source) {}
};
