// The UI screen stack: what each kind of model opens, the screens over a 3D screen, the back step,
// the release of replaced screens at the start of the next frame, and the loading screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JXAttributeString.h"
#include "JXEntityCameraCc.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelRandomNode.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXModelScreenStart.h"
#include "JXModelSound.h"
#include "JXPUiScreenStack.h"
#include "JXScene.h"
#include "JXScreenScene3D.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "platform/fixtures/GLTestSupport.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

namespace {

constexpr float kStackFrame = 1.0f / 60;

std::shared_ptr<JXModelScreen> screenModel(const std::string& name)
{
    auto model = JXModelScreen::create();
    model->setName(name);
    return model;
}

class UiScreenStackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fwtest::offscreenView(1136, 640)) GTEST_SKIP() << "no EGL offscreen context";
        JXModelController::getInstance()->clear();
        fwtest::runScene(fw::Scene::create());
        stack = std::make_unique<JXPUiScreenStack>();
    }
    void TearDown() override
    {
        stack.reset();
        if (fw::Director::peekInstance() && fw::Director::getInstance()->getOpenGLView()) {
            fwtest::runScene(fw::Scene::create());
        }
        fw::AutoreleasePool::getInstance().clear();
        JXModelController::getInstance()->clear();
    }

    static void frame() { fw::Director::getInstance()->mainLoop(kStackFrame); }
    static fw::Scene* running() { return fw::Director::getInstance()->getRunningScene(); }
    std::string shownModelName() const
    {
        const JXPScreenUi* screen = stack->getCurrentUiScreen();
        return screen && screen->getModel() ? screen->getModel()->getName() : std::string("(none)");
    }

    std::unique_ptr<JXPUiScreenStack> stack;
};

TEST_F(UiScreenStackTest, AScreenWithoutA3DScreenReplacesTheWholeScene)
{
    auto menu = screenModel("Menu");
    EXPECT_EQ(stack->openScreen(menu), menu);
    JXPScreenUi* screen = stack->getCurrentUiScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getModel(), menu);
    EXPECT_EQ(screen->getGlobalZOrder(), 1.0f);
    EXPECT_FALSE(screen->isLoadingScreen());

    frame();
    auto* scene = dynamic_cast<JXScene*>(running());
    ASSERT_NE(scene, nullptr);
    // The scene's own default camera, then the UI camera entity and the screen.
    ASSERT_EQ(scene->getChildren().size(), 3u);
    EXPECT_EQ(scene->getChildren()[0], scene->getDefaultCamera());
    EXPECT_EQ(scene->getChildren()[1], static_cast<fw::Node*>(screen->getUiCamera()));
    EXPECT_EQ(scene->getChildren()[2], screen);
    EXPECT_EQ(stack->getScreenModels(), (std::vector<std::shared_ptr<JXModel>>{menu}));
}

// The replaced screen lives through the call that replaced it and the rest of the frame; the
// next frame's release step, which runs before the screens' own updates, lets it go.
TEST_F(UiScreenStackTest, AReplacedScreenIsReleasedAtTheStartOfTheNextFrame)
{
    stack->openScreen(screenModel("First"));
    frame();
    JXPScreenUi* first = stack->getCurrentUiScreen();
    first->retain();  // the test's own reference, to watch the count
    const unsigned int shown = first->getReferenceCount();

    // Queued by the later probe, which runs at the same priority: it sees an empty queue.
    std::vector<std::size_t> queueSeenByLaterUpdate;
    fw::Scheduler* scheduler = fw::Director::getInstance()->getScheduler();
    scheduler->schedulePerFrame([&](float) { queueSeenByLaterUpdate.push_back(stack->getReleaseQueue().size()); },
                                &queueSeenByLaterUpdate, 0, false);

    stack->openScreen(screenModel("Second"));
    EXPECT_NE(stack->getCurrentUiScreen(), first);
    EXPECT_EQ(stack->getReleaseQueue(), (std::vector<fw::Ref*>{static_cast<fw::Node*>(first)}));
    EXPECT_EQ(first->getReferenceCount(), shown) << "nothing released inside the call";

    frame();
    scheduler->unscheduleUpdate(&queueSeenByLaterUpdate);
    EXPECT_EQ(queueSeenByLaterUpdate, (std::vector<std::size_t>{0}));
    EXPECT_TRUE(stack->getReleaseQueue().empty());
    EXPECT_EQ(first->getReferenceCount(), 1u) << "only the test's reference is left";
    first->release();
}

TEST_F(UiScreenStackTest, ScreensOverA3DScreenKeepItRunning)
{
    auto scene = JXModelScene::create();
    EXPECT_EQ(stack->openScreen(scene), scene);
    JXScreenScene3D* game = stack->getGameScreen3D();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getSceneModel(), scene);
    EXPECT_EQ(stack->getCurrentUiScreen(), nullptr);
    frame();
    fw::Scene* root = running();
    ASSERT_EQ(game->getParent(), root);

    auto hud = screenModel("Hud");
    auto pause = screenModel("Pause");
    stack->openScreen(hud);
    JXPScreenUi* shownHud = stack->getCurrentUiScreen();
    ASSERT_NE(shownHud, nullptr);
    EXPECT_EQ(root->getChildByTag(666), shownHud);
    EXPECT_EQ(shownHud->getUiCamera()->getParent(), root);
    EXPECT_EQ(shownHud->getGlobalZOrder(), 1.0f);

    stack->openScreen(pause);
    EXPECT_EQ(root->getChildByTag(666), stack->getCurrentUiScreen());
    EXPECT_EQ(shownHud->getParent(), nullptr) << "the previous overlay leaves the scene";
    frame();
    EXPECT_EQ(running(), root);
    EXPECT_EQ(stack->getGameScreen3D(), game);
    EXPECT_EQ(game->getParent(), root);

    // The back step shows the hud again.
    stack->popScreen();
    EXPECT_EQ(shownModelName(), "Hud");
    EXPECT_EQ(root->getChildByTag(666), stack->getCurrentUiScreen());
    frame();

    // A new scene replaces both screens and empties the model stack.
    stack->openScreen(JXModelScene::create());
    EXPECT_NE(stack->getGameScreen3D(), game);
    EXPECT_EQ(stack->getCurrentUiScreen(), nullptr);
    EXPECT_TRUE(stack->getScreenModels().empty());
    EXPECT_EQ(stack->getReleaseQueue().size(), 2u);
    frame();
    EXPECT_NE(running(), root);
    EXPECT_TRUE(stack->getReleaseQueue().empty());
}

TEST_F(UiScreenStackTest, ASceneOpensItsLinkedUiOverItsOwnNew3DScreen)
{
    auto scene = JXModelScene::create();
    auto hud = screenModel("Hud");
    scene->getAttribute("UI")->connect(hud->getAttribute("Load"), true);

    stack->openScreen(scene);
    JXScreenScene3D* game = stack->getGameScreen3D();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(shownModelName(), "Hud");
    EXPECT_EQ(stack->getScreenModels(), (std::vector<std::shared_ptr<JXModel>>{hud}));
    // Shown by the new 3D screen itself: its overlay, and a screen it counts as shown during play.
    EXPECT_EQ(game->getParent()->getChildByTag(JXScreenScene3D::kUiOverlayTag), stack->getCurrentUiScreen());
    EXPECT_EQ(game->getRunningScreens().count(hud.get()), 1u);
    frame();
    EXPECT_EQ(running(), game->getParent());
}

TEST_F(UiScreenStackTest, BackSteps)
{
    auto menu = screenModel("Menu");
    stack->openScreen(menu);
    stack->openScreen(menu);
    EXPECT_EQ(stack->getScreenModels().size(), 2u);
    JXPScreenUi* second = stack->getCurrentUiScreen();
    stack->popScreen();
    EXPECT_NE(stack->getCurrentUiScreen(), second);
    EXPECT_EQ(shownModelName(), "Menu");
    EXPECT_EQ(stack->getScreenModels().size(), 1u);

    // The first screen after a scene switch has nothing to go back to.
    stack->openScreen(JXModelScene::create());
    stack->openScreen(screenModel("Hud"));
    JXPScreenUi* hud = stack->getCurrentUiScreen();
    stack->popScreen();
    EXPECT_EQ(stack->getCurrentUiScreen(), hud);
    frame();
}

TEST_F(UiScreenStackTest, NodesHandOnForeignAndEmptyModelsOpenNothing)
{
    auto random = JXModelRandomNode::create();
    auto menu = screenModel("Menu");
    random->getAttribute("Out 2")->connect(menu->getAttribute("Load"));
    EXPECT_EQ(stack->openScreen(random), menu);
    EXPECT_EQ(shownModelName(), "Menu");
    JXPScreenUi* shown = stack->getCurrentUiScreen();

    // A node whose output leads back to itself stops at the chain limit.
    auto loop = JXModelRandomNode::create();
    loop->getAttribute("Out 1")->connect(loop->getAttribute("Load"));
    const std::shared_ptr<JXModel> nothing[] = {nullptr, JXModelSound::create(), loop};
    for (const auto& model : nothing) {
        EXPECT_EQ(stack->openScreen(model), nullptr);
        EXPECT_EQ(stack->getCurrentUiScreen(), shown);
        EXPECT_EQ(stack->getScreenModels().size(), 1u);
        EXPECT_EQ(stack->getGameScreen3D(), nullptr);
    }
    frame();
}

TEST_F(UiScreenStackTest, LoadingScreen)
{
    // Without a start screen: a UI screen on an empty model.
    stack->showLoadingScreen();
    JXPScreenUi* loading = stack->getCurrentUiScreen();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isLoadingScreen());
    ASSERT_NE(loading->getModel(), nullptr);
    EXPECT_TRUE(loading->getModel()->getObjects().empty());
    EXPECT_TRUE(stack->getScreenModels().empty());
    frame();
    EXPECT_EQ(running()->getChildByTag(0), loading);

    // Nothing while a screen exists.
    stack->showLoadingScreen();
    EXPECT_EQ(stack->getCurrentUiScreen(), loading);

    // The first start screen of the store.
    stack.reset();
    stack = std::make_unique<JXPUiScreenStack>();
    auto start = JXModelScreenStart::create();
    JXModelController::getInstance()->addModel(start);
    stack->showLoadingScreen();
    ASSERT_NE(stack->getCurrentUiScreen(), nullptr);
    EXPECT_EQ(stack->getCurrentUiScreen()->getModel(), start);

    stack->openScreen(JXModelScene::create());
    stack->showLoadingScreen();
    EXPECT_EQ(stack->getCurrentUiScreen(), nullptr) << "not over a 3D screen";
    frame();
}

}  // namespace
