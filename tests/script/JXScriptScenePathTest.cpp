// The script class "ScenePath" on the player's script context against a headless 3D screen whose
// level path lays out a straight section: the path position and its automatic update from the
// first character, distances of entities and points along the course, the anchor, size and
// tangent, the messages of every function, and the quiet results once the path is gone.
#include "script/fixtures/ScriptScreenSupport.h"

#include "JXEntityCc.h"
#include "JXModelAsset.h"
#include "JXModelAssetActor.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXScenePath.h"
#include "JXScreenScene3D.h"
#include "base/AutoreleasePool.h"
#include "fixtures/JXLevelSectionFixture.h"
#include "platform/fixtures/GLTestSupport.h"

#include <memory>
#include <string>

namespace {

class ScenePathScriptTest : public ScriptScreenTest {
protected:
    // The screen after its first step, its path in the global "path". Only the sections given
    // here are laid out: the path adds none by distance.
    void open()
    {
        sceneModel->getAttribute<JXAttributeInt>("Adding Threshold")->setValue(0);
        screen = JXScreenScene3D::create(sceneModel);
        ASSERT_TRUE(screen->init());
        screen->update(0.0f);
        withGlobal("scene", screen->getJsObject());
        ASSERT_TRUE(context().evaluate("var path = scene.path();"));
    }
    void closeScreen()
    {
        if (screen) screen->release();
        screen = nullptr;
        fw::AutoreleasePool::getInstance().clear();
    }
    std::shared_ptr<JXModelEntityAsset> placed(const std::shared_ptr<JXModelAsset>& asset, const fw::Vec3& position)
    {
        auto model = JXModelEntityAsset::create();
        model->setAsset(asset);
        model->setPosition(position);
        sceneModel->addChild(model);
        return model;
    }
    JXScenePath* scenePath() const { return screen->getScenePath(); }

    JXLevelSectionFixture sections;
};

// A straight section of 6 model units along -z: 300 scene points of course from the origin.
TEST_F(ScenePathScriptTest, PathPositionFollowsTheFirstCharacterOnlyWhileAutoUpdateIsOn)
{
    sections.straight(sceneModel, "Straight", 6.0f, true);
    auto hero = JXModelAssetActor::create();
    auto actor = placed(hero, fw::Vec3(0.0f, 0.0f, -2.0f));
    open();
    ASSERT_NE(entityOfModel(actor), nullptr);
    ASSERT_TRUE(scenePath()->isAutoPositionUpdate());

    ASSERT_TRUE(context().evaluate("path.setPathPosition(120);"));
    EXPECT_EQ(json("path.pathPosition()"), "120");
    EXPECT_FLOAT_EQ(scenePath()->getPathPosition(), 120.0f);
    screen->update(0.0f);  // the character stands 100 points along the course
    EXPECT_NEAR(number("path.pathPosition()"), 100.0, 1e-2);

    ASSERT_TRUE(context().evaluate("path.setAutoPositionUpdate(false); path.setPathPosition(120);"));
    EXPECT_FALSE(scenePath()->isAutoPositionUpdate());
    screen->update(0.0f);
    EXPECT_EQ(json("path.pathPosition()"), "120");
}

// Distances of entities (within their own section) and of points (scene points, unscaled), and
// the silent stop for an entity that is gone.
TEST_F(ScenePathScriptTest, PositionOnPathOfEntitiesAndPoints)
{
    sections.straight(sceneModel, "Straight", 6.0f, true);
    auto crate = JXModelAsset::create();
    auto model = placed(crate, fw::Vec3(0.0f, 0.0f, -3.0f));
    open();
    JXEntityCc* entity = entityOfModel(model);
    ASSERT_NE(entity, nullptr);
    withGlobal("crate", entity->getJsObject());

    EXPECT_NEAR(number("path.positionOnPath({x: 0, y: 20, z: -250})"), 250.0, 1e-2);
    // A point whose reading fails measures 0, and the getter's error does not escape.
    EXPECT_EQ(outcome("path.positionOnPath({get x() { throw new Error('x'); }})"), "0");
    EXPECT_NEAR(number("path.positionOnPath(crate)"), 150.0, 1e-2);

    // Its section no longer laid out: 0 and the path's warning.
    entity->setLevelSectionId(scenePath()->getSectors().back().id + 1);
    logLines.clear();
    EXPECT_EQ(json("path.positionOnPath(crate)"), "0");
    EXPECT_EQ(count(logLines, "[JXScenePath] Warning Sector Not Found"), 1);

    entity->destroyJsObject();
    EXPECT_EQ(outcome("path.positionOnPath(crate)"), "(script stopped)");
}

TEST_F(ScenePathScriptTest, AnchorSizeAndTangentOfTheCourse)
{
    sections.straight(sceneModel, "Straight", 6.0f, true);
    open();
    ASSERT_TRUE(context().evaluate("path.setPathPosition(150);"));
    screen->update(0.0f);

    EXPECT_EQ(json("path.anchorPosition()"), "{\"x\":0,\"y\":0,\"z\":-3}");
    EXPECT_EQ(json("path.pathSize()"), "{\"x\":1,\"y\":1}");
    EXPECT_NEAR(number("path.pathTangent().z"), -1.0, 1e-3);
    ASSERT_TRUE(context().evaluate("var q = path.anchorRotationQuat(); var a = path.anchorAtPosition(150);"
                                   " var r = scene.path().anchorAtPosition(-1);"));
    EXPECT_EQ(json("[typeof q, q instanceof Quaternion, Object.keys(a), a.rotation instanceof Quaternion]"),
              "[\"object\",true,[\"position\",\"rotation\"],true]");
    EXPECT_EQ(json("a.position"), "{\"x\":0,\"y\":0,\"z\":-3}");
    EXPECT_EQ(json("[a.rotation.x, a.rotation.y, a.rotation.z, a.rotation.w]"),
              json("[q.x, q.y, q.z, q.w]"));
    // The properties are permanent.
    EXPECT_EQ(json("delete a.position"), "false");
    // No section covers negative positions: the origin and the identity.
    EXPECT_EQ(json("[r.position, r.rotation.x, r.rotation.y, r.rotation.z, r.rotation.w]"),
              "[{\"x\":0,\"y\":0,\"z\":0},0,0,0,1]");
}

TEST_F(ScenePathScriptTest, PathWithoutLaidOutSectionHasNoSizeOrTangent)
{
    open();
    ASSERT_TRUE(scenePath()->getSectors().empty());
    EXPECT_EQ(json("[path.pathSize(), path.pathTangent(), path.anchorAtPosition(10).position]"),
              "[{\"x\":0,\"y\":0},{\"x\":0,\"y\":0,\"z\":0},{\"x\":0,\"y\":0,\"z\":0}]");
}

TEST_F(ScenePathScriptTest, PrototypeOrderCountAndKindMessages)
{
    open();
    const std::string functions = "pathPosition0,setPathPosition1,pathSize0,positionOnPath1,anchorPosition0,"
                                  "anchorRotationQuat0,anchorAtPosition1,setAutoPositionUpdate1,pathTangent0";
    EXPECT_EQ(prototypeFunctionsIn("ScenePath", functions), functions);
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"pathPosition(1)", "expecting 0 arguments"},
        {"setPathPosition()", "expecting 1 argument"},
        {"setPathPosition('5')", "expecting number argument"},
        {"pathSize(1)", "expecting 0 arguments"},
        {"positionOnPath()", "expecting 1 arguments - Entity or Vec3"},
        {"positionOnPath(5)", "expecting Entity or Vec3 argument"},
        {"positionOnPath(null)", "expecting Entity or Vec3 argument"},
        {"anchorPosition(1)", "expecting 0 arguments"},
        {"anchorRotationQuat(1)", "expecting 0 arguments"},
        {"anchorAtPosition(1, 2, 3)", "expecting 1 arguments, float position"},
        {"anchorAtPosition('1')", "expecting number argument"},
        {"setAutoPositionUpdate()", "expecting 1 arguments"},
        {"setAutoPositionUpdate(1)", "expecting boolean argument"},
        {"pathTangent(1)", "expecting 0 arguments"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(std::string("path.") + c.call), std::string("throws: ") + c.message) << c.call;
    }
    EXPECT_FLOAT_EQ(scenePath()->getPathPosition(), 0.0f);
    EXPECT_TRUE(scenePath()->isAutoPositionUpdate());
}

// An object kept past its screen, and a function borrowed onto a plain object: no path, so every
// function succeeds with its neutral value.
TEST_F(ScenePathScriptTest, WithoutAPathEveryFunctionGivesItsNeutralValue)
{
    sections.straight(sceneModel, "Straight", 6.0f, true);
    open();
    ASSERT_TRUE(context().evaluate("path.setPathPosition(150); var borrowed = {f: path.anchorPosition};"));
    screen->update(0.0f);
    EXPECT_EQ(json("borrowed.f()"), "{\"x\":0,\"y\":0,\"z\":0}");
    withGlobal("scene", nullptr);
    closeScreen();

    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"pathPosition()", "0"},
        {"setPathPosition(5)", "undefined"},
        {"pathSize()", "{\"x\":0,\"y\":0}"},
        {"positionOnPath({x: 0, y: 0, z: -100})", "0"},
        {"anchorPosition()", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"anchorRotationQuat().w", "1"},
        {"anchorAtPosition(150)", "undefined"},
        {"setAutoPositionUpdate(false)", "undefined"},
        {"pathTangent()", "{\"x\":0,\"y\":0,\"z\":0}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(std::string("path.") + c.call), c.result) << c.call;
    }
}

}  // namespace
