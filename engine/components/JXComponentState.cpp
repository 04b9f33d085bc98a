#include "JXComponentState.h"

#include "JXAttributeBool.h"
#include "JXCompound.h"
#include "JXModelComponentState.h"

#include <vector>

void JXComponentState::init()
{
    auto model = modelCast<JXModelComponentState>(getModel());
    if (model && !model->getStates().empty()) {
        select(model->getStates().front().input);
    }
}

void JXComponentState::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    if (value) {
        select(port);
    }
}

void JXComponentState::select(const JXBaseAttribute* input)
{
    auto model = modelCast<JXModelComponentState>(getModel());
    JXCompound* compound = getCompound();
    if (!model || !compound) {
        return;
    }
    // A copy: a receiver may answer with a signal that reaches this component again, and the
    // model's list must not be walked while that runs.
    const std::vector<JXModelComponentState::Pair> states = model->getStates();
    for (const JXModelComponentState::Pair& state : states) {
        if (state.output) {
            compound->emitSignalBool(this, state.output, input && state.input == input);
        }
    }
}
