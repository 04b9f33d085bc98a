/*
 * Turns key events and on-screen button actions into character movement, motor speeds, callbacks
 * and spawning, and computes the point that follows the characters. Keys press and release buttons
 * or move a highlight, while action codes arrive through pressAction and releaseAction. Held codes
 * are kept in a list from which the movement vector and motor speeds are recomputed at each
 * change. The character array is shared by the action, query and focus code, and update advances
 * the focus weights by a fixed step per call. Several lists hold bare pointers, so objects, joints
 * and components have to be deregistered before they are destroyed.
 */
#include "JXPInputController.h"

#include "JXDebugLog.h"
#include "JXModelAssetCharacter.h"
#include "JXModelComponentHealth.h"
#include "JXModelController.h"
#include "JXModelLevelSection.h"
#include "JXModelLinker.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXObjectModelHolder.h"
#include "JXPGameplaySettings.h"
#include "JXPObjectAsset.h"
#include "JXPObjectAssetActor.h"
#include "JXPObjectAssetCharacter.h"
#include "JXPObjectButton.h"
#include "JXPScreen.h"
#include "JXPScreenScene.h"
#include "JXPScreenUi.h"
#include "JXScreenNavigatorAccess.h"
#include "JXScreenStackAccess.h"
#include "app/Director.h"
#include "base/__Array.h"
#include "input/EventDispatcher.h"
#include "input/EventKeyboard.h"
#include "input/EventListenerKeyboard.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>

namespace {

// The numbers must agree with the states the objects report through getState. State 7 freezes a
// tracker's position, while state 4 also shuts a character out of live input.
constexpr int kStateDead = 4;
constexpr int kStateRemove = 7;
constexpr int kStateUntracked = 9;  // a character in this state fades out of the focus
// Added per update call, whatever the frame time: a fade between 0 and 1 takes 67 calls, a little
// over a second at 60 calls per second.
constexpr float kTrackerFadeStep = 0.015f;
constexpr float kInputControllerMetresPerPoint = 0.05f;
// The inverse of the constant above: 20 points make one metre, so 100 points are 5 metres.
constexpr float kPointsPerMetre = 20.0f;
constexpr int kBackspaceKey = 7;
// The back key of a game controller (Android's Back, 4) is the framework's KEY_BACK, which the
// desktop reports for Escape.
constexpr int kBackKey = static_cast<int>(fw::EventKeyboard::KeyCode::KEY_BACK);

// The directional pad and its centre of a game controller, in the framework's key codes of the
// same keys (Android's 19 to 23), and the key action each stands for: 12 to 15 move the running
// screen's highlight up, down, left and right, 11 presses the highlighted button. The gamepad's
// buttons A, B, X and Y (Android's 96, 97, 99 and 100) have no framework key code: no key of a
// desktop keyboard reports them, so none stands in for them. 0 for every other key.
int padKeyAction(int keyCode)
{
    using Key = fw::EventKeyboard::KeyCode;
    switch (static_cast<Key>(keyCode)) {
    case Key::KEY_DPAD_UP:
        return 12;
    case Key::KEY_DPAD_DOWN:
        return 13;
    case Key::KEY_DPAD_LEFT:
        return 14;
    case Key::KEY_DPAD_RIGHT:
        return 15;
    case Key::KEY_DPAD_CENTER:
        return 11;
    default:
        return 0;
    }
}

JXPInputController* g_controller = nullptr;            // holds one reference of the controller
fw::EventListenerKeyboard* g_keyboardListener = nullptr;  // registered once, kept for the process

// Framework key codes to the Qt key codes of the same keys. Keys without an entry (Shift,
// Control, Alt, Return...) never reach a button.
std::map<int, int> buildKeyTable()
{
    std::map<int, int> keys = {
        {59, 0x20},         {67, 0x27},         {72, 0x2C},         {74, 0x2E},         {86, 0x3A},
        {87, 0x3B},         {73, 0x2D},         {71, 0x2B},         {89, 0x3D},         {75, 0x2F},
        {120, 0x5C},        {122, 0x5F},        {150, 0x7B},        {152, 0x7D},        {119, 0x5B},
        {121, 0x5D},        {6, 0x01000000},    {164, 0x01000005},  {8, 0x01000001},    {7, 0x01000003},
        {20, 0x01000006},   {23, 0x01000007},   {27, 0x01000014},   {26, 0x01000012},   {29, 0x01000015},
        {28, 0x01000013},   {22, 0x01000016},   {25, 0x01000017},   {21, 0x01000010},   {24, 0x01000011},
        {11, 0x01000024},   {2, 0x01000026},    {30, 0x01000025},   {3, 0x01000009},    {1, 0x01000008},
        {18, 0x01000055},
    };
    // The three loops rely on both code sets numbering these keys consecutively. Digit 5, for
    // instance, is 76 + 5 = 81 and becomes 0x35; the third letter is 124 + 2 = 126 and becomes
    // 0x43.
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
}

// Filled once, before the first lookup can happen, and never changed.
const std::map<int, int> kKeyTable = buildKeyTable();

// One listener for the whole process. A Director that ended took its listeners with it: the same
// listener then joins the dispatcher of the Director that follows.
void installKeyboardListener()
{
    if (g_keyboardListener) {
        if (!g_keyboardListener->isRegistered()) {
            fw::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(g_keyboardListener, 1);
        }
        return;
    }
    g_keyboardListener = fw::EventListenerKeyboard::create();
    // Create returns an object that the autorelease pool would drop, so this reference keeps the
    // listener alive even when no dispatcher holds it.
    g_keyboardListener->retain();
    // The handlers look the controller up at the time of the event instead of capturing it. The
    // listener can thus outlive a destroyed controller, and events are ignored until there is a
    // new one.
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
    // A fixed priority ties the listener to no node, so a change of scene does not take it away.
    fw::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(g_keyboardListener, 1);
}

JXPObjectAssetCharacter* asCharacter(JXPObject* object) { return dynamic_cast<JXPObjectAssetCharacter*>(object); }

}  // namespace

// ---- lifetime -----------------------------------------------------------------------------------

JXPInputController* JXPInputController::getInstance()
{
    if (!g_controller) {
        // The result is not lost: the constructor stores the new object in g_controller, which
        // also takes over the reference from new.
        new JXPInputController();
    }
    // Runs on each call, not just the first, so that the listener is registered again after a
    // change of Director.
    installKeyboardListener();
    return g_controller;
}

// Unlike getInstance this creates nothing and may return null, which suits callers that must not
// bring a controller into being.
JXPInputController* JXPInputController::peekInstance() { return g_controller; }

// Fills an empty slot and otherwise does nothing. No reference is added, so the slot takes over
// one that the caller already holds, and destroyInstance later releases it.
void JXPInputController::restoreInstance(JXPInputController* controller)
{
    if (!g_controller) {
        g_controller = controller;
    }
}

void JXPInputController::installAccess()
{
    JXInputControllerAccess::install([]() -> JXInputControllerAccess* { return getInstance(); });
}

void JXPInputController::destroyInstance()
{
    if (g_controller) {
        JXPInputController* controller = g_controller;
        // The slot is emptied before the release, so code running during the destructor finds null
        // through peekInstance instead of a half-destroyed controller.
        g_controller = nullptr;
        controller->release();
    }
}

JXPInputController::JXPInputController() : characters(new fw::__Array()) { g_controller = this; }

JXPInputController::~JXPInputController()
{
    debugLog("JXPInputController - deallocated");
    characters->removeAllObjects();
    characters->release();
    characters = nullptr;
    heldActions.clear();
    motors.clear();
    actionObjects.clear();
    actionCallbacks.clear();
    focusTrackers.clear();
}

// ---- keys ---------------------------------------------------------------------------------------

int JXPInputController::toQtKey(int frameworkKeyCode)
{
    // -1 marks a key without an entry; buttonsForKey tests for it before asking for buttons.
    const auto found = kKeyTable.find(frameworkKeyCode);
    return found == kKeyTable.end() ? -1 : found->second;
}

// On the 2D road the navigator builds the screens and the field shows its HUD itself, so the
// stack's current UI screen is never that HUD: while a field runs, its HUD takes that place.
JXPScreen* JXPInputController::keyScreen()
{
    if (JXScreenNavigatorAccess* navigator = JXScreenNavigatorAccess::getInstalled()) {
        if (JXPScreenScene* field = navigator->getGameScreenNode()) {
            // Whatever the field returns is final: without a UI layer the result is null and no
            // button matches, and the screen stack is not consulted.
            return field->getUiLayer();
        }
    }
    return JXScreenStackAccess::currentUiScreen();
}

std::vector<JXPObjectButton*> JXPInputController::buttonsForKey(int keyCode)
{
    std::vector<JXPObjectButton*> matching;
    JXPScreen* screen = keyScreen();
    const int qtKey = toQtKey(keyCode);
    if (!screen || qtKey == -1) {
        return matching;
    }
    // Several screens may have buttons for the same key, so a button must sit on the current key
    // screen and be enabled. The matches go into a separate list, which callers walk while buttons
    // change state.
    for (JXPObjectButton* button : keyButtonsOf(qtKey)) {
        if (findParentScreen(button) == screen && button->isEnabled()) {
            matching.push_back(button);
        }
    }
    return matching;
}

void JXPInputController::keyDown(int keyCode)
{
    debugLog("[JXPInputController] key Down clicked");
    // The key is noted even while input is disabled, so that pressHeldKeys can press its buttons
    // once input is on again. Repeated down events for a held key add no second entry.
    if (std::find(heldKeys.begin(), heldKeys.end(), keyCode) == heldKeys.end()) {
        heldKeys.push_back(keyCode);
    }
    if (!enabled_) {
        return;
    }
    for (JXPObjectButton* button : buttonsForKey(keyCode)) {
        button->selected();
    }
    // Backspace acts when it goes down, the back key when it comes up.
    if (keyCode == kBackspaceKey) {
        keyBack();
    }
}

void JXPInputController::keyUp(int keyCode)
{
    debugLog("[JXPInputController] key UP");
    // Done before the enabled test for the same reason as in keyDown: a key let go while input is
    // off must not count as held later.
    heldKeys.erase(std::remove(heldKeys.begin(), heldKeys.end(), keyCode), heldKeys.end());
    if (!enabled_) {
        return;
    }
    // Only a button the key's press holds down is clicked: a key held while its screen gave way
    // to another (the game over screen after a death) is let go there without a click.
    for (JXPObjectButton* button : buttonsForKey(keyCode)) {
        if (button->isSelected()) {
            // The button is put back up before its action runs, so the action sees it released and
            // may change the screen freely.
            button->unselected();
            button->activate();
        }
    }
    if (keyCode == kBackKey) {
        keyBack();
        return;
    }
    // 0 means the key is no pad key; the other results are passed on as key actions.
    if (const int action = padKeyAction(keyCode); action != 0) {
        keyPressed(action);
    }
}

// Gathers the matches key by key in the order the keys went down. It gives an empty list while
// input is disabled, so releaseHeldKeys has to be called before input is switched off to have an
// effect.
std::vector<JXPObjectButton*> JXPInputController::buttonsOfHeldKeys() const
{
    std::vector<JXPObjectButton*> buttons;
    if (!enabled_) {
        return buttons;
    }
    for (int keyCode : heldKeys) {
        const std::vector<JXPObjectButton*> ofKey = buttonsForKey(keyCode);
        buttons.insert(buttons.end(), ofKey.begin(), ofKey.end());
    }
    return buttons;
}

// Shows held keys as pressed on the screen that is current now. It makes the buttons selected,
// which lets the later keyUp click them.
void JXPInputController::pressHeldKeys()
{
    for (JXPObjectButton* button : buttonsOfHeldKeys()) {
        button->selected();
    }
}

// Lets the buttons go without activating them, and keeps the keys in the held list, so
// pressHeldKeys can press them again afterwards.
void JXPInputController::releaseHeldKeys()
{
    for (JXPObjectButton* button : buttonsOfHeldKeys()) {
        if (button->isSelected()) {
            button->unselected();
        }
    }
}

void JXPInputController::keyBack() { debugLog("key Back CLICKED"); }

void JXPInputController::keyPressed(int keyAction)
{
    debugLog("[JXPInputController] - keyPressed: %d", keyAction);
    if (!enabled_) {
        return;
    }
    // The highlight belongs to the running screen, which is found differently from the screen used
    // for key buttons. If the running node is not a JXPScreen the cast gives null and the action
    // ends here.
    auto* screen = dynamic_cast<JXPScreen*>(JXPScreen::getRunningScreen());
    if (!screen) {
        return;
    }
    if (keyAction == 11) {
        screen->pressHighlightedButton();
    } else if (keyAction >= 12 && keyAction <= 15) {
        screen->moveHighlight(keyAction);
    }
}

// ---- actions ------------------------------------------------------------------------------------

void JXPInputController::pressAction(int code, fw::Node* sender)
{
    if (!enabled_) {
        return;
    }
    // Codes 1 to 4, 9 and 10 last as long as they are held and are therefore listed. The list must
    // be updated before actCharacters, which recomputes direction and motor speeds from it.
    if ((code >= 1 && code <= 4) || code == 9 || code == 10) {
        heldActions.push_back(code);
    }
    actCharacters(code, true);
    runCallbacks(code, sender);
    setSpawnActive(code, true);
}

void JXPInputController::releaseAction(int code, fw::Node* sender)
{
    if (!enabled_) {
        return;
    }
    if ((code >= 1 && code <= 4) || code == 9 || code == 10) {
        // Removes every entry of the code, so a single release ends it however many presses had
        // added it.
        heldActions.erase(std::remove(heldActions.begin(), heldActions.end(), code), heldActions.end());
    }
    actCharacters(code, false);
    // Callbacks receive the same code on press and on release and are not told which of the two it
    // was; spawning objects get the difference as a flag.
    runCallbacks(code, sender);
    setSpawnActive(code, false);
}

// Moves (1-4) and motors (9, 10) follow the held actions; 5-8 start (pressed) or end the
// jump, the leans and the shooting of every live character.
void JXPInputController::actCharacters(int code, bool pressed)
{
    if (code >= 1 && code <= 4) {
        // The whole vector is computed again instead of adjusted, so a release needs no matching
        // subtraction: letting go of 4 while 3 is held gives (1, 0).
        setMoveVector(computeMoveVector());
        return;
    }
    if (code == 9 || code == 10) {
        applyMotorSpeeds();
        return;
    }
    if (code < 5 || code > 8) {
        return;
    }
    forEachCharacter([this, code, pressed](JXPObject* object) {
        // Actors and dead characters ignore these four codes. A dead one also misses the release,
        // so ending a jump or lean at death is not done here.
        JXPObjectAssetCharacter* character = asCharacter(object);
        if (!character || !isLive(character)) {
            return;
        }
        switch (code) {
        case 5:
            if (pressed) {
                character->jump();
            } else {
                character->endJump();
            }
            break;
        case 6:
            if (pressed) {
                character->startLeanLeft();
            } else {
                character->stopLeanLeft();
            }
            break;
        case 7:
            if (pressed) {
                character->startLeanRight();
            } else {
                character->stopLeanRight();
            }
            break;
        // The range test above leaves 8 as the sole code that arrives here.
        default:
            character->setShooting(pressed);
            break;
        }
    });
}

// Each motor turns at minus its linker's "Speed" per held 9 and plus "Speed" per held 10.
void JXPInputController::applyMotorSpeeds()
{
    for (const MotorEntry& motor : motors) {
        const float speed = motor.linker ? motor.linker->getSpeed() : 0.0f;
        // The speed is summed from nothing each time. With a linker speed of 3 and codes 9, 10 and
        // 10 held the sum is -3 + 3 + 3 = 3; with neither code held it is 0, which stops the
        // motor.
        float total = 0.0f;
        for (int code : heldActions) {
            if (code == 9) {
                total -= speed;
            } else if (code == 10) {
                total += speed;
            }
        }
        if (motor.joint) {
            motor.joint->SetMotorSpeed(total);
        }
    }
}

// With a filter, a sender must carry a model of that id in its user object; no sender passes.
void JXPInputController::runCallbacks(int code, fw::Node* sender)
{
    const auto found = actionCallbacks.find(code);
    if (found == actionCallbacks.end()) {
        return;
    }
    // The loop runs over a copy because a callback may add or remove registrations and so
    // invalidate the stored vector. Such changes count from the next action on.
    const std::vector<CallbackEntry> entries = found->second;
    for (const CallbackEntry& entry : entries) {
        if (!entry.component || !entry.callback) {
            continue;
        }
        // A filter of 0 accepts any sender. With a filter of 42, a sender is accepted if its model
        // has id 42 and refused if it has another id or no model.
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

void JXPInputController::setSpawnActive(int code, bool active)
{
    const auto found = actionObjects.find(code);
    if (found == actionObjects.end()) {
        return;
    }
    // Copied for the same reason as the callbacks. The pointers are used unchecked, so a
    // registered object must not be null and must be removed before it dies.
    const std::vector<JXPObjectAsset*> objects = found->second;
    for (JXPObjectAsset* object : objects) {
        object->setSpawnActive(active);
    }
}

// Press and release use two different codes, 11 and 12, so a component can listen for either one.
// Neither is a held or character code, which leaves callbacks and spawning objects. These are
// action codes and have nothing to do with the equal numbers in keyPressed. A button that is not a
// node becomes a null sender.
void JXPInputController::onActionButtonPressed(fw::Ref* button) { pressAction(11, dynamic_cast<fw::Node*>(button)); }

void JXPInputController::onActionButtonReleased(fw::Ref* button)
{
    releaseAction(12, dynamic_cast<fw::Node*>(button));
}

// Runs callbacks alone, without touching held actions, characters or spawning, and does so even
// while input is disabled. The filter is compared with the given value instead of the sender's
// model id, and a value of 0 passes any filter.
void JXPInputController::notifyAction(fw::Node* sender, int code, int value)
{
    const auto found = actionCallbacks.find(code);
    if (found == actionCallbacks.end()) {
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
    // Entries run in the order they were added. The same component may appear more than once,
    // under one code or several.
    actionCallbacks[code].push_back(CallbackEntry{code, component, std::move(callback), filter});
}

void JXPInputController::removeActionCallbacks(JXComponent* component)
{
    for (auto& [code, entries] : actionCallbacks) {
        // At most one entry per code is erased, so a component registered twice under the same
        // code needs two calls. The search ends before the erase, so the invalidated iterator is
        // not used again.
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [component](const CallbackEntry& entry) { return entry.component == component; });
        if (found != entries.end()) {
            entries.erase(found);
        }
    }
}

void JXPInputController::addActionObject(JXPObjectAsset* object, int code) { actionObjects[code].push_back(object); }

void JXPInputController::removeActionObject(JXPObjectAsset* object)
{
    for (auto& [code, objects] : actionObjects) {
        // Follows the same rule: one occurrence per code and call.
        const auto found = std::find(objects.begin(), objects.end(), object);
        if (found != objects.end()) {
            objects.erase(found);
        }
    }
}

void JXPInputController::clearActionObjects() { actionObjects.clear(); }

// ---- characters ---------------------------------------------------------------------------------

fw::Vec2 JXPInputController::computeMoveVector() const
{
    // Opposite directions cancel and neighbouring ones add up without being scaled to length 1:
    // codes 1 and 3 give (1, 1), codes 3 and 4 give (0, 0).
    fw::Vec2 vector(0.0f, 0.0f);
    for (int code : heldActions) {
        switch (code) {
        case 1:
            vector.y += 1.0f;
            break;
        case 2:
            vector.y -= 1.0f;
            break;
        case 3:
            vector.x += 1.0f;
            break;
        case 4:
            vector.x -= 1.0f;
            break;
        default:
            break;
        }
    }
    return vector;
}

void JXPInputController::forEachCharacter(const std::function<void(JXPObject*)>& step) const
{
    // The count is read again on each round, so a step that removes objects cannot make the loop
    // run past the end. Removing the current object moves the next one into its place, however,
    // and that one is then passed over.
    for (unsigned int index = 0; characters && index < characters->count(); ++index) {
        if (auto* character = dynamic_cast<JXPObject*>(characters->getObjectAtIndex(index))) {
            step(character);
        }
    }
}

// Tests for state 4 alone; objects in states 7 and 9 still count as live here and keep receiving
// input.
bool JXPInputController::isLive(const JXPObject* character) const { return character->getState() != kStateDead; }

void JXPInputController::addCharacter(JXPObject* character)
{
    noCharacterYet = false;
    characters->addObject(character);
    // Sends the held direction out again, so a character that arrives while a button is down
    // starts moving without a new press.
    setMoveVector(computeMoveVector());
}

void JXPInputController::removeCharacter(JXPObject* character)
{
    if (!character) {
        return;
    }
    // The array may hold the last reference: keep the object alive until every occurrence is gone.
    character->retain();
    while (characters->containsObject(character)) {
        characters->removeObject(character);
    }
    character->release();
}

bool JXPInputController::hasLiveCharacter() const
{
    bool live = false;
    forEachCharacter([this, &live](JXPObject* character) { live = live || isLive(character); });
    // Before the first character is added the answer is true, so a field that is still being set
    // up does not look like one whose characters have all died. After that the states decide.
    return live || noCharacterYet;
}

// Through the asset object's virtual operation, so that actors take the vector too.
void JXPInputController::setMoveVector(const fw::Vec2& vector)
{
    forEachCharacter([this, &vector](JXPObject* character) {
        if (auto* object = dynamic_cast<JXPObjectAsset*>(character); object && isLive(object)) {
            object->setMoveDirection(vector);
        }
    });
}

void JXPInputController::moveCharacters(float x, float y)
{
    // Passes the analog values to characters whatever their state; actors and other objects are
    // left out.
    forEachCharacter([x, y](JXPObject* object) {
        if (JXPObjectAssetCharacter* character = asCharacter(object)) {
            character->applyAnalogMove(x, y);
        }
    });
}

void JXPInputController::shiftCharacters(float dx, float dy, bool flag)
{
    (void)flag;
    const fw::Vec2 shift(dx, dy);
    for (unsigned int index = 0; characters && index < characters->count(); ++index) {
        auto* object = dynamic_cast<JXPObject*>(characters->getObjectAtIndex(index));
        if (!object) {
            // Ends the whole loop at an entry that is not a JXPObject, whereas forEachCharacter
            // would go on to the next.
            break;
        }
        if (JXPObjectAssetCharacter* character = asCharacter(object)) {
            if (!isLive(character)) {
                continue;
            }
            if (character->usesDirectMovement()) {
                // For direct movement the target is moved and the body is left to follow it;
                // shifting the body alone would leave the old target in force.
                character->setDirectTarget(character->getDirectTarget() + shift);
            } else if (character->getPosition() + shift != character->getPosition()) {
                character->setBodyPosition(character->getPosition() + shift);
            }
        } else if (dynamic_cast<JXPObjectAssetActor*>(object)) {
            if (b2Body* body = object->getBody()) {
                // Box2D works in metres: an actor at (100, 40) shifted by (20, 0) goes to (120,
                // 40) points, which is (6, 2) metres. The angle is passed back unchanged. Box2D
                // does not allow SetTransform while its world is stepping, so this must not be
                // called from a contact callback.
                const fw::Vec2 target = (object->getPosition() + shift) * kInputControllerMetresPerPoint;
                body->SetTransform(b2Vec2(target.x, target.y), body->GetAngle());
            }
        }
    }
}

void JXPInputController::placeCharacters(const fw::Vec2& p)
{
    forEachCharacter([&p](JXPObject* object) {
        if (JXPObjectAssetCharacter* character = asCharacter(object)) {
            // The target is set together with the body, so a character with direct movement does
            // not head back to its earlier target. The update with zero time then runs the
            // character's own frame step without advancing the clock.
            character->setDirectTarget(p);
            character->setBodyPosition(p);
            character->update(0.0f);
        }
    });
}

// Clearing the power-ups first lets the kill pass the character's refusal to die under them.
void JXPInputController::killCharacters()
{
    forEachCharacter([](JXPObject* object) {
        if (JXPObjectAssetCharacter* character = asCharacter(object)) {
            character->clearActivePowerups();
        }
        // Applies to all objects in the array, actors included. They stay in the array as dead;
        // taking them out is left to removeCharacter or reset.
        object->setState(kStateDead);
    });
}

int JXPInputController::getCharacterZOrder() const
{
    if (!characters || characters->count() == 0) {
        return 0;
    }
    // The first entry speaks for all; one that is not a node counts as 0, like an empty array.
    const auto* first = dynamic_cast<const fw::Node*>(characters->getObjectAtIndex(0));
    return first ? first->getLocalZOrder() : 0;
}

fw::Rect JXPInputController::getCharactersBoundingBox() const
{
    if (!characters || characters->count() == 0) {
        return fw::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    }
    constexpr float kFar = std::numeric_limits<float>::max();
    // Starting with the lower edges at the largest float and the upper edges at its negative means
    // the first box replaces all four.
    float lowerX = kFar;
    float lowerY = kFar;
    float upperX = -kFar;
    float upperY = -kFar;
    forEachCharacter([&](JXPObject* character) {
        const std::array<float, 4> box = character->getPhysicsBox();
        lowerX = std::min(lowerX, box[0]);
        lowerY = std::min(lowerY, box[1]);
        upperX = std::max(upperX, box[2]);
        upperY = std::max(upperY, box[3]);
    });
    // The edges are still in their inverted start order if no object supplied a box, and
    // subtracting them would give a meaningless size.
    if (lowerX > upperX || lowerY > upperY) {
        return fw::Rect(0.0f, 0.0f, 0.0f, 0.0f);
    }
    // Converts from metres to points and from corners to origin and size: the edges 1, 2, 3 and 5
    // become a rectangle at (20, 40) that is 40 wide and 60 high.
    return fw::Rect(lowerX * kPointsPerMetre, lowerY * kPointsPerMetre, (upperX - lowerX) * kPointsPerMetre,
                    (upperY - lowerY) * kPointsPerMetre);
}

fw::Vec2 JXPInputController::getInitialCharacterPosition() const
{
    fw::Vec2 sum(0.0f, 0.0f);
    int count = 0;
    // Works on the level models, so it gives an answer before any character object exists.
    // Sections not marked as initial are left out.
    for (const std::shared_ptr<JXModelLevelSection>& section :
         JXModelController::getInstance()->getModels<JXModelLevelSection>()) {
        if (!section || !section->isInitSection()) {
            continue;
        }
        for (const std::shared_ptr<JXModelObjectAssetCharacter>& placed :
             section->getChildren<JXModelObjectAssetCharacter>()) {
            sum += placed->getPosition(0.0f, 0);
            ++count;
        }
    }
    // The mean of the placed positions: (100, 50) and (300, 50) give (200, 50). Without any
    // placement the zero sum is returned as it is, which avoids dividing by zero.
    return count == 0 ? sum : sum / static_cast<float>(count);
}

std::shared_ptr<JXModelComponentHealth> JXPInputController::getCharacterHealth() const
{
    const auto* first = characters ? dynamic_cast<const JXPObject*>(characters->getObjectAtIndex(0)) : nullptr;
    if (!first) {
        return nullptr;
    }
    // The component hangs on the asset model, so the way leads from the object's placed model to
    // its asset and then to the asset's first health child. A gap at any step gives null.
    const auto placed = std::dynamic_pointer_cast<JXModelObjectAssetCharacter>(first->getModel());
    const std::shared_ptr<JXModelAssetCharacter> asset = placed ? placed->getCharacterAsset() : nullptr;
    return asset ? asset->getFirstChild<JXModelComponentHealth>() : nullptr;
}

// ---- motors -------------------------------------------------------------------------------------

void JXPInputController::addMotor(b2RevoluteJoint* joint, std::shared_ptr<JXModelLinker> linker)
{
    // Registering sets no speed; the joint keeps its own until the next press or release of code 9
    // or 10. The joint pointer is not owned and must be removed before Box2D destroys the joint,
    // while the linker is kept alive by the entry.
    motors.push_back(MotorEntry{joint, std::move(linker)});
}

void JXPInputController::clearMotors() { motors.clear(); }

void JXPInputController::removeMotorsOf(const std::vector<JXPObject*>& objects)
{
    for (JXPObject* object : objects) {
        b2Body* body = object ? object->getBody() : nullptr;
        if (!body) {
            continue;
        }
        // The joints are found through the body, so this has to run while the bodies still exist.
        // Box2D lists a joint with both bodies it connects, so naming either of them is enough.
        for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
            motors.erase(std::remove_if(motors.begin(), motors.end(),
                                        [edge](const MotorEntry& motor) {
                                            // The cast brings both sides to the base type for the
                                            // comparison.
                                            return static_cast<b2Joint*>(motor.joint) == edge->joint;
                                        }),
                         motors.end());
        }
    }
}

// ---- frame --------------------------------------------------------------------------------------

void JXPInputController::update(float dt)
{
    (void)dt;
    // The order matters. Fading comes first so that trackCharacters can lift the weight of
    // followed characters back to 1 before it is used, and a spent tracker is dropped before the
    // point is averaged.
    fadeTrackers();
    trackCharacters();
    dropOneFadedTracker();
    moveFocusPoint();
}

// The weight steps in double and is stored as float, as the fade was tuned.
void JXPInputController::fadeTrackers()
{
    for (FocusTracker& tracker : focusTrackers) {
        tracker.weight = static_cast<float>(static_cast<double>(tracker.weight) +
                                            tracker.direction * static_cast<double>(kTrackerFadeStep));
        if (tracker.weight >= 1.0f) {
            // Full trackers always point downwards, and trackCharacters restores their weight on
            // each update. When a character dies or leaves the array, the restoring stops and the
            // fade goes on by itself.
            tracker.direction = -1;
        }
    }
}

// The first character is followed at once; later ones fade in. A tracker whose character lives
// again (neither dead nor untracked) jumps back to full weight.
void JXPInputController::trackCharacters()
{
    forEachCharacter([this](JXPObject* character) {
        const int state = character->getState();
        if (state == kStateRemove) {
            // Returning here leaves the tracker's position where it was last seen, and its weight
            // is no longer restored.
            return;
        }
        const bool followed = state != kStateDead && state != kStateUntracked;
        // Trackers are matched by address without using the stored pointer, so one whose character
        // has left the array can finish its fade.
        const auto found = std::find_if(focusTrackers.begin(), focusTrackers.end(),
                                        [character](const FocusTracker& tracker) { return tracker.character == character; });
        if (found == focusTrackers.end()) {
            if (followed) {
                // The first tracker starts at full weight and puts the point on its character at
                // once. Later ones start at 0 and rise, which moves the point over gradually.
                focusTrackers.push_back(
                    FocusTracker{focusTrackers.empty() ? 1.0f : 0.0f, 1, character->getPosition(), character});
            }
            return;
        }
        // A rising tracker is left alone, or its fade-in would be cut short. If its character dies
        // meanwhile, it still rises to 1 before it turns.
        if (found->direction < 0 && followed) {
            found->weight = 1.0f;
        }
        found->position = character->getPosition();
    });
}

void JXPInputController::dropOneFadedTracker()
{
    const auto faded = std::find_if(focusTrackers.begin(), focusTrackers.end(), [](const FocusTracker& tracker) {
        // The direction is tested as well because a new tracker also has weight 0, but rises. At
        // most one is erased per call; a second one goes in the next update.
        return tracker.weight <= 0.0f && tracker.direction < 0;
    });
    if (faded != focusTrackers.end()) {
        focusTrackers.erase(faded);
    }
}

// Only a total weight of at least 1 moves the point: when the only character dies, the point stops.
void JXPInputController::moveFocusPoint()
{
    if (focusTrackers.empty()) {
        return;
    }
    float total = 0.0f;
    fw::Vec2 sum(0.0f, 0.0f);
    for (const FocusTracker& tracker : focusTrackers) {
        total += tracker.weight;
        // Dividing by the total weight makes this an average: weight 1 at x = 100 and weight 0.5
        // at x = 400 give (100 + 200) / 1.5 = 200, and the point reaches 250 once both weigh 1.
        sum += tracker.position * tracker.weight;
    }
    if (total > 0.0f && total >= 1.0f) {
        focusPoint = sum / total;
    }
}

void JXPInputController::reset()
{
    // Prepares for a new field. With no trackers left, the next character takes the focus at full
    // weight, and noCharacterYet makes hasLiveCharacter true again. Motors, callbacks, action
    // objects and held keys are kept; motors and action objects have their own clearing methods.
    characters->removeAllObjects();
    noCharacterYet = true;
    focusTrackers.clear();
    focusPoint = fw::Vec2(0.0f, 0.0f);
    heldActions.clear();
}
