#pragma once
// STARTUP STAND-INS — the navigation and the 2D game field, as far as start-up and shut-down use
// them, with the names and operations the real classes will have. Each does only what start-up
// needs: the stack shows the loading screen; opening a screen logs the model's class and name;
// there is never a 2D game field. The issues that build these subsystems replace each class here
// by the real one and delete it from this file.
#include "JXGameFieldStandIns.h"
#include "JXPScreenUi.h"
#include "JXScreenNavigatorAccess.h"
#include "JXScreenOpener.h"
#include "JXScene.h"
#include "JXScreenStackAccess.h"

#include <cstdint>
#include <memory>
#include <vector>

class JXModel;

// Installed as the screens' navigator for the life of the process.
class JXPScreenNavigator : public JXScreenNavigatorAccess {
public:
    static JXPScreenNavigator* getInstance();
    // No screen entry here: the screens build on their own models.
    std::string getCurrentScreenKey() const override { return {}; }
    // The running 2D game field; always none here.
    JXPScreenScene* getGameScreenNode() const override { return nullptr; }
    void startWorld(const std::string& worldName) override { (void)worldName; }
    // The id of the remembered level section, 0 when none.
    std::int32_t getStartSceneId() const { return m_startSceneId; }
    void setStartSceneId(std::int32_t id) { m_startSceneId = id; }

private:
    JXPScreenNavigator() { JXScreenNavigatorAccess::install(this); }
    std::int32_t m_startSceneId = 0;
};

// The screen opener of the models and the stack the screens ask for the current UI screen:
// installed as both for the life of the process.
class JXPUiScreenStack : public JXScreenOpener, public JXScreenStackAccess {
public:
    static JXPUiScreenStack* getInstance();

    // Only when no UI screen is current: a loading screen on the first start-screen model (an
    // empty one when the store has none) with its UI camera in a new JXScene, run by the Director.
    void showLoadingScreen();
    // Logs "[JXPUiScreenStack] open screen: <class> \"<name>\"" for a scene model (exact
    // JXModelScene) or a screen model (exact JXModelScreen) and returns it; a screen-flow node
    // yields its next model; anything else opens nothing and gives an empty pointer.
    std::shared_ptr<JXModel> openScreen(const std::shared_ptr<JXModel>& model) override;

    JXPScreenUi* getCurrentUiScreen() const override { return m_currentUiScreen; }
    // The model opened last; empty when none.
    const std::shared_ptr<JXModel>& getOpenedModel() const { return m_openedModel; }
    // Releases the current screen (at shut-down, after the Director has let go of its scenes).
    void clear();

private:
    JXPUiScreenStack()
    {
        JXScreenOpener::install(this);
        JXScreenStackAccess::install(this);
    }

    JXPScreenUi* m_currentUiScreen = nullptr;  // retained
    std::shared_ptr<JXModel> m_openedModel;
    std::vector<std::shared_ptr<JXModel>> m_screenModels;
};
