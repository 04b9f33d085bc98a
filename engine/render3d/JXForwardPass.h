#pragma once
// The pass that draws the screen's scene from its cameras: one ordinary visit of the screen.
#include "JXBaseRenderPass.h"

class JXForwardPass : public JXBaseRenderPass {
public:
    // Screen: the 3D screen, which is a framework node.
    template <class Screen>
    explicit JXForwardPass(Screen* screen) : JXBaseRenderPass(screen, screen)
    {
    }

    static int staticTypeId() { return typeIdOf<JXForwardPass>(); }
    int typeId() const override { return staticTypeId(); }
    void render(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override
    {
        visitScreen(renderer, transform, flags);
    }
};
