// The key components of a 3D world the UI screen stack opened, fed through the view's key entry
// point: keys held through the world's restart, keys pressed before the world opened, and keys
// let go or pressed while the world is paused.
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "JXAttributeKey.h"
#include "JXAttributeStringList.h"
#include "JXComponentKeyMove.h"
#include "JXEntityAssetCc.h"
#include "JXModelAsset.h"
#include "JXModelComponentKeyButton.h"
#include "JXModelComponentKeyMove.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXPUiScreenStack.h"
#include "JXScreenScene3D.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "fixtures/JXRecordingComponent.h"
#include "fixtures/JXRecordingModel.h"
#include "gl/GLView.h"
#include "physics3d/fixtures/JXPhysicsComponentScreen.h"
#include "platform/fixtures/GLTestSupport.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;
using physicstest::set;

// A world whose one asset entity has a key move on W, A, S, D and a key button on the space bar,
// both linked to a recording receiver; opened and restarted through the stack, frames of 1/60 s.
class KeysInAWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = fwtest::offscreenView(1136, 640);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        JXModelController::getInstance()->clear();
        fwtest::runScene(fw::Scene::create());
        stack = std::make_unique<JXPUiScreenStack>();
        auto asset = JXModelAsset::create();
        asset->addChild(moveModel);
        asset->addChild(buttonModel);
        asset->addChild(receiverModel);
        set<JXAttributeStringList>(moveModel, "Key Type", "kWASD");
        set<JXAttributeKey>(buttonModel, "Button", 0x20);
        physicstest::linkToNewInput(moveModel->getAttribute("X"), *receiverModel, "X");
        physicstest::linkToNewInput(moveModel->getAttribute("Y"), *receiverModel, "Y");
        physicstest::linkToNewInput(buttonModel->getAttribute("Pressed"), *receiverModel, "Pressed");
        physicstest::linkToNewInput(buttonModel->getAttribute("Released"), *receiverModel, "Released");
        auto entityModel = JXModelEntityAsset::create();
        entityModel->setAsset(asset);
        sceneModel->addChild(entityModel);
    }
    void TearDown() override
    {
        if (!view) return;
        for (int glfwKey : {GLFW_KEY_W, GLFW_KEY_A, GLFW_KEY_S, GLFW_KEY_D, GLFW_KEY_SPACE}) {
            view->handleKey(glfwKey, GLFW_RELEASE);
        }
        stack.reset();
        fwtest::runScene(fw::Scene::create());
        fw::AutoreleasePool::getInstance().clear();
        JXModelController::getInstance()->clear();
    }

    static void frames(int count = 1)
    {
        for (int i = 0; i < count; ++i) fw::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Opens the world and runs its first frame, in which its entity joins and starts.
    void open()
    {
        stack->openScreen(sceneModel);
        frames();
        ASSERT_NE(receiver(), nullptr);
    }
    // The world's restart as a script asks for it: the next frame opens the new world, the one
    // after runs its first update.
    void restart()
    {
        JXScreenScene3D* before = world();
        before->scheduleRestart();
        frames(2);
        ASSERT_NE(world(), before);
    }
    JXScreenScene3D* world() const { return stack->getGameScreen3D(); }
    template <class Component>
    Component* runtime(const std::shared_ptr<JXModel>& model) const
    {
        for (JXEntityCc* entity : world()->getEntities()) {
            if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) {
                return dynamic_cast<Component*>(asset->getComponentByModel(model.get()));
            }
        }
        return nullptr;
    }
    JXRecordingComponent* receiver() const { return runtime<JXRecordingComponent>(receiverModel); }
    // The signals the current world's receiver got since the last call (or since it was made).
    Log received()
    {
        JXRecordingComponent* now = receiver();
        if (now != lastReceiver) {
            lastReceiver = now;
            seen = 0;
        }
        Log fresh;
        const Log& calls = now->getRecordedCalls();
        for (; seen < calls.size(); ++seen) {
            if (calls[seen].rfind("float ", 0) == 0 || calls[seen].rfind("bool ", 0) == 0) {
                fresh.push_back(calls[seen]);
            }
        }
        return fresh;
    }
    void press(int glfwKey) { view->handleKey(glfwKey, GLFW_PRESS); }
    void letGo(int glfwKey) { view->handleKey(glfwKey, GLFW_RELEASE); }

    fw::GLView* view = nullptr;
    std::unique_ptr<JXPUiScreenStack> stack;
    std::shared_ptr<JXModelScene> sceneModel = JXModelScene::create();
    std::shared_ptr<JXModelComponentKeyMove> moveModel = JXModelComponentKeyMove::create();
    std::shared_ptr<JXModelComponentKeyButton> buttonModel = JXModelComponentKeyButton::create();
    std::shared_ptr<JXRecordingModel> receiverModel = JXRecordingModel::create();
    JXRecordingComponent* lastReceiver = nullptr;
    std::size_t seen = 0;
};

// W and the space bar held while the world restarts: the new world's key move walks and its key
// button is pressed once its entity has started, as if the keys had gone down again; letting go
// then stops it (not a step backwards) and releases the button. A key held through a restart is
// still held for the restart after it; one let go before the new world's first frame is not
// pressed there.
TEST_F(KeysInAWorld, AKeyHeldThroughARestartActsOnTheNewWorldUntilItIsLetGo)
{
    open();
    press(GLFW_KEY_W);
    press(GLFW_KEY_SPACE);
    EXPECT_EQ(received(), (Log{"float X 0", "float Y -1", "bool Pressed true"}));
    frames();

    restart();
    EXPECT_EQ(received(), (Log{"float X 0", "float Y -1", "bool Pressed true"})) << "the held keys act again";
    restart();
    EXPECT_EQ(received(), (Log{"float X 0", "float Y -1", "bool Pressed true"})) << "and again";
    letGo(GLFW_KEY_W);
    letGo(GLFW_KEY_SPACE);
    EXPECT_EQ(received(), (Log{"float X 0", "float Y 0", "bool Pressed false", "bool Released true"}));
    EXPECT_EQ(runtime<JXComponentKeyMove>(moveModel)->getMoveVector(), fw::Vec2(0, 0));

    press(GLFW_KEY_D);
    frames();
    world()->scheduleRestart();
    frames();  // the new world is made; its first update is the next frame's
    letGo(GLFW_KEY_D);
    frames();
    EXPECT_TRUE(received().empty()) << "let go before the new world's first frame";
    EXPECT_EQ(runtime<JXComponentKeyMove>(moveModel)->getMoveVector(), fw::Vec2(0, 0));
}

// A key that went down in the frame the restart was asked for is the one that asked for it (a key
// button's "Pressed" linked to a script that restarts the world): it is not pressed into the new
// world, which would ask again at every restart for as long as the key is held. A key held from
// an earlier frame is carried as ever.
TEST_F(KeysInAWorld, TheKeyThatAskedForTheRestartIsNotPressedIntoTheNewWorld)
{
    open();
    press(GLFW_KEY_D);
    frames();
    received();
    press(GLFW_KEY_SPACE);
    restart();
    EXPECT_EQ(received(), (Log{"float X 1", "float Y 0"})) << "D is carried, the space bar is not";
    frames(3);
    letGo(GLFW_KEY_SPACE);
    letGo(GLFW_KEY_D);
    EXPECT_EQ(received(), (Log{"float X 0", "float Y 0"})) << "the space bar's release sends nothing";
}

// A key pressed on the menu that opens the world belongs to the menu: it acts neither in the
// world nor in the world's restart, and its release there sends nothing.
TEST_F(KeysInAWorld, AKeyPressedBeforeTheWorldOpenedActsNeitherThereNorAfterARestart)
{
    stack->openScreen(JXModelScreen::create());
    frames();
    press(GLFW_KEY_W);
    press(GLFW_KEY_SPACE);
    open();
    EXPECT_TRUE(received().empty());
    restart();
    EXPECT_TRUE(received().empty());
    letGo(GLFW_KEY_W);
    letGo(GLFW_KEY_SPACE);
    EXPECT_TRUE(received().empty());
    EXPECT_EQ(runtime<JXComponentKeyMove>(moveModel)->getMoveVector(), fw::Vec2(0, 0));
}

// Keys through a pause, whichever way the world resumes (no signal reaches the world while it is
// paused): held through it, D walks on; W and the space bar, let go during it, are let go of as the
// world resumes, so the player does not walk on; S, pressed during it and still down, goes down at
// the world's first frame after the resume, as the 2D level's HUD presses it; A, pressed and let go
// during it, never acts.
TEST_F(KeysInAWorld, KeysLetGoOrPressedDuringAPauseActAsTheWorldResumes)
{
    auto hud = JXModelScreen::create();
    hud->setName("Hud");
    auto pauseScreen = JXModelScreen::create();
    pauseScreen->setName("Pause");
    const struct {
        const char* name;
        std::function<void()> resume;
    } cases[] = {
        {"a script resumes", [this] { world()->setPause(false); }},
        {"back on the HUD", [this, hud] { stack->openScreen(hud); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        stack->openScreen(hud);
        frames();
        press(GLFW_KEY_D);
        press(GLFW_KEY_W);
        press(GLFW_KEY_SPACE);
        EXPECT_EQ(received(), (Log{"float X 1", "float Y 0", "float X 1", "float Y -1", "bool Pressed true"}));

        world()->setPause(true);
        stack->openScreen(pauseScreen);
        frames();
        letGo(GLFW_KEY_W);
        letGo(GLFW_KEY_SPACE);
        press(GLFW_KEY_S);
        press(GLFW_KEY_A);
        letGo(GLFW_KEY_A);
        EXPECT_TRUE(received().empty());
        c.resume();
        ASSERT_FALSE(world()->isPaused());
        EXPECT_EQ(received(), (Log{"float X 1", "float Y 0", "bool Pressed false", "bool Released true"}));
        frames();
        EXPECT_EQ(received(), (Log{"float X 1", "float Y 1"})) << "S, still down";
        letGo(GLFW_KEY_S);
        letGo(GLFW_KEY_D);
        EXPECT_EQ(received(), (Log{"float X 1", "float Y 0", "float X 0", "float Y 0"}));
    }
}

// A restart from the pause screen carries on the keys still down, those pressed during the pause
// too, and not those let go during it.
TEST_F(KeysInAWorld, ARestartFromThePauseScreenCarriesTheKeysStillDown)
{
    open();
    press(GLFW_KEY_D);
    press(GLFW_KEY_W);
    received();
    world()->setPause(true);
    letGo(GLFW_KEY_W);
    press(GLFW_KEY_SPACE);
    frames();
    restart();
    EXPECT_EQ(received(), (Log{"float X 1", "float Y 0", "bool Pressed true"}));
    letGo(GLFW_KEY_SPACE);
    letGo(GLFW_KEY_D);
    EXPECT_EQ(received(), (Log{"bool Pressed false", "bool Released true", "float X 0", "float Y 0"}));
}

}  // namespace
