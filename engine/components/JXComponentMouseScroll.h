#pragma once
// Sends every wheel event's scroll amounts as "Scroll", as the platform gives them (x as the
// wheel reports it, y negated). The mouse listener is registered in initWithModel with priority
// 1. Without a compound (a 2D owner) nothing is sent. Main thread only.
#include "JXComponent.h"
#include "JXMouseHandler.h"

class JXComponentMouseScroll : public JXComponent, public JXMouseHandler {
public:
    ~JXComponentMouseScroll() override;

    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    void onMouseScroll(fw::EventMouse* event) override;
};
