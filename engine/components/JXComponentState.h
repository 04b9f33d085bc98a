#pragma once
// A set of mutually exclusive states of the logic graph: each state of the model is an input port
// paired with an output port. A true signal on any input selects the state whose input received
// it and sends, in state order, true on its output and false on every other state's output
// (false everywhere when the port belongs to no state). A false signal does nothing. At init the
// first state is selected. Main thread only.
#include "JXComponent.h"

class JXComponentState : public JXComponent {
public:
    void init() override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

private:
    void select(const JXBaseAttribute* input);
};
