#pragma once

namespace fw {

// How the design resolution is fitted into the frame. The numbers are the ones stored in game
// settings, so they must not change.
enum class ResolutionPolicy {
    EXACT_FIT = 0,     // each axis scaled on its own; the picture may be distorted
    NO_BORDER = 1,     // one scale, the larger one; the design overflows the frame on one axis
    SHOW_ALL = 2,      // one scale, the smaller one; borders on one axis
    FIXED_HEIGHT = 3,  // scale from the height; the design width grows or shrinks to the frame
    FIXED_WIDTH = 4,   // scale from the width; the design height grows or shrinks to the frame
    UNKNOWN = 5,       // no policy yet: the window size is the frame size at scale 1
};

}  // namespace fw
