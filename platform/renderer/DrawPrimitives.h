#pragma once
// Immediate drawing with a plain position + u_color program. Coordinates are transformed by
// PROJECTION top x MODELVIEW top at the time of the call; colours are straight (not
// premultiplied) and blend with SRC_ALPHA, ONE_MINUS_SRC_ALPHA.
#include "base/Color.h"
#include "base/Vec2.h"

namespace fw {

void ccDrawColor4F(float r, float g, float b, float a);
void ccDrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void ccDrawLine(const Vec2& origin, const Vec2& destination);
// Outline of the axis-aligned rectangle with these opposite corners.
void ccDrawRect(const Vec2& origin, const Vec2& destination);
void ccDrawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
void ccDrawPoly(const Vec2* points, unsigned int numberOfPoints, bool closePolygon);
void ccDrawSolidPoly(const Vec2* points, unsigned int numberOfPoints, const Color4F& color);

}  // namespace fw
