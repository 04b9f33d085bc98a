#include "JXBaseModelAssetObstacle.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeSound.h"
#include "JXModelSpriteContainer.h"

JXBaseModelAssetObstacle::JXBaseModelAssetObstacle(const std::string& name)
    : JXModelAsset(name)
{
    m_idleAnimation = new JXAttributeAnimation("Idle Animation", this);
    new JXAttributeAnimation("Defeated Animation", this);
    for (const char* sound : {"Idle Sound", "Death Sound", "WakeUp Sound"}) {
        new JXAttributeSound(sound, this);
    }
}

JXBaseModelAssetObstacle::JXBaseModelAssetObstacle(const JXBaseModelAssetObstacle& source)
    : JXModelAsset(source)
    , m_idleAnimation(getAttribute<JXAttributeAnimation>("Idle Animation"))
{
}

std::shared_ptr<JXModelAnimation> JXBaseModelAssetObstacle::getIdleAnimation() const
{
    return m_idleAnimation ? m_idleAnimation->getValue() : nullptr;
}

std::shared_ptr<JXModelSpriteContainer> JXBaseModelAssetObstacle::getDisplayModel() const
{
    return m_idleAnimation ? m_idleAnimation->getSpriteContainer() : nullptr;
}
