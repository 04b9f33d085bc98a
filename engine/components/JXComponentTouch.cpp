/*
 * Translates touch callbacks into bool signals: `enabled` gates what is sent, while `touching` is
 * tracked even when disabled, so a later switch knows whether a touch is held.
 */
#include "JXComponentTouch.h"

#include "JXCompound.h"

JXComponentTouch::JXComponentTouch()
{
    registerTouchListener(1);
}

JXComponentTouch::~JXComponentTouch() = default;

void JXComponentTouch::send(const char* output, bool value)
{
    if (JXCompound* compound = getCompound()) {
        compound->emitSignalBool(this, getAttribute(output), value);
    }
}

void JXComponentTouch::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    // A repeated value stops here, so a held touch does not send "Pressed" again.
    if (!isAttributeNamed(port, "Enabled") || value == enabled) {
        return;
    }
    enabled = value;
    if (touching) {
        send("Pressed", value);
    }
}

bool JXComponentTouch::onTouchBegan(fw::Touch*, fw::Event*)
{
    touching = true;
    if (enabled) {
        send("Pressed", true);
    }
    // Claimed even while disabled; otherwise the end would not arrive to clear `touching`.
    return true;
}

void JXComponentTouch::onTouchMoved(fw::Touch*, fw::Event*) {}

void JXComponentTouch::onTouchEnded(fw::Touch*, fw::Event*)
{
    touching = false;
    if (enabled) {
        send("Released", true);
        send("Pressed", false);
    }
}
