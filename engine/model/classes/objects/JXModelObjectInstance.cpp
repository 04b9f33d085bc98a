#include "JXModelObjectInstance.h"

#include "JXModelObjectAsset.h"
#include "JXModelSpriteContainer.h"

std::shared_ptr<JXModelSpriteContainer> JXModelObjectInstance::getDisplayModel() const
{
    const std::shared_ptr<JXModelObjectAsset> reference = getReference();
    return reference ? reference->getDisplayModel() : nullptr;
}

bool JXModelObjectInstance::isSpawner() const
{
    const std::shared_ptr<JXModelObjectAsset> reference = getReference();
    return reference && reference->isSpawner();
}

float JXModelObjectInstance::getSpawnRate() const
{
    const std::shared_ptr<JXModelObjectAsset> reference = getReference();
    return reference ? reference->getSpawnRate() : 0.0f;
}

bool JXModelObjectInstance::hasSpawnerComponent() const
{
    const std::shared_ptr<JXModelObjectAsset> reference = getReference();
    return reference && reference->hasSpawnerComponent();
}
