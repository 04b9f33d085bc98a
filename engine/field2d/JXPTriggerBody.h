#pragma once
// The body set-up of the field's trigger objects (teleports, logic objects, gatekeepers, screen
// jumps, camera triggers), which act only when something starts touching them: after the asset
// object's own set-up the body turns dynamic, so that it also meets static and kinematic bodies,
// its first fixture becomes a sensor, so that nothing pushes it or is pushed by it, and its
// gravity scale 0, so that it stays where it was placed. Nothing happens without a body.
#include <box2d/box2d.h>

void makeTriggerBody(b2Body* body);
