// The screen layer base: building the objects of a screen model, the button handlers, the
// animation states, closing with an animation, overlays and the end of a screen.
#include <gtest/gtest.h>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "JXPObjectAccelerometer.h"
#include "JXPScreenScene.h"
#include "JXModelObjectButtonCharacterUnlock.h"
#include "JXModelObjectButtonControl.h"
#include "JXModelObjectButtonPowerup.h"
#include "JXModelObjectButtonPurchase.h"
#include "JXModelObjectAccelerometer.h"
#include "JXAttributePoint.h"
#include "JXPObjectTouchHandler.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouchOneByOne.h"
#include "menu/Menu.h"
#include "ui/fixtures/OffscreenSceneTest.h"
#include "ui/fixtures/ScreenTestSupport.h"

namespace {

using uitest::makeButton;
using uitest::makeScreenModel;
using uitest::RecordingFactory;
using uitest::TestScreen;

constexpr float kScreenFrame = 1.0f / 60;

// GoogleTest builds a new fixture object for each test, so the recording factory starts with an
// empty call list and a test can count calls without clearing it first.
class ScreenTest : public uitest::OffscreenSceneTest {
protected:
    // A screen built and initialised from the model, running in the scene.
    TestScreen* open(const std::shared_ptr<JXModelScreen>& model)
    {
        // The objects are created before init because init is the step that gives the buttons
        // their handlers, so the buttons have to exist by then. The scene takes the screen last,
        // when it is complete.
        TestScreen* screen = TestScreen::create(model);
        screen->createObjects("", true);
        screen->init();
        scene->addChild(screen, 0, 0);
        return screen;
    }
    void tap(double x, double y)
    {
        // The move comes first because the two button events carry no position of their own. The
        // coordinates are those of the window with y counted downwards, so on a frame 640 high the
        // GL height 200 is passed as 440.
        view->handleMouseMove(x, y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    }

    RecordingFactory factory;
};

std::vector<fw::Menu*> menusOf(const JXPScreen& screen)
{
    // Looks at the direct children of the object layer and keeps the order in which the layer
    // returns them, which the caller compares with the Z order. The button menu tag must sit on
    // fw::Menu nodes alone, since the cast gives null for another type.
    std::vector<fw::Menu*> menus;
    for (fw::Node* child : screen.getObjectLayer()->getChildren()) {
        if (child->getTag() == JXPScreen::kButtonMenuTag) menus.push_back(dynamic_cast<fw::Menu*>(child));
    }
    return menus;
}

TEST_F(ScreenTest, CreateObjectsBuildsEveryShownModelAndEachButtonInItsOwnMenu)
{
    // Nine models go in and six objects come out: the image, the label, the proxy and the three
    // buttons. The hidden image is skipped, the accelerometer goes to its shared object, and the
    // unlocker turns into calls on the factory.
    auto model = makeScreenModel();
    auto hidden = JXModelObjectImage::create();
    uitest::setBool(*hidden, "Hidden", true);
    auto image = JXModelObjectImage::create();
    auto label = JXModelObjectLabel::create();
    auto unlocker = JXModelObjectUnlocker::create();
    auto accelerometer = JXModelObjectAccelerometer::create();
    auto proxy = JXModelObjectEntityProxy::create();
    // Depths 5 and -2 lie outside the button depths 1 to 3, so the label must come first in the
    // update list and the proxy last.
    uitest::setInt(*label, "Z Depth", 5);
    uitest::setInt(*proxy, "Z Depth", -2);
    auto top = makeButton(11, 3);
    auto bottom = makeButton(12, 1);
    auto middle = makeButton(13, 2);
    uitest::setBool(*bottom, "Block Touch", false);
    uitest::setBool(*top, "Block Touch", true);
    uitest::setBool(*middle, "Block Touch", true);
    // The buttons are added with depths 3, 1, 2, so the ascending menu order expected further down
    // cannot simply be the order of insertion.
    for (const std::shared_ptr<JXModelObject>& object :
         std::vector<std::shared_ptr<JXModelObject>>{hidden, image, label, unlocker, accelerometer, proxy, top, bottom,
                                                     middle}) {
        model->addChild(object, true);
    }
    // Drops a shared accelerometer that an earlier test may have left, so that the model found in
    // it below must have come from this screen.
    JXPObjectAccelerometer::destroyShared();

    TestScreen* screen = TestScreen::create(model);
    // The mask is set before the objects are built. The object layer and the image are expected to
    // have taken over the 4 by the end.
    screen->setCameraMask(4, false);
    screen->createObjects("", true);

    EXPECT_EQ(screen->getObjectCount(), 6u);
    EXPECT_EQ(screen->getObject(hidden), nullptr);
    // The model holds two images, yet the factory is asked once: the hidden one is filtered out
    // before it reaches the factory.
    EXPECT_EQ(std::count(factory.calls.begin(), factory.calls.end(), "create image"), 1);
    EXPECT_EQ(screen->getObject(accelerometer), nullptr);
    EXPECT_EQ(JXPObjectAccelerometer::getInstance()->getModel(), accelerometer);
    EXPECT_EQ(screen->getObject(unlocker), nullptr);
    // Keeps the calls that start with "unlock", in their order, so the comparison also proves that
    // the characters are unlocked before the buttons.
    std::vector<std::string> unlockSteps;
    std::copy_if(factory.calls.begin(), factory.calls.end(), std::back_inserter(unlockSteps),
                 [](const std::string& call) { return call.rfind("unlock", 0) == 0; });
    EXPECT_EQ(unlockSteps, (std::vector<std::string>{"unlockCharacters", "unlockButtons"}));
    EXPECT_EQ(std::count(factory.calls.begin(), factory.calls.end(), "startEntity"), 1);

    // Image, label, proxy and three menus on the object layer.
    EXPECT_EQ(screen->getObjectLayer()->getChildrenCount(), 6u);
    const std::vector<fw::Menu*> menus = menusOf(*screen);
    ASSERT_EQ(menus.size(), 3u);
    const std::shared_ptr<JXModelObjectButton> inOrder[] = {bottom, middle, top};
    for (std::size_t i = 0; i < menus.size(); ++i) {
        ASSERT_EQ(menus[i]->getChildrenCount(), 1u);
        auto* button = dynamic_cast<JXPObjectButton*>(menus[i]->getChildren().front());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getModel(), inOrder[i]);
        EXPECT_EQ(menus[i]->getLocalZOrder(), inOrder[i]->getZDepth());
        EXPECT_EQ(screen->getObject(inOrder[i]), button);
    }

    const std::vector<fw::Node*>& updates = screen->getUpdateList();
    ASSERT_EQ(updates.size(), 6u);
    // The update list runs from the highest depth to the lowest, the reverse of the menus above.
    // The strict comparison lets objects of equal depth stand in either order.
    EXPECT_TRUE(std::is_sorted(updates.begin(), updates.end(), [](const fw::Node* a, const fw::Node* b) {
        return a->getLocalZOrder() > b->getLocalZOrder();
    }));
    EXPECT_EQ(updates.front()->getName(), "text");
    EXPECT_EQ(updates.back()->getName(), "entityProxy");

    EXPECT_EQ(screen->getObjectLayer()->getParent(), screen);
    EXPECT_EQ(screen->getObjectLayer()->getLocalZOrder(), JXPScreen::kObjectLayerZOrder);
    EXPECT_EQ(screen->getObjectLayer()->getCameraMask(), 4);
    EXPECT_EQ(screen->getObject(image)->getCameraMask(), 4);
    // The shared accelerometer still holds this test's model, so it is dropped again before the
    // next test.
    JXPObjectAccelerometer::destroyShared();
}

TEST_F(ScreenTest, AFactoryThatMakesNothingAddsNothing)
{
    auto model = makeScreenModel();
    auto label = JXModelObjectLabel::create();
    auto image = JXModelObjectImage::create();
    model->addChild(label, true);
    model->addChild(image, true);
    // The refusal has to be in place before open(), because the objects are built in there. The
    // image is still made, so each of the counts below is 1 and not 0: one failed object does not
    // stop the rest.
    factory.refuse = {"text"};
    TestScreen* screen = open(model);
    EXPECT_EQ(screen->getObject(label), nullptr);
    EXPECT_EQ(screen->getObjectCount(), 1u);
    EXPECT_EQ(screen->getUpdateList().size(), 1u);
    EXPECT_EQ(screen->getObjectLayer()->getChildrenCount(), 1u);
}

TEST_F(ScreenTest, MenusSwallowTouchesAsTheirButtonsSay)
{
    // A tap on a button: its menu hides the touch from the listeners after it only when the
    // button says "Block Touch".
    for (const bool block : {true, false}) {
        SCOPED_TRACE(block);
        auto model = makeScreenModel();
        auto button = makeButton(21, 1);
        uitest::setBool(*button, "Block Touch", block);
        // With edge sticking off, the button stays at the position set on the next line, where the
        // tap is aimed.
        uitest::setBool(*button, "Stick To Edge", false);
        button->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(200, 200), true);
        model->addChild(button, true);
        TestScreen* screen = open(model);
        frames(1);

        int seen = 0;
        // Priority 1 places this listener after the menu's, so it counts the touches that the menu
        // lets through. Returning false leaves the touch unclaimed, and counting the beginnings is
        // enough.
        auto* listener = fw::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [&seen](fw::Touch*, fw::Event*) {
            ++seen;
            return false;
        };
        fw::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);
        tap(200, 440);  // GL point (200, 200): the middle of the button
        // The listener belongs to no node and its callback refers to the local counter, so it has
        // to be taken off before the counter goes out of scope.
        fw::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);

        EXPECT_EQ(screen->actions.size(), 1u);
        EXPECT_EQ(seen, block ? 0 : 1);
        // Takes the first round's button away from the point (200, 200); otherwise two buttons
        // would lie under the second round's tap.
        screen->removeFromParent();
    }
}

TEST_F(ScreenTest, InitLeavesTheHandlersOfTheSpecialButtonKindsAlone)
{
    auto model = makeScreenModel();
    auto plain = makeButton(1, 0);
    // The plain button shows that a handler set by init records an action. The four special kinds
    // then have to leave the count at 1, which means init gave them no such handler.
    std::vector<std::shared_ptr<JXModelObjectButton>> special = {
        JXModelObjectButtonPowerup::create(), JXModelObjectButtonPurchase::create(),
        JXModelObjectButtonCharacterUnlock::create(), JXModelObjectButtonControl::create()};
    model->addChild(plain, true);
    for (const auto& button : special) model->addChild(button, true);
    TestScreen* screen = open(model);

    // activate() calls the item's handler directly, so neither a touch nor a frame is needed here.
    dynamic_cast<fw::MenuItem*>(screen->getObject(plain))->activate();
    ASSERT_EQ(screen->actions.size(), 1u);
    EXPECT_EQ(screen->actions.front(), plain);
    for (const auto& button : special) {
        auto* item = dynamic_cast<fw::MenuItem*>(screen->getObject(button));
        ASSERT_NE(item, nullptr) << button->className();
        item->activate();
    }
    EXPECT_EQ(screen->actions.size(), 1u);
}

struct OpeningCase {
    int frames;
    float dt;
    int updatesToIdle;  // the update in which state 1 begins
};

// GoogleTest finds this function by argument-dependent lookup and uses it to describe the
// parameter; without it the struct would be printed as raw bytes.
void PrintTo(const OpeningCase& c, std::ostream* os)
{
    *os << c.frames << " frames, dt " << c.dt;
}

class OpeningTest : public ScreenTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTest, StateOneBeginsWhenTheOpeningFramesHavePassed)
{
    const OpeningCase c = GetParam();
    TestScreen* screen = open(makeScreenModel(c.frames));
    EXPECT_EQ(screen->getAnimationState(), JXPScreen::kStateOpening);
    // The state is checked after every update and must be idle in the last one alone, so a start
    // that is one update early fails just like one that is late.
    for (int update = 1; update <= c.updatesToIdle; ++update) {
        screen->update(c.dt);
        EXPECT_EQ(screen->getAnimationState() == JXPScreen::kStateIdle, update == c.updatesToIdle) << update;
    }
    // The timer starts from zero and does not carry over the time beyond the opening. With 3
    // frames and two updates of 0.0999999 s, about 0.1 s is left over and is dropped.
    EXPECT_EQ(screen->getAnimationTimer(), 0.0f);
}

// 3 frames are 0.09999999999999999 s in double: 0.1f (0.10000000149) reaches them, 0.0999999f
// does not. Sixty float steps of 1/60 stay below the 30 frames of one second.
INSTANTIATE_TEST_SUITE_P(Frames, OpeningTest,
                         ::testing::Values(OpeningCase{0, kScreenFrame, 1}, OpeningCase{3, 0.1f, 1},
                                           OpeningCase{3, 0.0999999f, 2}, OpeningCase{3, 0.05f, 2},
                                           OpeningCase{30, kScreenFrame, 61}));

TEST_F(ScreenTest, ALoopingIdleRestartsStateOneAndTheObjectTimers)
{
    // No opening frames, no close frames, and an idle of 2 frames that loops. At 30 frames a
    // second the idle lasts about 0.0667 s, which the steps below are chosen around.
    auto model = makeScreenModel(0, 0, 2, true);
    auto button = makeButton(1, 0);
    model->addChild(button, true);
    model->addChild(JXModelObjectImage::create(), true);
    TestScreen* screen = open(model);
    auto* widget = dynamic_cast<JXPObjectButton*>(screen->getObject(button));
    // With no opening frames, this first update already begins the idle.
    screen->update(kScreenFrame);
    ASSERT_EQ(screen->getAnimationState(), JXPScreen::kStateIdle);
    const auto restarts = [this] { return std::count(factory.calls.begin(), factory.calls.end(), "restartImage"); };
    // Taken after the idle has begun, so that the restart belonging to its first start is not
    // counted among the loops.
    const auto before = restarts();

    screen->update(0.05f);
    // The sum includes the first step: the widget's timer is reset before the widget receives that
    // same update, not after it.
    EXPECT_FLOAT_EQ(widget->getElapsedTime(), kScreenFrame + 0.05f);  // restarted when the idle began
    screen->update(0.05f);  // 0.1 s >= 2 frames: the idle starts again
    EXPECT_EQ(screen->getAnimationState(), JXPScreen::kStateIdle);
    EXPECT_EQ(screen->getAnimationTimer(), 0.0f);
    EXPECT_EQ(restarts(), before + 1);
    EXPECT_EQ(widget->getAnimationState(), JXPScreen::kStateIdle);
    // One step of 0.07 s is longer than the 0.0667 s of the idle, so a single update is enough for
    // another restart.
    screen->update(0.07f);
    EXPECT_EQ(restarts(), before + 2);
}

TEST_F(ScreenTest, WithoutCloseFramesTheActionRunsInTheSameTap)
{
    // Zero and a negative count both mean that there is no close animation. No frame runs between
    // the tap and the check, so the action must have run inside activate().
    for (const int closeFrames : {0, -1}) {
        SCOPED_TRACE(closeFrames);
        auto model = makeScreenModel(0, closeFrames);
        auto button = makeButton(1, 0);
        model->addChild(button, true);
        TestScreen* screen = open(model);
        dynamic_cast<fw::MenuItem*>(screen->getObject(button))->activate();
        EXPECT_EQ(screen->actions.size(), 1u);
        EXPECT_NE(screen->getAnimationState(), JXPScreen::kStateClosing);
    }
}

TEST_F(ScreenTest, ATapStartsTheCloseAndTheActionRunsOnceWhenItHasPlayed)
{
    // The second argument is the number of close frames; 3 of them take 0.1 s, or two steps of
    // 0.05 s after the step has been armed.
    auto model = makeScreenModel(0, 3);
    auto first = makeButton(1, 0);
    auto second = makeButton(2, 0);
    model->addChild(first, true);
    model->addChild(second, true);
    TestScreen* screen = open(model);
    frames(1);

    dynamic_cast<fw::MenuItem*>(screen->getObject(first))->activate();
    EXPECT_EQ(screen->getAnimationState(), JXPScreen::kStateClosing);
    dynamic_cast<fw::MenuItem*>(screen->getObject(second))->activate();  // ignored while closing
    frames(2, 0.05f);  // arms the step, then 0.05 s
    EXPECT_TRUE(screen->actions.empty());
    // The first of these frames completes the 0.1 s. The others leave time for a second run or for
    // the second button's action, and the size of 1 rules out both.
    frames(4, 0.05f);
    ASSERT_EQ(screen->actions.size(), 1u);
    EXPECT_EQ(screen->actions.front(), first);
}

TEST_F(ScreenTest, SwitchingToASceneCancelsAPendingCloseStep)
{
    auto model = makeScreenModel(0, 3);
    auto button = makeButton(1, 0);
    model->addChild(button, true);
    TestScreen* screen = open(model);
    // Keeps the screen alive after the switch, because the test still reads its actions and its
    // button then.
    screen->retain();
    frames(1);
    dynamic_cast<fw::MenuItem*>(screen->getObject(button))->activate();
    screen->switchToScene(fw::Scene::create());
    // Ten frames are 0.5 s, far more than the 0.1 s of the close, so a step that was still pending
    // would have run its action by now.
    frames(10, 0.05f);
    EXPECT_TRUE(screen->actions.empty());
    EXPECT_FALSE(screen->getObject(button)->getParent()->isVisible());  // its menu is hidden
    screen->release();
}

TEST_F(ScreenTest, ClosingAnOverlayLetsTheParentGoOn)
{
    // Over a game field: the field resumes.
    JXPScreenScene* field = JXPScreenScene::create();
    scene->addChild(field);
    TestScreen* overlay = TestScreen::create(makeScreenModel());
    // Closing detaches the overlay from its parent, which drops the parent's reference. The test's
    // own reference keeps it alive for the checks and for its second use over another kind of
    // parent.
    overlay->retain();
    field->addOverlay(overlay);
    EXPECT_FALSE(field->getObjectLayer()->isVisible());
    overlay->closeOverlay();
    EXPECT_FALSE(field->isPaused());
    EXPECT_TRUE(field->getObjectLayer()->isVisible());
    EXPECT_EQ(overlay->getParent(), nullptr);

    // Over an ordinary screen: its object layer shows again.
    TestScreen* screen = open(makeScreenModel());
    screen->addOverlay(overlay);
    EXPECT_EQ(overlay->getParent(), screen);
    EXPECT_FALSE(screen->getObjectLayer()->isVisible());
    overlay->closeOverlay();
    EXPECT_TRUE(screen->getObjectLayer()->isVisible());
    EXPECT_EQ(overlay->getParent(), nullptr);
    overlay->release();
}

TEST_F(ScreenTest, RemoveObjectTakesTheNodeOffTheScreen)
{
    auto model = makeScreenModel();
    auto image = JXModelObjectImage::create();
    auto button = makeButton(1, 0, "kPlay");
    model->addChild(image, true);
    model->addChild(button, true);
    TestScreen* screen = open(model);
    EXPECT_EQ(screen->getButtonWithAction("kPlay"), screen->getObject(button));
    EXPECT_EQ(screen->getButtonsWithAction("kNone").size(), 0u);

    // Objects are removed by their model. The update list shrinks together with the lookup, which
    // leaves the button as the one object.
    screen->removeObject(image);
    EXPECT_EQ(screen->getObject(image), nullptr);
    EXPECT_EQ(screen->getUpdateList().size(), 1u);
    screen->removeObject(image);  // a second time: nothing
    EXPECT_EQ(screen->getObjectCount(), 1u);
}

// A touch-handling node placed on a screen's object layer.
class TouchNode : public fw::Node, public JXPObjectTouchHandler {
public:
    static TouchNode* create()
    {
        // The listener is registered after init and autorelease, on a complete node. The touch
        // callbacks do nothing, since the tests ask just whether the listener is still there.
        auto* node = new TouchNode();
        node->init();
        node->autorelease();
        node->registerTouchListener(1);
        return node;
    }
    bool onTouchBegan(fw::Touch*, fw::Event*) override { return false; }
    void onTouchMoved(fw::Touch*, fw::Event*) override {}
    void onTouchEnded(fw::Touch*, fw::Event*) override {}
};

TEST_F(ScreenTest, TheEndOfAScreenRemovesTheListenersOfItsTouchHandlers)
{
    // The screen is not added to the scene, so the autorelease pool holds its one reference, and
    // clearing the pool destroys it.
    TestScreen* screen = TestScreen::create(makeScreenModel());
    screen->createObjects("", false);
    TouchNode* handler = TouchNode::create();
    // The handler has to outlive the screen so that it can be asked for its listener afterwards.
    handler->retain();
    screen->getObjectLayer()->addChild(handler);
    ASSERT_NE(handler->getTouchListener(), nullptr);
    fw::AutoreleasePool::getInstance().clear();  // the screen goes
    EXPECT_EQ(handler->getTouchListener(), nullptr);
    handler->release();
}

TEST_F(ScreenTest, AfterTheDirectorHasEndedTheEndOfAScreenLeavesTheDispatcherAlone)
{
    TestScreen* screen = TestScreen::create(makeScreenModel());
    // Here the screen must survive the pool and the Director; it ends at the release further down.
    screen->retain();
    screen->createObjects("", false);
    TouchNode* handler = TouchNode::create();
    handler->retain();
    screen->getObjectLayer()->addChild(handler);
    // Emptied now, so that the screen is left with the test's reference alone and its end can be
    // timed exactly.
    fw::AutoreleasePool::getInstance().clear();

    fw::Director::getInstance()->end();
    // end() just asks for the end; the next pass of the main loop carries it out. The check then
    // uses peekInstance() because getInstance() would create a new Director.
    fw::Director::getInstance()->mainLoop();
    ASSERT_EQ(fw::Director::peekInstance(), nullptr);
    screen->release();
    // The listener pointer is unchanged, which shows that the screen's destructor did not go
    // through the dispatcher when there was no Director to own one.
    EXPECT_NE(handler->getTouchListener(), nullptr);
    handler->release();
    view = fwtest::offscreenView(1136, 640);  // a new Director for the tests after this one
}

TEST_F(ScreenTest, FindParentScreenWalksUpFromTheParent)
{
    TestScreen* screen = open(makeScreenModel());
    fw::Node* inner = fw::Node::create();
    screen->getObjectLayer()->addChild(inner);
    // The search begins at the parent: from the inner node it passes the object layer and reaches
    // the screen. Started at the screen itself it finds none above, and null gives null.
    EXPECT_EQ(findParentScreen(inner), screen);
    EXPECT_EQ(findParentScreen(screen), nullptr);
    EXPECT_EQ(findParentScreen(nullptr), nullptr);
}

}  // namespace
