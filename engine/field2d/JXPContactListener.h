#pragma once
// Hands the contacts of a game field's Box2D world to the game objects that own the touching
// fixtures: each object of a contact hears of its start, its end and, before every solver pass,
// may disable it. A fixture without a game object takes part in no report. The listener keeps no
// state; the field installs one on its world and keeps it as long as the world.
//
// A fixture's or body's game object is its user data: `reinterpret_cast<uintptr_t>(object)` in
// `userData.pointer`, set in the fixture or body definition (Box2D has no setter afterwards).
#include <box2d/box2d.h>

class JXPObjectAsset;

// The game object a fixture or body carries; null when none.
JXPObjectAsset* gameObjectOf(b2Fixture* fixture);
JXPObjectAsset* gameObjectOf(b2Body* body);

class JXPContactListener : public b2ContactListener {
public:
    // Each runs A's operation with B, then B's with A, reading both objects again from the
    // fixtures for the second call; nothing when either fixture has no game object.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
};
