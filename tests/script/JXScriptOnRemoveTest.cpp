// The script components' "onRemove" on a running 3D screen: what the hook can still reach of its
// entity, its components and their signals when the entity is purged, released or taken down with
// its screen, and what a script that kept the entity sees afterwards.
#include "script/fixtures/ScriptPhysicsSupport.h"

#include "JXAttributeSubScene.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelComponentScript.h"
#include "JXModelComponentSpawner.h"
#include "JXModelComponentSubScene.h"
#include "JXModelSubScene.h"
#include "fixtures/JXRecordingModel.h"

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

class OnRemoveHooks : public ScriptPhysicsTest {
protected:
    void SetUp() override
    {
        ScriptPhysicsTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(context().evaluate("var calls = [];"));
        JXRecordingComponent::setSharedLog(&log);
    }
    void TearDown() override
    {
        JXRecordingComponent::setSharedLog(nullptr);
        ScriptPhysicsTest::TearDown();
    }

    static std::shared_ptr<JXModelComponentScript> script(const std::string& name, const std::string& text)
    {
        auto model = JXModelComponentScript::create();
        model->setName(name);
        model->setScript(text);
        return model;
    }
    static JXBaseAttribute* port(const std::shared_ptr<JXModel>& model, const char* name, int connectionType)
    {
        auto* attribute = new JXAttributeBool(name, model.get());
        attribute->setConnectionType(connectionType, true);
        return attribute;
    }
    // A recording component named "Receiver" whose input "In" the output reaches.
    static std::shared_ptr<JXRecordingModel> receiverOf(JXBaseAttribute* output)
    {
        auto receiver = JXRecordingModel::create();
        receiver->setName("Receiver");
        output->connect(port(receiver, "In", JXBaseAttribute::kConnectionInput));
        return receiver;
    }
    // A new asset of the component models, in order.
    static std::shared_ptr<JXModelAsset> assetOf(std::initializer_list<std::shared_ptr<JXModelComponent>> components)
    {
        auto asset = JXModelAsset::create();
        for (const auto& component : components) asset->addChild(component);
        return asset;
    }

    // A unit-actor asset of that name in the store, holding the component models.
    static std::shared_ptr<JXModelAssetUnitActor> storedAsset(const std::string& name,
                                                             std::initializer_list<std::shared_ptr<JXModelComponent>> components)
    {
        auto asset = JXModelAssetUnitActor::create();
        asset->setName(name);
        for (const auto& component : components) asset->addChild(component);
        JXModelController::getInstance()->addModel(asset);
        return asset;
    }
    // Leaves the screen as the screen stack does, then lets the autorelease pool go.
    void leaveScreen()
    {
        screen->release();
        screen = nullptr;
        world = nullptr;
        fw::AutoreleasePool::getInstance().clear();
    }
    long linesWith(const std::string& text) const
    {
        return std::count_if(logLines.begin(), logLines.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::vector<std::string> log;
};

constexpr const char* kNotCreatedLine = "is being left: no entity is created on it";

// The script is listed after the component it signals: the hook runs before either is released,
// so its signal arrives as any signal would.
TEST_F(OnRemoveHooks, ASignalSentFromTheHookReachesItsReceiver)
{
    auto sender = script("Sender", "function onRemove() { component.emitSignal('Out', true); }");
    auto receiver = receiverOf(port(sender, "Out", JXBaseAttribute::kConnectionOutput));
    JXEntityAssetCc* entity = entityOf(assetOf({receiver, sender}), fw::Vec3());
    log.clear();
    destroy(entity);
    EXPECT_EQ(log, (std::vector<std::string>{"Receiver bool In true"}));
}

// Removed by its script and purged two frames later: inside the hook the entity and all its
// components are whole and the entity is not yet gone; afterwards the kept object answers as
// removed.
TEST_F(OnRemoveHooks, APurgedEntityIsWholeInsideTheHookAndRemovedAfter)
{
    auto brain = script("Brain", R"(
        var entity;
        function init() { entity = component.entity(); globalThis.kept = entity; }
        onRemove = function () {
            calls.push(entity.components().length, entity.physics().type(), entity.isRemoved(),
                       entity.component('Brain') === component);
            entity.setColor(10, 20, 30);
        };)");
    entityOf(assetOf({physicstest::physicsModel("kDynamic"), brain}), fw::Vec3(), "box");
    fw::AutoreleasePool::getInstance().clear();
    ASSERT_TRUE(context().evaluate("box.remove();"));
    screen->update(physicstest::kDt);
    screen->update(physicstest::kDt);
    EXPECT_EQ(json("calls"), R"([2,"kDynamic",false,true])");
    EXPECT_EQ(json("kept.isRemoved()"), "true");
    EXPECT_EQ(outcome("kept.components()"), "throws: null reference");
}

// Leaving the screen takes every entity with it: each entity's hooks run while the screen, its
// world and every entity are whole, then the hooks of the screen's own components.
TEST_F(OnRemoveHooks, LeavingTheScreenRunsEveryHookWhileAllIsWhole)
{
    auto sceneScript = script("SceneBrain", "function onRemove() { calls.push('scene ' + (component.scene() === scene)); }");
    screen->release();
    sceneModel->addChild(sceneScript);
    screen = JXScreenScene3D::create(sceneModel);
    ASSERT_TRUE(screen->init());
    withGlobal("scene", screen->getJsObject());

    // Each hook also reaches the other entity, which is whole too, whichever of them goes first.
    const char* hook = R"(
        var entity;
        function init() { entity = component.entity(); }
        function onRemove() {
            calls.push(entity.name() + ' ' + entity.physics().type() + ' ' + entity.components().length + ' ' +
                       (component.scene() === scene) + ' ' + one.physics().type() + ' ' + two.physics().type());
        })";
    auto first = assetOf({physicstest::physicsModel("kDynamic"), script("Brain", hook)});
    auto second = assetOf({physicstest::physicsModel("kStatic"), script("Brain", hook)});
    first->setName("first");
    second->setName("second");
    entityOf(first, fw::Vec3(-5, 0, 0), "one");
    entityOf(second, fw::Vec3(5, 0, 0), "two");
    screen->release();
    screen = nullptr;
    world = nullptr;
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(json("calls"), R"(["first kDynamic 2 true kDynamic kStatic","second kStatic 2 true kDynamic kStatic",)"
                             R"("scene true"])");
    EXPECT_EQ(json("[one.isRemoved(), two.isRemoved()]"), "[true,true]");
}

}  // namespace

// The ordinary "spawn debris when removed", as the screen is left: once its hooks have begun,
// nothing is created on it any more, by any way a hook has (the script functions, a spawner it
// signals); each refusal is one line, and no debris lives on to run its own hook (which reads its
// scene) after the screen is gone.
TEST_F(OnRemoveHooks, NothingIsCreatedOnAScreenBeingLeft)
{
    auto debris = storedAsset("Debris", {script("Dust", "function onRemove() { calls.push('dust ' + component.scene()); }")});
    auto spawner = JXModelComponentSpawner::create();
    physicstest::set<JXAttributeString>(spawner, "Spawn Asset", std::to_string(debris->getId()));
    auto bomb = script("Bomb", R"(
        var entity;
        function init() { entity = component.entity(); }
        function onRemove() {
            var scene = component.scene();
            calls.push(scene.create('Debris'), scene.createGlobal('Debris'), scene.clone(entity), scene.createLinker());
            component.emitSignal('Spawn', true);
        })");
    port(bomb, "Spawn", JXBaseAttribute::kConnectionOutput)->connect(spawner->getAttribute("Enabled"));
    entityOf(assetOf({spawner, bomb}), fw::Vec3());
    logLines.clear();

    leaveScreen();
    EXPECT_EQ(json("calls"), "[null,null,null,null]");
    EXPECT_EQ(linesWith(kNotCreatedLine), 5) << ::testing::PrintToString(logLines);
}

// A sub-scene's entities belong to the entity that shows them: their hooks run with its hooks,
// in its component order, while the screen is whole, whether the entity is purged or the screen
// is left.
TEST_F(OnRemoveHooks, SubSceneEntitiesRunTheirHooksWithTheirOwner)
{
    auto inner = JXModelAsset::create();
    inner->addChild(script("Inner", "function onRemove() { calls.push('inner ' + (component.scene() === scene)); }"));
    auto shown = JXModelEntityAsset::create();
    shown->setAsset(inner);
    auto subScene = JXModelSubScene::create();
    subScene->addChild(shown);
    auto subSceneComponent = JXModelComponentSubScene::create();
    subSceneComponent->getAttribute<JXAttributeSubScene>("Scene")->setValue(subScene);
    auto owner = assetOf({subSceneComponent,
                          script("Outer", "function onRemove() { calls.push('outer ' + (component.scene() === scene)); }")});

    JXEntityAssetCc* purged = entityOf(owner, fw::Vec3());
    destroy(purged);
    entityOf(owner, fw::Vec3());
    leaveScreen();
    EXPECT_EQ(json("calls"), R"(["inner true","outer true","inner true","outer true"])");
}

// An entity still held when its screen goes (made the same frame, its reference still in the
// autorelease pool) keeps no way back to the freed screen: it answers as an entity of no screen.
TEST_F(OnRemoveHooks, AnEntityOutlivingItsScreenForgetsIt)
{
    storedAsset("Crate", {script("Brain", "function onRemove() { calls.push('crate'); }")});
    ASSERT_TRUE(context().evaluate("var made = scene.create('Crate'); var brain = made.components()[0];"));
    screen->release();
    screen = nullptr;
    world = nullptr;
    EXPECT_EQ(json("calls"), R"(["crate"])");
    expectOutcomes({{"made.forceInit()", "undefined"}, {"made.isRemoved()", "false"}, {"brain.scene()", "null"}});
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(json("[calls, made.isRemoved()]"), R"([["crate"],true])");
}
