/*
 * Gives the scene base class a concrete type that can be made and cloned; it adds no state, and
 * create() starts with an empty name.
 */
#pragma once
// A 3D scene (see JXBaseModelScene).
#include "JXBaseModelScene.h"

#include <memory>
#include <string>

class JXModelScene : public JXBaseModelScene {
    JX_MODEL_IDENTITY(JXModelScene, JXBaseModelScene)
    JX_MODEL_CLONE(JXModelScene)

public:
    static std::shared_ptr<JXModelScene> create() { return makeModel<JXModelScene>(""); }

protected:
    explicit JXModelScene(const std::string& name) : JXBaseModelScene(name) {}
    JXModelScene(const JXModelScene& source) : JXBaseModelScene(source) {}
};
