#pragma once
// The meeting point between the player's input and what moves on a 2D game field. Input sources
// (keys, on-screen buttons and switches, the swipe control, the joystick, the tilt control) press,
// release or notify engine actions; the controller hands them to the registered characters, to the
// motor joints of button-driven linkers, to objects whose spawning follows an action, and to the
// callbacks behaviour components registered. It also keeps the registry of UI buttons bound to a
// keyboard key, and a smoothed focus point of the characters that the game-field camera follows.
//
// Engine action codes: 1 up, 2 down, 3 right, 4 left (held; they make the move vector), 5 jump,
// 6 lean left, 7 lean right, 8 shoot, 9 motor backward, 10 motor forward (held), 11 action button
// pressed or switch on, 12 released or switch off, 13 to 16 the swipe directions.
//
// Key codes: the keyboard listener delivers framework key codes (fw::EventKeyboard::KeyCode as
// int); a button model's "Keyboard Key" holds the Qt toolkit's code of the key, so the registry is
// keyed by Qt codes and a fixed table translates. keyUp also answers a game controller's keys,
// known in the game's terms by their Android key-event numbers, through the framework codes of the
// same keys: the directional pad (KEY_DPAD_UP, DOWN, LEFT, RIGHT) moves the running screen's
// highlight, its centre (KEY_DPAD_CENTER) presses the highlighted button, and the back key
// (KEY_BACK) calls keyBack. No other key does: the codes those Android numbers have in the
// framework's own numbering (Insert, Home, Page Up, Delete, capital letters...) are other keys.
// The gamepad's A, B, X and Y buttons have no framework code (platform/README.md).
//
// There is one current controller (getInstance). A 2D game field constructs its own, which becomes
// current while the field lives. The current-controller slot holds one reference of its own; the
// field takes over the slot's reference to the controller its own replaced, and gives it back.
// The UI widgets and the behaviour components reach it through JXInputControllerAccess, once the
// program has called installAccess.
// Positions are in scene points; physics boxes in Box2D metres (x 20 gives points). Main thread
// only; every list is copied (or walked by index re-reading its size) before it is dispatched, so
// a callback may register or remove callbacks, characters or objects while the controller walks.
#include "JXInputControllerAccess.h"
#include "base/Rect.h"
#include "base/Vec2.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class JXComponent;
class JXModelComponentHealth;
class JXModelLinker;
class JXPObject;
class JXPObjectAsset;
class JXPScreen;
class b2RevoluteJoint;

namespace fw {
class __Array;
class Node;
}  // namespace fw

class JXPInputController : public JXInputControllerAccess {
public:
    // The current controller; made (it becomes current) when there is none. The first call also
    // installs the one keyboard listener of the process at fixed priority 1, which hands key
    // events to whichever controller is current when they arrive.
    static JXPInputController* getInstance();
    // The current controller without making one; null when there is none.
    static JXPInputController* peekInstance();
    // Makes the controller current again, the slot taking over the caller's reference, when there
    // is no current one (a game field gives back the controller its own replaced); nothing
    // otherwise.
    static void restoreInstance(JXPInputController* controller);
    // Releases the current controller's slot reference and leaves no current controller.
    static void destroyInstance();
    // Makes getInstance the current-controller function of JXInputControllerAccess.
    static void installAccess();

    // Becomes the current controller; a previous one is neither deleted nor changed.
    JXPInputController();
    // Logs "JXPInputController - deallocated" and releases the characters. The current-controller
    // slot is not touched: it holds a reference, so a current controller never gets here.
    ~JXPInputController() override;

    // The virtual operations after the destructor, in this order.
    // Logs "key Back CLICKED"; a UI screen handles its own back key.
    virtual void keyBack();
    // Framework key codes, from the keyboard listener. Both note whether the key is down, also
    // while the controller is off. A key's release lets go of and clicks only the key's buttons
    // that are held down (its press, or pressHeldKeys, pressed them), never a button of a screen
    // that opened while the key was down.
    virtual void keyDown(int keyCode);
    virtual void keyUp(int keyCode);
    // The keys still down press their buttons again, in the order they went down, as keyDown
    // does (a held Backspace does not go back again); nothing while off. The field calls it once
    // a restart has brought the hero back with a new HUD, whose buttons never saw those presses.
    void pressHeldKeys();
    // The buttons the keys still down hold pressed are let go of, without the tap a key's release
    // makes; nothing while off. The field calls it when a pause takes their screen away: the keys'
    // release would not reach those buttons, and the action would stay held.
    void releaseHeldKeys();

    // 11 presses the running screen's highlighted button; 12 to 15 move its highlight (up, down,
    // left, right).
    void keyPressed(int keyAction);

    // The Qt key code of a framework key code; -1 for a key without one.
    static int toQtKey(int frameworkKeyCode);

    // Written by the UI screens' buttons-enabled switch: while off no key and no press or release
    // goes anywhere (notifications still do).
    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Actions. Nothing while disabled; a release lost that way leaves its code held until reset.
    void pressAction(int code, fw::Node* sender);
    void releaseAction(int code, fw::Node* sender);
    // The press and release handlers of "kInputControllerActionButton" buttons: actions 11 and 12
    // with the button as sender.
    void onActionButtonPressed(fw::Ref* button) override;
    void onActionButtonReleased(fw::Ref* button) override;
    // Runs the callbacks of the code whose filter is 0, or equals value, or all of them for value
    // 0; ignores the enabled switch, the held actions and the characters.
    void notifyAction(fw::Node* sender, int code, int value) override;
    // filter: a model id the sender's user object must hold on presses; 0 for none.
    void addActionCallback(int code, JXComponent* component, ActionCallback callback, int filter) override;
    // For every code, removes the first entry of the component.
    void removeActionCallbacks(JXComponent* component) override;
    // Objects (not owned) whose spawning is switched on by a press of the code and off by its
    // release.
    void addActionObject(JXPObjectAsset* object, int code);
    // Removes the first occurrence of the object from each code's list.
    void removeActionObject(JXPObjectAsset* object);
    void clearActionObjects();

    // Characters: the player characters and actors of the field, held by the controller.
    void addCharacter(JXPObject* character);
    // Every occurrence.
    void removeCharacter(JXPObject* character);
    fw::__Array* getCharacters() const { return characters; }
    // Whether a registered character is not dead; before the first character (and after reset)
    // true.
    bool hasLiveCharacter() const;
    // The move vector to every live character.
    void setMoveVector(const fw::Vec2& vector) override;
    // The joystick's analog move to every registered character.
    void moveCharacters(float x, float y) override;
    // Moves every character by (dx, dy) points (the camera's block edges); the flag changes
    // nothing.
    void shiftCharacters(float dx, float dy, bool flag);
    // Target, body and node of every character to p.
    void placeCharacters(const fw::Vec2& p);
    // Active power-ups cleared first, then dead (state 4).
    void killCharacters();
    // The first character's local z order; 0 without characters.
    int getCharacterZOrder() const;
    // The union of the characters' physics boxes, in scene points; (0, 0, 0, 0) without characters.
    fw::Rect getCharactersBoundingBox() const;
    // The point the view follows, in scene points; (0, 0) before any character.
    const fw::Vec2& getFocusPoint() const { return focusPoint; }
    // The average position of the characters placed in the initial level sections; (0, 0) when
    // there are none.
    fw::Vec2 getInitialCharacterPosition() const;
    // The first health component of the first character's asset; empty when none.
    std::shared_ptr<JXModelComponentHealth> getCharacterHealth() const;

    // Motors: revolute joints of button-driven linkers, not owned (the field's world owns them).
    void addMotor(b2RevoluteJoint* joint, std::shared_ptr<JXModelLinker> linker);
    void clearMotors();
    // Drops the motors whose joints hang on the bodies of these objects.
    void removeMotorsOf(const std::vector<JXPObject*>& objects);

    // The focus tracking step of a frame; dt is not used.
    void update(float dt);
    // No characters, no trackers, focus (0, 0), nothing held; motors, action objects and
    // callbacks stay.
    void reset();

private:
    struct CallbackEntry {
        int code = 0;
        JXComponent* component = nullptr;  // not owned
        ActionCallback callback;
        int filter = 0;
    };
    struct MotorEntry {
        b2RevoluteJoint* joint = nullptr;
        std::shared_ptr<JXModelLinker> linker;
    };
    struct FocusTracker {
        float weight = 0.0f;
        int direction = 1;  // +1 while fading in, -1 otherwise
        fw::Vec2 position;
        JXPObject* character = nullptr;  // not owned; compared, never followed
    };

    // The UI screen whose key-bound buttons keys reach: the running field's HUD while a field
    // runs, else the UI screen stack's current screen.
    static JXPScreen* keyScreen();
    // The enabled buttons of the key's list on that screen, from a copy of the list.
    static std::vector<JXPObjectButton*> buttonsForKey(int keyCode);
    // The buttons of every key held down on the screen keys reach; none while switched off.
    std::vector<JXPObjectButton*> buttonsOfHeldKeys() const;

    // The steps of pressAction and releaseAction.
    void actCharacters(int code, bool pressed);
    void applyMotorSpeeds();
    void runCallbacks(int code, fw::Node* sender);
    void setSpawnActive(int code, bool active);

    fw::Vec2 computeMoveVector() const;
    // Registered characters in order, walked by index with the count read again at every step.
    void forEachCharacter(const std::function<void(JXPObject*)>& step) const;
    bool isLive(const JXPObject* character) const;

    // The steps of update.
    void fadeTrackers();
    void trackCharacters();
    void dropOneFadedTracker();
    void moveFocusPoint();

    fw::__Array* characters = nullptr;  // retained
    std::vector<int> heldActions;
    // Framework key codes down, in the order they went down; reset leaves them: the player still
    // holds them.
    std::vector<int> heldKeys;
    std::vector<MotorEntry> motors;
    std::map<int, std::vector<JXPObjectAsset*>> actionObjects;
    std::map<int, std::vector<CallbackEntry>> actionCallbacks;
    bool noCharacterYet = true;
    fw::Vec2 focusPoint;
    std::vector<FocusTracker> focusTrackers;
    bool enabled_ = true;
};
