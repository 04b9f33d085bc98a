#pragma once
// The game layer of a 2D game field: the node that carries every game object. The view moves by
// moving this node: it scrolls along the gameplay direction at the game speed and follows the
// characters' focus point (the target) so that it stays inside the object frame, a rectangle of
// the window given by the game-screen model. Each edge of the frame lets the view follow, pushes
// the characters back or kills them. The camera also runs the zoom transitions of camera
// triggers on the field's pivot node. The field calls update once per frame with 1/60.
#include "JXGameLayer.h"
#include "base/Rect.h"
#include "base/Vec2.h"
#include "scene/Node.h"

#include <memory>

class JXModelScreenScene;
class JXPGameplaySettings;
class JXPScreenScene;

class JXPGameFieldCamera : public JXGameLayer {
public:
    // Edge rules of "Object Frame State 1" to "Object Frame State 4".
    static constexpr int kFollow = 0;
    static constexpr int kBlock = 1;
    static constexpr int kKill = 2;

    // Initialised and autoreleased; no model, smoothing 1. Null when the node cannot initialise.
    static JXPGameFieldCamera* create();

    // The owning field (not retained); set once by the field.
    void setScreen(JXPScreenScene* screen) { m_screen = screen; }
    // Set once by the field; runs resetFromModel.
    void setModel(const std::shared_ptr<JXModelScreenScene>& model);
    // With a model: the frame from "Object Frame Rect" (fractions of the window) in window
    // points, and the target, last step and zoom back to rest. Nothing without a model. The
    // field calls it at every level start.
    void resetFromModel();

    // The point (game-layer coordinates) kept inside the frame; exactly (0, 0) is ignored.
    void setTarget(const fw::Vec2& target);
    const fw::Vec2& getTarget() const { return m_target; }
    // The node's position before the last update minus its position after it.
    const fw::Vec2& getLastStep() const { return m_lastStep; }
    // The share of the frame overshoot corrected per update: 1 at each level start, the model's
    // "Camera Smooth" once the level runs.
    void setSmoothing(float smoothing) { m_smoothing = smoothing; }
    float getSmoothing() const { return m_smoothing; }
    // Leads the field's pivot node from its current pose to scale and to offset (from the window
    // centre) at speed (progress per second, 1 in all).
    void startZoom(const fw::Vec2& scale, const fw::Vec2& offset, float speed);

    // Scrolls, applies the frame's edge rules, follows the target and steps the zoom.
    void update(float dt) override;

private:
    JXPGameFieldCamera();

    // Moves the node back along the gameplay direction by the game speed (points per 1/60 s).
    void scroll(const fw::Vec2& direction, float dt);
    // The object frame in game-layer coordinates; its lower edge 40 points lower while no ad
    // banner shows.
    fw::Rect frameInLayer() const;
    // Applies the four edge rules to the target's distance outside the frame; returns what is
    // left for the view to follow. Blocked distances push the characters back.
    fw::Vec2 applyEdgeRules(fw::Vec2 outside) const;
    void stepZoom(float dt);

    fw::Vec2 m_target;
    fw::Rect m_frameRect;  // window points
    fw::Vec2 m_lastStep;
    JXPScreenScene* m_screen = nullptr;  // not retained: the field owns the camera
    std::shared_ptr<JXModelScreenScene> m_model;
    JXPGameplaySettings* m_gameplaySettings = nullptr;
    float m_smoothing = 1.0f;
    fw::Vec2 m_zoomScale;
    fw::Vec2 m_zoomOffset;
    float m_zoomSpeed = 0.0f;
    float m_zoomProgress = 0.0f;  // 1 at the start of a zoom, down to 0; none runs at 0 or less
};
