#pragma once
// Sends the cursor at every mouse move as "Position": window points with y counted up from the
// bottom edge, (cursor x, window height - cursor y), the height being the Director's window size.
// The mouse listener is registered in initWithModel with priority 1. Without a compound (a 2D
// owner) nothing is sent. Main thread only.
#include "JXComponent.h"
#include "JXMouseHandler.h"

class JXComponentMouseMove : public JXComponent, public JXMouseHandler {
public:
    ~JXComponentMouseMove() override;

    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    void onMouseMove(fw::EventMouse* event) override;
};
