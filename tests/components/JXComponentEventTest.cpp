// The world-event component on a 3D screen the UI screen stack opened: game over once, and menu
// jumps through the navigation ports of the 3D screen's or the UI screen's model, with the pause
// choice applied after the UI screen's close animation or at once.
#include "platform/fixtures/CapturedLog.h"
#include "platform/fixtures/GLTestSupport.h"

#include "JXAllModelClasses.h"
#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeInt.h"
#include "JXComponentEvent.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCc.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelAsset.h"
#include "JXModelComponentEvent.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXPUiScreenStack.h"
#include "JXScreenScene3D.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "scene/Scene.h"

#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A screen model whose close animation takes two frames at 30 per second.
std::shared_ptr<JXModelScreen> screenModel(const std::string& name)
{
    auto model = JXModelScreen::create();
    model->setName(name);
    dynamic_cast<JXAttributeInt&>(*model->getAttribute("Close Animation Frames")).setValue(2);
    return model;
}

class EventComponent : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fwtest::offscreenView(1136, 640)) GTEST_SKIP() << "no EGL offscreen context";
        JXModelController::getInstance()->clear();
        fwtest::runScene(fw::Scene::create());
        stack = std::make_unique<JXPUiScreenStack>();
        auto asset = JXModelAsset::create();
        asset->addChild(eventModel);
        auto entityModel = JXModelEntityAsset::create();
        entityModel->setAsset(asset);
        sceneModel->addChild(entityModel);
    }
    void TearDown() override
    {
        stack.reset();
        if (fw::Director::peekInstance() && fw::Director::getInstance()->getOpenGLView()) {
            fwtest::runScene(fw::Scene::create());
        }
        fw::AutoreleasePool::getInstance().clear();
        JXModelController::getInstance()->clear();
        JXKeyTable::replace({});
    }

    // Main-loop frames of 1/60 s.
    static void frames(int count = 1)
    {
        for (int i = 0; i < count; ++i) fw::Director::getInstance()->mainLoop(1.0f / 60);
    }
    // Opens the scene through the stack; the event component of its entity once it has joined.
    JXComponentEvent* openScene()
    {
        stack->openScreen(sceneModel);
        game = stack->getGameScreen3D();
        frames();
        for (JXEntityCc* entity : game->getEntities()) {
            if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) {
                return dynamic_cast<JXComponentEvent*>(asset->getComponentByModel(eventModel.get()));
            }
        }
        return nullptr;
    }
    // The owner's navigation port for the event component, as loaded data gives it, linked to
    // the target when there is one.
    void navigate(JXModel& owner, const std::shared_ptr<JXModel>& target)
    {
        JXKeyTable::replace({{"navAttrs", 0}});
        msgpack::zone zone;
        JXMessagePackMap map(zone);
        map.putObject("navAttrs",
                      msgpack::object(std::map<std::uint32_t, std::string>{
                                          {static_cast<std::uint32_t>(eventModel->getId()), "Jump"}},
                                      zone));
        owner.unpack(map);
        // A scene names its ports with a prefix, a screen as the data does.
        JXBaseAttribute* port = owner.getAttribute("jx-nav_Jump");
        if (!port) port = owner.getAttribute("Jump");
        ASSERT_NE(port, nullptr);
        if (target) link(port, target);
    }
    // The target model lives as long as the test: a link to a dead model leads nowhere.
    void link(JXBaseAttribute* port, const std::shared_ptr<JXModel>& target)
    {
        targets.push_back(target);
        auto* input = new JXAttribute("In", target.get());
        input->setConnectionType(JXBaseAttribute::kConnectionInput, true);
        port->connect(input);
    }
    void setPauseChoice(bool pause)
    {
        dynamic_cast<JXAttributeBool*>(eventModel->getAttribute("Pause Current World"))->setValue(pause);
    }
    void jump(JXComponentEvent* event) { event->onBoolSignal(nullptr, eventModel->getAttribute("Menu Jump"), true); }
    std::string shown() const
    {
        const JXPScreenUi* screen = stack->getCurrentUiScreen();
        return screen && screen->getModel() ? screen->getModel()->getName() : std::string("(none)");
    }

    std::unique_ptr<JXPUiScreenStack> stack;
    std::shared_ptr<JXModelScene> sceneModel = JXModelScene::create();
    std::shared_ptr<JXModelComponentEvent> eventModel = JXModelComponentEvent::create();
    JXScreenScene3D* game = nullptr;
    std::vector<std::shared_ptr<JXModel>> targets;
};

}  // namespace

TEST_F(EventComponent, GameOverEndsTheGameOnce)
{
    JXComponentEvent* event = openScene();
    ASSERT_NE(event, nullptr);
    fwtest::CapturedLog log;
    event->onBoolSignal(nullptr, eventModel->getAttribute("Game Over"), false);
    EXPECT_FALSE(game->isGameOver());
    event->onBoolSignal(nullptr, eventModel->getAttribute("Game Over"), true);
    EXPECT_TRUE(game->isGameOver());
    event->onBoolSignal(nullptr, eventModel->getAttribute("Game Over"), true);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "GAME OVER from World3d"), 1);
}

TEST_F(EventComponent, OverAUiScreenTheJumpWaitsForItsCloseThenSetsThePauseChoice)
{
    const struct {
        bool pauseChoice;
        bool pausedBefore;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pauseChoice);
        auto target = screenModel("Menu");
        navigate(*sceneModel, target);
        setPauseChoice(c.pauseChoice);
        JXComponentEvent* event = openScene();
        ASSERT_NE(event, nullptr);
        stack->openScreen(screenModel("Hud"));
        game->setPause(c.pausedBefore);

        jump(event);
        EXPECT_EQ(shown(), "Hud") << "the hud closes first";
        frames(10);
        EXPECT_EQ(shown(), "Menu");
        EXPECT_EQ(game->isPaused(), c.pauseChoice);
    }
}

TEST_F(EventComponent, WithoutAUiScreenTheTargetOpensAtOnceAndTheStill3DScreenTakesTheChoice)
{
    auto target = screenModel("Menu");
    navigate(*sceneModel, target);
    setPauseChoice(true);
    JXComponentEvent* event = openScene();
    ASSERT_NE(event, nullptr);
    ASSERT_EQ(stack->getCurrentUiScreen(), nullptr);
    jump(event);
    EXPECT_EQ(shown(), "Menu");
    EXPECT_TRUE(game->isPaused());
}

TEST_F(EventComponent, TheUiScreensModelServesWhenTheSceneHasNoPort)
{
    auto hud = screenModel("Hud");
    navigate(*hud, screenModel("Menu"));
    JXComponentEvent* event = openScene();
    ASSERT_NE(event, nullptr);
    stack->openScreen(hud);
    jump(event);
    frames(10);
    EXPECT_EQ(shown(), "Menu");
}

TEST_F(EventComponent, NothingHappensWithoutAPortALinkOrWhileTheUiScreenCloses)
{
    JXComponentEvent* event = openScene();
    ASSERT_NE(event, nullptr);
    stack->openScreen(screenModel("Hud"));
    jump(event);  // no port
    frames(10);
    EXPECT_EQ(shown(), "Hud");

    navigate(*sceneModel, nullptr);
    jump(event);  // a port without a link
    frames(10);
    EXPECT_EQ(shown(), "Hud");

    link(sceneModel->getAttribute("jx-nav_Jump"), screenModel("Menu"));
    stack->getCurrentUiScreen()->closeWithAnimation(nullptr);
    jump(event);  // the hud is closing already
    frames(10);
    EXPECT_NE(shown(), "Menu");
}
