/*
 * Turns the device's tilt into character movement or leaning. One shared control, built on first
 * use, listens for acceleration events and reads its settings from its model; without a model an
 * event does nothing. The move control type sends either a relative move vector through the
 * current input controller or an absolute target point to each character. Other events lean the
 * characters, in landscape only and without regard to the sensitivity.
 */
#include "JXPObjectAccelerometer.h"

#include "JXModelGeneralSettings.h"
#include "JXModelObjectAccelerometer.h"
#include "JXPInputController.h"
#include "JXPObjectAssetCharacter.h"
#include "JXTiltControlAccess.h"
#include "app/Director.h"
#include "base/__Array.h"
#include "input/Acceleration.h"
#include "input/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {
JXPObjectAccelerometer* g_instance = nullptr;

constexpr int kListenerPriority = 1;
constexpr int kLandscape = 1;

// Each character of the current input controller, in list order. Without a current controller
// there is nobody to steer.
void forEachCharacter(const std::function<void(JXPObjectAssetCharacter&)>& apply)
{
    // Peeking keeps a tilt event from creating an input controller as a side effect.
    JXPInputController* controller = JXPInputController::peekInstance();
    fw::__Array* characters = controller ? controller->getCharacters() : nullptr;
    if (!characters) {
        return;
    }
    // The count is read again at each step, so a list that shrinks during apply is not overrun.
    for (unsigned int i = 0; i < characters->count(); ++i) {
        if (auto* character = dynamic_cast<JXPObjectAssetCharacter*>(characters->getObjectAtIndex(i))) {
            apply(*character);
        }
    }
}
}  // namespace

JXPObjectAccelerometer* JXPObjectAccelerometer::getInstance()
{
    if (g_instance) {
        return g_instance;
    }
    auto* control = new JXPObjectAccelerometer();
    control->init();
    g_instance = control;
    // The callback holds a bare pointer to the control, so the destructor has to unregister the
    // listener before the object goes.
    control->accelerationListener = fw::EventListenerAcceleration::create(
        [control](fw::Acceleration* acceleration, fw::Event* event) { control->onAcceleration(acceleration, event); });
    // This reference keeps the listener pointer valid until the destructor has removed it; the
    // release there balances it.
    control->accelerationListener->fw::EventListener::retain();
    control->getEventDispatcher()->addEventListenerWithFixedPriority(control->accelerationListener, kListenerPriority);
    return control;
}

void JXPObjectAccelerometer::installAccess()
{
    // Installing only stores the function; the control and its listener are created when it is
    // first called.
    JXTiltControlAccess::install([]() -> JXPObjectManipulator* { return getInstance(); });
}

// The destructor clears g_instance, so a later getInstance builds a new control.
void JXPObjectAccelerometer::destroyShared() { delete g_instance; }

JXPObjectAccelerometer::~JXPObjectAccelerometer()
{
    if (accelerationListener) {
        if (fw::Director* director = fw::Director::peekInstance()) {
            director->getEventDispatcher()->removeEventListener(accelerationListener);
        }
        accelerationListener->fw::EventListener::release();
        accelerationListener = nullptr;
    }
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

float JXPObjectAccelerometer::getSensitivity() const
{
    return getModel() ? getModel()->getSensitivity() : 0.0f;
}

void JXPObjectAccelerometer::onAcceleration(fw::Acceleration* acceleration, fw::Event* event)
{
    (void)event;
    if (!acceleration || !getModel()) {
        return;
    }
    const auto tilt = std::dynamic_pointer_cast<JXModelObjectAccelerometer>(getModel());
    if (tilt && tilt->getControlType() == "kControlTypeMove") {
        if (tilt->getActiveAxes() == "kActiveAxeX") {
            // The idle axis is zeroed in the event's own data, which moveCharacters then reads.
            acceleration->y *= 0.0;
        } else if (tilt->getActiveAxes() == "kActiveAxeY") {
            acceleration->x *= 0.0;
        }
        moveCharacters(*acceleration);
        return;
    }
    if (JXModelGeneralSettings::getInstance()->getOrientation() == kLandscape) {
        leanCharacters(acceleration->x);
    }
}

void JXPObjectAccelerometer::moveCharacters(fw::Acceleration& acceleration)
{
    const double s = getSensitivity();
    if (!isAbsolute()) {
        if (JXPInputController* controller = JXPInputController::peekInstance()) {
            controller->setMoveVector(
                fw::Vec2(static_cast<float>(acceleration.x * s), static_cast<float>(acceleration.y * s)));
        }
        return;
    }
    // Zero tilt maps to the centre of the design area. With a width of 480 and sensitivity 1, x =
    // 0.5 gives 240 * 0.5 + 240 = 360. Nothing clamps the result, so a product beyond 1 lands
    // outside the area.
    const fw::Size design = JXModelGeneralSettings::getInstance()->getDesignSize();
    const double halfW = design.width * 0.5;
    const double halfH = design.height * 0.5;
    const fw::Vec2 target(static_cast<float>(halfW * acceleration.x * s + halfW),
                          static_cast<float>(halfH * acceleration.y * s + halfH));
    forEachCharacter([&target](JXPObjectAssetCharacter& character) { character.setDirectTarget(target); });
}

void JXPObjectAccelerometer::leanCharacters(double x)
{
    // Leaning is full from half tilt on: x = -0.25 gives 0.5, x = 0.8 gives 1.
    const float factor = std::clamp(static_cast<float>(std::fabs(x) * 2.0), 0.0f, 1.0f);
    forEachCharacter([x, factor](JXPObjectAssetCharacter& character) {
        character.setLeanFactor(factor);
        if (x > 0.0) {
            character.startLeanRight();
            character.stopLeanLeft();
        } else {
            character.startLeanLeft();
            character.stopLeanRight();
        }
    });
}
