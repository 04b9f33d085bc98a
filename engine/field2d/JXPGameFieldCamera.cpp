/*
 * Moves the game layer so that the view scrolls and keeps a target point inside a frame. Each
 * update scrolls first, then measures how far the target lies outside the frame at the new
 * position, lets the edge rules consume part of that distance and follows the rest. The zoom is
 * separate: startZoom stores a goal, and update eases the field's pivot node towards it.
 */
#include "JXPGameFieldCamera.h"

#include "JXMath.h"
#include "JXModelScreenScene.h"
#include "JXPAdController.h"
#include "JXPGameplaySettings.h"
#include "JXPInputController.h"
#include "JXPScreenScene.h"
#include "app/Director.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kHalfPi = 1.57079632679f;
// Without a banner the frame reaches this far (points) below the model's rectangle.
constexpr float kNoBannerMargin = -40.0f;

}  // namespace

JXPGameFieldCamera* JXPGameFieldCamera::create()
{
    auto* camera = new JXPGameFieldCamera();
    if (!camera->init()) {
        delete camera;
        return nullptr;
    }
    camera->autorelease();
    return camera;
}

JXPGameFieldCamera::JXPGameFieldCamera() : m_gameplaySettings(JXPGameplaySettings::getInstance()) {}

void JXPGameFieldCamera::setModel(const std::shared_ptr<JXModelScreenScene>& model)
{
    m_model = model;
    resetFromModel();
}

// Turns the frame fractions into points for the current window size and cancels a running zoom.
// The layer's position, the smoothing and the pivot's present pose are not touched here.
void JXPGameFieldCamera::resetFromModel()
{
    if (!m_model) {
        return;
    }
    const fw::Size& window = fw::Director::getInstance()->getWinSize();
    const fw::Rect fractions = m_model->getObjectFrameRect();
    m_frameRect = fw::Rect(fractions.origin.x * window.width, fractions.origin.y * window.height,
                           fractions.size.width * window.width, fractions.size.height * window.height);
    m_lastStep = fw::Vec2(0.0f, 0.0f);
    m_target = fw::Vec2(0.0f, 0.0f);
    m_zoomScale = fw::Vec2(1.0f, 1.0f);
    m_zoomProgress = 0.0f;
    m_zoomOffset = fw::Vec2(0.0f, 0.0f);
}

void JXPGameFieldCamera::setTarget(const fw::Vec2& target)
{
    if (!target.isZero()) {
        m_target = target;
    }
}

void JXPGameFieldCamera::startZoom(const fw::Vec2& scale, const fw::Vec2& offset, float speed)
{
    m_zoomScale = scale;
    m_zoomOffset = offset;
    m_zoomSpeed = speed;
    // Starting again during a zoom replaces the goal, and the pivot carries on from where it is.
    m_zoomProgress = 1.0f;
}

void JXPGameFieldCamera::update(float dt)
{
    const fw::Vec2 start = getPosition();
    const float angle = m_gameplaySettings->getGameplayAngle() * kDegreesToRadians;
    scroll(fw::Vec2::forAngle(-angle), dt);

    const fw::Rect frame = frameInLayer();
    // Clamping gives the nearest point of the frame, so the difference is zero while the target is
    // inside. With the target at x 500 and the right edge at 400 the distance is 100; at smoothing
    // 0.5 the layer moves 50 points left.
    const fw::Vec2 clamped(std::max(std::min(m_target.x, frame.getMaxX()), frame.getMinX()),
                           std::max(std::min(m_target.y, frame.getMaxY()), frame.getMinY()));
    fw::Vec2 follow = m_target - clamped;
    if (m_model) {
        follow = applyEdgeRules(follow);
        if (m_model->isAlignCameraBorders()) {
            follow = follow.rotateByAngle(fw::Vec2::ZERO, -angle);
        }
    }
    setPosition(getPosition() - follow * m_smoothing);
    // Covers the scroll and the follow together.
    m_lastStep = start - getPosition();
    stepZoom(dt);
}

void JXPGameFieldCamera::scroll(const fw::Vec2& direction, float dt)
{
    // The factor 60 makes the speed a distance per 1/60 s: speed 3 with dt 1/60 moves the layer 3
    // points.
    setPosition(getPosition() - direction * (m_gameplaySettings->getGameSpeed() * dt * 60.0f));
}

fw::Rect JXPGameFieldCamera::frameInLayer() const
{
    const float margin = JXPAdController::getInstance().isBannerShown() ? 0.0f : kNoBannerMargin;
    const fw::Vec2& position = getPosition();
    // Subtracting the layer's position converts window points to layer points. The margin lowers
    // the origin and adds to the height, so the top edge stays put: y 100 with height 300 becomes
    // y 60 with height 340, and both end at 400.
    return fw::Rect(m_frameRect.origin.x - position.x, m_frameRect.origin.y - position.y + margin,
                    m_frameRect.size.width, m_frameRect.size.height - margin);
}

// Below, right, above, left: each rule sees what the rules before it left of the distance.
fw::Vec2 JXPGameFieldCamera::applyEdgeRules(fw::Vec2 outside) const
{
    fw::Vec2 shift;
    const auto apply = [&](std::size_t edge, float fw::Vec2::*axis) {
        switch (m_model->getObjectFrameState(edge)) {
        case kBlock:
            // With the target 30 points beyond the right edge, the characters are shifted by -30
            // and nothing is left on that axis for the view to follow.
            shift.*axis -= outside.*axis;
            outside.*axis = 0.0f;
            break;
        case kKill:
            JXPInputController::getInstance()->killCharacters();
            // Clearing both axes stops the view from following and keeps the later edges from
            // acting, but a shift already gathered from an earlier edge is still applied.
            outside = fw::Vec2(0.0f, 0.0f);
            break;
        default:
            break;
        }
    };
    if (outside.y < 0.0f) {
        apply(2, &fw::Vec2::y);
    }
    if (outside.x > 0.0f) {
        apply(1, &fw::Vec2::x);
    }
    if (outside.y > 0.0f) {
        apply(0, &fw::Vec2::y);
    }
    if (outside.x < 0.0f) {
        apply(3, &fw::Vec2::x);
    }
    if (shift.length() > 0.0f) {
        JXPInputController::getInstance()->shiftCharacters(shift.x, shift.y, false);
    }
    return outside;
}

// Each update moves the pivot part of the way to the target pose. The factor comes from the
// already reduced progress and is not clamped: the last step may end a little beyond the target.
void JXPGameFieldCamera::stepZoom(float dt)
{
    fw::Node* pivot = m_screen ? m_screen->getPivotNode() : nullptr;
    // Without a pivot the progress is left as it is, so the zoom waits.
    if (m_zoomProgress <= 0.0f || !pivot) {
        return;
    }
    m_zoomProgress -= m_zoomSpeed * dt;
    // The factor is the share of the remaining distance that is kept. At progress 0.5 it is about
    // 0.71; if the last step lands on -0.01 it is about -0.016, which ends 1.6 percent of that
    // distance past the goal.
    const float f = std::sin(m_zoomProgress * kHalfPi);
    pivot->setScale(m_zoomScale.x + (pivot->getScaleX() - m_zoomScale.x) * f,
                    m_zoomScale.y + (pivot->getScaleY() - m_zoomScale.y) * f);
    const fw::Size& window = fw::Director::getInstance()->getWinSize();
    const fw::Vec2 centre = m_zoomOffset + fw::Vec2(window.width * 0.5f, window.height * 0.5f);
    pivot->setPosition(centre + (pivot->getPosition() - centre) * f);
}
