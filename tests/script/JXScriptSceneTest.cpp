// The script class "Scene" on the player's script context against a headless 3D screen: scores
// and coins of the scene's world and of the whole game, entities found, created, cloned and
// re-parented, level sections, restart, gravity, colour, flags, rays, screen points, and the messages
// and outcomes of every function, also once the screen is gone.
#include "script/fixtures/ScriptScreenSupport.h"

#include "JXAllModelClasses.h"
#include "JXAttributeMesh.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityCameraCc.h"
#include "JXEntityCc.h"
#include "JXModelAsset.h"
#include "JXModelAssetActor.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelMesh.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXPScoreTable.h"
#include "JXScenePath.h"
#include "JXScreenOpener.h"
#include "JXScreenScene3D.h"
#include "JXScriptScene.h"
#include "base/AutoreleasePool.h"
#include "fixtures/JXLevelSectionFixture.h"
#include "platform/3d/Scene3DSupport.h"
#include "platform/fixtures/GLTestSupport.h"
#include "render3d/fixtures/JXPackedMeshFiles.h"
#include "render3d/fixtures/JXRender3DSupport.h"
#include "renderer/Renderer.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Remembers the models it was asked to open.
struct RecordingOpener : JXScreenOpener {
    std::shared_ptr<JXModel> openScreen(const std::shared_ptr<JXModel>& model) override
    {
        opened.push_back(model);
        return model;
    }
    std::vector<std::shared_ptr<JXModel>> opened;
};

class SceneScriptTest : public ScriptScreenTest {
protected:
    void SetUp() override
    {
        ScriptScreenTest::SetUp();
        if (IsSkipped()) return;
        JXPScoreTable::clear();
        sceneModel->setName("World A");
    }
    void TearDown() override
    {
        JXScreenOpener::install(nullptr);
        ScriptScreenTest::TearDown();
        JXPScoreTable::clear();
    }

    // The screen of the scene model, initialised, its object in the global "scene".
    JXScreenScene3D* open()
    {
        screen = JXScreenScene3D::create(sceneModel);
        EXPECT_TRUE(screen->init());
        withGlobal("scene", screen->getJsObject());
        return screen;
    }
    std::shared_ptr<JXModelEntityAsset> placed(const std::shared_ptr<JXModelAsset>& asset)
    {
        auto model = JXModelEntityAsset::create();
        model->setAsset(asset);
        sceneModel->addChild(model);
        return model;
    }
    template <class Asset>
    std::shared_ptr<Asset> storedAsset(const std::string& name)
    {
        auto asset = Asset::create();
        asset->setName(name);
        JXModelController::getInstance()->addModel(asset);
        return asset;
    }
    // The entity whose model is model, once it has joined.
    JXEntityCc* entityOf(const std::shared_ptr<JXModel>& model)
    {
        for (JXEntityCc* entity : screen->getEntities()) {
            if (entity->getModel() == model) return entity;
        }
        return nullptr;
    }
};

// Asset entities showing a packed cube mesh, so that rays can hit their boxes.
class SceneRayTest : public SceneScriptTest {
protected:
    void SetUp() override
    {
        SceneScriptTest::SetUp();
        if (IsSkipped()) return;
        // The script folder stays searched; the meshes and shaders are found in the files' folder.
        fw::FileUtils::getInstance()->addSearchPath(files.dir.file(""));
        fw::FileUtils::getInstance()->addSearchPath(files.dir.file("data"));
        files.write("data/shaders/JXGeneric.vsh", fwtest::shaderText("material_probe.vsh"));
        files.write("data/shaders/JXGeneric.fsh", fwtest::shaderText("material_probe.fsh"));
    }
    // An asset showing a cube of half size 1 (model units).
    std::shared_ptr<JXModelAsset> cubeAsset()
    {
        auto asset = JXModelAsset::create();
        auto mesh = JXModelComponentAnimation3D::create();
        mesh->getMesh()->setValue(files.mesh(7, "pack_mesh", meshfile::packed(meshfile::cube(1.0f))));
        asset->addChild(mesh);
        return asset;
    }
    // An entity model of the asset placed at that position (model units: x 50 in scene points).
    std::shared_ptr<JXModelEntityAsset> placedAt(const std::shared_ptr<JXModelAsset>& asset, const fw::Vec3& position)
    {
        auto model = placed(asset);
        model->setPosition(position);
        return model;
    }

    render3dtest::GameFiles files;  // lives until the screen and its meshes are gone
};

// The points or coins of a record as "value best total".
void setGroup(JXPScoreValue<int>& g, int value, int best, int total)
{
    g.value = value, g.best = best, g.total = total;
}

std::string group(const JXPScoreValue<int>& g)
{
    return std::to_string(g.value) + " " + std::to_string(g.best) + " " + std::to_string(g.total);
}

}  // namespace

// Each case starts from the values set, runs its calls, and reads both records: the scene's
// ("World A") and the global one change alike. A scene without a "Name" has the global record as
// its own: each call counts there once (addScorePoint(2.9) used to add 4).
TEST_F(SceneScriptTest, ScoreFunctionsChangeTheScenesRecordAndTheGlobalOneOnce)
{
    const struct {
        const char* calls;
        JXPScoreValue<int> JXPScoreRecord::*group;
        int value, best, total;
        const char* expected;
    } cases[] = {
        {"scene.addScorePoint(2.9)", &JXPScoreRecord::points, 1, 5, 3, "3 5 5"},
        {"scene.addScorePoint(-3)", &JXPScoreRecord::points, 0, 4, 10, "-3 4 7"},
        {"scene.addScorePoint(NaN)", &JXPScoreRecord::points, 1, 1, 1, "1 1 1"},
        {"scene.addScorePoint(Infinity); scene.addScorePoint(Infinity)", &JXPScoreRecord::points, 0, 0, 5,
         "2147483647 2147483647 2147483647"},
        {"scene.addScoreCoin(4)", &JXPScoreRecord::coins, 2, 2, 2, "6 6 6"},
        {"scene.setScorePoint(4)", &JXPScoreRecord::points, 1, 10, 7, "4 10 7"},
        {"scene.setScorePoint(4)", &JXPScoreRecord::points, 1, 10, 2, "4 10 4"},
        {"scene.decreaseCurrentPoints(3)", &JXPScoreRecord::points, 5, 9, 9, "2 9 9"},
        {"scene.decreaseCurrentPoints(5)", &JXPScoreRecord::points, 5, 9, 9, "0 9 9"},
        {"scene.decreaseTotalPoints(4)", &JXPScoreRecord::points, 8, 9, 10, "6 9 6"},
        {"scene.decreaseCoins(5)", &JXPScoreRecord::coins, 2, 9, 3, "0 9 0"},
        {"scene.decreaseCoins(5)", &JXPScoreRecord::coins, 8, 9, 10, "5 9 5"},
        {"scene.decreaseCurrentPoints(0)", &JXPScoreRecord::points, 5, 9, 9, "5 9 9"},
        {"scene.decreaseCoins(-2)", &JXPScoreRecord::coins, 5, 9, 9, "5 9 9"},
    };
    for (const char* name : {"World A", ""}) {
        SCOPED_TRACE(std::string("scene \"") + name + "\"");
        sceneModel->setName(name);
        if (screen) screen->release();
        open();
        for (const auto& c : cases) {
            JXPScoreTable::clear();
            for (const char* world : {name, ""}) {
                setGroup(JXPScoreTable::getRecord(world).*c.group, c.value, c.best, c.total);
            }
            context().evaluate(c.calls);
            EXPECT_EQ(group(JXPScoreTable::getRecord(name).*c.group), c.expected) << c.calls;
            EXPECT_EQ(group(JXPScoreTable::getRecord("").*c.group), c.expected) << c.calls;
        }
    }
    EXPECT_EQ(outcome("scene.decreaseCurrentPoints(0.5)"), "throws: amount must be greater than 0");
}

// Getters read one record each, as unsigned 32-bit numbers; "coins" is the global total.
TEST_F(SceneScriptTest, ScoreGettersReadTheirRecordUnsigned)
{
    open();
    ASSERT_TRUE(context().evaluate("scene.addScorePoint(-3);"));
    JXPScoreRecord& world = JXPScoreTable::getRecord("World A");
    JXPScoreRecord& global = JXPScoreTable::getRecord("");
    setGroup(world.coins, 1, 2, 3);
    setGroup(global.coins, 4, 5, 6);
    global.points.best = 7;
    EXPECT_EQ(json("[scene.currentPoints(), scene.bestPoints(), scene.totalPoints(), scene.currentCoins(),"
                   " scene.bestCoins(), scene.totalCoins()]"),
              "[4294967293,0,4294967293,1,2,3]");
    EXPECT_EQ(json("[scene.currentGlobalPoints(), scene.bestGlobalPoints(), scene.totalGlobalPoints(),"
                   " scene.currentGlobalCoins(), scene.bestGlobalCoins(), scene.totalGlobalCoins(), scene.coins()]"),
              "[4294967293,7,4294967293,4,5,6,6]");
}

// The scene's resets touch its own record only; the global ones every record, each only its
// group; the checkpoint copy's value goes to 0 (made when missing), best and total with true.
TEST_F(SceneScriptTest, ResetsOfTheSceneAndOfEveryRecord)
{
    open();
    auto fill = [] {
        JXPScoreTable::clear();
        for (const char* world : {"World A", "World B", ""}) {
            JXPScoreRecord& record = JXPScoreTable::getRecord(world);
            setGroup(record.points, 1, 2, 3);
            setGroup(record.coins, 4, 5, 6);
            record.coins.checkpointCopy().value = 9;
        }
    };
    fill();
    ASSERT_TRUE(context().evaluate("scene.resetCoins();"));
    EXPECT_EQ(group(JXPScoreTable::getRecord("World A").coins), "0 5 6");
    EXPECT_EQ(JXPScoreTable::getRecord("World A").coins.copy->value, 0);
    EXPECT_EQ(group(JXPScoreTable::getRecord("").coins), "4 5 6");
    EXPECT_EQ(JXPScoreTable::getRecord("").coins.copy->value, 9);

    fill();
    ASSERT_TRUE(context().evaluate("scene.resetPoints(true);"));
    EXPECT_EQ(group(JXPScoreTable::getRecord("World A").points), "0 0 0");
    ASSERT_NE(JXPScoreTable::getRecord("World A").points.copy, nullptr);
    EXPECT_EQ(group(JXPScoreTable::getRecord("World B").points), "1 2 3");

    fill();
    ASSERT_TRUE(context().evaluate("scene.resetGlobalCoins(true);"));
    for (const char* world : {"World A", "World B", ""}) {
        EXPECT_EQ(group(JXPScoreTable::getRecord(world).coins), "0 0 0") << world;
        EXPECT_EQ(JXPScoreTable::getRecord(world).coins.copy->value, 0) << world;
        EXPECT_EQ(group(JXPScoreTable::getRecord(world).points), "1 2 3") << world;
    }
    fill();
    ASSERT_TRUE(context().evaluate("scene.resetGlobalPoints(false);"));
    EXPECT_EQ(group(JXPScoreTable::getRecord("World B").points), "0 2 3");
    EXPECT_EQ(group(JXPScoreTable::getRecord("").coins), "4 5 6");
}

// find, findFirst, entities and characters: asset entities by their asset's name, entities
// without an object skipped from the list but kept as null among the characters.
TEST_F(SceneScriptTest, FindAndListEntities)
{
    auto crate = JXModelAsset::create();
    crate->setName("Crate");
    auto hero = JXModelAssetActor::create();
    hero->setName("Hero");
    auto first = placed(crate);
    auto second = placed(crate);
    auto actor = placed(hero);
    sceneModel->addChild(JXModelEntityLabel::create());
    open();
    screen->update(0.0f);
    withGlobal("a", entityOf(first)->getJsObject());
    withGlobal("b", entityOf(second)->getJsObject());
    entityOf(actor)->destroyJsObject();

    EXPECT_EQ(json("[scene.find('Crate').length, scene.find('Crate')[0] === a, scene.find('Crate')[1] === b,"
                   " scene.findFirst('Crate') === a]"),
              "[2,true,true,true]");
    EXPECT_EQ(json("[scene.find('Nothing'), scene.findFirst('Nothing'), scene.find('Hero')]"), "[[],null,[null]]");
    // The two crates and the camera (its "Camera" object); the label and the actor have none.
    EXPECT_EQ(json("scene.entities().length"), "3");
    EXPECT_EQ(json("scene.characters()"), "[null]");
}

// create places an asset of the store (unit actors first) in the current section, or under an
// entity in that entity's section; createGlobal in no section. Both join at the next step.
TEST_F(SceneScriptTest, CreateAndCreateGlobal)
{
    auto actor = storedAsset<JXModelAssetActor>("Crate");
    auto unit = storedAsset<JXModelAssetUnitActor>("Crate");
    auto shelf = placed(JXModelAsset::create());
    open();
    screen->update(0.0f);
    JXEntityCc* parent = entityOf(shelf);
    parent->setLevelSectionId(7);
    withGlobal("shelf", parent->getJsObject());

    ASSERT_TRUE(context().evaluate("var made = scene.create('Crate');"
                                   " var under = scene.create('Crate', shelf);"
                                   " var global = scene.createGlobal('Crate', shelf);"
                                   " var other = scene.create('Crate', {});"));
    const auto& pending = screen->getPendingParenting();
    ASSERT_EQ(pending.size(), 4u);
    EXPECT_EQ(modelCast<JXModelEntityAsset>(pending[0].entity->getModel())->getAsset(), unit);
    EXPECT_EQ(number("made === scene.findFirst('Crate') ? 1 : 0"), 0);  // not in the entity list yet
    EXPECT_EQ(pending[0].entity->getParent(), screen);
    EXPECT_EQ(pending[1].entity->getParent(), parent);
    EXPECT_EQ(pending[1].entity->getLevelSectionId(), 7);
    EXPECT_EQ(pending[2].entity->getParent(), parent);
    EXPECT_EQ(pending[2].entity->getLevelSectionId(), 0);
    EXPECT_EQ(pending[3].entity->getParent(), screen);
    withGlobal("expected", pending[1].entity->getJsObject());
    EXPECT_EQ(json("under === expected"), "true");

    screen->update(0.0f);
    EXPECT_EQ(json("[scene.find('Crate').length, scene.find('Crate')[0] === made]"), "[4,true]");
    EXPECT_EQ(json("[scene.create('Nobody'), scene.createGlobal('Nobody')]"), "[null,null]");
    JXModelController::getInstance()->removeModel(actor);
    JXModelController::getInstance()->removeModel(unit);
}

// A clone under a rotated and scaled parent stands where its source stands, joins only at the
// next step; the object of a removed entity ends the script without a message.
TEST_F(SceneScriptTest, CloneKeepsTheWorldTransformAndJoinsLater)
{
    auto source = placed(JXModelAsset::create());
    source->setPosition(fw::Vec3(1.0f, 2.0f, 3.0f));
    source->setRotation(fw::Vec3(0.0f, 30.0f, 0.0f));
    source->setScale(fw::Vec3(2.0f, 2.0f, 2.0f));
    auto holder = placed(JXModelAsset::create());
    holder->setPosition(fw::Vec3(-4.0f, 0.0f, 1.0f));
    holder->setRotation(fw::Vec3(0.0f, 0.0f, 45.0f));
    holder->setScale(fw::Vec3(0.5f, 0.5f, 0.5f));
    open();
    screen->update(0.0f);
    withGlobal("source", entityOf(source)->getJsObject());
    withGlobal("holder", entityOf(holder)->getJsObject());

    ASSERT_TRUE(context().evaluate("var copy = scene.clone(source, holder);"));
    ASSERT_EQ(screen->getPendingParenting().size(), 1u);
    JXEntityCc* copy = screen->getPendingParenting()[0].entity;
    EXPECT_EQ(copy->getParent(), nullptr);
    screen->update(0.0f);
    ASSERT_EQ(copy->getParent(), entityOf(holder));
    const fw::Mat4 expected = entityOf(source)->getNodeToWorldTransform();
    const fw::Mat4 actual = copy->getNodeToWorldTransform();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], 1e-3f) << i;

    entityOf(source)->destroyJsObject();  // as the entity's death leaves it
    logLines.clear();
    ASSERT_TRUE(context().evaluate("var dead = source;"));
    EXPECT_EQ(outcome("scene.clone(dead)"), "(script stopped)");
    EXPECT_TRUE(logLines.empty());
}

// addChild moves an entity, even one still waiting for its parenting step, under the scene
// where it stands in the world.
TEST_F(SceneScriptTest, AddChildKeepsTheWorldTransform)
{
    auto outer = placed(JXModelAsset::create());
    outer->setPosition(fw::Vec3(2.0f, 0.0f, 0.0f));
    outer->setRotation(fw::Vec3(0.0f, 90.0f, 0.0f));
    auto inner = JXModelEntityAsset::create();
    inner->setAsset(JXModelAsset::create());
    inner->setPosition(fw::Vec3(0.0f, 0.0f, 1.0f));
    outer->addChild(inner);
    open();
    screen->update(0.0f);
    JXEntityCc* child = entityOf(inner);
    ASSERT_NE(child, nullptr);
    const fw::Mat4 before = child->getNodeToWorldTransform();
    withGlobal("child", child->getJsObject());
    withGlobal("outer", entityOf(outer)->getJsObject());
    ASSERT_TRUE(context().evaluate("scene.addChild(child); var copy = scene.clone(outer); scene.addChild(copy);"));
    EXPECT_EQ(child->getParent(), screen);
    const fw::Mat4 after = child->getNodeToWorldTransform();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(after.m[i], before.m[i], 1e-3f) << i;
    ASSERT_FALSE(screen->getPendingParenting().empty());
    JXEntityCc* copy = screen->getPendingParenting()[0].entity;
    EXPECT_EQ(copy->getParent(), screen);
    screen->update(0.0f);  // the clone, parented by the script meanwhile, joins where it is
    EXPECT_EQ(copy->getParent(), screen);
    EXPECT_NE(std::find(screen->getEntities().begin(), screen->getEntities().end(), copy), screen->getEntities().end());
}

TEST_F(SceneScriptTest, PathNameLevelsAndRestart)
{
    RecordingOpener opener;
    JXScreenOpener::install(&opener);
    JXLevelSectionFixture sections;
    sceneModel->getAttribute<JXAttributeInt>("Adding Threshold")->setValue(0);  // sections come only by name
    sections.straight(sceneModel, "Section B");
    sections.straight(sceneModel, "Section C");
    open();
    EXPECT_EQ(json("[scene.path() === scene.path(), typeof scene.path(), scene.name(), scene.currentLevelName()]"),
              "[false,\"object\",\"World A\",\"Section B\"]");
    // B is laid out at the start; "addLevel" adds a second B at once and queues C (the flag's
    // default); "purgeLevel" drops the first B; the next update adds C from the queue.
    ASSERT_TRUE(context().evaluate("scene.addLevel('Section B', false); scene.addLevel('Section C'); scene.purgeLevel();"
                                   " scene.pushNavigation('Nowhere');"));
    auto sectorNames = [this] {
        std::vector<std::string> names;
        for (const JXPathSector& sector : screen->getScenePath()->getSectors()) names.push_back(sector.section->getName());
        return names;
    };
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"Section B"}));
    screen->update(0.0f);
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"Section B", "Section C"}));
    ASSERT_TRUE(context().evaluate("scene.restart();"));
    EXPECT_TRUE(screen->isRestartRequested());
    screen->update(0.0f);
    ASSERT_EQ(opener.opened.size(), 1u);
    EXPECT_EQ(opener.opened[0], sceneModel);
}

// On a course of two 300-point sections: the current name follows the path as it moves on, a
// section muted after the start is refused with the path's line, unknown names do nothing, the
// purges drop the oldest sector until none is left, and the path advances by the script's speed.
TEST_F(SceneScriptTest, LevelsFollowTheCourse)
{
    JXLevelSectionFixture sections;
    sceneModel->getAttribute<JXAttributeInt>("Adding Threshold")->setValue(0);
    sceneModel->getAttribute<JXAttributeInt>("Deletion Threshold")->setValue(10000);
    sections.straight(sceneModel, "Section A");
    auto muted = sections.straight(sceneModel, "Section B");
    sections.straight(sceneModel, "Section C");
    open();
    JXScenePath* path = screen->getScenePath();
    ASSERT_NE(path, nullptr);

    muted->setMuted(true);
    logLines.clear();
    ASSERT_TRUE(context().evaluate("scene.addLevel('Section B', false); scene.addLevel('Section B');"
                                   " scene.addLevel('Nowhere', false); scene.addLevel('Section C', false);"));
    EXPECT_EQ(count(logLines, "[JXScenePath] level section 'Section B' is muted, adding skipped"), 2);
    ASSERT_EQ(path->getSectors().size(), 2u);
    EXPECT_EQ(path->getSectors()[1].section->getName(), "Section C");
    EXPECT_EQ(json("scene.currentLevelName()"), "\"Section A\"");

    // Speed 3 moves the path 3 points a step; 100 steps carry it past A's 300 points into C.
    ASSERT_TRUE(context().evaluate("scene.setSpeed(3);"));
    const float start = path->getPathPosition();
    screen->update(0.0f);
    EXPECT_FLOAT_EQ(path->getPathPosition() - start, 3.0f);
    for (int i = 0; i < 100; ++i) screen->update(0.0f);
    EXPECT_EQ(json("scene.currentLevelName()"), "\"Section C\"");

    ASSERT_TRUE(context().evaluate("scene.setSpeed(0); scene.purgeLevel();"));
    ASSERT_EQ(path->getSectors().size(), 1u);
    EXPECT_EQ(json("scene.currentLevelName()"), "\"Section C\"");
    ASSERT_TRUE(context().evaluate("scene.purgeLevel(); scene.purgeLevel();"));
    EXPECT_TRUE(path->getSectors().empty());
    EXPECT_EQ(json("scene.currentLevelName()"), "\"\"");
}

// A "LevelSector" object from Entity.level is a parent of create while its section is laid out:
// the new entity hangs under the section's node in that section; once purged, "null reference".
TEST_F(SceneScriptTest, CreateUnderALevelSector)
{
    auto unit = storedAsset<JXModelAssetUnitActor>("Crate");
    JXLevelSectionFixture sections;
    sceneModel->getAttribute<JXAttributeInt>("Adding Threshold")->setValue(0);
    sections.straight(sceneModel, "Section A");
    sections.straight(sceneModel, "Section B");
    open();
    ASSERT_TRUE(context().evaluate("scene.addLevel('Section B', false);"));
    JXScenePath* path = screen->getScenePath();
    ASSERT_EQ(path->getSectors().size(), 2u);
    const JXPathSector first = path->getSectors()[0];

    ASSERT_TRUE(context().evaluate("var crate = scene.create('Crate'); var level = crate.level();"
                                   " var inner = scene.create('Crate', level);"));
    const auto& pending = screen->getPendingParenting();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].entity->getLevelSectionId(), first.id);
    EXPECT_EQ(pending[1].entity->getParent(), first.rootNode);
    EXPECT_EQ(pending[1].entity->getLevelSectionId(), first.id);
    withGlobal("expected", pending[1].entity->getJsObject());
    EXPECT_EQ(json("inner === expected"), "true");

    ASSERT_TRUE(context().evaluate("scene.purgeLevel();"));
    EXPECT_EQ(outcome("scene.create('Crate', level)"), "throws: null reference");
    EXPECT_EQ(screen->getPendingParenting().size(), 2u);
    JXModelController::getInstance()->removeModel(unit);
}

// Gravity passes unscaled and a non-finite one is refused; colours as 0..255 over the screen's
// clear colour fractions; flags and speed as set; screen points and model units round-trip.
TEST_F(SceneScriptTest, WorldAndSettings)
{
    open();
    ASSERT_TRUE(context().evaluate("scene.setGravity(0, -20, 0); scene.setGravity(NaN, 0, 0);"
                                   " scene.setGravity(0, Infinity, 0);"));
    expectVec3("scene.gravity()", 0.0f, -20.0f, 0.0f);
    btDefaultMotionState motion;
    btSphereShape ball(1.0f);
    btRigidBody body(1.0f, &motion, &ball);
    screen->getPhysicsWorld()->addRigidBody(&body);
    screen->getPhysicsWorld()->stepSimulation(1.0f / 60.0f, 0);
    EXPECT_NEAR(body.getLinearVelocity().y(), -20.0f / 60.0f, 1e-4f);
    screen->getPhysicsWorld()->removeRigidBody(&body);

    ASSERT_TRUE(context().evaluate("scene.setBackgroundColor(51, 102, 153);"));
    const fw::Color4F clear = screen->getClearColor();
    EXPECT_FLOAT_EQ(clear.r, 0.2f);
    EXPECT_FLOAT_EQ(clear.g, 0.4f);
    EXPECT_FLOAT_EQ(clear.b, 0.6f);
    EXPECT_FLOAT_EQ(clear.a, 1.0f);
    EXPECT_EQ(json("scene.backgroundColor()"), "{\"r\":51,\"g\":102,\"b\":153}");

    EXPECT_EQ(json("[scene.isPaused(), scene.shadowsEnabled()]"), "[false,true]");
    ASSERT_TRUE(context().evaluate("scene.setPause(true); scene.setShadowsEnabled(false); scene.setSpeed(3);"));
    EXPECT_EQ(json("[scene.isPaused(), scene.shadowsEnabled(), scene.speed()]"), "[true,false,3]");
    EXPECT_FLOAT_EQ(screen->getSpeed(), 3.0f);

    ASSERT_TRUE(context().evaluate("var w = scene.screenToWorld(20, 40); var s = scene.worldToScreen(w.x, w.y, w.z);"));
    EXPECT_NEAR(number("w.y"), 0.0, 1e-4);  // on the ground plane
    EXPECT_NEAR(number("s.x"), 20.0, 1e-2);
    EXPECT_NEAR(number("s.y"), 40.0, 1e-2);
    EXPECT_EQ(json("[scene.rayTest({x: 0, y: 0, z: 0}, {x: 0, y: 0, z: -100}), scene.rayTest(5, 'x'),"
                   " scene.rayTest(null, undefined)]"),
              "[[],[],[]]");
}

// Without a main camera (it died) the screen points read the origin, never the freed camera.
TEST_F(SceneScriptTest, ScreenPointsWithoutACamera)
{
    open();
    screen->update(0.0f);
    ASSERT_NE(screen->getMainCamera(), nullptr);
    screen->removeEntity(screen->getMainCamera(), true);
    fw::AutoreleasePool::getInstance().clear();
    ASSERT_EQ(screen->getMainCamera(), nullptr);
    EXPECT_EQ(json("[scene.camera(), scene.screenToWorld(3, 4), scene.worldToScreen(1, 2, 3)]"),
              "[null,{\"x\":0,\"y\":0,\"z\":0},{\"x\":0,\"y\":0}]");
}

// The ray runs in scene points along -z: the boxes it enters at 80 and at 60 are listed in entity
// order with their entry points, the one it would enter at 120 is beyond its end. Each hit is a
// new plain object of two enumerable, permanent properties; a non-vector end is the origin.
TEST_F(SceneRayTest, RayTestListsTheEntitiesWhoseBoxTheSegmentEnters)
{
    const auto cube = cubeAsset();
    const auto at80 = placedAt(cube, fw::Vec3(0, 0, -2.6f));
    placedAt(cube, fw::Vec3(0, 0, -3.4f));
    const auto at60 = placedAt(cube, fw::Vec3(0, 0, -2.2f));
    open();
    screen->update(1.0f / 60.0f);
    ASSERT_NE(entityOf(at80), nullptr);
    withGlobal("at80", entityOf(at80)->getJsObject());
    withGlobal("at60", entityOf(at60)->getJsObject());

    ASSERT_TRUE(context().evaluate("var hits = scene.rayTest({x: 0, y: 0, z: 0}, {x: 0, y: 0, z: -100});"));
    EXPECT_EQ(json("[hits.length, hits[0].entity === at80, hits[1].entity === at60, Object.keys(hits[0]).join()]"),
              "[2,true,true,\"entity,hitPoint\"]");
    expectVec3("hits[0].hitPoint", 0, 0, -80, 1e-3f);
    expectVec3("hits[1].hitPoint", 0, 0, -60, 1e-3f);
    EXPECT_EQ(json("['entity', 'hitPoint'].map(function (k) {"
                   " var d = Object.getOwnPropertyDescriptor(hits[0], k); return [d.enumerable, d.configurable]; })"),
              "[[true,false],[true,false]]");
    EXPECT_EQ(json("[Object.getPrototypeOf(hits[0]) === Object.prototype,"
                   " scene.rayTest({x: 0, y: 0, z: 0}, {x: 0, y: 0, z: -100})[0] !== hits[0],"
                   " scene.rayTest('origin', {x: 0, y: 0, z: -100}).length,"
                   " scene.rayTest({x: 0, y: 0, z: 0}, {x: 0, y: 0, z: -70}).length,"
                   " scene.rayTest({x: 0, y: 0, z: 0}, {x: 0, y: 0, z: 0}).length]"),
              "[true,true,2,1,0]");
}

// The class's table: 54 enumerable functions in order with their declared counts.
TEST_F(SceneScriptTest, PrototypeHoldsTheFunctionsInOrder)
{
    open();
    const std::string functions =
        "find1,findFirst1,entities0,characters0,create1,createGlobal1,clone1,createLinker0,addChild1,camera0,"
        "physicsWorld0,path0,name0,addLevel1,purgeLevel0,currentLevelName0,pushNavigation1,restart0,"
        "addScorePoint1,setScorePoint1,addScoreCoin1,decreaseCurrentPoints1,decreaseTotalPoints1,decreaseCoins1,"
        "currentPoints0,bestPoints0,totalPoints0,currentCoins0,bestCoins0,totalCoins0,currentGlobalPoints0,"
        "bestGlobalPoints0,totalGlobalPoints0,currentGlobalCoins0,bestGlobalCoins0,totalGlobalCoins0,coins0,"
        "resetPoints0,resetCoins0,resetGlobalPoints0,resetGlobalCoins0,gravity0,setGravity3,backgroundColor0,"
        "setBackgroundColor3,shadowsEnabled0,setShadowsEnabled1,isPaused0,setPause1,speed0,setSpeed1,rayTest2,"
        "screenToWorld2,worldToScreen3";
    EXPECT_EQ(prototypeFunctionsIn("Scene", functions), functions);
    EXPECT_EQ(outcome("delete Scene.prototype.find"), "false");
}

// Every count and kind message, and the order of checks where it differs.
TEST_F(SceneScriptTest, MessagesOfEveryFunction)
{
    auto shelf = placed(JXModelAsset::create());
    open();
    screen->update(0.0f);
    withGlobal("shelf", entityOf(shelf)->getJsObject());
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"find()", "Expecting 1 argument - string name"},
        {"find(1)", "expecting string name"},
        {"findFirst('a', 'b')", "Expecting 1 argument - string name"},
        {"entities(1)", "expecting 0 arguments"},
        {"characters(1)", "expecting 0 arguments"},
        {"create()", "expecting 1 or 2 arguments - Name of asset that can be created and optional parent"},
        {"create('a', shelf, 3)", "expecting 1 or 2 arguments - Name of asset that can be created and optional parent"},
        {"create(5)", "1st argument - expecting string asset name or Asset"},
        {"create({})", "1st argument - expecting string asset name or Asset"},
        {"create('a', 5)", "2nd argument - expecting parent entity or level"},
        {"createGlobal()", "expecting 1 or 2 arguments - Name of asset that can be created and optional parent"},
        {"createGlobal(shelf)", "1st argument - expecting string asset name or Asset"},
        {"createGlobal('a', {})", "2nd argument - expecting parent entity"},
        {"clone()", "expecting 1 or 2 arguments - entity and optional parent"},
        {"clone(5)", "1st argument - expecting entity to clone"},
        {"clone(shelf, 5)", "2nd argument - expecting parent entity"},
        {"createLinker(1)", "expecting 0 arguments"},
        {"addChild()", "expecting 1 arguments - child"},
        {"addChild({})", "expecting Entity"},
        {"camera(1)", "expecting 0 arguments"},
        {"physicsWorld(1)", "expecting 0 arguments"},
        {"path(1)", "expecting 0 arguments"},
        {"name(1)", "expecting 0 arguments"},
        {"addLevel()", "expecting 1 argument - Name of Level Section (optional second argument boolean - schedule level)"},
        {"addLevel(1)", "1st argument - expecting string name"},
        {"addLevel('a', 1)", "2nd argument - expecting boolean (false to skip queue)"},
        {"purgeLevel(1)", "Expecting 0 arguments"},
        {"currentLevelName(1)", "expecting 0 arguments"},
        {"pushNavigation()", "expecting 1 argument - Name of button to press"},
        {"pushNavigation(1)", "expecting string name"},
        {"restart(1)", "expecting 0 arguments"},
        {"addScorePoint()", "expecting 1 argument - amount "},
        {"setScorePoint(1, 2)", "expecting 1 argument - amount "},
        {"addScoreCoin()", "expecting 1 argument - amount"},
        {"addScoreCoin('1')", "1st argument - expecting number"},
        {"decreaseCurrentPoints()", "expecting 1 argument - amount"},
        {"decreaseTotalPoints(true)", "1st argument - expecting number"},
        {"decreaseCoins(0)", "amount must be greater than 0"},
        {"currentPoints(1)", "expecting 0 arguments"},
        {"totalGlobalCoins(1)", "expecting 0 arguments"},
        {"coins(1)", "expecting 0 arguments"},
        {"resetPoints(1, 2)", "expecting 0 or 1 argument - bool:optional"},
        {"resetPoints('x')", "expecting boolean argument"},
        {"resetGlobalCoins(0)", "expecting boolean argument"},
        {"gravity(1)", "expecting 0 arguments"},
        {"setGravity(1, 2)", "expecting 3 arguments - x,y,z "},
        {"setGravity(1, 2, '3')", "expecting 3 numbers"},
        {"backgroundColor(1)", "expecting 0 arguments"},
        {"setBackgroundColor(1)", "expecting 3 arguments, RGB"},
        {"setBackgroundColor(1, null, 3)", "expecting 3 numbers"},
        {"shadowsEnabled(1)", "expecting 0 arguments"},
        {"setShadowsEnabled()", "expecting 1 argument - on or off"},
        {"setShadowsEnabled(1)", "expecting boolean"},
        {"isPaused(1)", "expecting 0 arguments"},
        {"setPause()", "expecting 1 argument - bool"},
        {"setPause(0)", "expecting boolean argument"},
        {"speed(1)", "expecting 0 arguments"},
        {"setSpeed()", "expecting 1 argument - Speed"},
        {"setSpeed('3')", "expecting number argument"},
        {"rayTest(1)", "expecting 2 arguments - Vec3 to and Vec3 from"},
        {"screenToWorld(1)", "expecting 2 arguments - x, y"},
        {"screenToWorld(1, '2')", "expecting two number arguments"},
        {"worldToScreen(1, 2)", "expecting 3 arguments - x,y,z"},
        {"worldToScreen(1, 2, {})", "expecting 3 number arguments"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(std::string("scene.") + c.call), std::string("throws: ") + c.message) << c.call;
    }
}

// Once the screen is gone (a restart replaced it) its object answers "null reference" from every
// function but the global getters, before any kind the order exceptions test later; a receiver
// of another class has no screen either.
TEST_F(SceneScriptTest, ObjectOfAGoneScreenAnswersNullReference)
{
    auto shelf = placed(JXModelAsset::create());
    open();
    screen->update(0.0f);
    withGlobal("shelf", entityOf(shelf)->getJsObject());
    ASSERT_TRUE(context().evaluate("var old = scene; var deadShelf = shelf;"));
    screen->release();
    screen = nullptr;
    fw::AutoreleasePool::getInstance().clear();

    const char* calls[] = {
        "find('a')", "findFirst('a')", "entities()", "characters()", "create('a')", "create('a', 5)",
        "createGlobal('a', 5)", "clone(5)", "createLinker()", "addChild(deadShelf)", "camera()", "physicsWorld()",
        "path()", "name()", "addLevel('a', 5)", "purgeLevel()", "currentLevelName()", "pushNavigation('a')",
        "restart()", "addScorePoint(1)", "setScorePoint(1)", "addScoreCoin(1)", "decreaseCurrentPoints(0)",
        "decreaseTotalPoints(1)", "decreaseCoins(1)", "currentPoints()", "bestPoints()", "totalPoints()",
        "currentCoins()", "bestCoins()", "totalCoins()", "resetPoints('x')", "resetCoins(1)", "resetGlobalPoints(1)",
        "resetGlobalCoins()", "gravity()", "setGravity(0, 0, 0)", "backgroundColor()", "setBackgroundColor(0, 0, 0)",
        "shadowsEnabled()", "setShadowsEnabled(true)", "isPaused()", "setPause(true)", "speed()", "setSpeed(1)",
        "rayTest(0, 0)", "screenToWorld(0, 0)", "worldToScreen(0, 0, 0)",
    };
    for (const char* call : calls) {
        EXPECT_EQ(outcome(std::string("old.") + call), "throws: null reference") << call;
    }
    JXPScoreTable::getRecord("").coins.total = 12;
    EXPECT_EQ(json("[old.currentGlobalPoints(), old.bestGlobalPoints(), old.totalGlobalPoints(),"
                   " old.currentGlobalCoins(), old.bestGlobalCoins(), old.totalGlobalCoins(), old.coins()]"),
              "[0,0,0,0,0,12,12]");
    EXPECT_EQ(outcome("old.find.call({}, 'a')"), "throws: null reference");
}
