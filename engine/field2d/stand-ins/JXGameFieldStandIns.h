#pragma once
// 2D GAME FIELD STAND-INS — what the screens, widgets and runtime objects call of the 2D game field
// before the field exists, with the names and operations the real classes will have. Each does
// only what those callers rely on and records what it is asked, so that tests can see it; nothing
// here plays a game. The issue that builds the 2D game field replaces each class here by the real
// one and deletes it from this file.
#include "JXPObject.h"
#include "JXPObjectAsset.h"
#include "base/Ref.h"
#include "base/Vec2.h"
#include "scene/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class JXBaseModelObject;
class JXComponent;
class JXModel;
class JXModelObjectAccelerometer;
class JXModelObjectButton;
class JXModelComponentHealth;
class JXModelObjectManipulator;
class JXPObject;
class JXPObjectButton;

namespace fw {
class EventListenerKeyboard;
class Scene;
}  // namespace fw

// The tilt control: holds the accelerometer model of the screen that placed one.
class JXPObjectAccelerometer {
public:
    // Made on first use.
    static JXPObjectAccelerometer* getInstance();
    // Deletes the singleton; the next getInstance makes a new one.
    static void destroyShared();

    virtual ~JXPObjectAccelerometer() = default;
    // An empty pointer unbinds it.
    virtual void setModel(const std::shared_ptr<JXModelObjectAccelerometer>& model) { m_model = model; }
    const std::shared_ptr<JXModelObjectAccelerometer>& getModel() const { return m_model; }

private:
    JXPObjectAccelerometer() = default;
    std::shared_ptr<JXModelObjectAccelerometer> m_model;
};

// A node bound to a manipulator model (the joystick derives from it).
class JXPObjectManipulator : public fw::Node {
public:
    explicit JXPObjectManipulator(std::shared_ptr<JXModelObjectManipulator> model);
    // The model's "Control Style" is "kControlStyleAbsolute".
    bool isAbsolute() const;
    const std::shared_ptr<JXModelObjectManipulator>& getModel() const { return m_model; }

private:
    std::shared_ptr<JXModelObjectManipulator> m_model;
};

// Turns input into engine actions. Keys reach the buttons registered under them (by the Qt key
// codes a button model's "Keyboard Key" holds) on the current UI screen; action callbacks of
// components run on notifyAction and on presses. Character and motor steps are only recorded.
class JXPInputController : public fw::Ref {
public:
    using ActionCallback = std::function<void(fw::Node* sender)>;

    // The current controller, made (with the keyboard listener, once per process) on first use.
    static JXPInputController* getInstance();
    // The current controller without making one; null when there is none.
    static JXPInputController* peekInstance();
    // Makes the controller current again when there is no current one (a game field gives back
    // the controller its own replaced); nothing otherwise.
    static void restoreInstance(JXPInputController* controller);
    static void destroyInstance();
    // Becomes the current controller.
    JXPInputController();
    ~JXPInputController() override;

    // Framework key codes (fw::EventKeyboard::KeyCode as int), from the keyboard listener.
    virtual void keyDown(int keyCode);
    virtual void keyUp(int keyCode);

    // The Qt key code of a framework key code; -1 for a key without one.
    static int toQtKey(int frameworkKeyCode);
    static void registerKeyButton(int qtKey, JXPObjectButton* button);
    // Removes every occurrence; nothing for a key without a list.
    static void unregisterKeyButton(int qtKey, JXPObjectButton* button);
    static std::size_t countKeyButtons(int qtKey);

    // The buttons-enabled switch of the UI screens: while off no key or action goes anywhere.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }

    void pressAction(int code, fw::Node* sender);
    // The press and release handlers of "kInputControllerActionButton" buttons: engine actions 11
    // and 12.
    void onActionButtonPressed(fw::Ref* button);
    void onActionButtonReleased(fw::Ref* button);
    void releaseAction(int code, fw::Node* sender);
    // Runs the callbacks of the code whose filter is 0 or equals value (all of them for value 0).
    void notifyAction(fw::Node* sender, int code, int value);
    void addActionCallback(int code, JXComponent* component, ActionCallback callback, int filter);
    // For every code, removes the first entry of the component.
    void removeActionCallbacks(JXComponent* component);

    // Gives the move vector to the live characters (relative joystick).
    void setMoveVector(const fw::Vec2& vector);
    // Moves every character (absolute joystick).
    void moveCharacters(float x, float y);
    // Kills every live character (the camera's kill edge).
    void killCharacters();
    // Pushes every live character by (x, y) points (the camera's block edges); the flag is kept for
    // the characters.
    void shiftCharacters(float x, float y, bool flag);

    // The focus tracking step of a frame; the focus point stays where it was set.
    void update(float dt);
    // Back to no character and focus (0, 0).
    void reset();
    // The point the view follows (scene points); (0, 0) before any character.
    const fw::Vec2& getFocusPoint() const { return m_focusPoint; }
    // True while a character lives, and until the first character existed.
    bool hasLiveCharacter() const { return m_noCharacterYet || m_liveCharacter; }
    // The health component of the first character; none here.
    const std::shared_ptr<JXModelComponentHealth>& getCharacterHealth() const { return m_characterHealth; }
    // Drops the motors of the objects' bodies (recorded as "removeMotorsOf <count>").
    void removeMotorsOf(const std::vector<JXPObject*>& objects);
    // What the characters would set: the focus point, whether one lives (which also means one
    // existed) and the first character's health component.
    void setFocusPoint(const fw::Vec2& point) { m_focusPoint = point; }
    void setCharacterLive(bool live)
    {
        m_noCharacterYet = false;
        m_liveCharacter = live;
    }
    void setCharacterHealth(std::shared_ptr<JXModelComponentHealth> health) { m_characterHealth = std::move(health); }

    // The character, motor and move steps asked for, in order ("press 5", "moveCharacters 1 2",
    // "killCharacters", "shiftCharacters 0 30 false"; numbers as std::to_string writes them).
    const std::vector<std::string>& getRecordedSteps() const { return m_steps; }

private:
    struct CallbackEntry {
        int code = 0;
        JXComponent* component = nullptr;
        ActionCallback callback;
        int filter = 0;
    };

    // The enabled buttons of the key's list on the current UI screen.
    static std::vector<JXPObjectButton*> buttonsForKey(int keyCode);
    // step: "press" or "release"; codes 1 to 10 (characters and motors) are only recorded.
    void dispatchAction(const char* step, int code, fw::Node* sender);
    void runCallbacks(int code, fw::Node* sender);

    bool m_enabled = true;
    bool m_noCharacterYet = true;
    bool m_liveCharacter = false;
    fw::Vec2 m_focusPoint;
    std::shared_ptr<JXModelComponentHealth> m_characterHealth;
    std::map<int, std::vector<CallbackEntry>> m_actionCallbacks;
    std::vector<std::string> m_steps;
};

// The player character, so far only what the asset objects ask of it: whether power-ups act on
// it (invincibility or strike: the active power-up list is not empty). Tests set the answer.
class JXPObjectAssetCharacter : public JXPObjectAsset {
public:
    explicit JXPObjectAssetCharacter(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model)) {}

    bool hasActivePowerups() const { return m_activePowerups; }
    void setHasActivePowerups(bool active) { m_activePowerups = active; }

private:
    bool m_activePowerups = false;
};
