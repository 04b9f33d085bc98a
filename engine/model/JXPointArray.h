#pragma once
// Lists of 2D points in a model's map (a polygon's outline, a path): an array of [x, y] arrays of
// float 32, in list order.
#include "JXMessagePackMap.h"
#include "base/Vec2.h"

#include <string_view>
#include <vector>

// An empty array without points. Raises std::logic_error "Zone not set" for a map without a zone.
void putPointArray(JXMessagePackMap& map, std::string_view key, const std::vector<fw::Vec2>& points);
// False when the key is absent. An array of arrays of exactly two numbers each, else
// msgpack::type_error; out is written only when the whole array converts.
bool getPointArray(const JXMessagePackMap& map, std::string_view key, std::vector<fw::Vec2>& out);
