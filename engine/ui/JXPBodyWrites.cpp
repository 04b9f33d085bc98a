/*
 * Checks the body pointer and the numbers before passing a write on to Box2D; true means the write
 * was made.
 */
#include "JXPBodyWrites.h"

#include <cassert>
#include <cmath>

bool isFinitePoint(const b2Vec2& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

bool setBodyTransform(b2Body* body, const b2Vec2& position, float angle)
{
    // Bad input returns before the lock check below, so it answers false even during a world step.
    if (!body || !isFinitePoint(position) || !std::isfinite(angle)) {
        return false;
    }
    // Box2D refuses transforms while the world steps.
    assert(!body->GetWorld()->IsLocked());
    body->SetTransform(position, angle);
    return true;
}

bool setBodyLinearVelocity(b2Body* body, const b2Vec2& velocity)
{
    if (!body || !isFinitePoint(velocity)) {
        return false;
    }
    body->SetLinearVelocity(velocity);
    return true;
}

bool setBodyAngularVelocity(b2Body* body, float velocity)
{
    if (!body || !std::isfinite(velocity)) {
        return false;
    }
    body->SetAngularVelocity(velocity);
    return true;
}
