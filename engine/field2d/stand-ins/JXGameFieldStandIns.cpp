/*
 * Keeps one process-wide tilt object, made on demand and deleted on request, and lets a
 * manipulator node answer questions about its settings from the model it shares.
 */
#include "JXGameFieldStandIns.h"

#include "JXModelObjectManipulator.h"

// ---- JXPObjectAccelerometer -------------------------------------------------------------------

namespace {
JXPObjectAccelerometer* g_accelerometer = nullptr;
}  // namespace

JXPObjectAccelerometer* JXPObjectAccelerometer::getInstance()
{
    if (!g_accelerometer) {
        g_accelerometer = new JXPObjectAccelerometer();
    }
    return g_accelerometer;
}

// Pointers taken from getInstance() earlier dangle after this. Clearing the global makes a second
// call do nothing.
void JXPObjectAccelerometer::destroyShared()
{
    delete g_accelerometer;
    g_accelerometer = nullptr;
}

// ---- JXPObjectManipulator ---------------------------------------------------------------------

JXPObjectManipulator::JXPObjectManipulator(std::shared_ptr<JXModelObjectManipulator> model) : m_model(std::move(model))
{
}

bool JXPObjectManipulator::isAbsolute() const
{
    // Without a model the answer is false.
    return m_model && m_model->getControlStyle() == "kControlStyleAbsolute";
}

float JXPObjectManipulator::getSensitivity() const { return m_model ? m_model->getSensitivity() : 0.0f; }
