/*
 * Turns touches into stick output: each touch event updates stickVector from the view position,
 * and sendStick applies the model's offset and scale before send emits both signals through the
 * compound.
 */
#include "JXComponentJoystick.h"

#include "JXAttributePoint.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXCompound.h"
#include "input/Touch.h"

JXComponentJoystick::JXComponentJoystick()
{
    registerTouchListener(1);
}

JXComponentJoystick::~JXComponentJoystick() = default;

bool JXComponentJoystick::isAbsolute() const
{
    return attributeValue(getAttributeAs<JXAttributeStringList>("Control Style")) == "kControlStyleAbsolute";
}

void JXComponentJoystick::send(float x, float y)
{
    if (JXCompound* compound = getCompound()) {
        compound->emitSignalFloat(this, getAttribute("X"), x);
        compound->emitSignalFloat(this, getAttribute("Y"), y);
    }
}

void JXComponentJoystick::sendStick()
{
    const fw::Vec2 offset = attributeValue(getAttributeAs<JXAttributePoint>("Offest"));
    const fw::Vec2 scale = attributeValue(getAttributeAs<JXAttributePoint>("Scale"));
    // The offset is added before scaling: offset 10, stick 50 and scale 0.1 give 6.
    send((offset.x + stickVector.x) * scale.x, (offset.y + stickVector.y) * scale.y);
}

bool JXComponentJoystick::onTouchBegan(fw::Touch* touch, fw::Event*)
{
    startLocation = touch->getLocationInView();
    // A relative stick starts at zero, so the first output is offset times scale.
    stickVector = isAbsolute() ? startLocation : fw::Vec2(0.0f, 0.0f);
    sendStick();
    return true;
}

void JXComponentJoystick::onTouchMoved(fw::Touch* touch, fw::Event*)
{
    const fw::Vec2 drag = touch->getLocationInView() - startLocation;
    // Start plus drag is the finger's current position.
    stickVector = isAbsolute() ? startLocation + drag : drag;
    sendStick();
}

void JXComponentJoystick::onTouchEnded(fw::Touch*, fw::Event*)
{
    if (!isAbsolute()) {
        // Bypasses sendStick, so a non-zero offset does not leave the output off centre at rest.
        send(0.0f, 0.0f);
    }
}
