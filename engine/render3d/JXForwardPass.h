#pragma once
// The pass that draws the screen's scene from its cameras.
#include "JXBaseRenderPass.h"

class JXScreenScene3D;

class JXForwardPass : public JXBaseRenderPass {
public:
    explicit JXForwardPass(JXScreenScene3D* screen) : m_screen(screen) {}

    static int staticTypeId() { return typeIdOf<JXForwardPass>(); }
    int typeId() const override { return staticTypeId(); }
    JXScreenScene3D* getScreen() const { return m_screen; }

private:
    JXScreenScene3D* m_screen;  // not owned: the screen owns the pass
};
