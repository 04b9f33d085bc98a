// The script classes "Ui", "Button" and "Image" on the player's script context against a UI
// screen on the offscreen view: finding widgets by name, placing entities of actor assets,
// moving, fading and hiding widgets, the click handler on taps and "activate", and the quiet
// answers of widgets that are gone.
#include "script/fixtures/ScriptTestSupport.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCameraCc.h"
#include "JXModelEntityAsset.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelAssetActor.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelAssetUnitActorUi.h"
#include "JXModelGeneralSettings.h"
#include "JXModelObjectImage.h"
#include "JXNativeCall.h"
#include "JXPObjectImage.h"
#include "JXPScreenUi.h"
#include "JXPSettingsController.h"
#include "scene/Sprite.h"
#include "ui/fixtures/ScreenTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// What happened, in order: the screen's button actions and the script's marks.
std::vector<std::string> g_events;

bool markNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    g_events.push_back(call.isString(0) ? call.text(0) : std::string("?"));
    return true;
}

// A UI screen that records its button actions and music requests.
class RecordingUiScreen : public JXPScreenUi {
public:
    using JXPScreenUi::JXPScreenUi;
    void performButtonAction(const std::shared_ptr<JXModelObjectButton>&) override { g_events.push_back("action"); }
    void playMusic() override { g_events.push_back("play music"); }
    void stopMusic() override { g_events.push_back("stop music"); }
};

class UiScriptTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        view = fwtest::offscreenView(1136, 640);
        if (!view) GTEST_SKIP() << "no EGL";
        view->setDesignResolutionSize(1136, 640, fw::ResolutionPolicy::EXACT_FIT);
        JXModelGeneralSettings::getInstance()->setDesignSize(1136.0f, 640.0f);
        scene = fw::Scene::create();
        fwtest::runScene(scene);
        g_events.clear();
        usePlayerContext = true;
        context();
        defineNative("mark", markNative);
    }
    void TearDown() override
    {
        if (view) {
            view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
            if (screen) screen->removeFromParent();
            fwtest::runScene(fw::Scene::create());
            view->setDesignResolutionSize(1136, 640, fw::ResolutionPolicy::UNKNOWN);
            fw::SpriteFrameCache::destroyInstance();
            JXModelGeneralSettings::destroyShared();
            JXPSettingsController::destroyInstance();
        }
        ScriptTest::TearDown();
    }

    // A button model named name at design (x, y).
    std::shared_ptr<JXModelObjectButton> button(const std::string& name, int id, float x, float y)
    {
        auto model = uitest::makeButton(id, 1);
        model->setName(name);
        uitest::setBool(*model, "Stick To Edge", false);
        model->getAttribute<JXAttributePoint>("Position")->setValue(fw::Vec2(x, y), true);
        return model;
    }
    std::shared_ptr<JXModelObjectImage> image(const std::string& name, int id)
    {
        auto model = JXModelObjectImage::create();
        model->setName(name);
        model->getAttribute<JXAttributeSprite>("Image")->setValue(uitest::makePicture(dir, id, fw::Color4B::RED), true);
        return model;
    }
    // Opens the screen of the models, its object the global "ui".
    void open(std::initializer_list<std::shared_ptr<JXModelObject>> objects)
    {
        auto model = uitest::makeScreenModel();
        for (const auto& object : objects) {
            model->addChild(object, true);
        }
        screen = new RecordingUiScreen(model);
        screen->autorelease();
        ASSERT_TRUE(screen->init());
        scene->addChild(screen->getUiCamera());
        scene->addChild(screen, 0, 0);
        withGlobal("ui", screen->getJsObject());
        g_events.clear();
    }
    // A tap at design (x, y): design points are frame pixels, the window's y runs down.
    void tap(float x, float y)
    {
        view->handleMouseMove(x, 640.0 - y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
    }

    fw::GLView* view = nullptr;
    fw::Scene* scene = nullptr;
    RecordingUiScreen* screen = nullptr;
    fwtest::TempDir dir;
};

// Only buttons, images, texts and asset entities are found, in the screen's map order.
TEST_F(UiScriptTest, FindGivesTheWidgetsAndEntitiesOfTheName)
{
    auto shared = button("Shared", 901, 100, 100);
    auto bar = JXModelObjectLoadingBar::create();
    bar->setName("Shared");
    auto picture = image("Picture", 902);
    open({shared, bar, picture});
    ASSERT_EQ(screen->findObjectsByName("Shared").size(), 2u);
    withGlobal("shared", uitest::widget(*screen, shared)->getJsObject());
    expectOutcomes({
        {"[ui.find('Shared').length, ui.find('Shared')[0] === shared, shared instanceof Button]", "[1,true,true]"},
        {"[ui.find('Picture').length, ui.find('Picture')[0] instanceof Image]", "[1,true]"},
        {"ui.find('Nobody')", "[]"},
        {"ui.find()", "throws: expecting 1 argument - name"},
        {"ui.find(5)", "throws: expecting string argument"},
        {"Ui.prototype.find('Shared')", "undefined"},
    });
}

// Unit actors first, then the unit actors made for user interfaces; a plain actor asset is none of
// them ("Ui.create" of one used to be the only way after a unit actor, and a UI unit actor's name
// answered "Asset not found").
TEST_F(UiScriptTest, CreatePlacesUnitActorsBeforeUiUnitActors)
{
    auto unitActor = JXModelAssetUnitActor::create();
    unitActor->setName("Bot");
    unitActor->setId(910);
    auto uiActor = JXModelAssetUnitActorUi::create();
    uiActor->setName("Bot");
    uiActor->setId(911);
    auto onlyUiActor = JXModelAssetUnitActorUi::create();
    onlyUiActor->setName("Walker");
    onlyUiActor->setId(912);
    auto actor = JXModelAssetActor::create();
    actor->setName("Dancer");
    actor->setId(913);
    for (const auto& asset : {std::static_pointer_cast<JXModel>(uiActor), std::static_pointer_cast<JXModel>(unitActor),
                              std::static_pointer_cast<JXModel>(onlyUiActor), std::static_pointer_cast<JXModel>(actor)}) {
        JXModelController::getInstance()->addModel(asset);
    }
    open({});
    ASSERT_TRUE(context().evaluate("var bot = ui.create('Bot'); var walker = ui.create('Walker', bot);"));
    expectOutcomes({
        {"[bot instanceof Entity, walker instanceof Entity, ui.find('Bot')[0] === bot]", "[true,true,true]"},
        {"ui.create('Nobody')", "throws: Asset not found"},
        {"ui.create('Dancer')", "throws: Asset not found"},
        {"ui.create('Bot', 5)", "throws: expecting Entity parent argument"},
        {"ui.create('Bot', null)", "throws: expecting Entity parent argument"},
        {"ui.create(5)", "throws: expecting string argument"},
        {"ui.create()", "throws: expecting 1 or 2 arguments - Name of asset that can be created and optional parent"},
        {"Ui.prototype.create('Bot', 5)", "undefined"},
    });
    std::vector<fw::Node*> bots = screen->findObjectsByName("Bot");
    ASSERT_EQ(bots.size(), 1u);
    auto* bot = dynamic_cast<JXEntityAssetCc*>(bots[0]);
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->getProxyModel()->getEntityAsset()->getAsset(), unitActor);
    std::vector<fw::Node*> walkers = screen->findObjectsByName("Walker");
    ASSERT_EQ(walkers.size(), 1u);
    EXPECT_EQ(walkers[0]->getParent(), bot);
    auto* walker = dynamic_cast<JXEntityAssetCc*>(walkers[0]);
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->getProxyModel()->getEntityAsset()->getAsset(), onlyUiActor);
    EXPECT_TRUE(screen->findObjectsByName("Dancer").empty());
}

TEST_F(UiScriptTest, MusicAndCamera)
{
    open({});
    expectOutcomes({
        {"ui.playBackgroundMusic(), ui.stopBackgroundMusic()", "undefined"},
        {"ui.playBackgroundMusic(1)", "throws: expecting 0 arguments"},
        {"ui.camera() instanceof Camera", "true"},
        {"Ui.prototype.camera()", "throws: null reference"},
        {"Ui.prototype.playBackgroundMusic()", "undefined"},
    });
    EXPECT_EQ(g_events, (std::vector<std::string>{"play music", "stop music"}));
}

TEST_F(UiScriptTest, ButtonTransformOpacityAndVisibility)
{
    auto model = button("Play", 920, 100, 150);
    open({model});
    JXPObjectButton* widget = uitest::widget(*screen, model);
    withGlobal("button", widget->getJsObject());
    expectOutcomes({
        {"button.position()", "{\"x\":2,\"y\":3}"},
        {"button.setPosition({x: 4, y: 1.5})", "undefined"},
        {"button.setRotation(30), button.rotation()", "30"},
        {"button.setScale({x: 2, y: 0.5}), button.scale()", "{\"x\":2,\"y\":0.5}"},
        {"button.setOpacity(300), button.opacity()", "44"},
        {"button.setOpacity('a')", "throws: expecting number argument"},
        {"button.setVisible(false)", "undefined"},
        {"button.setVisible(1)", "throws: expecting boolean argument"},
        {"button.setPosition(5)", "throws: expecting Vec2 argument"},
        {"button.setPosition()", "throws: expecting 1 argument - pos"},
        {"button.rotation(1)", "throws: expecting 0 arguments"},
    });
    EXPECT_EQ(widget->getPosition(), fw::Vec2(200, 75));
    EXPECT_EQ(widget->getOpacity(), 44);
    // The button shows its wanted visibility from its next update.
    fw::Director::getInstance()->mainLoop(0.0f);
    EXPECT_EQ(outcome("button.isVisible()"), "false");
    // A vector that cannot be read sets (0, 0); its failure is logged.
    EXPECT_EQ(outcome("button.setScale({get x() { throw new Error('no x'); }})"), "undefined");
    EXPECT_EQ(widget->getScaleX(), 0.0f);
    EXPECT_EQ(widget->getScaleY(), 0.0f);
    // A count other than 1 ends the script silently.
    hookLines.clear();
    EXPECT_EQ(outcome("button.setVisible(true, 1)"), "(script stopped)");
    EXPECT_EQ(outcome("button.setOpacity()"), "(script stopped)");
    EXPECT_TRUE(hookLines.empty());
    EXPECT_FALSE(widget->isVisible());
}

TEST_F(UiScriptTest, ImageOpacityAndVisibility)
{
    auto model = image("Picture", 930);
    open({model});
    auto* widget = dynamic_cast<JXPObjectImage*>(screen->getObject(model));
    ASSERT_NE(widget, nullptr);
    ASSERT_NE(widget->getSprite(), nullptr);
    withGlobal("picture", widget->getJsObject());
    expectOutcomes({
        {"picture.setOpacity(0.5)", "undefined"},
        {"picture.setOpacity(true)", "throws: expecting number argument"},
        {"picture.setVisible(false)", "undefined"},
        {"picture.setVisible('no')", "throws: expecting boolean argument"},
    });
    EXPECT_NEAR(widget->getSprite()->getOpacity(), 127, 1);
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(outcome("picture.setOpacity(1, 2)"), "(script stopped)");
}

// The handler runs once per activation, after the sound and before the action, with no
// arguments; a later assignment replaces it; reading gives undefined.
TEST_F(UiScriptTest, ClickHandlerOnTapAndActivate)
{
    auto model = button("Play", 940, 300, 200);
    open({model});
    withGlobal("button", uitest::widget(*screen, model)->getJsObject());
    ASSERT_TRUE(context().evaluate("button.onClick = function () { mark('click ' + arguments.length); };"));
    EXPECT_EQ(outcome("button.onClick"), "undefined");
    EXPECT_EQ(outcome("button.activate()"), "undefined");
    EXPECT_EQ(g_events, (std::vector<std::string>{"click 0", "action"}));

    g_events.clear();
    tap(300, 200);
    EXPECT_EQ(g_events, (std::vector<std::string>{"click 0", "action"}));

    g_events.clear();
    ASSERT_TRUE(context().evaluate("button.onClick = function () { mark('second'); };"));
    tap(300, 200);
    EXPECT_EQ(g_events, (std::vector<std::string>{"second", "action"}));

    // A value that is not a function: the engine's error is logged and the action still runs.
    g_events.clear();
    hookLines.clear();
    ASSERT_TRUE(context().evaluate("button.onClick = 5;"));
    tap(300, 200);
    EXPECT_EQ(g_events, (std::vector<std::string>{"action"}));
    EXPECT_EQ(hookLines.size(), 1u);

    // A throwing handler is logged too; the action runs.
    g_events.clear();
    hookLines.clear();
    ASSERT_TRUE(context().evaluate("button.onClick = function () { throw new Error('boom'); };"));
    EXPECT_EQ(outcome("button.activate(1)"), "throws: expecting 0 arguments");
    tap(300, 200);
    EXPECT_EQ(g_events, (std::vector<std::string>{"action"}));
    EXPECT_EQ(count(hookLines, "boom"), 1);
}

// A widget that is gone: the quiet functions answer quietly, the others "null reference"; the
// handler's roots went with the button.
TEST_F(UiScriptTest, WidgetsThatAreGone)
{
    auto model = button("Play", 950, 300, 200);
    auto picture = image("Picture", 951);
    open({model, picture});
    withGlobal("button", uitest::widget(*screen, model)->getJsObject());
    withGlobal("picture", dynamic_cast<JXPObjectImage*>(screen->getObject(picture))->getJsObject());
    ASSERT_TRUE(context().evaluate("button.onClick = function () { mark('click'); };"));
    screen->removeFromParent();
    screen = nullptr;
    fw::AutoreleasePool::getInstance().clear();
    JS_GC(JXScriptRuntime::getInstance()->getRuntime());
    expectOutcomes({
        {"button.position()", "{\"x\":0,\"y\":0}"},
        {"button.rotation()", "throws: null reference"},
        {"button.isVisible()", "throws: null reference"},
        {"button.setPosition({x: 1, y: 1})", "throws: null reference"},
        {"[button.activate(), button.setOpacity(3), button.setVisible(true), button.onClick = 4]",
         "[null,null,null,4]"},
        {"[picture.setOpacity(0.5), picture.setVisible(true)]", "[null,null]"},
        {"ui.find('Play')", "undefined"},
    });
    EXPECT_TRUE(g_events.empty());
}

}  // namespace
