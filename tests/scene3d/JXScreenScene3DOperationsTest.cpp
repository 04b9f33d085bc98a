// What scripts, UI screens and components ask of the 3D screen: pause with its sounds, UI screens
// shown over it, navigation by button name, entities by name, game over, the "UI" port, shadows.
#include "JXEntityLabelCc.h"
#include "JXModelLightSun.h"
#include "JXModelScreen.h"
#include "JXScreenNavigatorAccess.h"
#include "JXScreenOpener.h"
#include "JXServices.h"
#include "base/AutoreleasePool.h"
#include "menu/MenuItem.h"
#include "os/DebugOutput.h"
#include "scene3d/Screen3DFixture.h"
#include "services/fixtures/SoundTestSupport.h"
#include "ui/fixtures/ScreenTestSupport.h"

#include <string>
#include <vector>

namespace {

// A sound of kind 1 (the components' kind) and one of kind 2, both playing, and a screen that
// is never initialised.
class Screen3DPause : public soundtest::SoundTest {
protected:
    void SetUp() override
    {
        soundtest::SoundTest::SetUp();
        // The first argument of tone and the last of JXSound differ between the two sounds, so a
        // pause that ignored the kind would show up in otherSound.
        componentSound = new JXSound(tone(1, soundtest::kLong), 1);
        otherSound = new JXSound(tone(2, soundtest::kLong), 2);
        componentSound->play(true, false);
        otherSound->play(true, false);
    }
    void TearDown() override
    {
        // Releases the reference the fixture holds on each node; the cast gives the list a single
        // element type. The parent still has its pool reference, so it and its children go when
        // the pool is cleared, before the base class tears down the sound set-up.
        for (fw::Node* node : {static_cast<fw::Node*>(screen), parent}) node->release();
        fw::AutoreleasePool::getInstance().clear();  // the parent's create() left it in the pool
        soundtest::SoundTest::TearDown();
    }

    // A UI screen of its own model, with an extra layer beside it.
    class Overlay : public uitest::TestScreen {
    public:
        static Overlay* create(const std::shared_ptr<JXBaseModelScreen>& model)
        {
            auto* overlay = new Overlay();
            overlay->setModel(model);
            overlay->autorelease();
            overlay->m_extra = fw::Node::create();
            // The overlay owns this reference until its destructor, so the layer outlives its
            // removal from a parent for as long as the overlay exists.
            overlay->m_extra->retain();
            return overlay;
        }
        ~Overlay() override { m_extra->release(); }
        fw::Node* getExtraLayer() const override { return m_extra; }

    private:
        fw::Node* m_extra = nullptr;
    };

    // Must be declared before parent, whose initialiser adds this screen as a child. Both are
    // built with the fixture object, before SetUp runs.
    JXScreenScene3D* screen = JXScreenScene3D::create(JXModelScene::create());
    fw::Node* parent = [this] {
        fw::Node* node = fw::Node::create();
        node->retain();
        node->addChild(screen);
        return node;
    }();
    JXSound* componentSound = nullptr;
    JXSound* otherSound = nullptr;
};

}  // namespace

TEST_F(Screen3DPause, PauseAndResumeReachOnlyTheComponentSoundsAndOnlyOnAChange)
{
    // The screen is not paused yet, so this call changes nothing and the sound plays on.
    screen->setPause(false);
    EXPECT_EQ(componentSound->getState(), JXSound::kStatePlaying);
    screen->setPause(true);
    EXPECT_TRUE(screen->isPaused());
    EXPECT_EQ(componentSound->getState(), JXSound::kStatePaused);
    EXPECT_EQ(otherSound->getState(), JXSound::kStatePlaying);

    componentSound->resume();  // resumed by someone else: a second pause leaves it alone
    screen->setPause(true);
    EXPECT_EQ(componentSound->getState(), JXSound::kStatePlaying);
    screen->setPause(false);
    EXPECT_FALSE(screen->isPaused());
    EXPECT_EQ(componentSound->getState(), JXSound::kStatePlaying);
}

// Screens are recognised by their model, not by their node: the last step attaches a new Overlay
// that carries the inGame model, and that is enough to end the pause.
TEST_F(Screen3DPause, OverlaysReplaceEachOtherAndTheInGameScreenEndsAPause)
{
    auto inGame = uitest::makeScreenModel();
    auto pauseMenu = uitest::makeScreenModel();
    Overlay* hud = Overlay::create(inGame);
    hud->setLocalZOrder(3);
    screen->attachUiScreen(hud);
    EXPECT_EQ(parent->getChildByTag(JXScreenScene3D::kUiOverlayTag), hud);
    EXPECT_EQ(hud->getLocalZOrder(), 3);
    EXPECT_EQ(hud->getGlobalZOrder(), 1.0f);
    EXPECT_EQ(hud->getExtraLayer()->getParent(), parent);
    // Attached while the screen was not paused, the model is entered among the running screens.
    // The menu further down is attached during a pause and is not entered, which is why it leaves
    // the pause in place.
    EXPECT_EQ(screen->getRunningScreens().count(inGame.get()), 1u);

    screen->setPause(true);
    Overlay* menu = Overlay::create(pauseMenu);
    fw::Node* hudExtra = hud->getExtraLayer();
    // Keeps the layer valid for the parent check below, whatever the replacement does to the hud
    // that owns it.
    hudExtra->retain();
    screen->attachUiScreen(menu);
    EXPECT_EQ(parent->getChildByTag(JXScreenScene3D::kUiOverlayTag), menu);
    EXPECT_EQ(hudExtra->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 3u);  // the 3D screen, the menu and its extra layer
    EXPECT_TRUE(screen->isPaused());
    EXPECT_EQ(componentSound->getState(), JXSound::kStatePaused);
    EXPECT_EQ(screen->getRunningScreens().count(pauseMenu.get()), 0u);
    hudExtra->release();

    screen->attachUiScreen(Overlay::create(inGame));
    EXPECT_FALSE(screen->isPaused());
    EXPECT_EQ(componentSound->getState(), JXSound::kStatePlaying);
}

namespace {

class Screen3DOperations : public Screen3D {
protected:
    // The sink and the opener installed by the tests refer to locals of the test body, which are
    // gone by now. Both are reset before the base teardown, so that nothing it does can reach
    // them.
    void TearDown() override
    {
        fw::setDebugOutputSink(nullptr);
        JXScreenOpener::install(nullptr);
        Screen3D::TearDown();
    }
};

}  // namespace

TEST_F(Screen3DOperations, PushNavigationPressesANoActionButtonBeforeABackButtonOfTheName)
{
    open();
    uitest::RecordingStack stack;
    uitest::RecordingFactory factory;
    screen->pushNavigation("Next");  // no UI screen: nothing

    auto model = uitest::makeScreenModel();
    auto back = uitest::makeButton(1, 0, "kBackButton");
    auto plain = uitest::makeButton(2, 0, "kNoAction");
    auto other = uitest::makeButton(3, 0, "kNoAction");
    back->setName("Next");
    plain->setName("Next");
    other->setName("Other");
    // The back button goes in first, so a search that simply took the first button named "Next"
    // would press the wrong one and fail the test.
    for (const auto& button : {back, plain, other}) model->addChild(button, true);
    uitest::TestScreen* ui = uitest::TestScreen::create(model);
    ui->createObjects("", true);
    ui->init();
    stack.current = ui;

    screen->pushNavigation("Next");
    ASSERT_EQ(ui->actions.size(), 1u);
    EXPECT_EQ(ui->actions[0], plain);
    // A name that no button has presses nothing, so the count stays at 1.
    screen->pushNavigation("Missing");
    EXPECT_EQ(ui->actions.size(), 1u);
    // With the plain button renamed, the back button is the only one left called "Next", and the
    // same call now falls back to it.
    plain->setName("Elsewhere");
    screen->pushNavigation("Next");
    ASSERT_EQ(ui->actions.size(), 2u);
    EXPECT_EQ(ui->actions[1], back);
}

// Three sources of names are covered: the sun's model, a label's model and the asset behind two
// placed entities. The asset entity is also named "Score", so the single result for that name
// proves that its own name is ignored.
TEST_F(Screen3DOperations, FindEntitiesByTheirModelsOrTheirAssetsName)
{
    add<JXModelLightSun>(scene)->setName("Lamp");
    add<JXModelEntityLabel>(scene)->setName("Score");
    auto crate = JXModelAsset::create();
    crate->setName("Crate");
    auto placed = assetEntity(scene, crate);
    placed->setName("Score");  // an asset entity answers to its asset's name only
    assetEntity(scene, crate);
    open();
    screen->update(0.0f);

    EXPECT_EQ(screen->findEntitiesByAssetName("Lamp"), std::vector<JXEntityCc*>{screen->getSun()});
    const auto labels = screen->findEntitiesByAssetName("Score");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NE(dynamic_cast<JXEntityLabelCc*>(labels[0]), nullptr);
    const auto crates = screen->findEntitiesByAssetName("Crate");
    // Both placements share one asset and both are returned, with the one added first in front.
    ASSERT_EQ(crates.size(), 2u);
    EXPECT_EQ(crates[0]->getModel(), placed);
    EXPECT_TRUE(screen->findEntitiesByAssetName("Nothing").empty());
}

// The link runs from the scene's "UI" output to an input attribute that belongs to the menu model;
// what gets opened is the model owning the linked attribute, not the attribute.
TEST_F(Screen3DOperations, TheLinkedUiPortOpensItsScreen)
{
    auto menu = uitest::makeScreenModel();
    auto* target = new JXAttributeBool("Open", menu.get());
    target->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    JXBaseAttribute* port = scene->getAttribute("UI");
    port->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    RecordingOpener opener;
    // Installed before open(), so the empty check below also shows that opening the screen with an
    // unlinked port asks for nothing.
    JXScreenOpener::install(&opener);
    open();

    screen->openUiScreen();  // a "UI" port without links is passed over: nothing to open
    EXPECT_TRUE(opener.opened.empty());
    port->connect(target, true);
    screen->openUiScreen();
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], menu);
}

// The second call finds the game already over and must still log, hence a count of 2 for the exact
// line.
TEST_F(Screen3DOperations, GameOverLogsEveryCall)
{
    std::vector<std::string> lines;
    fw::setDebugOutputSink([&](const std::string& line) { lines.push_back(line); });
    open();
    screen->gameOver(true);
    screen->gameOver(true);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "GAME OVER from World3d"), 2);
    EXPECT_TRUE(screen->isGameOver());
}

TEST_F(Screen3DOperations, InitStartsTheWorldAndOpensTheLinkedUi)
{
    struct Navigator : JXScreenNavigatorAccess {
        std::string getCurrentScreenKey() const override { return {}; }
        JXPScreenScene* getGameScreenNode() const override { return nullptr; }
        void startWorld(const std::string& worldName) override { worlds.push_back(worldName); }
        std::vector<std::string> worlds;
    } navigator;
    // Has to be in place before open(), since the world is started during that call.
    JXScreenNavigatorAccess::install(&navigator);
    auto menu = uitest::makeScreenModel();
    auto* target = new JXAttributeBool("Open", menu.get());
    target->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    // Linked before open() this time, so the menu is opened without any call to openUiScreen in
    // the test.
    scene->getAttribute("UI")->connect(target, true);
    RecordingOpener opener;
    JXScreenOpener::install(&opener);

    open();
    // The navigator is a local and the fixture's TearDown does not reset this hook, so it is taken
    // out here, before the object goes out of scope.
    JXScreenNavigatorAccess::install(nullptr);
    // Comparing whole vectors also checks the number of calls: one world started and one screen
    // opened.
    EXPECT_EQ(navigator.worlds, std::vector<std::string>{"World A"});
    EXPECT_EQ(opener.opened, std::vector<std::shared_ptr<JXModel>>{menu});
}
