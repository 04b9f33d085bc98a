#pragma once
// The one way game objects write transforms and velocities into their Box2D bodies. Box2D stops
// the program on some values that are not finite (a NaN position at body creation) and is
// poisoned by others (NaN transforms and velocities spread through the solver until a later query
// aborts), so each write leaves the body unchanged when a value is not finite and answers false.
// Box2D's own rules still apply: velocities of a static body stay zero, a non-zero velocity wakes
// the body.
#include <box2d/box2d.h>

bool isFinitePoint(const b2Vec2& point);
bool setBodyTransform(b2Body* body, const b2Vec2& position, float angle);
bool setBodyLinearVelocity(b2Body* body, const b2Vec2& velocity);
bool setBodyAngularVelocity(b2Body* body, float velocity);
