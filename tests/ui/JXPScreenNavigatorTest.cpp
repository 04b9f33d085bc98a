// The screen navigator on a flow graph built in the test: the moves along the graph, the score
// checkpoints and sounds when a world is entered, the scene it builds and remembers, and the
// level section that follows another.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXModelComponentScore.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelLevelSection.h"
#include "JXModelObjectLockButton.h"
#include "JXModelObjectUnlocker.h"
#include "JXPLockStateTable.h"
#include "JXModelScreen.h"
#include "JXModelScreenScene.h"
#include "JXNodeScene.h"
#include "JXNodeUI.h"
#include "JXPGameplaySettings.h"
#include "JXPScoreTable.h"
#include "JXPScreenNavigator.h"
#include "JXPScreenScene.h"
#include "JXPScreenUi.h"
#include "JXPSwitchStateTable.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "os/DebugOutput.h"
#include "scene/Camera.h"
#include "platform/fixtures/FreshDirector.h"
#include "platform/fixtures/GLTestSupport.h"
#include "scene/Scene.h"
#include "services/fixtures/SoundTestSupport.h"

namespace {

// The flow graph: a start UI node, UI nodes and world nodes, each holding a screen model of its
// key, linked port to "Load".
class NavigatorGraph {
public:
    // Registers its nodes in the shared model store as it builds them, so the store has to be
    // emptied beforehand. Three ports of the menu are there to be refused: "Wrong" leads a UI move
    // to a world, "Options" leads a world move to a UI node, and "Unlinked" leads nowhere. World 2
    // gets no "UI" link here, which gives the tests a world that shows no entry.
    NavigatorGraph()
    {
        start = ui(JXPScreenStart);
        menu = ui("Menu");
        options = ui("Options");
        credits = ui("Credits");
        hud = ui("Hud");
        pause = ui("Pause");
        world1 = world("World 1");
        world2 = world("World 2");
        link(start, "Play", menu);
        link(menu, "Options", options);
        link(menu, "Credits", credits);
        link(menu, "Wrong", world1);
        port(menu, "Unlinked");
        link(credits, "Go", world1);
        link(credits, "Back", menu);
        link(world1, "UI", hud);
        link(hud, "Pause", pause);
        link(hud, "End", world2);
    }

    // An output port of that name is reused if the node has one, so linking twice under one name
    // adds a second connection to the same port. A test that wants to replace a target must
    // disconnect the old one first.
    static void link(const std::shared_ptr<JXModel>& from, const std::string& name, const std::shared_ptr<JXModel>& to)
    {
        JXBaseAttribute* out = from->getAttribute(name);
        if (!out) out = port(from, name);
        out->connect(to->getAttribute("Load"));
    }
    static JXBaseAttribute* port(const std::shared_ptr<JXModel>& node, const std::string& name)
    {
        auto* out = new JXAttribute(name, node.get());
        out->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
        return out;
    }

    std::shared_ptr<JXNodeUI> start, menu, options, credits, hud, pause;
    std::shared_ptr<JXNodeScene> world1, world2;

private:
    // Node and screen are both registered in the store, and the screen is also a child of the
    // node, which is how the navigator gets from a node to a screen key. The template keeps the
    // concrete node type, so the graph's members need no casts.
    template <class Node>
    static std::shared_ptr<Node> withScreen(std::shared_ptr<Node> node, const std::string& key)
    {
        auto screen = JXModelScreen::create();
        screen->getAttribute<JXAttributeString>("Key")->setValue(key, true);
        node->addChild(screen);
        JXModelController::getInstance()->addModel(node);
        JXModelController::getInstance()->addModel(screen);
        return node;
    }
    static std::shared_ptr<JXNodeUI> ui(const std::string& key) { return withScreen(JXNodeUI::create(), key); }
    static std::shared_ptr<JXNodeScene> world(const std::string& key) { return withScreen(JXNodeScene::create(), key); }
};

class NavigatorTest : public soundtest::SoundTest {
protected:
    // Both tables are static and outlive a test, so values left by an earlier one would show up in
    // the score and switch checks.
    void SetUp() override
    {
        soundtest::SoundTest::SetUp();
        JXPScoreTable::clear();
        JXPSwitchStateTable::clear();
    }
    // The world source goes first, so that nothing done later in the teardown can ask a function
    // that a test installed. The graph and the navigator are members and are destroyed only after
    // this has run.
    void TearDown() override
    {
        JXPScoreTable::setCurrentWorldSource(nullptr);
        JXPScoreTable::clear();
        JXPSwitchStateTable::clear();
        JXModelController::getInstance()->clear();
        soundtest::SoundTest::TearDown();
    }

    // What a move may change, copied by value, so one table row can be compared with it after the
    // move.
    struct State {
        std::vector<std::string> keys;
        std::string current;  // empty: no current entry
        std::string world;
        // The third argument of the last world move that succeeded. UI moves and startWorld leave
        // it alone, which is why the table keeps 2 to its end once "Go" has set it.
        int pending;
    };
    State state() const
    {
        return {navigator.getScreenKeys(), navigator.getCurrentScreenKey(), navigator.getWorldName(),
                navigator.getPendingState()};
    }

    // The store holds only the graph.
    static bool clearStore()
    {
        JXModelController::getInstance()->clear();
        return true;
    }
    // Members are initialised in the order of their declaration, so this empties the store before
    // the graph fills it. Placed below the graph it would wipe the nodes just registered, and
    // SetUp would be too late for the same reason, as it runs after the constructor.
    const bool storeCleared = clearStore();
    NavigatorGraph graph;
    // Built after the graph, so the flow nodes are already registered when it is constructed. The
    // first table row expects it to stand on the start screen before a move was made.
    JXPScreenNavigator navigator;
};

using Keys = std::vector<std::string>;

// One navigator runs through the whole table, so the rows depend on their order: each starts from
// the state that the row before it left. A refused move has to return false and leave keys,
// current key, world and pending state as they were.
TEST_F(NavigatorTest, MovesAlongTheFlowGraph)
{
    struct Move {
        const char* what;
        std::function<bool(JXPScreenNavigator&)> move;
        bool result;
        Keys keys;
        std::string current, world;
        int pending;
    };
    const Keys startKeys{JXPScreenStart};
    // The key list works like a browser history. From {"Menu"} the options screen gives {"Menu",
    // "Options"}; going back makes "Menu" current but keeps both keys; opening the credits then
    // cuts off "Options" and gives {"Menu", "Credits"}. Entering a world throws the list away and
    // starts it with the world's own UI, here {"Hud"}. The start screen is replaced rather than
    // kept, so there is no way back to it. The bool of a move tells whether the port is looked up
    // on the current screen (true) or on the world (false).
    const Move moves[] = {
        {"back from the start", [](auto& n) { return n.goBack(); }, false, startKeys, JXPScreenStart, "", 0},
        {"missing port", [](auto& n) { return n.openLinkedUi("Nope", true); }, false, startKeys, JXPScreenStart, "", 0},
        {"no world port without a world", [](auto& n) { return n.goToLinkedWorld("UI", false, 0); }, false, startKeys,
         JXPScreenStart, "", 0},
        {"start to menu", [](auto& n) { return n.openLinkedUi("Play", true); }, true, {"Menu"}, "Menu", "", 0},
        {"no way back to the start", [](auto& n) { return n.goBack(); }, false, {"Menu"}, "Menu", "", 0},
        {"port without a link", [](auto& n) { return n.openLinkedUi("Unlinked", true); }, false, {"Menu"}, "Menu", "", 0},
        {"UI move to a world node", [](auto& n) { return n.openLinkedUi("Wrong", true); }, false, {"Menu"}, "Menu", "", 0},
        {"world move to a UI node", [](auto& n) { return n.goToLinkedWorld("Options", true, 0); }, false, {"Menu"}, "Menu",
         "", 0},
        {"menu to options", [](auto& n) { return n.openLinkedUi("Options", true); }, true, {"Menu", "Options"}, "Options",
         "", 0},
        {"back keeps the later key", [](auto& n) { return n.goBack(); }, true, {"Menu", "Options"}, "Menu", "", 0},
        {"a new screen drops it", [](auto& n) { return n.openLinkedUi("Credits", true); }, true, {"Menu", "Credits"},
         "Credits", "", 0},
        {"into a world", [](auto& n) { return n.goToLinkedWorld("Go", true, 2); }, true, {"Hud"}, "Hud", "World 1", 2},
        {"pause over the world", [](auto& n) { return n.openLinkedUi("Pause", true); }, true, {"Hud", "Pause"}, "Pause",
         "World 1", 2},
        {"the world's UI again", [](auto& n) { return n.openUi(); }, true, {"Hud"}, "Hud", "World 1", 2},
        {"a world without UI", [](auto& n) { n.startWorld("World 2"); return true; }, true, {}, "", "World 2", 2},
        {"no entry to go back from", [](auto& n) { return n.goBack(); }, false, {}, "", "World 2", 2},
        {"no UI port link", [](auto& n) { return n.openUi(); }, false, {}, "", "World 2", 2},
        {"a world with UI", [](auto& n) { n.startWorld("World 1"); return true; }, true, {"Hud"}, "Hud", "World 1", 2},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        EXPECT_EQ(m.move(navigator), m.result);
        const State s = state();
        EXPECT_EQ(s.keys, m.keys);
        EXPECT_EQ(s.current, m.current);
        // An empty expected key means that there is no entry at all, not an entry with an empty
        // key; World 2 without its UI link is that case.
        EXPECT_EQ(navigator.hasCurrentEntry(), !m.current.empty());
        EXPECT_EQ(s.world, m.world);
        EXPECT_EQ(s.pending, m.pending);
    }
}

// A world's "UI" that leads to no screen the navigator can show over it (a screen linked there
// itself, a UI node whose screen has no "Key") is one line as the world starts; a shown one none.
TEST_F(NavigatorTest, AWorldsUiThatShowsNothingIsNamed)
{
    std::string log;
    fw::setDebugOutputSink([&log](const std::string& line) { log += line + "\n"; });
    // Puts the default sink back however the test is left. It is declared after the log string, so
    // it is destroyed first and the sink cannot write to a string that is gone.
    struct SinkReset {
        ~SinkReset() { fw::setDebugOutputSink(nullptr); }
    } sinkReset;
    navigator.startWorld("World 1");
    // World 1 links to a proper UI node with a keyed screen, so its start has to be silent.
    EXPECT_EQ(log, "");

    // A screen model has a "Load" attribute of its own, so the link can be made; that the target
    // is not a UI node comes out only when the world starts.
    auto screen = JXModelScreen::create();
    screen->getAttribute<JXAttributeString>("Key")->setValue("Hud 2", true);
    NavigatorGraph::link(graph.world2, "UI", screen);
    navigator.startWorld("World 2");
    EXPECT_EQ(log, "[JXPScreenNavigator] the \"UI\" of world \"World 2\" links to no UI node, and no screen is shown "
                   "over it: link it to a JXNodeUI that holds the screen\n");
    EXPECT_FALSE(navigator.hasCurrentEntry());

    // The next comparison is for the exact text, so the line of the first start must not be in
    // front of it.
    log.clear();
    auto keyless = JXNodeUI::create();
    keyless->addChild(JXModelScreen::create());
    // The port is reused by link(), so without this it would lead to the unsuitable screen as well
    // as to the new node.
    graph.world2->getAttribute("UI")->disconnect(screen->getAttribute("Load"));
    NavigatorGraph::link(graph.world2, "UI", keyless);
    navigator.startWorld("World 2");
    EXPECT_EQ(log, "[JXPScreenNavigator] the screen of the UI node that world \"World 2\" leads to has no \"Key\", and "
                   "it is not shown: give it a \"Key\"\n");
}

TEST_F(NavigatorTest, EnteringAWorldSavesOrRollsBackTheCheckpoints)
{
    // The score table asks this function which world is current. It is independent of the
    // navigator, so it names "World 1" throughout, even after the second move has led to World 2.
    JXPScoreTable::setCurrentWorldSource([] { return std::optional<std::string>("World 1"); });
    ASSERT_TRUE(navigator.openLinkedUi("Play", true));
    ASSERT_TRUE(navigator.openLinkedUi("Credits", true));

    // Any pending state but 1: the global values go back to their saved copies, 0 without one.
    JXPScoreRecord& global = JXPScoreTable::getRecord("");
    // Three starting points for the rollback: distance 1.5 and coins 3 have no saved copy and fall
    // to 0, while points 7 have a copy of 4 and return to it.
    global.distance.value = 1.5f;
    global.points.value = 7;
    global.coins.value = 3;
    global.points.checkpointCopy().value = 4;
    JXPScoreRecord& current = JXPScoreTable::getRecord("World 1");
    current.points.value = 8;
    ASSERT_TRUE(navigator.goToLinkedWorld("Go", true, 0));
    EXPECT_EQ(global.distance.value, 0.0f);
    EXPECT_EQ(global.points.value, 4);
    EXPECT_EQ(global.coins.value, 0);
    EXPECT_EQ(current.points.value, 8);
    // Read through the field itself, because checkpointCopy() would hand out a copy to write to
    // and so hide whether the rollback had made one.
    EXPECT_EQ(current.points.copy, nullptr);

    // Pending 1: the current world's and the global record save their checkpoints.
    global.points.value = 11;
    current.distance.value = 2.5f;
    current.coins.value = 6;
    // "End" is a port of the hud, so this works only because the move before it entered World 1
    // and made "Hud" the current entry.
    ASSERT_TRUE(navigator.goToLinkedWorld("End", true, 1));
    EXPECT_EQ(navigator.getWorldName(), "World 2");
    EXPECT_EQ(global.points.savedValue(), 11);
    // The coins were rolled back to 0 by the first move, and that 0 is what gets saved, not the 3
    // set at the beginning.
    EXPECT_EQ(global.coins.savedValue(), 0);
    EXPECT_EQ(current.distance.savedValue(), 2.5f);
    EXPECT_EQ(current.points.savedValue(), 8);
    EXPECT_EQ(current.coins.savedValue(), 6);
    // Saving copies the running value and does not reset it.
    EXPECT_EQ(global.points.value, 11);
}

TEST_F(NavigatorTest, EnteringAWorldStopsTheWorldSoundsOnly)
{
    // The kind given to the constructor is the one difference that matters here: the world kind
    // has to be stopped, kind 0 has to go on. Both tones are long, so neither can end by itself
    // before the checks.
    auto* worldSound = new JXSound(tone(1, soundtest::kLong), JXPScreenNavigator::kWorldSoundKind);
    auto* other = new JXSound(tone(2, soundtest::kLong, 660.0), 0);
    worldSound->play(true, false);
    other->play(true, false);
    ASSERT_EQ(worldSound->getState(), JXSound::kStatePlaying);
    ASSERT_TRUE(navigator.openLinkedUi("Play", true));
    ASSERT_TRUE(navigator.openLinkedUi("Credits", true));
    // Started again after the UI moves, so that it is playing right before the world move and the
    // stop seen below comes from that move.
    worldSound->play(true, false);

    ASSERT_TRUE(navigator.goToLinkedWorld("Go", true, 0));
    EXPECT_EQ(worldSound->getState(), JXSound::kStateStopped);
    EXPECT_EQ(other->getState(), JXSound::kStatePlaying);
    // The sounds were made with plain new and belong to the test.
    delete worldSound;
    delete other;
}

TEST_F(NavigatorTest, NextLevelSection)
{
    auto* store = JXModelController::getInstance();
    // Adds the section to the store and to its screen, in the order of the calls, so the store's
    // order and a screen's order can be made to differ.
    auto section = [&](const std::shared_ptr<JXModelScreen>& screen, std::int32_t id) {
        auto model = JXModelLevelSection::create();
        model->setId(id);
        store->addModel(model);
        screen->addChild(model);
        return model;
    };
    auto first = JXModelScreen::create();
    auto second = JXModelScreen::create();
    // Ids clear of the graph's.
    section(first, 111);
    section(second, 121);
    section(first, 112);
    section(second, 122);
    section(first, 113);
    auto third = JXModelScreen::create();
    section(third, 131);
    // A section with a negative id comes after 131 on the same screen, and the table still expects
    // 0 for 131: such an id does not count as a next section.
    section(third, -5);

    // 0 is the answer for no next section: for the last one of a screen (113, 122), for an id that
    // no section has (999) and for 0 itself.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0}, {111, 112}, {112, 113}, {121, 122}, {113, 0}, {122, 0}, {131, 0}, {999, 0},
    };
    for (const auto& [id, next] : cases) {
        EXPECT_EQ(navigator.getNextSceneId(id), next) << id;
    }

    // The unlocker reads the run's sections through the navigator.
    ASSERT_EQ(JXStartSceneSource::getInstalled(), &navigator);
    // With 111 as the start the next section is 112, which is the scene that the lock button below
    // names as its destination.
    navigator.setStartSceneId(111);
    auto lockButton = JXModelObjectLockButton::create();
    lockButton->setName("Level 112");
    lockButton->getAttribute<JXAttributeStringList>("Destination")->setValue("kSceneDestination", true);
    lockButton->getAttribute<JXAttributeStringList>("Scene")->setValue("112", true);
    store->addModel(lockButton);
    auto unlocker = JXModelObjectUnlocker::create();
    unlocker->getAttribute<JXAttributeStringList>("Unlock Type")->setValue("kButtonUnlock", true);
    unlocker->getAttribute<JXAttributeStringList>("Object")->setValue("kUnlockNext", true);
    // Starts from an empty table, so the state read below does not come from an earlier test.
    JXPLockStateTable::clear();
    unlocker->applyButtonUnlock();
    EXPECT_FALSE(JXPLockStateTable::getState("Level 112"));
    JXPLockStateTable::clear();
}

// The scenes need the offscreen view: the UI screen builds its camera and sprites.
class NavigatorSceneTest : public NavigatorTest {
protected:
    // The view is checked before anything else is set up, since GTEST_SKIP returns from this
    // function and the test body is then not run.
    void SetUp() override
    {
        if (!fwtest::offscreenView(1136, 640)) GTEST_SKIP() << "no EGL offscreen context";
        NavigatorTest::SetUp();
    }
    // Frees the scenes left in the pool while the models and tables they were built from still
    // exist; the base class clears those next.
    void TearDown() override
    {
        fw::AutoreleasePool::getInstance().clear();
        NavigatorTest::TearDown();
    }
    // The null key is just a marker. What counts for switchKept() is whether the table has an
    // entry, not the value of that entry.
    static void setSwitch(bool on) { JXPSwitchStateTable::get()[nullptr] = on; }
    static bool switchKept() { return !JXPSwitchStateTable::get().empty(); }
};

TEST_F(NavigatorSceneTest, TheStartScreenSceneIsRememberedUntilTheNextMove)
{
    // Leaves a save open, so that the nesting of 0 checked further down shows that building the
    // scene has closed it.
    JXPGameplaySettings::getInstance()->saveValues();
    fw::Scene* scene = navigator.getScene();
    ASSERT_NE(scene, nullptr);
    auto* screen = dynamic_cast<JXPScreenUi*>(scene->getChildByTag(0));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isLoadingScreen());
    EXPECT_EQ(navigator.getUiScreen(), screen);
    EXPECT_EQ(navigator.getGameScreenNode(), nullptr);
    EXPECT_EQ(JXPGameplaySettings::getInstance()->getSaveNesting(), 0);

    // Set once the scene exists. Building a scene empties the switch table, so a marker that
    // survives the next call shows that nothing was rebuilt.
    setSwitch(true);
    EXPECT_EQ(navigator.getScene(), scene);
    EXPECT_TRUE(switchKept());

    // A move forgets it; the next scene shows the new entry and empties the switch states.
    ASSERT_TRUE(navigator.openLinkedUi("Play", true));
    // The old screen is forgotten by the move itself, before a new scene is asked for.
    EXPECT_EQ(navigator.getUiScreen(), nullptr);
    fw::Scene* menu = navigator.getScene();
    ASSERT_NE(menu, nullptr);
    auto* menuScreen = dynamic_cast<JXPScreenUi*>(menu->getChildByTag(0));
    ASSERT_NE(menuScreen, nullptr);
    EXPECT_FALSE(menuScreen->isLoadingScreen());
    EXPECT_FALSE(switchKept());
}

// A window resized while a UI screen the navigator opened shows: the screen is drawn (and tapped)
// for the new size, not stretched from the old one onto it, as the level's own scene is.
TEST_F(NavigatorSceneTest, AUiScreensCamerasFollowTheWindowSize)
{
    ASSERT_TRUE(navigator.openLinkedUi("Play", true));
    fw::Scene* scene = navigator.getScene();
    ASSERT_NE(scene, nullptr);
    fwtest::runScene(scene);
    fw::Camera* ui = nullptr;
    for (fw::Camera* camera : scene->getCameras()) {
        if (camera->getCameraFlag() == fw::CameraFlag::USER2) ui = camera;
    }
    ASSERT_NE(ui, nullptr) << "the screen brings its camera into the scene";
    // The settings object is shared with other tests, so the size is kept here and put back at the
    // end.
    const fw::Size savedDesign = JXModelGeneralSettings::getInstance()->getDesignSize();
    JXModelGeneralSettings::getInstance()->setDesignSize(1136.0f, 640.0f);
    fw::Director* director = fw::Director::getInstance();
    fw::GLView* view = director->getOpenGLView();
    view->setDesignResolutionSize(1136.0f, 640.0f, fw::ResolutionPolicy::FIXED_WIDTH);
    // The width still fits at scale 1, so under the fixed-width policy the visible height becomes
    // 800 points. That is 160 more than the design height of 640.
    view->setFrameSize(1136.0f, 800.0f);
    // The cameras are compared only after a whole frame has run with the new size.
    director->mainLoop(1.0f / 60.0f);

    // The design area centred in the taller window, 80 points above and below it.
    fw::Camera* reference = fw::Camera::create();
    // The visible range runs from 0 - 80 to 640 + 80, which gives the 800 points of the window.
    reference->initOrthographic(0.0f, 1136.0f, -80.0f, 720.0f, -1000.0f, 1000.0f);
    const fw::Mat4 projection = ui->getProjectionMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(projection.m[i], reference->getProjectionMatrix().m[i], 1e-6f) << i;

    // The view is shared too. The checks since the resize are EXPECTs, which do not leave the
    // test, so these lines are reached even when the matrices differ.
    view->setDesignResolutionSize(1136.0f, 640.0f, fw::ResolutionPolicy::UNKNOWN);
    view->setFrameSize(1136.0f, 640.0f);
    JXModelGeneralSettings::getInstance()->setDesignSize(savedDesign.width, savedDesign.height);
    fwtest::freshDirector();
}

TEST_F(NavigatorSceneTest, AFreedSceneIsNotHandedOut)
{
    // The result is not retained, so the autorelease pool holds the scene and clearing the pool
    // frees it.
    ASSERT_NE(navigator.getScene(), nullptr);
    // Nobody took the scene: the end of the frame frees it.
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(navigator.getUiScreen(), nullptr);

    setSwitch(true);
    fw::Scene* rebuilt = navigator.getScene();
    ASSERT_NE(rebuilt, nullptr);
    // The emptied switch table is the proof of a rebuild. Comparing the two scene pointers would
    // not do, as a new scene may be given the address of the freed one.
    EXPECT_FALSE(switchKept());
    EXPECT_EQ(navigator.getUiScreen(), rebuilt->getChildByTag(0));
}

TEST_F(NavigatorSceneTest, AWorldSceneResetsItsScoresOnceWhenPendingAsksForIt)
{
    JXPScoreTable::setCurrentWorldSource([] { return std::optional<std::string>("World 1"); });
    JXPScoreRecord& current = JXPScoreTable::getRecord("World 1");
    JXPScoreRecord& global = JXPScoreTable::getRecord("");
    ASSERT_TRUE(navigator.openLinkedUi("Play", true));
    ASSERT_TRUE(navigator.openLinkedUi("Credits", true));
    ASSERT_TRUE(navigator.goToLinkedWorld("Go", true, JXPScreenNavigator::kPendingResetScores));
    // Filled in after the move, because entering a world saves or rolls back checkpoints itself
    // and would change these numbers before the scene is built.
    current.points.checkpointCopy().value = 5;
    current.points.value = 9;
    current.coins.value = 4;
    current.coins.checkpointCopy().value = 4;
    global.distance.checkpointCopy().value = 3.0f;
    // The world's game screen resets the points of a new session.
    auto fieldModel = JXModelScreenScene::findOrCreateByKey("World 1");
    auto score = JXModelComponentScore::create();
    score->getAttribute<JXAttributeBool>("Reset Points")->setValue(true);
    fieldModel->addChild(score);

    fw::Scene* scene = navigator.getScene();
    ASSERT_NE(scene, nullptr);
    JXPScreenScene* field = navigator.getGameScreenNode();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field, scene->getChildByTag(0));
    // The request is used up by building the scene; this is what keeps a later call from resetting
    // the scores again.
    EXPECT_EQ(navigator.getPendingState(), 0);
    EXPECT_EQ(current.points.value, 0) << "reset with its checkpoint copy";
    EXPECT_EQ(current.coins.value, 0);
    EXPECT_EQ(current.coins.savedValue(), 0);
    // The global record is rolled back rather than cleared: its distance takes the 3 of its saved
    // copy.
    EXPECT_EQ(global.distance.value, 3.0f);

    // The second request changes nothing.
    current.points.value = 99;
    setSwitch(true);
    EXPECT_EQ(navigator.getScene(), scene);
    EXPECT_EQ(current.points.value, 99);
    EXPECT_TRUE(switchKept());
}

TEST_F(NavigatorSceneTest, NoWorldAndNoEntryGivesNoScene)
{
    // An empty name leaves the navigator without a world and drops the start entry as well, so
    // there is nothing to build a scene from. The switch table is emptied all the same.
    navigator.startWorld("");
    setSwitch(true);
    EXPECT_EQ(navigator.getScene(), nullptr);
    EXPECT_FALSE(switchKept());
    EXPECT_EQ(navigator.getUiScreen(), nullptr);
}

}  // namespace
