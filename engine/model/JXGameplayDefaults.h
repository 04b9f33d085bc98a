#pragma once
// The tuning values of a 2D game field, with the defaults it starts from before any screen or
// power-up changes it. The general settings hold one fixed copy (not attributes: never saved or
// read); the field's gameplay settings (JXPGameplaySettings) are made from that copy.
#include "base/Vec2.h"

struct JXGameplayDefaults {
    // The defaults store a velocity drag of 1; the tuning holds one minus the drag.
    static constexpr float kVelocityDrag = 1.0f;

    fw::Vec2 gravity{0.0f, -50.0f};
    fw::Vec2 moveSpeed{0.0f, 0.0f};
    fw::Vec2 bounceForce{0.0f, 0.0f};
    fw::Vec2 upForce{0.0f, 5.0f};
    fw::Vec2 characterFriction{0.8f, 1.0f};
    float upForceDuration = 0.25f;
    float upForceCounter = 0.0f;
    float groundThreshold = 0.01f;
    float leftLeanForce = 0.0f;
    float rightLeanForce = 0.0f;
    float simulationTimeScale = 1.0f;
    float friction = 0.0f;
    float velocityScale = 1.0f - kVelocityDrag;
    float rotationScale = 1.0f;
    float restitution = 0.0f;
    float platformFriction = 1.0f;
    float scoreMultiplier = 0.0f;
    float backDeletionThreshold = 300.0f;
    float sidesDeletionThreshold = 550.0f;
    float gameSpeedMin = 3.0f;
    float gameSpeedMax = 10.0f;
    float gameSpeedIncrease = 0.1f;
    // The forced-movement speed a field starts with (scene points per frame at 60 frames per second).
    float gameSpeed = 3.0f;
    bool upForceFromGround = false;
    bool fixedRotation = false;
    bool directMovement = false;
    bool forcedMovement = true;
    bool imageDirection = false;
};
