#pragma once
// Raw GL drawing placed in the scene's draw order: queue() adds a command at the node's global Z
// that, when it runs, pushes the MODELVIEW stack, loads the captured transform (the node's model
// transform at visit time), calls fn and pops. PROJECTION is the visiting camera's at that time,
// so fn may draw in the node's own coordinates with the immediate-drawing helpers or with client
// arrays on attributes 0 and 2 (vertex array 0, no buffer bound).
#include <cstdint>
#include <functional>

#include "base/Mat4.h"

namespace fw {

class Renderer;

class ImmediateDraw {
public:
    static void queue(Renderer* renderer, float globalZOrder, const Mat4& transform, uint32_t flags,
                      std::function<void()> fn);
};

}  // namespace fw
