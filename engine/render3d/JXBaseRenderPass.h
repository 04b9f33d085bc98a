#pragma once
// One render pass of a 3D game screen's queue; the screen's visit runs every queued pass in three
// sweeps (beforeRender, render, afterRender). A pass's type id is the hash of its class's run-time
// type: one value per class, so nodes can tell which pass is drawing them.
#include "base/Mat4.h"

#include <cstdint>
#include <typeinfo>

namespace fw {
class Renderer;
}

class JXBaseRenderPass {
public:
    virtual ~JXBaseRenderPass() = default;
    virtual int typeId() const = 0;
    virtual void beforeRender(fw::Renderer* renderer);
    virtual void render(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags);
    virtual void afterRender(fw::Renderer* renderer);

protected:
    template <class Pass>
    static int typeIdOf()
    {
        return static_cast<int>(typeid(Pass).hash_code());
    }
};
