/*
 * Points an obstacle at its idle animation and gives it a matching collision outline.
 */
#include "JXModelAssetObstacle.h"

#include "JXAttributeAnimation.h"
#include "JXModelSpriteContainer.h"

void JXModelAssetObstacle::setIdleAnimation(const std::shared_ptr<JXModelAnimation>& animation)
{
    if (m_idleAnimation) {
        m_idleAnimation->setValue(animation);
    }
}

void JXModelAssetObstacle::initFromSpriteContainer(const std::shared_ptr<JXModelSpriteContainer>& container)
{
    if (container && m_idleAnimation) {
        m_idleAnimation->setSpriteContainer(container);
        // Measures the container the animation now holds, not the argument, so setSpriteContainer
        // must come first.
        addCollisionRectangleFromContainer(m_idleAnimation->getSpriteContainer());
    } else {
        addCollisionRectangle(fw::Size(kDefaultCollisionSide, kDefaultCollisionSide), fw::Vec2());
    }
}
