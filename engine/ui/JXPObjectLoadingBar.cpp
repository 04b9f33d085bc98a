/*
 * Draws the model store's loading percent as a bar, using a custom render command. update moves
 * the node along its model's curves, while draw queues drawBar, which reads the position and the
 * progress when the renderer runs it. The progress is thus not stored in the node and needs no
 * call to refresh it.
 */
#include "JXPObjectLoadingBar.h"

#include "JXModelController.h"
#include "JXModelObjectLoadingBar.h"
#include "JXTruncate.h"
#include "renderer/DrawPrimitives.h"
#include "renderer/Renderer.h"
#include "renderer/kmGL.h"

#include <algorithm>

namespace {
// Used for all four colour channels, alpha included.
constexpr float kShade = 0.75f;
}  // namespace

JXPObjectLoadingBar* JXPObjectLoadingBar::create(const std::shared_ptr<JXModelObjectLoadingBar>& model)
{
    auto* bar = new JXPObjectLoadingBar();
    bar->init();
    bar->autorelease();
    bar->m_model = model;
    if (model) {
        bar->setPosition(model->getPosition(0.0f, 0));
        bar->setRotation(model->getRotation(0.0f, 0));
        const fw::Vec2 scale = model->getScale(0.0f, 0);
        bar->setScale(scale.x, scale.y);
        bar->setUserData(model.get());
        bar->setContentSize(model->getContentSize(0.0f));
    }
    return bar;
}

void JXPObjectLoadingBar::draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    fw::Node::draw(renderer, transform, flags);
    // The command is a member because the renderer keeps a pointer to it until the queue is run,
    // after draw has returned. The node must live until then too.
    m_command.init(getGlobalZOrder(), transform, flags);
    m_command.func = [this] { drawBar(); };
    renderer->addCommand(&m_command);
}

// In the scene's own coordinates: the node's position is the bar's centre, whatever its parents.
void JXPObjectLoadingBar::drawBar()
{
    const float progress = static_cast<float>(JXModelController::getInstance()->getLoadingProgress()) / 100.0f;
    const fw::Vec2 centre = getPosition();
    const fw::Vec2 lowerLeft(centre.x - kHalfWidth, centre.y - kHalfHeight);
    fw::kmGLMatrixMode(fw::KM_GL_MODELVIEW);
    fw::kmGLPushMatrix();
    // Drops the node and parent transforms, so that the position is used directly as drawing
    // coordinates; the pop below restores them for later drawing.
    fw::kmGLLoadIdentity();
    fw::ccDrawColor4F(kShade, kShade, kShade, kShade);
    fw::ccDrawRect(lowerLeft, fw::Vec2(centre.x + kHalfWidth, centre.y + kHalfHeight));
    // With the centre at x = 480 and 25 percent loaded, the outline runs from 280 to 680 and the
    // fill from 280 to 380.
    fw::ccDrawSolidRect(lowerLeft, fw::Vec2(lowerLeft.x + 2.0f * kHalfWidth * progress, centre.y + kHalfHeight),
                        fw::Color4F(kShade, kShade, kShade, kShade));
    fw::kmGLPopMatrix();
}

void JXPObjectLoadingBar::update(float dt)
{
    if (!m_model) {
        return;
    }
    m_elapsed += dt;
    setRotation(m_model->getRotation(m_elapsed, m_animationState));
    const fw::Vec2 scale = m_model->getScale(m_elapsed, m_animationState);
    setScaleX(scale.x);
    setScaleY(scale.y);
    setPosition(m_model->getPosition(m_elapsed, m_animationState));
    // The clamp keeps the scaled value within a byte's range even if the curve leaves 0 to 1.
    const float opacity = std::clamp(m_model->getOpacity(m_elapsed, m_animationState), 0.0f, 1.0f);
    for (fw::Node* child : getChildren()) {
        child->setOpacity(truncateTo<std::uint8_t>(opacity * 255.0f));
    }
}
