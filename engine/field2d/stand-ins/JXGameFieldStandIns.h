#pragma once
// 2D GAME FIELD STAND-INS — what the screens, widgets and runtime objects call of the 2D game field
// before the field exists, with the names and operations the real classes will have. Each does
// only what those callers rely on and records what it is asked, so that tests can see it; nothing
// here plays a game. The issue that builds the 2D game field replaces each class here by the real
// one and deletes it from this file.
#include "JXPObject.h"
#include "JXPScreen.h"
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
class JXModelAnimation;
class JXModelObjectAccelerometer;
class JXModelObjectButton;
class JXModelObjectManipulator;
class JXPObject;
class JXPObjectButton;

namespace fw {
class EventListenerKeyboard;
class Scene;
}  // namespace fw

class b2Contact;
struct b2Manifold;

// The 2D game field: a screen that records the operations the UI asks of it.
class JXPScreenScene : public JXPScreen {
public:
    // Autoreleased, initialised, without a model.
    static JXPScreenScene* create();
    // A new scene holding a new game field under tag 0. Autoreleased.
    static fw::Scene* createScene();

    // The UI screen shown over the field; none here.
    JXPScreen* getUiLayer();
    void resetSessionScores();
    // bits: restart options (the UI passes 6).
    void restart(int bits);
    // With false only clears the game-over state.
    void gameOver(bool over);
    // Rebuilds the UI layer when the navigator pops an entry.
    void popUi(const std::shared_ptr<JXModelObjectButton>& button);
    // When paused: clears the pause and shows the ads; in every case shows the object layer again,
    // restarts the objects and plays the music.
    virtual void resumeGame();

    void addPowerupReward(const std::shared_ptr<JXModelAssetPowerup>& powerup, bool aboveCharacter) override;
    void performButtonAction(const std::shared_ptr<JXModelObjectButton>& model) override;

    bool isPaused() const { return m_paused; }
    void pauseGame(const std::shared_ptr<JXModel>& pauseButton);

    // The node the camera's zoom scales and moves: a plain node the caller sets (not retained),
    // null until then.
    fw::Node* getPivotNode() const { return m_pivotNode; }
    void setPivotNode(fw::Node* node) { m_pivotNode = node; }

    // Every operation received, by name, in order.
    const std::vector<std::string>& getRecordedCalls() const { return m_calls; }

protected:
    JXPScreenScene() = default;

private:
    void record(std::string call) { m_calls.push_back(std::move(call)); }

    bool m_paused = false;
    fw::Node* m_pivotNode = nullptr;
    std::vector<std::string> m_calls;
};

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

// The display node of an animation model: one child per frame object, showing its display sprite
// (an empty node when the frame object has none).
class JXPAnimationObject : public fw::Node {
public:
    // owner may be null; the flag is kept for the game field. Autoreleased.
    static JXPAnimationObject* create(const std::shared_ptr<JXModelAnimation>& model, JXPObject* owner, bool flag);

    // 0..1, given to every display child.
    void setOpacity(float opacity);
    // Passes one reference to every runtime child; widgets pass 0 (no owner).
    void setChildrenOwner(int reference) { m_childrenOwner = reference; }
    int getChildrenOwner() const { return m_childrenOwner; }
    // The owner's field z order; without an owner the node's local z order.
    int getFieldZOrder() const;

private:
    JXPAnimationObject(const std::shared_ptr<JXModelAnimation>& model, JXPObject* owner, bool flag);

    std::shared_ptr<JXModelAnimation> m_model;
    JXPObject* m_owner = nullptr;  // not retained: the owner holds the node
    bool m_flag = false;
    int m_childrenOwner = 0;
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
    std::map<int, std::vector<CallbackEntry>> m_actionCallbacks;
    std::vector<std::string> m_steps;
};

// The base of the asset objects of the game field, so far only its contact operations (the field's
// contact listener calls them on both objects of a contact) and the collision callbacks the
// beginning of a contact runs.
class JXPObjectAsset : public JXPObject {
public:
    // Called with (the reporting object, the other object).
    using EventHandler = std::function<void(JXPObjectAsset* self, JXPObjectAsset* other)>;
    static constexpr int kRemovalEvent = 0;
    static constexpr int kCollisionEvent = 1;

    explicit JXPObjectAsset(std::shared_ptr<JXBaseModelObject> model) : JXPObject(std::move(model)) {}

    // kind: kCollisionEvent or kRemovalEvent; target: the object the handler belongs to. Returns
    // the new number of callbacks.
    int addEventCallback(int kind, fw::Ref* target, EventHandler handler);

    // The fixtures of both objects started to touch: runs the collision callbacks whose target
    // and handler are set, in registration order, with (this, other). Called inside the world's
    // step: handlers must not create or destroy bodies.
    virtual void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag);
    // The fixtures stopped touching (also when one of the bodies is destroyed): nothing here.
    virtual void endContact(JXPObjectAsset* other, b2Contact* contact);
    // Before the solver, at every step while touching; an object cancels the collision for this
    // step by disabling the contact. Nothing here.
    virtual void preSolve(JXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold);

private:
    struct EventCallback {
        int kind = 0;
        fw::Ref* target = nullptr;  // not retained
        EventHandler handler;
    };
    std::vector<EventCallback> m_eventCallbacks;
};
