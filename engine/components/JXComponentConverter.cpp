/*
 * Stores axis values as they arrive and leaves the sending to update, so several signals between
 * two updates give one output vector.
 */
#include "JXComponentConverter.h"

#include "JXCompound.h"

void JXComponentConverter::onFloatSignal(JXComponent*, JXBaseAttribute* port, float value)
{
    if (isAttributeNamed(port, "inXFloat")) {
        m_vector.x = value;
    } else if (isAttributeNamed(port, "inYFloat")) {
        m_vector.y = value;
    } else if (isAttributeNamed(port, "inZFloat")) {
        m_vector.z = value;
    } else {
        return;
    }
    m_changed = true;
}

void JXComponentConverter::update(float)
{
    if (!m_changed) {
        return;
    }
    // Cleared before the send, so an axis value that loops back during it is kept for the next
    // update.
    m_changed = false;
    if (JXCompound* compound = getCompound()) {
        compound->emitSignalVec3(this, getAttribute("out3D"), m_vector);
    }
}
