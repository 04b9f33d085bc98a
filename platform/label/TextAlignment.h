/*
 * Names the horizontal and vertical placements of text within its box.
 */
#pragma once

namespace fw {

enum class TextHAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };
enum class TextVAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };

}  // namespace fw
