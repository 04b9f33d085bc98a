#pragma once
// One render pass of a 3D game screen's queue; the screen's visit runs every queued pass in three
// sweeps (beforeRender, render, afterRender). A pass's type id is the hash of its class's run-time
// type: one value per class, so nodes can tell which pass is drawing them. A pass draws the
// screen by visiting it as a framework node: the passes are made with the screen, which gives
// them both views of itself.
#include "base/Mat4.h"

#include <cstdint>
#include <typeinfo>

class JXScreenScene3D;

namespace fw {
class Node;
class Renderer;
}  // namespace fw

class JXBaseRenderPass {
public:
    virtual ~JXBaseRenderPass() = default;
    virtual int typeId() const = 0;
    virtual void beforeRender(fw::Renderer* renderer);
    virtual void render(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags);
    virtual void afterRender(fw::Renderer* renderer);

    JXScreenScene3D* getScreen() const { return m_screen; }

protected:
    // Both not owned: the screen owns its passes. Either may be null (a pass without a screen
    // draws nothing).
    JXBaseRenderPass(JXScreenScene3D* screen, fw::Node* screenNode) : m_screen(screen), m_screenNode(screenNode) {}

    template <class Pass>
    static int typeIdOf()
    {
        // Worked out once: the hash goes through the type's whole name, and nodes ask at each draw.
        static const int id = static_cast<int>(typeid(Pass).hash_code());
        return id;
    }
    // The screen's framework visit with the pass's arguments.
    void visitScreen(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags);

private:
    JXScreenScene3D* m_screen;
    fw::Node* m_screenNode;
};
