// The script class "Entity" on the player's script context against a headless 3D screen:
// identity and removal, the transform in model units, and the place in the node tree.
#include "script/fixtures/ScriptTestSupport.h"

#include "JXMinimalModelClasses.h"
#include "JXModelAsset.h"
#include "JXModelAssetActor.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXSceneStandIns.h"
#include "JXScreenScene3D.h"
#include "base/AutoreleasePool.h"
#include "platform/fixtures/GLTestSupport.h"

#include <memory>
#include <string>

namespace {

class EntityScriptTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        if (!fwtest::offscreenView(64, 64)) GTEST_SKIP() << "no EGL";
        usePlayerContext = true;
        context();
    }
    void TearDown() override
    {
        if (screen) screen->release();
        fw::AutoreleasePool::getInstance().clear();
        ScriptTest::TearDown();
    }
    // An entity-asset model placing a new asset of that name under parent.
    std::shared_ptr<JXModelEntityAsset> placed(const std::shared_ptr<JXModel>& parent, const std::string& assetName,
                                               const std::shared_ptr<JXModelAsset>& asset = JXModelAsset::create())
    {
        asset->setName(assetName);
        auto model = JXModelEntityAsset::create();
        model->setAsset(asset);
        parent->addChild(model);
        return model;
    }
    // The initialised screen after its first step; its Scene object in "scene" and each named
    // asset entity's object in the global of its asset's name.
    void open()
    {
        screen = JXScreenScene3D::create(sceneModel);
        ASSERT_TRUE(screen->init());
        screen->update(0.0f);
        withGlobal("scene", screen->getJsObject());
        for (JXEntityCc* entity : screen->getEntities()) {
            auto model = modelCast<JXModelEntityAsset>(entity->getModel());
            if (model && entity->getJsObject()) withGlobal(model->getAsset()->getName().c_str(), entity->getJsObject());
        }
    }
    void withGlobal(const char* name, JSObject* object)
    {
        JSAutoRealm realm(cx(), context().getGlobalObject());
        JS::RootedValue value(cx(), JS::ObjectOrNullValue(object));
        ASSERT_TRUE(JS_SetProperty(cx(), context().getGlobalObject(), name, value));
    }

    std::shared_ptr<JXModelScene> sceneModel = JXModelScene::create();
    JXScreenScene3D* screen = nullptr;
};

}  // namespace

TEST_F(EntityScriptTest, TransformInModelUnits)
{
    auto parent = placed(sceneModel, "parent");
    parent->setPosition(fw::Vec3(1.0f, -2.0f, 0.5f));
    parent->setRotation(fw::Vec3(10.0f, 40.0f, -20.0f));
    parent->setScale(fw::Vec3(2.0f, 0.5f, 3.0f));
    placed(parent, "child");
    open();

    const struct {
        const char* set;
        const char* expected;
    } rotations[] = {
        {"370, -370, 720", "{\"x\":-350,\"y\":350,\"z\":-360}"},
        {"360, -360, 90", "{\"x\":360,\"y\":-360,\"z\":90}"},
    };
    for (const auto& r : rotations) {
        ASSERT_TRUE(context().evaluate(std::string("child.setRotation(") + r.set + ");"));
        EXPECT_EQ(json("child.rotation()"), r.expected) << r.set;
    }
    ASSERT_TRUE(context().evaluate("child.setPosition(1, 0, 0);"));
    EXPECT_EQ(json("[child.position(), child.transform().arr[12]]"), "[{\"x\":1,\"y\":0,\"z\":0},50]");

    ASSERT_TRUE(context().evaluate("child.setWorldPosition(1, 2, 3); var w = child.worldPosition();"));
    EXPECT_NEAR(number("w.x"), 1.0, 1e-4);
    EXPECT_NEAR(number("w.y"), 2.0, 1e-4);
    EXPECT_NEAR(number("w.z"), 3.0, 1e-4);
    ASSERT_TRUE(context().evaluate("parent.setWorldPosition('a', 2, 3);"));
    EXPECT_NEAR(number("parent.worldPosition().x"), 0.0, 1e-4);

    ASSERT_TRUE(context().evaluate("child.setScale(1, 2, 3);"));
    EXPECT_EQ(json("child.scale()"), "{\"x\":1,\"y\":2,\"z\":3}");
    ASSERT_TRUE(context().evaluate("var before = child.rotation();"));
    EXPECT_EQ(outcome("child.setRotationQuat({x: NaN})"), "throws: parsing arguments error");
    EXPECT_EQ(json("[child.rotation().x === before.x, child.rotation().z === before.z]"), "[true,true]");
    EXPECT_EQ(outcome("child.setAdditionalTransform({})"), "throws: input is not Mat4");
}

TEST_F(EntityScriptTest, IdentityRemovalAndForceInit)
{
    auto hero = JXModelAssetActor::create();
    JXModelController::getInstance()->addModel(hero);
    placed(sceneModel, "Hero", hero);
    placed(sceneModel, "crate");
    open();
    EXPECT_EQ(json("[Hero.name(), Hero.isCharacter(), crate.isCharacter(), crate.model().id() === crate.id()]"),
              "[\"Hero\",true,false,true]");

    logLines.clear();
    EXPECT_EQ(outcome("crate.addRemoveCallback(function () { throw 1; })"), "undefined");
    for (const char* zero : {"0", "null", "undefined", "false"}) {
        EXPECT_EQ(outcome(std::string("crate.addRemoveCallback(") + zero + ")"), "(script stopped)") << zero;
    }
    EXPECT_TRUE(logLines.empty());

    ASSERT_TRUE(context().evaluate("crate.remove();"));
    EXPECT_EQ(json("crate.isRemoved()"), "false");
    screen->update(0.0f);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(json("crate.isRemoved()"), "true");
    for (const char* call : {"id()", "position()", "setPosition(1, 2, 3)", "addChild(Hero)", "children()", "remove()"}) {
        EXPECT_EQ(outcome(std::string("crate.") + call), "throws: null reference") << call;
    }

    ASSERT_TRUE(context().evaluate("var made = scene.createGlobal('Hero'); made.forceInit(); made.forceInit();"));
    EXPECT_TRUE(screen->getPendingParenting().empty());
    EXPECT_EQ(json("scene.characters().length"), "2");
}

// addChild keeps the child's place in the world; itself and its own ancestors are refused, the
// tree stays as it was and the next visit runs.
TEST_F(EntityScriptTest, HierarchyAndReparenting)
{
    auto grand = placed(sceneModel, "grand");
    grand->setPosition(fw::Vec3(3.0f, 0.0f, 0.0f));
    grand->setRotation(fw::Vec3(0.0f, 90.0f, 0.0f));
    auto middle = placed(grand, "middle");
    placed(middle, "leaf");
    middle->addChild(JXModelEntityLabel::create());
    auto other = placed(sceneModel, "other");
    other->setPosition(fw::Vec3(0.0f, 1.0f, 2.0f));
    open();

    EXPECT_EQ(json("[grand.parent(), middle.parent() === grand, middle.children().length, middle.children()[0] === leaf,"
                   " middle.linkedEntities()]"),
              "[null,true,1,true,[]]");
    for (const char* call : {"leaf.addChild(leaf)", "leaf.addChild(middle)", "leaf.addChild(grand)"}) {
        EXPECT_EQ(outcome(call), "throws: self paranting is not allowed") << call;
    }
    EXPECT_EQ(outcome("leaf.addChild(null)"), "throws: expecting entity argument");
    EXPECT_EQ(json("[leaf.parent() === middle, middle.parent() === grand]"), "[true,true]");

    ASSERT_TRUE(context().evaluate("var before = other.worldPosition(); leaf.addChild(other);"
                                   " var after = other.worldPosition();"));
    EXPECT_EQ(json("other.parent() === leaf"), "true");
    for (const char* axis : {"x", "y", "z"}) {
        EXPECT_NEAR(number(std::string("after.") + axis), number(std::string("before.") + axis), 1e-4) << axis;
    }
    ASSERT_TRUE(context().evaluate("leaf.setVisible(false);"));
    EXPECT_EQ(json("[leaf.isVisible(), grand.isVisible(), grand.globalDepth()]"), "[false,true,0]");
    screen->visit(fw::Director::getInstance()->getRenderer(), fw::Mat4::IDENTITY, 0);
}
