#pragma once
// An instance (see JXBaseModelObjectInstance) answers for the object it refers to: that object's
// display model and spawning; nothing and no spawning without one. It has no outline of its own.
#include "JXBaseModelObjectInstance.h"

#include <memory>
#include <string>

class JXModelObjectInstance : public JXBaseModelObjectInstance {
    JX_MODEL_IDENTITY(JXModelObjectInstance, JXBaseModelObjectInstance)
    JX_MODEL_CLONE(JXModelObjectInstance)

public:
    static std::shared_ptr<JXModelObjectInstance> create()
    {
        return makeModel<JXModelObjectInstance>("");
    }

    std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const override;
    bool isSpawner() const override;
    float getSpawnRate() const override;
    bool hasSpawnerComponent() const override;

protected:
    explicit JXModelObjectInstance(const std::string& name) : JXBaseModelObjectInstance(name) {}
    JXModelObjectInstance(const JXModelObjectInstance& source) : JXBaseModelObjectInstance(source) {}
};
