#pragma once
// A full-window node: content size = the window size, anchor ignored for position.
#include "scene/Node.h"

namespace fw {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

}  // namespace fw
