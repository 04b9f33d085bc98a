#include "JXGameFieldStandIns.h"

#include "JXDebugLog.h"
#include "JXModelObjectManipulator.h"
#include "JXObjectModelHolder.h"
#include "JXPObject.h"
#include "JXPObjectButton.h"
#include "JXPScreen.h"
#include "JXScreenStackAccess.h"
#include "app/Director.h"
#include "input/EventDispatcher.h"
#include "input/EventKeyboard.h"
#include "input/EventListenerKeyboard.h"

#include <algorithm>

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
    return m_model && m_model->getControlStyle() == "kControlStyleAbsolute";
}

// ---- JXPInputController -----------------------------------------------------------------------

namespace {

JXPInputController* g_controller = nullptr;
fw::EventListenerKeyboard* g_keyboardListener = nullptr;  // registered once, kept for the process

std::map<int, std::vector<JXPObjectButton*>>& keyButtons()
{
    static std::map<int, std::vector<JXPObjectButton*>> registry;
    return registry;
}

// Framework key codes to the Qt key codes of the same keys, which a button model's "Keyboard Key"
// holds. Keys without an entry (Shift, Control, Alt, Return...) never reach a button.
const std::map<int, int>& keyTable()
{
    static const std::map<int, int> table = [] {
        std::map<int, int> keys = {
            {59, 0x20}, {67, 0x27}, {72, 0x2C}, {74, 0x2E}, {86, 0x3A}, {87, 0x3B}, {73, 0x2D}, {71, 0x2B},
            {89, 0x3D}, {75, 0x2F}, {120, 0x5C}, {122, 0x5F}, {150, 0x7B}, {152, 0x7D}, {119, 0x5B}, {121, 0x5D},
            {6, 0x01000000}, {164, 0x01000005}, {8, 0x01000001}, {7, 0x01000003}, {20, 0x01000006},
            {23, 0x01000007}, {27, 0x01000014}, {26, 0x01000012}, {29, 0x01000015}, {28, 0x01000013},
            {22, 0x01000016}, {25, 0x01000017}, {21, 0x01000010}, {24, 0x01000011}, {11, 0x01000024},
            {2, 0x01000026}, {30, 0x01000025}, {3, 0x01000009}, {1, 0x01000008}, {18, 0x01000055},
        };
        for (int digit = 0; digit < 10; ++digit) {
            keys[76 + digit] = 0x30 + digit;
        }
        for (int letter = 0; letter < 26; ++letter) {
            keys[124 + letter] = 0x41 + letter;
        }
        for (int function = 0; function < 12; ++function) {
            keys[47 + function] = 0x01000030 + function;
        }
        return keys;
    }();
    return table;
}

void installKeyboardListener()
{
    if (g_keyboardListener) {
        return;
    }
    g_keyboardListener = fw::EventListenerKeyboard::create();
    g_keyboardListener->retain();
    g_keyboardListener->onKeyPressed = [](fw::EventKeyboard::KeyCode key, fw::Event*) {
        if (g_controller) {
            g_controller->keyDown(static_cast<int>(key));
        }
    };
    g_keyboardListener->onKeyReleased = [](fw::EventKeyboard::KeyCode key, fw::Event*) {
        if (g_controller) {
            g_controller->keyUp(static_cast<int>(key));
        }
    };
    fw::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(g_keyboardListener, 1);
}

}  // namespace

JXPInputController* JXPInputController::getInstance()
{
    if (!g_controller) {
        new JXPInputController();
    }
    installKeyboardListener();
    return g_controller;
}

JXPInputController* JXPInputController::peekInstance() { return g_controller; }

void JXPInputController::restoreInstance(JXPInputController* controller)
{
    if (!g_controller) {
        g_controller = controller;
    }
}

void JXPInputController::destroyInstance()
{
    if (g_controller) {
        JXPInputController* controller = g_controller;
        g_controller = nullptr;
        controller->release();
    }
}

JXPInputController::JXPInputController() { g_controller = this; }

JXPInputController::~JXPInputController()
{
    debugLog("JXPInputController - deallocated");
    if (g_controller == this) {
        g_controller = nullptr;
    }
}

int JXPInputController::toQtKey(int frameworkKeyCode)
{
    const auto found = keyTable().find(frameworkKeyCode);
    return found == keyTable().end() ? -1 : found->second;
}

void JXPInputController::registerKeyButton(int qtKey, JXPObjectButton* button) { keyButtons()[qtKey].push_back(button); }

void JXPInputController::unregisterKeyButton(int qtKey, JXPObjectButton* button)
{
    const auto found = keyButtons().find(qtKey);
    if (found == keyButtons().end()) {
        return;
    }
    std::vector<JXPObjectButton*>& buttons = found->second;
    buttons.erase(std::remove(buttons.begin(), buttons.end(), button), buttons.end());
}

std::size_t JXPInputController::countKeyButtons(int qtKey)
{
    const auto found = keyButtons().find(qtKey);
    return found == keyButtons().end() ? 0 : found->second.size();
}

std::vector<JXPObjectButton*> JXPInputController::buttonsForKey(int keyCode)
{
    std::vector<JXPObjectButton*> matching;
    JXPScreen* screen = JXScreenStackAccess::currentUiScreen();
    const int qtKey = toQtKey(keyCode);
    const auto found = keyButtons().find(qtKey);
    if (!screen || qtKey == -1 || found == keyButtons().end()) {
        return matching;
    }
    for (JXPObjectButton* button : found->second) {
        if (findParentScreen(button) == screen && button->isEnabled()) {
            matching.push_back(button);
        }
    }
    return matching;
}

void JXPInputController::keyDown(int keyCode)
{
    debugLog("[JXPInputController] key Down clicked");
    if (!m_enabled) {
        return;
    }
    for (JXPObjectButton* button : buttonsForKey(keyCode)) {
        button->keyPress();
    }
}

void JXPInputController::keyUp(int keyCode)
{
    debugLog("[JXPInputController] key UP");
    if (!m_enabled) {
        return;
    }
    for (JXPObjectButton* button : buttonsForKey(keyCode)) {
        button->keyRelease();
    }
}

void JXPInputController::pressAction(int code, fw::Node* sender) { dispatchAction("press", code, sender); }

void JXPInputController::releaseAction(int code, fw::Node* sender) { dispatchAction("release", code, sender); }

void JXPInputController::onActionButtonPressed(fw::Ref* button) { pressAction(11, dynamic_cast<fw::Node*>(button)); }

void JXPInputController::onActionButtonReleased(fw::Ref* button)
{
    releaseAction(12, dynamic_cast<fw::Node*>(button));
}

void JXPInputController::dispatchAction(const char* step, int code, fw::Node* sender)
{
    if (!m_enabled) {
        return;
    }
    if (code >= 1 && code <= 10) {
        m_steps.push_back(step + (" " + std::to_string(code)));
    }
    runCallbacks(code, sender);
}

// The press and release rule: an entry with a filter runs only for a sender whose model has the
// filter as its id (or for no sender at all).
void JXPInputController::runCallbacks(int code, fw::Node* sender)
{
    const auto found = m_actionCallbacks.find(code);
    if (found == m_actionCallbacks.end()) {
        return;
    }
    // A copy: a callback may register or remove callbacks.
    const std::vector<CallbackEntry> entries = found->second;
    for (const CallbackEntry& entry : entries) {
        if (!entry.component || !entry.callback) {
            continue;
        }
        if (entry.filter == 0 || !sender) {
            entry.callback(sender);
            continue;
        }
        const std::shared_ptr<JXModel> model = JXObjectModelHolder::modelOf(sender);
        if (model && model->getId() == entry.filter) {
            entry.callback(sender);
        }
    }
}

void JXPInputController::notifyAction(fw::Node* sender, int code, int value)
{
    const auto found = m_actionCallbacks.find(code);
    if (found == m_actionCallbacks.end()) {
        return;
    }
    const std::vector<CallbackEntry> entries = found->second;
    for (const CallbackEntry& entry : entries) {
        if (entry.component && entry.callback && (entry.filter == 0 || value == 0 || value == entry.filter)) {
            entry.callback(sender);
        }
    }
}

void JXPInputController::addActionCallback(int code, JXComponent* component, ActionCallback callback, int filter)
{
    m_actionCallbacks[code].push_back(CallbackEntry{code, component, std::move(callback), filter});
}

void JXPInputController::removeActionCallbacks(JXComponent* component)
{
    for (auto& [code, entries] : m_actionCallbacks) {
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [component](const CallbackEntry& entry) { return entry.component == component; });
        if (found != entries.end()) {
            entries.erase(found);
        }
    }
}

void JXPInputController::setMoveVector(const fw::Vec2& vector)
{
    m_steps.push_back("setMoveVector " + std::to_string(vector.x) + " " + std::to_string(vector.y));
}

void JXPInputController::moveCharacters(float x, float y)
{
    m_steps.push_back("moveCharacters " + std::to_string(x) + " " + std::to_string(y));
}

void JXPInputController::killCharacters() { m_steps.push_back("killCharacters"); }

void JXPInputController::shiftCharacters(float x, float y, bool flag)
{
    m_steps.push_back("shiftCharacters " + std::to_string(x) + " " + std::to_string(y) + (flag ? " true" : " false"));
}

void JXPInputController::update(float dt) { (void)dt; }

void JXPInputController::reset()
{
    m_noCharacterYet = true;
    m_liveCharacter = false;
    m_focusPoint = fw::Vec2(0.0f, 0.0f);
}

void JXPInputController::removeMotorsOf(const std::vector<JXPObject*>& objects)
{
    m_steps.push_back("removeMotorsOf " + std::to_string(objects.size()));
}
