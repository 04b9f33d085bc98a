/*
 * Rebuilds an animation so that it plays the sprites of one container. An existing animation is
 * emptied and reused, so other references to it see the new content; otherwise a new one is
 * registered and stored.
 */
#include "JXAttributeAnimation.h"

#include "JXAttributeSprite.h"
#include "JXModelController.h"
#include "JXModelObjectImage.h"
#include "JXModelSpriteContainer.h"

namespace {
// Length of an animation made for a container without knowing its frames, in seconds.
constexpr float kDefaultAnimationDuration = 3.0f;
}  // namespace

void JXAttributeAnimation::setSpriteContainer(const std::shared_ptr<JXModelSpriteContainer>& container)
{
    JXModelController* store = JXModelController::getInstance();
    std::shared_ptr<JXModelAnimation> animation = getValue();
    if (animation) {
        animation->removeAllObjects();
    } else {
        animation = JXModelAnimation::create();
        store->addModel(animation);
        animation->setLoop(getLoop());
        animation->setDuration(kDefaultAnimationDuration);
        // Stored silently, so that the single report at the end comes after the rebuild is
        // complete.
        setValue(animation, true);
    }
    m_spriteContainer = container;
    // A null container leaves the animation empty, with its duration as it was, or 3 seconds if
    // new.
    if (container) {
        auto image = JXModelObjectImage::create(container->getName());
        store->addModel(image);
        image->getImageAttribute()->setValue(container);
        animation->addChild(image);
        const double frameSeconds = 1.0 / JXModelAnimation::kFramesPerSecond;
        // One frame per sprite: 45 sprites at 30 frames a second last 1.5 seconds, and an empty
        // container gives 0.
        animation->setDuration(static_cast<float>(static_cast<double>(container->getSprites().size()) * frameSeconds));
    }
    valueChanged(kChangeValue);
}
