#pragma once
// A 3D model node drawn whether or not its box is in the camera's view (the ground): after the
// model node's own draw, which lights it and tests the view, every mesh is queued again without
// the test. A node in view is therefore submitted twice per visit.
#include "JXSprite3D.h"

class JXAlwaysVisibleSprite3D : public JXSprite3D {
public:
    // Autoreleased; null when the framework's init fails.
    static JXAlwaysVisibleSprite3D* create();

    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override;

protected:
    JXAlwaysVisibleSprite3D() = default;
};
