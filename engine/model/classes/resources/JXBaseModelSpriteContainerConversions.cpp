// The sprite container's conversions into framework objects: a sprite with its frame animation,
// single frames and textures.
#include "JXBaseModelSpriteContainer.h"

#include "JXDebugLog.h"
#include "JXModelSprite.h"
#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/Repeat.h"
#include "actions/RepeatForever.h"
#include "scene/Sprite.h"

fw::Sprite* JXBaseModelSpriteContainer::getSprite(float speed, bool loop) const
{
    // A copy: making framework objects must not see the list change under it.
    const std::vector<std::shared_ptr<JXModelSprite>> sprites = m_sprites;
    // Both early exits come before any animation is built, so a caller must be ready for null and
    // gets no partly set up sprite.
    if (sprites.empty()) {
        debugLog("JXBaseModelSpriteContainer::getSprite - no sprites are contained");
        return nullptr;
    }
    fw::Sprite* sprite = sprites.front()->createSprite();
    if (!sprite) {
        debugLog("JXBaseModelSpriteContainer::getSprite - a sprite model does not contain a sprite");
        return nullptr;
    }
    // A still image gets no action, so speed and loop have no effect on it.
    if (sprites.size() == 1) {
        return sprite;
    }
    fw::Animation* animation = fw::Animation::create();
    for (const auto& frameModel : sprites) {
        // A frame missing from the cache is left out instead of ending the conversion, so the
        // animation can have fewer frames than the container has sprites.
        if (fw::SpriteFrame* frame = frameModel->getSpriteFrame()) {
            animation->addSpriteFrame(frame);
        }
    }
    // Seconds per frame: speed 2 with "Animation Speed" 1 gives 1/30/2, about 0.0167. With speed 1
    // the pace matches getFrameIndexAt, which also advances 30 x "Animation Speed" frames per
    // second.
    const double delay = (1.0 / 30.0) / static_cast<double>(speed) / static_cast<double>(getAnimationSpeed());
    animation->setDelayPerUnit(static_cast<float>(delay));
    fw::Animate* animate = fw::Animate::create(animation);
    fw::Action* action = loop ? static_cast<fw::Action*>(fw::RepeatForever::create(animate))
                              : static_cast<fw::Action*>(fw::Repeat::create(animate, 1));
    // The fixed tag lets code holding only the sprite find or stop this action later.
    action->setTag(kFrameActionTag);
    sprite->runAction(action);
    return sprite;
}

fw::SpriteFrame* JXBaseModelSpriteContainer::getSpriteFrame(unsigned int index) const
{
    if (m_sprites.empty()) {
        debugLog("JXBaseModelSpriteContainer::getSpriteFrame - no sprites are contained");
        return nullptr;
    }
    // Wraps around: index 5 with 3 sprites gives sprite 2.
    return m_sprites[index % m_sprites.size()]->getSpriteFrame();
}

fw::Texture2D* JXBaseModelSpriteContainer::getTexture(unsigned int index) const
{
    // Unlike getSpriteFrame this does not wrap, so a caller can count up from 0 until null,
    // provided every sprite has a texture.
    if (index >= m_sprites.size()) {
        return nullptr;
    }
    return m_sprites[index]->getTexture();
}
