/*
 * Concrete form of the sprite container base, adding identity, cloning and a factory but no data.
 * The handling of the child sprites is inherited, so changes to it belong in the base class.
 */
#pragma once
// A still image or frame animation made of child sprite models.
#include "JXBaseModelSpriteContainer.h"

class JXModelSpriteContainer : public JXBaseModelSpriteContainer {
    JX_MODEL_IDENTITY(JXModelSpriteContainer, JXBaseModelSpriteContainer)
    JX_MODEL_CLONE(JXModelSpriteContainer)

public:
    static std::shared_ptr<JXModelSpriteContainer> create()
    {
        return makeModel<JXModelSpriteContainer>("");
    }

protected:
    explicit JXModelSpriteContainer(const std::string& name) : JXBaseModelSpriteContainer(name) {}
    JXModelSpriteContainer(const JXModelSpriteContainer& source) : JXBaseModelSpriteContainer(source) {}
};
