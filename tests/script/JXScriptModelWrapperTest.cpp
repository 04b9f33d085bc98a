// The plain wrappers of data models: what their functions read and change, their argument checks,
// wrappers of models that are gone, and model objects sent to a component as signal values.
#include "script/fixtures/ScriptEntitySupport.h"
#include "script/fixtures/ScriptTestSupport.h"

#include "JXComponent.h"
#include "fixtures/JXRecordingComponent.h"
#include "fixtures/JXRecordingModel.h"
#include "JXAllModelClasses.h"
#include "JXAttributePoint.h"
#include "JXAttributeSize.h"
#include "JXAttributeUInt.h"
#include "JXComponentFactory.h"
#include "JXModelAnimation.h"
#include "JXModelAsset.h"
#include "JXModelEntityAsset.h"
#include "JXModelMesh.h"
#include "JXModelScene.h"
#include "JXModelSprite.h"
#include "JXModelSpriteContainer.h"
#include "JXScriptAnimationModel.h"
#include "JXScriptAssetModel.h"
#include "JXScriptEntityModel.h"
#include "JXScriptMeshModel.h"
#include "JXScriptModelWrapper.h"
#include "JXScriptSpriteModel.h"
#include "JXScriptTileSheetModel.h"

#include <memory>
#include <string>

namespace {

// Reads and changes data models from script expressions and compares each answer, as JSON text or
// as the thrown message, with what the C++ side put in. A test builds its models, publishes
// wrappers of them as script globals with wrap, and evaluates a table of expressions through
// expectOutcomes. The test's shared pointers own the models, so they have to live until the last
// expression has run, unless the test is about their loss. The last test reads the wrappers back
// from the globals and passes them to a recording component.
class ModelWrapperTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        usePlayerContext = true;
        context();
    }
    // A global variable holding a new wrapper of the model.
    void wrap(const char* name, const JXScriptClass& scriptClass, const std::shared_ptr<JXModel>& model)
    {
        JSAutoRealm realm(cx(), context().getGlobalObject());
        // Making an object needs an entered realm, and the new wrapper is rooted because setting
        // the property may trigger a garbage collection.
        JS::RootedValue value(cx(), modelWrapperValue(cx(), scriptClass, model));
        ASSERT_TRUE(JS_SetProperty(cx(), context().getGlobalObject(), name, value));
    }
    // The cases run in order on one context, so what an earlier setter changed is what a later
    // expression reads.
    void expectOutcomes(std::initializer_list<std::pair<const char*, const char*>> cases)
    {
        for (const auto& [expression, expected] : cases) {
            SCOPED_TRACE(expression);
            EXPECT_EQ(outcome(expression), expected);
        }
    }
};

// The size goes on the child frame, not on the container; size() of the wrapped container answers
// from that frame, and 0 by 0 when there is none.
std::shared_ptr<JXModelSpriteContainer> spriteWithFrame(float width, float height)
{
    auto container = JXModelSpriteContainer::create();
    auto frame = JXModelSprite::create();
    frame->getAttribute<JXAttributeSize>("Size")->setValue(fw::Size(width, height));
    container->addChild(frame);
    return container;
}

TEST_F(ModelWrapperTest, TileSheetsAndSprites)
{
    auto sheet = JXModelComponentTileSheet::create();
    sheet->getAttribute<JXAttributeUInt>("Padding")->setValue(5);
    // The count comes before the numbered sizes are fetched, since the result of getAttribute is
    // used unchecked. The attributes count from 1 and scripts from 0: tileSize(1.7) is cut to
    // index 1 and reads "Tile Size 2", 20 by 21.
    sheet->setTileSheetCount(2);
    sheet->getAttribute<JXAttributePoint>("Tile Size 1")->setValue(fw::Vec2(10, 11));
    sheet->getAttribute<JXAttributePoint>("Tile Size 2")->setValue(fw::Vec2(20, 21));
    sheet->addChild(spriteWithFrame(8, 9));
    wrap("sheet", tileSheetModelScriptClass(), sheet);
    // Wrappers do not keep their models: the test does.
    auto bare = JXModelComponentTileSheet::create();
    auto noFrames = JXModelSpriteContainer::create();
    wrap("bare", tileSheetModelScriptClass(), bare);
    wrap("noFrames", spriteModelScriptClass(), noFrames);
    // An index outside the sheet answers null, while a missing or non-number argument throws.
    // Calling a sprite function on a tile sheet wrapper is reported like a missing model, not as a
    // type error.
    expectOutcomes({
        {"sheet.tileSize(0)", R"({"x":10,"y":11})"},
        {"sheet.tileSize(1.7)", R"({"x":20,"y":21})"},
        {"sheet.tileSize(2)", "null"},
        {"sheet.tileSize(-1)", "null"},
        {"sheet.tileSize('0')", "throws: expecting 1 argument - index"},
        {"sheet.tileSize()", "throws: expecting 1 argument - index"},
        {"sheet.padding()", "5"},
        {"[sheet.texture() instanceof SpriteModel, sheet.texture().size()]", R"([true,{"x":8,"y":9}])"},
        {"bare.texture()", "null"},
        {"bare.tileSize(0)", "null"},
        {"noFrames.size()", R"({"x":0,"y":0})"},
        {"noFrames.size(1)", "throws: expecting 0 arguments"},
        {"SpriteModel.prototype.size.call(sheet)", "throws: null reference"},
    });
}

TEST_F(ModelWrapperTest, EntityModelsReadAndChangeTheirModel)
{
    auto scene = JXModelScene::create();
    auto parent = JXModelEntityAsset::create();
    auto child = JXModelEntityAsset::create();
    scene->addChild(parent);
    parent->addChild(child);
    // A child that is no entity: children() leaves it out, so the parent counts 1 child, just as
    // parents() leaves out the scene.
    parent->addChild(JXModelAsset::create());
    // Scripts see the id as unsigned 32 bits: 4294967296 - 16 = 4294967280.
    child->setId(-16);  // 0xFFFFFFF0
    child->setPosition(fw::Vec3(1, 2, 3));
    wrap("parent", entityModelScriptClass(), parent);
    wrap("child", entityModelScriptClass(), child);
    expectOutcomes({
        {"parent.parents()", "[]"},
        {"child.parents().map(function (m) { return m.children().length; })", "[1]"},
        {"parent.children().map(function (m) { return m.id(); })", "[4294967280]"},
        {"child.id()", "4294967280"},
        {"child.position()", R"({"x":1,"y":2,"z":3})"},
        {"child.setPosition(4, 5, 6)", "undefined"},
        {"child.setRotation(0, 90, 0)", "undefined"},
        {"child.setScale(2, 2, 2)", "undefined"},
        {"[child.position(), child.rotation(), child.scale()]",
         R"([{"x":4,"y":5,"z":6},{"x":0,"y":90,"z":0},{"x":2,"y":2,"z":2}])"},
        {"child.setPosition(1, 2)", "throws: expecting 3 arguments - x,y,z position"},
        {"child.setRotation(1)", "throws: expecting 3 arguments - x,y,z rotation"},
        {"child.setScale()", "throws: expecting 3 arguments - x,y,z scale"},
        {"child.setPosition(1, 'a', 2)", "throws: expecting 3 number arguments"},
        {"child.id(1)", "throws: expecting 0 arguments"},
    });
    // Read after the rejected calls: had setPosition(1, 'a', 2) stored its first number before
    // checking the second, x would be 1 here instead of 4.
    EXPECT_EQ(child->getPosition(), fw::Vec3(4, 5, 6));
}

// The setters are ordinary model changes: the entity node showing the model follows them, its
// position in scene points (x 50).
TEST_F(ModelWrapperTest, AnEntityNodeFollowsTheSettersOfItsModel)
{
    JXScreenScene3D* screen = JXScreenScene3D::create(JXModelScene::create());
    JXEntityAssetCc* entity = makeAssetEntity({}, screen);
    wrap("shown", entityModelScriptClass(), entity->getModel());
    expectOutcomes({
        {"shown.setPosition(1, 2, 3)", "undefined"},
        {"shown.setScale(2, 3, 4)", "undefined"},
    });
    // 1, 2 and 3 times 50 give 50, 100 and 150; the scale is taken over unconverted.
    EXPECT_EQ(entity->getPosition3D(), fw::Vec3(50, 100, 150));
    EXPECT_EQ(fw::Vec3(entity->getScaleX(), entity->getScaleY(), entity->getScaleZ()), fw::Vec3(2, 3, 4));
    entity->release();
    screen->release();
}

// Wrappers hold their model weakly: once the model is gone they answer "null reference".
TEST_F(ModelWrapperTest, AssetNamesAndModelsThatAreGone)
{
    auto asset = JXModelAsset::create();
    asset->setName("Hero");
    wrap("hero", assetModelScriptClass(), asset);
    auto entityModel = JXModelEntityAsset::create();
    wrap("entity", entityModelScriptClass(), entityModel);
    // Asked once while the model lives, so the later error is known to come from losing it.
    EXPECT_EQ(outcome("hero.name()"), "\"Hero\"");
    asset.reset();
    entityModel.reset();
    // A setter with valid arguments throws too instead of being ignored, and an object that merely
    // inherits from the prototype, with no model ever attached, gives the same message.
    expectOutcomes({
        {"hero.name()", "throws: null reference"},
        {"entity.position()", "throws: null reference"},
        {"entity.setScale(1, 1, 1)", "throws: null reference"},
        {"Object.create(TileSheetModel.prototype).padding()", "throws: null reference"},
    });
}

// Model objects reach the typed input of their model kind, told apart by their class: an
// "AnimationModel" with a property z is still an animation; two objects of one mesh are alike.
TEST_F(ModelWrapperTest, ModelObjectsSentAsSignalsReachTheInputOfTheirKind)
{
    auto animation = JXModelAnimation::create();
    animation->setName("Walk");
    auto mesh = JXModelMesh::create();
    mesh->setName("Rock");
    auto asset = JXModelAsset::create();
    asset->setName("Hero");
    wrap("walk", animationModelScriptClass(), animation);
    wrap("rock1", meshModelScriptClass(), mesh);
    // A second wrapper of the same mesh: another script object, yet its signal has to be recorded
    // exactly like that of rock1.
    wrap("rock2", meshModelScriptClass(), mesh);
    wrap("hero", assetModelScriptClass(), asset);
    ASSERT_TRUE(context().evaluate("walk.z = 3;"));

    auto model = JXRecordingModel::create();
    JXComponent* component = createRuntimeComponent(model);
    // The cast to a reference throws if the factory made another kind of component, so no null
    // check is needed.
    auto& recording = dynamic_cast<JXRecordingComponent&>(*component);
    for (const char* name : {"walk", "rock1", "rock2", "hero"}) {
        JSAutoRealm realm(cx(), context().getGlobalObject());
        JS::RootedValue value(cx());
        ASSERT_TRUE(JS_GetProperty(cx(), context().getGlobalObject(), name, &value));
        component->onScriptValue(nullptr, nullptr, value);
    }
    EXPECT_EQ(recording.getRecordedCalls(),
              (std::vector<std::string>{"animation ? Walk", "mesh ? Rock", "mesh ? Rock", "asset ? Hero"}));
    component->release();
}

}  // namespace
