/*
 * Shows an image model as a node whose sprite child comes from the model's sprite container.
 * create builds the child and applies the first pose; after that, update advances m_elapsed and
 * derives transform, autohide and opacity from it. Operations on the picture itself, such as
 * blending, frames and pausing, go to the direct sprite children. m_autohidden hands control of
 * the opacity from the model's curve to the fade action.
 */
#include "JXPObjectImage.h"

#include "JXModelObjectImage.h"
#include "JXModelSpriteContainer.h"
#include "JXTruncate.h"
#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "actions/FadeTo.h"
#include "base/AffineTransform.h"
#include "renderer/BlendFunc.h"
#include "scene/Sprite.h"

#include <algorithm>

namespace {

constexpr int kFrameAnimationTag = JXModelSpriteContainer::kFrameActionTag;

// Visits direct children and skips those that are not sprites. The visitor must not add or remove
// children, as the loop is walking their list.
template <class Visit>
void forEachSprite(const fw::Node& node, Visit visit)
{
    for (fw::Node* child : node.getChildren()) {
        if (auto* sprite = dynamic_cast<fw::Sprite*>(child)) {
            visit(*sprite);
        }
    }
}

}  // namespace

fw::Rect childrenBoundingBox(const fw::Node& node)
{
    bool first = true;
    fw::Rect box;
    for (const fw::Node* child : node.getChildren()) {
        const fw::Rect childBox = child->getBoundingBox();
        // The first box is taken as it is; a union with the empty starting box could stretch the
        // result to the origin.
        box = first ? childBox : box.unionWithRect(childBox);
        first = false;
    }
    return fw::RectApplyAffineTransform(box, node.getNodeToParentAffineTransform());
}

JXPObjectImage* JXPObjectImage::create(const std::shared_ptr<JXModelObjectImage>& model, float speed, bool loop)
{
    auto* image = new JXPObjectImage();
    image->init();
    image->autorelease();
    image->createJsObject("Image");
    image->m_model = model;
    if (!model) {
        return image;
    }
    if (const auto container = model->getDisplayModel()) {
        // A container without frames or pictures logs its own line and gives no sprite.
        if (fw::Sprite* sprite = container->getSprite(speed, loop)) {
            image->m_sprite = sprite;
            image->addChild(sprite);
            if (fw::Action* animation = sprite->getActionByTag(kFrameAnimationTag)) {
                // Kept with a reference of its own, so that restart can run the animation again
                // after the sprite has dropped it.
                animation->retain();
                image->m_frameAnimation = animation;
            }
        }
    }
    image->setVisible(!model->isHidden());
    image->applyTransform();
    // A raw pointer, valid because m_model keeps the model alive as long as the widget holds it.
    image->setUserData(model.get());
    image->setContentSize(model->getContentSize(0.0f));
    // A step of zero time sets the first opacity before the widget is drawn.
    image->update(0.0f);
    if (model->isAdditiveBlending()) {
        image->setAdditiveBlending(true);
    }
    return image;
}

JXPObjectImage::~JXPObjectImage()
{
    // Gives back the reference taken in create.
    if (m_frameAnimation) {
        m_frameAnimation->release();
    }
}

void JXPObjectImage::restart()
{
    if (!m_model) {
        return;
    }
    m_elapsed = 0.0f;
    forEachSprite(*this, [this](fw::Sprite& sprite) {
        if (!m_autohidden) {
            sprite.setOpacity(255);
        }
        if (fw::Action* running = sprite.getActionByTag(kFrameAnimationTag)) {
            // stopAllActions drops the sprite's reference, which could free the action before it
            // is run again; this one holds it across the two calls.
            running->retain();
            sprite.stopAllActions();
            sprite.runAction(running);
            running->release();
        } else if (m_frameAnimation) {
            // Reached when the sprite no longer runs its animation, for example after
            // stopFrameAnimation.
            sprite.runAction(m_frameAnimation);
        }
    });
}

void JXPObjectImage::setAdditiveBlending(bool additive)
{
    const fw::BlendFunc blend = additive ? fw::BlendFunc::ADDITIVE : fw::BlendFunc::ALPHA_PREMULTIPLIED;
    forEachSprite(*this, [&blend](fw::Sprite& sprite) { sprite.setBlendFunc(blend); });
}

void JXPObjectImage::setAlpha(float alpha)
{
    m_alpha = alpha;
    // Recomputes the opacity without moving the time. After autohide the factor has no visible
    // effect, since update no longer writes the opacity.
    update(0.0f);
}

void JXPObjectImage::showFrame(unsigned int index)
{
    const auto container = m_model ? m_model->getDisplayModel() : nullptr;
    if (!container) {
        return;
    }
    forEachSprite(*this, [&container, index](fw::Sprite& sprite) {
        // A null frame leaves the sprite's picture unchanged. A running frame animation goes on
        // and can replace the chosen frame, so call stopFrameAnimation first to keep it.
        if (fw::SpriteFrame* frame = container->getSpriteFrame(index)) {
            sprite.setSpriteFrame(frame);
        }
    });
}

void JXPObjectImage::stopFrameAnimation()
{
    forEachSprite(*this, [](fw::Sprite& sprite) {
        if (sprite.getActionByTag(kFrameAnimationTag)) {
            // Stops the sprite's other actions as well, a fade included, but leaves sprites
            // without a frame animation alone.
            sprite.stopAllActions();
        }
    });
}

void JXPObjectImage::pause()
{
    // Holds the sprites' actions. m_elapsed is not touched and still grows whenever update is
    // called.
    forEachSprite(*this, [](fw::Sprite& sprite) { sprite.getActionManager()->pauseTarget(&sprite); });
}

void JXPObjectImage::resume()
{
    forEachSprite(*this, [](fw::Sprite& sprite) { sprite.getActionManager()->resumeTarget(&sprite); });
}

void JXPObjectImage::setColor(const fw::Color3B& color)
{
    for (fw::Node* child : getChildren()) {
        child->setColor(color);
    }
}

void JXPObjectImage::setGlobalZOrder(float globalZOrder)
{
    fw::Node::setGlobalZOrder(globalZOrder);
    // A node's global z order is not inherited, so the children need it set too in order to be
    // drawn with the widget.
    for (fw::Node* child : getChildren()) {
        child->setGlobalZOrder(globalZOrder);
    }
}

fw::Rect JXPObjectImage::getBoundingBox() const { return childrenBoundingBox(*this); }

void JXPObjectImage::applyTransform()
{
    // Needs a model; the callers check for one first.
    setRotation(m_model->getRotation(m_elapsed, m_animationState));
    const fw::Vec2 scale = m_model->getScale(m_elapsed, m_animationState);
    setScaleX(scale.x);
    setScaleY(scale.y);
    setPosition(m_anchoredToScreenEdges && m_model->isStickToEdge()
                    ? m_model->getAnchoredPosition(m_elapsed, m_animationState)
                    : m_model->getPosition(m_elapsed, m_animationState));
}

void JXPObjectImage::setAnchoredToScreenEdges(bool anchored)
{
    m_anchoredToScreenEdges = anchored;
    if (m_model) {
        applyTransform();
    }
}

void JXPObjectImage::update(float dt)
{
    if (!m_model) {
        return;
    }
    m_elapsed += dt;
    const float autohide = m_model->getAutohide();
    // Zero or less turns autohide off. Time also counts while the widget is invisible, but the
    // fade waits until it is shown. With 3 s, the fade starts at 3 and is done at about 5.
    if (autohide > 0.0f && isVisible() && !m_autohidden && m_elapsed >= autohide) {
        for (fw::Node* child : getChildren()) {
            child->runAction(fw::FadeOut::create(kAutohideFade));
        }
        m_autohidden = true;
    }
    applyTransform();
    // Writing the opacity during the fade would undo the action's work in each frame.
    if (!m_autohidden) {
        // A curve value of 0.8 with an alpha of 0.5 gives 0.4, about 102 of 255. The clamp keeps
        // the product within what a byte can hold.
        const float opacity = std::clamp(m_model->getOpacity(m_elapsed, m_animationState) * m_alpha, 0.0f, 1.0f);
        for (fw::Node* child : getChildren()) {
            child->setOpacity(truncateTo<std::uint8_t>(opacity * 255.0f));
        }
    }
}
