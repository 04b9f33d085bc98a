/*
 * Routes Box2D contact callbacks to the game objects stored as user data on the two fixtures. Each
 * callback goes through one helper that reports the contact from both sides, so an object always
 * sees itself as self and its partner as other.
 */
#include "JXPContactListener.h"

#include "JXPObjectAsset.h"

#include <cstdint>

JXPObjectAsset* gameObjectOf(b2Fixture* fixture)
{
    // The integer carries no type, so what was stored must have been a JXPObjectAsset pointer; a
    // null fixture and a stored 0 both give null.
    return fixture ? reinterpret_cast<JXPObjectAsset*>(fixture->GetUserData().pointer) : nullptr;
}

JXPObjectAsset* gameObjectOf(b2Body* body)
{
    return body ? reinterpret_cast<JXPObjectAsset*>(body->GetUserData().pointer) : nullptr;
}

namespace {

// Calls report(A, B) then report(B, A), each time reading the objects from the fixtures: the first
// call may have changed what they carry.
template <class Report>
void reportToBoth(b2Contact* contact, Report report)
{
    for (int turn = 0; turn < 2; ++turn) {
        JXPObjectAsset* a = gameObjectOf(contact->GetFixtureA());
        JXPObjectAsset* b = gameObjectOf(contact->GetFixtureB());
        // Tested on both turns: if the first report leaves a fixture without its object, the
        // second report is dropped.
        if (!a || !b) {
            return;
        }
        if (turn == 0) {
            report(a, b);
        } else {
            report(b, a);
        }
    }
}

}  // namespace

void JXPContactListener::BeginContact(b2Contact* contact)
{
    reportToBoth(contact, [contact](JXPObjectAsset* self, JXPObjectAsset* other) {
        self->beginContact(other, contact, true);
    });
}

void JXPContactListener::EndContact(b2Contact* contact)
{
    reportToBoth(contact, [contact](JXPObjectAsset* self, JXPObjectAsset* other) { self->endContact(other, contact); });
}

void JXPContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    reportToBoth(contact, [contact, oldManifold](JXPObjectAsset* self, JXPObjectAsset* other) {
        self->preSolve(other, contact, oldManifold);
    });
}
