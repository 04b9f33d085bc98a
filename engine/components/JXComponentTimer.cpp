/*
 * Turns the frame time into two outputs; within one update a due "Timeout" is emitted before
 * "Time".
 */
#include "JXComponentTimer.h"

#include "JXCompound.h"
#include "JXModelComponentTimer.h"

void JXComponentTimer::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    m_remaining = drawTime();
    m_elapsed = 0.0f;
}

float JXComponentTimer::drawTime() const
{
    auto model = modelCast<JXModelComponentTimer>(getModel());
    return model ? model->getRandomizedTimer() : 0.0f;
}

void JXComponentTimer::update(float dt)
{
    JXCompound* compound = getCompound();
    m_remaining -= dt;
    // With 0.1 left and dt 0.5 the rest is -0.4: one timeout goes out and the new draw replaces
    // the -0.4.
    if (m_remaining <= 0.0f) {
        if (compound) {
            compound->emitSignalBool(this, getAttribute("Timeout"), true);
        }
        m_remaining = drawTime();
    }
    m_elapsed += dt;
    if (compound) {
        compound->emitSignalFloat(this, getAttribute("Time"), m_elapsed);
    }
}
