/*
 * Sets a body up as a weightless sensor; call it outside the world's step.
 */
#include "JXPTriggerBody.h"

#include <cassert>

void makeTriggerBody(b2Body* body)
{
    if (!body) {
        return;
    }
    // Box2D does not change a body's type during a step.
    assert(!body->GetWorld()->IsLocked());
    body->SetType(b2_dynamicBody);
    if (b2Fixture* first = body->GetFixtureList()) {
        first->SetSensor(true);
    }
    body->SetGravityScale(0.0f);
}
