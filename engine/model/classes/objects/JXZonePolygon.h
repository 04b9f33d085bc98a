#pragma once
// The contact zone of the 2D game field's zone objects (flag, gatekeeper, light, logic, mirror,
// particles, screen jump, teleport, trail): one square centred on the object, which the object
// makes for itself, never saves and never shares with a copy. Every zone object is 60 x 60 in
// content, whatever the size of its square.
#include "base/Size.h"

#include <memory>

class JXModelPolygon;

// Side of the content square of every zone object, in scene points.
inline constexpr float kZoneContentSide = 60.0f;

inline fw::Size zoneContentSize() { return fw::Size(kZoneContentSide, kZoneContentSide); }

// A new unnamed polygon holding one side x side square centred on the origin.
std::shared_ptr<JXModelPolygon> makeZonePolygon(float side);
