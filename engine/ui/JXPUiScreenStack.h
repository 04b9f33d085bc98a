#pragma once
// The owner of what the player sees on the 3D game's road: the running 3D game screen, the UI
// screen shown now and the UI screen models opened on top of each other since the last scene
// switch. Every screen switch of that road goes through it: the loading screen, the first screen
// after loading, a button following its link, a script or component opening a scene or a screen,
// the back button.
//
// A replaced screen is not released at once: it stops updating and waits in the release queue
// until the start of the next frame, because the code that asked for the switch is often a method
// of the old screen, still on the call stack. The release step runs from the Director's scheduler
// at priority 0, registered when the stack is made: before any screen schedules its own update,
// so (equal priorities run in the order scheduled) the queue empties before the screens update.
//
// The stack holds one reference to each of its current screens; a replaced screen moves with that
// reference into the queue. It installs itself as the models' screen opener and as the screens'
// stack while it lives. Main thread only.
#include "JXPScreenUi.h"
#include "JXScreenOpener.h"
#include "JXScreenStackAccess.h"

#include <memory>
#include <vector>

class JXModel;
class JXModelScene;
class JXModelScreenScene;

namespace fw {
class Node;
class Ref;
class Scene;
}  // namespace fw

class JXPUiScreenStack : public JXScreenOpener, public JXScreenStackAccess {
public:
    // Made on first use and never deleted.
    static JXPUiScreenStack* getInstance();
    // Registers the release step with the Director's scheduler and installs itself (tests make
    // their own).
    JXPUiScreenStack();
    // Releases what it holds and queued, unregisters and uninstalls itself.
    ~JXPUiScreenStack() override;
    JXPUiScreenStack(const JXPUiScreenStack&) = delete;
    JXPUiScreenStack& operator=(const JXPUiScreenStack&) = delete;

    // A scene model (exactly JXModelScene) opens a new 3D screen; a game-screen model (exactly
    // JXModelScreenScene) enters the 2D road; a screen model (exactly JXModelScreen) is pushed
    // and shown; a screen-flow node hands on to its next model. Returns the model opened or the
    // node's answer; empty, changing nothing, for anything else.
    std::shared_ptr<JXModel> openScreen(const std::shared_ptr<JXModel>& model) override;
    // Shows a new UI screen for the model, over the 3D screen when one runs, else in a new root
    // scene; the model stack is left as it is.
    void pushScreen(const std::shared_ptr<JXModel>& model);
    // Drops the last model and shows the one before it again; nothing with fewer than two.
    void popScreen() override;
    // Replaces both screens by a new 3D screen for the model in a new root scene and empties the
    // model stack.
    void openScene(const std::shared_ptr<JXModelScene>& model);
    // The way into the 2D road: lets go of both screens and the model stack as openScene does,
    // has the navigator enter the world named by the model's "Key" and replaces the running
    // scene by the navigator's scene (a new game field), which is then the stack's game field
    // until the stack shows another screen. A field that cannot be made is logged and nothing is
    // shown in its place.
    void openField(const std::shared_ptr<JXModelScreenScene>& model);
    // Only when neither screen exists: the loading screen on the first start-screen model (an empty
    // model without one) in a new root scene, which the Director starts.
    void showLoadingScreen();

    JXPScreenUi* getCurrentUiScreen() const override { return m_uiScreen; }
    JXScreenScene3D* getGameScreen3D() const override { return m_gameScreen3D; }
    // The navigator's game field while the stack's road is the 2D one (the navigator may move on
    // to another world's field meanwhile).
    JXPScreenScene* getGameField() const override;
    const std::vector<std::shared_ptr<JXModel>>& getScreenModels() const { return m_screenModels; }
    const std::vector<fw::Ref*>& getReleaseQueue() const { return m_releaseQueue; }

    // Releases the current screens and the queue and empties the model stack (shut-down, after the
    // Director has let go of its scenes).
    void clear();

private:
    // Queues the UI screen and the 3D screen, when there are, and empties the model stack.
    void letGoOfScreens();
    // The release step: one release per queued screen, in queue order.
    void releaseQueued();
    // The screen stops updating now and is released at the start of the next frame.
    void queueForRelease(fw::Node* screen);
    // A new initialised UI screen for the model, held as the current one.
    JXPScreenUi* makeUiScreen(const std::shared_ptr<JXModel>& model, bool loading);
    // A new root scene, its update scheduled, holding the UI screen's camera and the screen; null
    // when none can be made.
    static fw::Scene* makeUiScene(JXPScreenUi* screen);

    JXScreenScene3D* m_gameScreen3D = nullptr;  // retained
    JXPScreenUi* m_uiScreen = nullptr;          // retained
    std::vector<std::shared_ptr<JXModel>> m_screenModels;
    std::vector<fw::Ref*> m_releaseQueue;  // one reference each
    // The running scene is the navigator's game field, entered through openField.
    bool m_onField = false;
};
