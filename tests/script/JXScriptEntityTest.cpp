// The script class "Entity" on the player's script context against a headless 3D screen:
// identity and removal, the transform in model units with the physics rule, the bounding boxes,
// the place in the node tree, the components, the appearance of the display components, the brain
// events and every function's messages.
#include "script/fixtures/ScriptScreenSupport.h"

#include "fixtures/JXRecordingModel.h"
#include "physics3d/fixtures/JXPhysicsComponentScreen.h"

#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeBrainEvent.h"
#include "JXAttributeColor.h"
#include "JXAttributeMesh.h"
#include "JXAttributeString.h"
#include "JXAttributeSubScene.h"
#include "JXComponentAnimation.h"
#include "JXComponentAnimation3D.h"
#include "JXComponentSubScene.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCameraCc.h"
#include "JXEntityCc.h"
#include "JXModelAsset.h"
#include "JXModelAssetActor.h"
#include "JXModelBrainEvent.h"
#include "JXModelComponentAnimation.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelEntityAsset.h"
#include "JXModelMesh.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelScreen.h"
#include "JXModelSpriteContainer.h"
#include "JXModelSubScene.h"
#include "JXPScreenUi.h"
#include "JXScreenStackAccess.h"
#include "JXModelScene.h"
#include "JXScreenScene3D.h"
#include "3d/Sprite3DCache.h"
#include "base/AutoreleasePool.h"
#include "fixtures/JXRecordingComponent.h"
#include "fs/FileUtils.h"
#include "platform/3d/Scene3DSupport.h"
#include "platform/fixtures/GLTestSupport.h"
#include "render3d/fixtures/JXPackedMeshFiles.h"
#include "renderer/Renderer.h"

#include <js/Object.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using physicstest::physicsModel;
using physicstest::set;

// Objects whose finalizer counts: a callback that closes over one is collected with it.
int s_probesFinalized = 0;
// Runs in the slot for the finalizer, so the count rises when the collector frees a probe, not
// when a script drops its last reference. A test therefore has to force a collection before it
// reads the counter.
void countProbe(JS::GCContext*, JSObject*) { ++s_probesFinalized; }
// SpiderMonkey reads these entries by position: the seventh is the finalizer. An entry added or
// dropped before it would install the counter as some other hook.
const JSClassOps kProbeOps = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, countProbe, nullptr, nullptr, nullptr};
// Foreground finalization keeps the finalizer on the thread that collects, so the plain int needs
// no lock and is up to date as soon as JS_GC returns.
const JSClass kProbeClass = {"TestProbe", JSCLASS_FOREGROUND_FINALIZE, &kProbeOps, nullptr, nullptr, nullptr};

// Native behind the script function "probe". The new object goes straight into the return value
// and nothing on the C++ side keeps it, so its life depends on what the script holds.
bool makeProbe(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JSObject* probe = JS_NewObject(cx, &kProbeClass);
    // Returning false tells the engine that the call failed; the failed allocation has already
    // reported its error on the context.
    if (!probe) return false;
    args.rval().setObject(*probe);
    return true;
}

// Fixture for the entity tests. The model tree is built first with placed(), then open() makes a
// screen from it, and after that entityNamed() and the script globals reach the live entities. The
// asset's name links the three: it is the key for the C++ lookup and the name of the script
// global, so it has to be a valid JavaScript identifier.
class EntityScriptTest : public ScriptScreenTest {
protected:
    // An entity-asset model placing a new asset of that name under parent.
    std::shared_ptr<JXModelEntityAsset> placed(const std::shared_ptr<JXModel>& parent, const std::string& assetName,
                                               const std::shared_ptr<JXModelAsset>& asset = JXModelAsset::create())
    {
        // The default asset is made anew at each call, so two placed entities do not share one
        // unless a test passes the same pointer. Naming changes the asset handed in.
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
        // The entities are listed after this step, so the globals are set for what the first step
        // leaves in the screen. The zero time keeps the step from advancing anything by a time
        // span.
        screen->update(0.0f);
        withGlobal("scene", screen->getJsObject());
        for (JXEntityCc* entity : screen->getEntities()) {
            auto model = modelCast<JXModelEntityAsset>(entity->getModel());
            // Entities whose model is not an asset entity, and those without a script object, get
            // no global. A script that names one of them would fail on an undefined variable.
            if (model && entity->getJsObject()) withGlobal(model->getAsset()->getName().c_str(), entity->getJsObject());
        }
    }
    // The asset entity whose asset has that name.
    JXEntityAssetCc* entityNamed(const std::string& assetName)
    {
        for (JXEntityCc* entity : screen->getEntities()) {
            auto model = modelCast<JXModelEntityAsset>(entity->getModel());
            // The first match wins, so a test that places two assets of one name reaches just the
            // first here.
            if (model && model->getAsset()->getName() == assetName) return dynamic_cast<JXEntityAssetCc*>(entity);
        }
        // ADD_FAILURE is used because the fatal ASSERT macros return without a value and so do not
        // compile in a function that returns a pointer.
        ADD_FAILURE() << "no entity " << assetName;
        return nullptr;
    }
    // An asset holding the component models.
    static std::shared_ptr<JXModelAsset> assetOf(std::initializer_list<std::shared_ptr<JXModelComponent>> components)
    {
        // Components are added in the order of the list. Tests that index getComponents() or
        // components() count on that order.
        auto asset = JXModelAsset::create();
        for (const auto& component : components) asset->addChild(component);
        return asset;
    }
    // Removes the entity and lets the next fixed step purge it.
    void purge(const char* global)
    {
        // The script call just asks for the removal. The step after it takes the entity out, and
        // clearing the pool drops the references still waiting there, so that the entity is gone
        // when purge returns and not at some later frame.
        ASSERT_TRUE(context().evaluate(std::string(global) + ".remove();"));
        screen->update(0.0f);
        fw::AutoreleasePool::getInstance().clear();
    }
};

}  // namespace

// Checks that scripts read and write in model units and that world positions pass correctly
// through a parent that is moved, turned and unevenly scaled. With a plain parent, a setter that
// ignored the parent's matrix would pass as well.
TEST_F(EntityScriptTest, TransformInModelUnits)
{
    auto parent = placed(sceneModel, "parent");
    parent->setPosition(fw::Vec3(1.0f, -2.0f, 0.5f));
    parent->setRotation(fw::Vec3(10.0f, 40.0f, -20.0f));
    parent->setScale(fw::Vec3(2.0f, 0.5f, 3.0f));
    placed(parent, "child");
    open();

    // Angles beyond a full turn come back reduced and with the other sign: 370 leaves 10 and reads
    // 10 - 360 = -350, -370 reads 350, and 720 leaves 0 and reads -360. Exactly 360 or -360 is not
    // beyond the limit and stays as it was set.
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
    // Entry 12 of the column-major matrix is the x translation. It is in scene points: 1 model
    // unit gives 50, while position() still answers 1.
    EXPECT_EQ(json("[child.position(), child.transform().arr[12]]"), "[{\"x\":1,\"y\":0,\"z\":0},50]");

    // The world position has to be turned into a local one through the inverse of the parent's
    // matrix and back again for reading, hence the tolerance instead of an exact comparison.
    ASSERT_TRUE(context().evaluate("child.setWorldPosition(1, 2, 3); var w = child.worldPosition();"));
    EXPECT_NEAR(number("w.x"), 1.0, 1e-4);
    EXPECT_NEAR(number("w.y"), 2.0, 1e-4);
    EXPECT_NEAR(number("w.z"), 3.0, 1e-4);
    // This setter checks how many arguments it gets but not their kind. The text 'a' is accepted
    // and x ends at 0, not at the 1 the parent was placed at.
    ASSERT_TRUE(context().evaluate("parent.setWorldPosition('a', 2, 3);"));
    EXPECT_NEAR(number("parent.worldPosition().x"), 0.0, 1e-4);

    ASSERT_TRUE(context().evaluate("child.setScale(1, 2, 3);"));
    EXPECT_EQ(json("child.scale()"), "{\"x\":1,\"y\":2,\"z\":3}");
    // An object passes the kind check but this one cannot be read as a quaternion. The call must
    // throw before it touches the node, so the angles are compared with a copy taken beforehand.
    ASSERT_TRUE(context().evaluate("var before = child.rotation();"));
    EXPECT_EQ(outcome("child.setRotationQuat({x: NaN})"), "throws: parsing arguments error");
    EXPECT_EQ(json("[child.rotation().x === before.x, child.rotation().z === before.z]"), "[true,true]");
    // An empty object gets past the kind check, which has its own message ("expecting Mat4
    // argument"), and fails one stage later when its content is read.
    EXPECT_EQ(outcome("child.setAdditionalTransform({})"), "throws: input is not Mat4");
}

// Follows one entity from lookup to removal. Removal has two stages: remove() marks the entity,
// and the next step purges it, after which the script object lives on without an engine object
// behind it.
TEST_F(EntityScriptTest, IdentityRemovalAndForceInit)
{
    auto hero = JXModelAssetActor::create();
    // The actor asset is registered with the controller so that scene.createGlobal('Hero') further
    // down can find it by name.
    JXModelController::getInstance()->addModel(hero);
    placed(sceneModel, "Hero", hero);
    placed(sceneModel, "crate");
    placed(sceneModel, "unsaved")->setId(-1);
    open();
    EXPECT_EQ(json("[Hero.name(), Hero.isCharacter(), crate.isCharacter(), crate.model().id() === crate.id()]"),
              "[\"Hero\",true,false,true]");
    // The id is handed to scripts as an unsigned 32-bit number, so -1 reads as 2^32 - 1 =
    // 4294967295.
    EXPECT_EQ(json("unsaved.id()"), "4294967295");

    logLines.clear();
    // The callback throws on purpose. It stays registered until the removal below, which has to go
    // through in spite of it.
    EXPECT_EQ(outcome("crate.addRemoveCallback(function () { throw 1; })"), "undefined");
    // For these four values the call neither returns nor throws: the script simply ends. The check
    // after the loop shows that nothing is logged about it either.
    for (const char* zero : {"0", "null", "undefined", "false"}) {
        EXPECT_EQ(outcome(std::string("crate.addRemoveCallback(") + zero + ")"), "(script stopped)") << zero;
    }
    EXPECT_TRUE(logLines.empty());

    ASSERT_TRUE(context().evaluate("crate.remove();"));
    // Still false here, because remove() alone does not take the entity away. Scripts may go on
    // using it until the next step.
    EXPECT_EQ(json("crate.isRemoved()"), "false");
    screen->update(0.0f);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(json("crate.isRemoved()"), "true");
    // A sample of getters, setters and tree functions: with the engine entity gone each has to
    // answer with an exception and must not follow a stale pointer.
    for (const char* call : {"id()", "position()", "setPosition(1, 2, 3)", "addChild(Hero)", "children()", "remove()"}) {
        EXPECT_EQ(outcome(std::string("crate.") + call), "throws: null reference") << call;
    }

    // The second forceInit() must change nothing. Nothing may be left waiting for a parent, and
    // the scene must count two characters, the placed Hero and the made one, not three.
    ASSERT_TRUE(context().evaluate("var made = scene.createGlobal('Hero'); made.forceInit(); made.forceInit();"));
    EXPECT_TRUE(screen->getPendingParenting().empty());
    EXPECT_EQ(json("scene.characters().length"), "2");
}

// addChild keeps the child's place in the world; itself and its own ancestors are refused, the
// tree stays as it was and the next visit runs.
TEST_F(EntityScriptTest, HierarchyAndReparenting)
{
    // The top entity is moved and turned so that leaf has a world transform of its own. Were it
    // the identity, addChild could keep the child's local position unchanged and still pass the
    // world position check.
    auto grand = placed(sceneModel, "grand");
    grand->setPosition(fw::Vec3(3.0f, 0.0f, 0.0f));
    grand->setRotation(fw::Vec3(0.0f, 90.0f, 0.0f));
    auto middle = placed(grand, "middle");
    placed(middle, "leaf");
    // The label is a child of middle in the model, yet children() below has length 1: it lists the
    // asset entity and leaves the label out.
    middle->addChild(JXModelEntityLabel::create());
    auto other = placed(sceneModel, "other");
    other->setPosition(fw::Vec3(0.0f, 1.0f, 2.0f));
    open();

    // An entity placed directly in the scene reports null as its parent, not the scene. Comparing
    // with === also shows that an entity keeps one script object, whichever way it is reached.
    EXPECT_EQ(json("[grand.parent(), middle.parent() === grand, middle.children().length, middle.children()[0] === leaf,"
                   " middle.linkedEntities()]"),
              "[null,true,1,true,[]]");
    // The entity itself, its parent and its grandparent: each would close a loop in the tree. The
    // message is compared letter for letter, spelling included.
    for (const char* call : {"leaf.addChild(leaf)", "leaf.addChild(middle)", "leaf.addChild(grand)"}) {
        EXPECT_EQ(outcome(call), "throws: self paranting is not allowed") << call;
    }
    EXPECT_EQ(outcome("leaf.addChild(null)"), "throws: expecting entity argument");
    // The refused calls must not have detached anything before they threw.
    EXPECT_EQ(json("[leaf.parent() === middle, middle.parent() === grand]"), "[true,true]");

    // The position is taken before and after as separate values, since other changes its parent
    // from the scene to the moved and turned leaf. Its local position has to change for the world
    // position to stay.
    ASSERT_TRUE(context().evaluate("var before = other.worldPosition(); leaf.addChild(other);"
                                   " var after = other.worldPosition();"));
    EXPECT_EQ(json("other.parent() === leaf"), "true");
    for (const char* axis : {"x", "y", "z"}) {
        EXPECT_NEAR(number(std::string("after.") + axis), number(std::string("before.") + axis), 1e-4) << axis;
    }
    // Visibility is the node's own flag: hiding leaf leaves its ancestor grand visible.
    ASSERT_TRUE(context().evaluate("leaf.setVisible(false);"));
    EXPECT_EQ(json("[leaf.isVisible(), grand.isVisible(), grand.globalDepth()]"), "[false,true,0]");
    // A visit walks down through the children, so a loop left behind by a refused addChild would
    // recurse without end here.
    screen->visit(fw::Director::getInstance()->getRenderer(), fw::Mat4::IDENTITY, 0);
    fw::Director::getInstance()->getRenderer()->render();  // drawn and emptied before the screen goes
}

// The transform setters move a dynamic body with its node and keep its velocity; static and
// kinematic bodies stay where they were, and setScale never reaches the body.
TEST_F(EntityScriptTest, DynamicBodiesFollowTheTransformSetters)
{
    // The kind serves as the asset's name too, so the script globals are called kStatic,
    // kKinematic and kDynamic.
    for (const char* kind : {"kStatic", "kKinematic", "kDynamic"}) {
        placed(sceneModel, kind, assetOf({physicsModel(kind)}));
    }
    open();

    for (const char* kind : {"kStatic", "kKinematic", "kDynamic"}) {
        SCOPED_TRACE(kind);
        btRigidBody* body = entityNamed(kind)->getPhysicsComponent()->getRigidBody();
        ASSERT_NE(body, nullptr);
        // A velocity that none of the setters would produce by itself. It is compared after the
        // last setter, so one check covers the position, rotation, world position and scale calls
        // together.
        body->setLinearVelocity(btVector3(0, 3, 0));
        const btVector3 shapeScale = body->getCollisionShape()->getLocalScaling();
        const bool follows = std::string(kind) == "kDynamic";

        ASSERT_TRUE(context().evaluate(std::string(kind) + ".setPosition(1, 2, 3);"));
        const btVector3 origin = body->getWorldTransform().getOrigin();
        // Both directions are tested at once: the dynamic body must be at the target and the
        // others must not. Small whole numbers are exact in floating point, so == is fine, and
        // they show that the body uses model units without the factor 50.
        EXPECT_EQ(origin.x() == 1 && origin.y() == 2 && origin.z() == 3, follows)
            << origin.x() << " " << origin.y() << " " << origin.z();
        // The node itself moves for each kind of body; the difference lies just in whether the
        // body goes along.
        EXPECT_EQ(json(std::string(kind) + ".position()"), "{\"x\":1,\"y\":2,\"z\":3}");

        ASSERT_TRUE(context().evaluate(std::string(kind) + ".setRotation(0, 90, 0);"));
        // A quarter turn about one axis has a rotation angle of half pi. A body that did not
        // follow is still unturned, with angle 0.
        EXPECT_EQ(std::abs(body->getWorldTransform().getRotation().getAngle() - SIMD_HALF_PI) < 1e-4, follows);
        ASSERT_TRUE(context().evaluate(std::string(kind) + ".setWorldPosition(0, 1, 0);"));
        // The dynamic body stood at y = 2 after setPosition, and the other two are still at 0, so
        // y = 1 can come from this call alone.
        EXPECT_EQ(body->getWorldTransform().getOrigin().y() == 1, follows);

        ASSERT_TRUE(context().evaluate(std::string(kind) + ".setScale(2, 2, 2);"));
        EXPECT_EQ(body->getCollisionShape()->getLocalScaling(), shapeScale);
        EXPECT_EQ(body->getLinearVelocity(), btVector3(0, 3, 0));
    }

    // NaN: a node without a dynamic body takes it; a dynamic body keeps its last pose and its node
    // reads that back. The screen then steps and draws.
    btRigidBody* body = entityNamed("kDynamic")->getPhysicsComponent()->getRigidBody();
    // A copy, not a reference into the body, as it has to survive the calls below. After the loop
    // above it holds (0, 1, 0).
    const btVector3 before = body->getWorldTransform().getOrigin();
    for (const char* kind : {"kStatic", "kDynamic"}) {
        // NaN goes into a different component in each call, so a check of x alone would not be
        // enough to keep the dynamic body clean of it.
        ASSERT_TRUE(context().evaluate(std::string(kind) + ".setPosition(NaN, 0, 0); " + kind + ".setRotation(0, NaN, 0); " +
                                       kind + ".setWorldPosition(1, NaN, 3);"));
    }
    // The shared tail of two scripts: each puts a position and a rotation into an array and asks
    // whether the six numbers are finite. One NaN makes the answer false.
    const char* finite = ".rotation()].every(function (v) { return isFinite(v.x) && isFinite(v.y) && isFinite(v.z); })";
    EXPECT_EQ(json(std::string("[kStatic.position(), kStatic") + finite), "false");
    EXPECT_EQ(json(std::string("[kDynamic.position(), kDynamic") + finite), "true");
    EXPECT_EQ(body->getWorldTransform().getOrigin(), before);
    // A step with real time, so that the physics world also runs next to a node whose transform
    // holds NaN.
    screen->update(physicstest::kDt);
    screen->visit(fw::Director::getInstance()->getRenderer(), fw::Mat4::IDENTITY, 0);
    fw::Director::getInstance()->getRenderer()->render();  // drawn and emptied before the screen goes
    EXPECT_TRUE(std::isfinite(body->getWorldTransform().getOrigin().x()));
}

// Walks through lookup, creation and removal of components. The counts build on each other: 2 from
// the asset, 3 with the model made by script, 4 with the sensor, and 3 again after the removal.
TEST_F(EntityScriptTest, ComponentsByNameCreatedAndRemoved)
{
    auto delay = JXRecordingModel::create();
    delay->setName("wait");
    placed(sceneModel, "crate", assetOf({physicsModel("kStatic"), delay}));
    placed(sceneModel, "bare");
    open();

    // The physics component comes first because the asset lists it first. An unknown name gives
    // null and not an exception, and so does physics() on an entity without a body.
    EXPECT_EQ(json("[crate.component('wait') !== null, crate.component('nothing'), crate.components().length,"
                   " crate.components()[1] === crate.component('wait'), crate.physics() === crate.components()[0],"
                   " bare.physics(), bare.components()]"),
              "[true,null,2,true,true,null,[]]");

    ASSERT_TRUE(context().evaluate("var made = crate.createComponent('3D Model', 'hull');"));
    // The made component is found by its type name '3D Model', and the name 'hull' finds nothing.
    // 'Light' is not created: the answer is null and the count stays at 3.
    EXPECT_EQ(json("[made !== null, crate.component('3D Model') === made, crate.component('hull'),"
                   " crate.createComponent('Light', 'x'), crate.components().length]"),
              "[true,true,null,null,3]");
    auto* created = dynamic_cast<JXComponentAnimation3D*>(entityNamed("crate")->getComponentByName("3D Model"));
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->isActive()) << "initialised and started at once";

    // The physics component's own object is not among the component classes it takes.
    EXPECT_EQ(outcome("bare.removeComponent(crate.component('wait'))"), "undefined");
    for (const char* notComponent : {"crate.physics()", "crate", "5", "{}", "null"}) {
        EXPECT_EQ(outcome(std::string("crate.removeComponent(") + notComponent + ")"),
                  "throws: expecting component argument")
            << notComponent;
    }
    // A collision component the entity made is not of those classes either: it stays.
    ASSERT_TRUE(context().evaluate("var sensor = crate.createComponent('If Collide', 'sensor');"));
    EXPECT_EQ(json("sensor instanceof ComponentCollision"), "true");
    EXPECT_EQ(outcome("crate.removeComponent(sensor)"), "throws: expecting component argument");
    // After the call the component is given a step and a cleared pool before it is looked for, as
    // with the removal of an entity.
    ASSERT_TRUE(context().evaluate("crate.removeComponent(made);"));
    screen->update(0.0f);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(json("[crate.component('3D Model'), crate.components().length, crate.physics() !== null]"),
              "[null,3,true]");
}

TEST_F(EntityScriptTest, LevelSectorAndName)
{
    placed(sceneModel, "crate");
    open();
    // The section id is set from C++ so that the script object has a known value to carry; the end
    // of the test reads it back from the object itself.
    entityNamed("crate")->setLevelSectionId(7);
    ASSERT_TRUE(context().evaluate("var sector = crate.level();"));
    // Two calls give two different objects, so scripts cannot compare sectors with ===.
    EXPECT_EQ(json("[sector instanceof LevelSector, sector !== crate.level(), crate.levelName()]"), "[true,true,\"\"]");
    // Access to the global object from C++ has to happen inside its realm, and the value is rooted
    // because reading a property may allocate and so may collect.
    JSAutoRealm realm(cx(), context().getGlobalObject());
    JS::RootedValue sector(cx());
    ASSERT_TRUE(JS_GetProperty(cx(), context().getGlobalObject(), "sector", &sector));
    // The sector object keeps the section id in its first reserved slot, which script code cannot
    // see.
    const JS::Value id = JS::GetReservedSlot(&sector.toObject(), 0);
    EXPECT_TRUE(id.isNumber() && id.toNumber() == 7.0);
}

namespace {

// Entities showing packed cube meshes: the mesh files and the probe material shaders in a folder
// of their own on the search path.
class EntityMeshScriptTest : public EntityScriptTest {
protected:
    // Prepares the files before a test opens its screen. The meshes themselves are written later,
    // one for each cube() call.
    void SetUp() override
    {
        EntityScriptTest::SetUp();
        // A skip in the base class returns from that function alone. Without this check the rest
        // would run on a fixture that was not set up.
        if (IsSkipped()) return;
        // The cache is shared by the whole process, while mesh ids start at 40 again in each test.
        // An entry left from an earlier test could be taken for a new cube of the same file name.
        fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
        for (const char* folder : {"data/meshes", "data/shaders"}) std::filesystem::create_directories(files.file(folder));
        // The probe shaders are stored under the name of the generic material, so a lookup by that
        // relative name can find them in this folder.
        write("data/shaders/JXGeneric.vsh", fwtest::shaderText("material_probe.vsh"));
        write("data/shaders/JXGeneric.fsh", fwtest::shaderText("material_probe.fsh"));
        fw::FileUtils::getInstance()->addSearchPath(files.file(""));
    }
    void TearDown() override
    {
        // The base class goes first, so that what it tears down is finished with the mesh data
        // before the cache lets go of it.
        EntityScriptTest::TearDown();
        fw::Sprite3DCache::getInstance()->removeAllSprite3DData();
    }
    void write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps the bytes as they are on each platform. The folder must exist already,
        // since a stream creates files but not directories; SetUp makes both folders. The
        // temporary stream closes the file at the end of the statement, before anything reads it.
        std::ofstream(files.file(name), std::ios::binary) << bytes;
    }
    // A "3D Model" component model showing a cube of that half size (model units) in that colour.
    std::shared_ptr<JXModelComponentAnimation3D> cube(float half, const fw::Color4F& color = fw::Color4F(255, 255, 255, 255))
    {
        // The file name is built from the model's id and its extension, for example
        // JXModelMesh_ID40.pack_mesh for the first cube. Id, "Extension" and name have to agree,
        // or the mesh is not found.
        const int id = nextMeshId++;
        auto mesh = JXModelMesh::create();
        mesh->setId(id);
        mesh->getAttribute<JXAttributeString>("Extension")->setValue("pack_mesh");
        write("data/meshes/JXModelMesh_ID" + std::to_string(id) + ".pack_mesh", meshfile::packed(meshfile::cube(half)));
        auto model = JXModelComponentAnimation3D::create();
        model->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
        model->getAttribute<JXAttributeColor>("Color")->setValue(color);
        model->getMesh()->setValue(mesh);
        return model;
    }
    // The numbers of the expressions, each within float precision of its value.
    void expectNumbers(std::initializer_list<std::pair<const char*, double>> expected)
    {
        // The expression is added to the message, since a failure inside this helper would
        // otherwise not tell which entry was wrong.
        for (const auto& [expression, value] : expected) EXPECT_NEAR(number(expression), value, 1e-4) << expression;
    }

    fwtest::TempDir files;
    int nextMeshId = 40;
};

}  // namespace

// Boxes in model units: an entity at 100 scene points with a cube of half size 1, an entity
// without display components (the empty box), and a turned entity under a turned parent, whose
// world box is re-fitted at each ancestor while its oriented box keeps the cube's extents.
TEST_F(EntityMeshScriptTest, BoundingBoxesInModelUnits)
{
    // Position 2 in model units is the 100 scene points of the comment above (2 * 50). With half
    // size 1 the box then runs from 2 - 1 = 1 to 2 + 1 = 3 along x.
    placed(sceneModel, "crate", assetOf({cube(1.0f)}))->setPosition(fw::Vec3(2.0f, 0.0f, 0.0f));
    placed(sceneModel, "bare", assetOf({JXRecordingModel::create()}));
    // This entity shows nothing; it contributes its position and its 45 degrees to the child.
    auto turned = placed(sceneModel, "turned");
    turned->setPosition(fw::Vec3(2.0f, 0.0f, 0.0f));
    turned->setRotation(fw::Vec3(0.0f, 0.0f, 45.0f));
    placed(turned, "spun", assetOf({cube(1.0f)}))->setRotation(fw::Vec3(0.0f, 0.0f, 45.0f));
    open();

    expectNumbers({{"crate.localAABB().min.x", -1}, {"crate.localAABB().max.z", 1},
                   {"crate.transformedAABB().min.x", 1}, {"crate.transformedAABB().max.x", 3},
                   {"crate.worldAABB().min.x", 1}, {"crate.worldAABB().min.y", -1}, {"crate.worldAABB().min.z", -1},
                   {"crate.worldAABB().max.x", 3}, {"crate.worldAABB().max.y", 1}, {"crate.worldAABB().max.z", 1},
                   {"crate.transformedOBB().center.x", 2}, {"crate.worldOBB().center.x", 2},
                   {"crate.worldOBB().extents.y", 1}, {"crate.worldOBB().xAxis.x", 1}});
    EXPECT_EQ(json("[crate.worldAABB() instanceof JSAABB, crate.worldOBB() instanceof JSOBB]"), "[true,true]");

    // A minimum above the maximum marks the empty box. It must come through the transforms
    // unchanged: pushing its corners through a matrix and fitting a new box could turn it into a
    // real one.
    for (const char* box : {"localAABB", "transformedAABB", "worldAABB"}) {
        EXPECT_EQ(json(std::string("[bare.") + box + "().min.x > bare." + box + "().max.x, bare." + box +
                       "().min.x === bare.localAABB().min.x]"),
                  "[true,true]")
            << box;
    }

    // Turned by 45 degrees, the cube reaches sqrt(2) along x. The parent turns that fitted box by
    // another 45 degrees, which gives sqrt(2) * sqrt(2) = 2, so around x = 2 the world box runs
    // from 0 to 4. Fitting the cube directly after the full 90 degrees would give 1 to 3. The
    // oriented box is not re-fitted: its extent stays 1 and its x axis points along y.
    const double diagonal = std::sqrt(2.0);
    expectNumbers({{"spun.transformedAABB().max.x", diagonal}, {"spun.transformedAABB().max.z", 1},
                   {"spun.worldAABB().min.x", 0}, {"spun.worldAABB().max.x", 4}, {"spun.worldAABB().max.y", 2},
                   {"spun.worldOBB().center.x", 2}, {"spun.worldOBB().extents.x", 1},
                   {"spun.worldOBB().xAxis.x", 0}, {"spun.worldOBB().xAxis.y", 1}});
}

// setColor and setOpacity reach every display component in their order; color reads the first
// 3D model, truncated; texture and shadows go to the 3D models.
TEST_F(EntityMeshScriptTest, AppearanceOfTheDisplayComponents)
{
    // The sub-scene shows one entity with a cube of its own.
    auto subSceneModel = JXModelComponentSubScene::create();
    auto shown = JXModelSubScene::create();
    auto shownEntity = JXModelEntityAsset::create();
    shownEntity->setAsset(assetOf({cube(0.25f)}));
    shown->addChild(shownEntity);
    subSceneModel->getAttribute<JXAttributeSubScene>("Scene")->setValue(shown);
    // The order matters: the 2D animation and the sub-scene are fetched by index 1 and 2 below.
    // The two 3D models stand at both ends with different colours, so it shows which of them
    // color() reads and that setters get past the components between them.
    placed(sceneModel, "painted",
           assetOf({cube(1.0f, fw::Color4F(10.7f, 20.2f, 30.9f, 255)), JXModelComponentAnimation::create(),
                    subSceneModel, cube(0.5f, fw::Color4F(1, 2, 3, 4))}));
    // This entity has a 3D model and nothing else, so setOpacity can succeed here; on painted it
    // ends in an exception.
    placed(sceneModel, "plain", assetOf({cube(1.0f, fw::Color4F(10, 20, 30, 255))}));
    placed(sceneModel, "bare");
    // The container is registered with the controller because setTexture looks its argument up by
    // name.
    auto wood = JXModelSpriteContainer::create();
    wood->setName("wood");
    JXModelController::getInstance()->addModel(wood);
    open();
    JXEntityAssetCc* painted = entityNamed("painted");
    const std::vector<JXComponentAnimation3D*> meshes = painted->getAnimation3DComponents();
    // The cube inside the sub-scene is not counted among the entity's own 3D models; it is reached
    // through the sub-scene component.
    ASSERT_EQ(meshes.size(), 2u);
    auto* animation = dynamic_cast<JXComponentAnimation*>(painted->getComponents()[1]);
    auto* subScene = dynamic_cast<JXComponentSubScene*>(painted->getComponents()[2]);
    ASSERT_TRUE(animation && subScene);
    ASSERT_EQ(subScene->getMeshComponents().size(), 1u);
    const JXComponentAnimation3D* subSceneMesh = subScene->getMeshComponents()[0];

    // The fractions are cut off, not rounded: 30.9 reads 30. An entity with nothing to show
    // answers opaque white.
    EXPECT_EQ(json("[painted.color(), bare.color()]"),
              "[{\"r\":10,\"g\":20,\"b\":30,\"a\":255},{\"r\":255,\"g\":255,\"b\":255,\"a\":255}]");

    // Without a fourth argument alpha becomes 255 and is not left alone: the last 3D model starts
    // with alpha 4 and has to end at 255 too.
    const struct {
        const char* call;
        float alpha;
    } colours[] = {
        {"painted.setColor(255, 0, 0)", 255.0f},
        {"painted.setColor(255, 0, 0, 128)", 128.0f},
    };
    for (const auto& c : colours) {
        ASSERT_EQ(outcome(c.call), "undefined") << c.call;
        for (const JXComponentAnimation3D* mesh : meshes) EXPECT_EQ(mesh->getColor(), fw::Color4F(255, 0, 0, c.alpha)) << c.call;
        EXPECT_EQ(animation->getColor(), fw::Color4F(255, 0, 0, c.alpha)) << c.call;
        EXPECT_EQ(subSceneMesh->getColor(), fw::Color4F(255, 0, 0, c.alpha)) << c.call;
    }

    ASSERT_EQ(outcome("plain.setOpacity(0.5)"), "undefined");
    // Opacity runs from 0 to 1 and is stored as alpha 0.5 * 255 = 127.5, with the other channels
    // untouched. The script reads the truncated 127.
    EXPECT_EQ(entityNamed("plain")->getFirstAnimation3DComponent()->getColor(), fw::Color4F(10, 20, 30, 127.5f));
    EXPECT_EQ(json("plain.color()"), "{\"r\":10,\"g\":20,\"b\":30,\"a\":127}");
    // The 2D animation has no animation node: the error comes after both 3D models changed.
    EXPECT_EQ(outcome("painted.setOpacity(0.2)"), "throws: setOpacity error: Animation Node has no Animation asset.");
    // 0.2 * 255 = 51 on both models, although the second one comes after the failing animation in
    // the component list. A caller that catches the exception therefore finds the entity partly
    // changed.
    for (const JXComponentAnimation3D* mesh : meshes) EXPECT_FLOAT_EQ(mesh->getColor().a, 51.0f);

    // The first 3D model alone takes the texture. The unknown name 'none' neither throws nor
    // removes the texture set just before, and bare has no model to take one.
    ASSERT_TRUE(context().evaluate("painted.setTexture('wood'); painted.setTexture('none'); bare.setTexture('wood');"
                                   " painted.setCastShadows(false); painted.setReceiveShadows(false);"));
    EXPECT_TRUE(meshes[0]->getMaterialFeatures().texture);
    EXPECT_FALSE(meshes[1]->getMaterialFeatures().texture);
    for (const JXComponentAnimation3D* mesh : meshes) {
        EXPECT_FALSE(mesh->isCastShadow());
        EXPECT_FALSE(mesh->isReceiveShadows());
    }
    ASSERT_TRUE(context().evaluate("painted.setReceiveShadows(true);"));
    EXPECT_TRUE(meshes[1]->isReceiveShadows());
    EXPECT_FALSE(meshes[1]->isCastShadow()) << "the cast flag is its own";
    // Channels a script set outside the byte range read back at its ends; NaN reads 0.
    ASSERT_TRUE(context().evaluate("painted.setColor(300.5, -5, NaN, 1e10);"));
    EXPECT_EQ(json("painted.color()"), "{\"r\":255,\"g\":0,\"b\":0,\"a\":255}");
    // With no display component there is nothing to change, and the calls end quietly instead of
    // throwing.
    EXPECT_EQ(outcome("bare.setColor(1, 2, 3, 4)"), "undefined");
    EXPECT_EQ(outcome("bare.setOpacity(0)"), "undefined");
}

// setGlobalDepth acts only on an entity of a 3D screen whose scene has both "Essential Mode" and
// "2D Mode" on; elsewhere globalDepth keeps its value.
TEST_F(EntityScriptTest, GlobalDepthOnlyInAnEssential2DScene)
{
    placed(sceneModel, "crate");
    const struct {
        bool essential;
        bool twoD;
        const char* depth;
    } modes[] = {{false, false, "0"}, {true, false, "0"}, {false, true, "0"}, {true, true, "3"}};
    // A new screen is opened for each pair of modes. The old one is released and the pool cleared
    // first, and both attributes are set before the new screen is made from the model. open() then
    // points the global "crate" at the new entity.
    for (const auto& mode : modes) {
        SCOPED_TRACE(std::to_string(mode.essential) + " " + std::to_string(mode.twoD));
        if (screen) screen->release();
        fw::AutoreleasePool::getInstance().clear();
        sceneModel->getAttribute<JXAttributeBool>("Essential Mode")->setValue(mode.essential);
        sceneModel->getAttribute<JXAttributeBool>("2D Mode")->setValue(mode.twoD);
        open();
        ASSERT_EQ(outcome("crate.setGlobalDepth(3)"), "undefined");
        EXPECT_EQ(json("crate.globalDepth()"), mode.depth);
    }

    auto proxy = JXModelObjectEntityProxy::create();
    placed(proxy, "shown");
    // A proxy entity is made directly and belongs to no 3D screen. The test holds the reference to
    // it and gives it back at the end.
    JXEntityAssetCc* shown = JXEntityAssetCc::createForProxy(proxy, nullptr);
    withGlobal("shown", shown->getJsObject());
    // Compared with the value read before the call, so the test does not depend on what depth such
    // an entity starts with.
    ASSERT_TRUE(context().evaluate("var before = shown.globalDepth(); shown.setGlobalDepth(7);"));
    EXPECT_EQ(json("shown.globalDepth() === before"), "true") << "no 3D screen";
    shown->release();
}

namespace {

// An entity whose physics model has the brain events Jump (self-interruptible, so it may start
// again and again) and Hit, their ports linked to a recording receiver; and one without physics.
class EntityBrainEventTest : public EntityScriptTest {
protected:
    // Builds the hero and opens the screen, so the tests of this fixture start with live entities.
    // The fatal checks here keep a test body from running on a half-built scene.
    void SetUp() override
    {
        EntityScriptTest::SetUp();
        if (IsSkipped()) return;
        auto physics = physicsModel("kNone");
        receiverModel = JXRecordingModel::create();
        for (const char* name : {"Jump", "Hit"}) {
            // The event has to be a child of the physics model first: the next line fetches the
            // port by the event's name and links it to an input of the same name on the receiver.
            physics->addChild(physicstest::namedBrainEvent(name));
            physicstest::linkToNewInput(physics->getAttribute(name), *receiverModel, name);
        }
        // Without this, setting 'Jump' again while it is the current event would not start it
        // anew, and the callback tests repeat exactly that call.
        set<JXAttributeBool>(physics->getBrainEventComponent("Jump"), "Self-Interruptible", true);
        placed(sceneModel, "hero", assetOf({physics, receiverModel}));
        placed(sceneModel, "bare");
        open();
        ASSERT_TRUE(json("hero.hasEvent('Jump')") == "true");
        defineNative("probe", makeProbe);
    }
    // The signals the receiver got since the last call.
    std::vector<std::string> signals()
    {
        auto* receiver = dynamic_cast<JXRecordingComponent*>(
            entityNamed("hero")->getComponentByModel(receiverModel.get()));
        std::vector<std::string> fresh;
        const auto& calls = receiver->getRecordedCalls();
        // The position is kept between calls, so each call returns what was added since the one
        // before. Calling it and ignoring the result discards earlier signals.
        for (; seen < calls.size(); ++seen) {
            // A signal is recorded as type, port and value with spaces between them, such as
            // "float Hit 3". Records without a space are other calls and are passed over.
            if (calls[seen].find(' ') != std::string::npos) fresh.push_back(calls[seen]);
        }
        return fresh;
    }

    std::shared_ptr<JXRecordingModel> receiverModel;
    std::size_t seen = 0;
};

}  // namespace

TEST_F(EntityBrainEventTest, SetEventSendsTheValueOnItsPort)
{
    // Drops whatever opening the screen has sent, so the first row sees its own signals alone.
    signals();
    // The rows build on each other, as the current event carries over. A start sends on both
    // ports, in port order: the started event sends its value, or true if none is given, and the
    // other sends false. The value keeps its kind: a number goes out as float, text as string. An
    // unknown event sends nothing and leaves 'Hit' current.
    const struct {
        const char* call;
        std::vector<std::string> sent;
        const char* current;
    } cases[] = {
        {"hero.setEvent('Jump')", {"bool Jump true", "bool Hit false"}, "Jump"},
        {"hero.setEvent('Hit', 3)", {"bool Jump false", "float Hit 3"}, "Hit"},
        {"hero.setEvent('Jump', true)", {"bool Jump true", "bool Hit false"}, "Jump"},
        {"hero.setEvent('Hit', 'go')", {"bool Jump false", "string Hit go"}, "Hit"},
        {"hero.setEvent('nothing', 1)", {}, "Hit"},
        {"hero.setEvent('nothing')", {}, "Hit"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(c.call), "undefined") << c.call;
        EXPECT_EQ(signals(), c.sent) << c.call;
        EXPECT_EQ(json("hero.currentEvent()"), std::string("\"") + c.current + "\"") << c.call;
    }
    // Event names are matched with their case, so 'jump' is not 'Jump'.
    EXPECT_EQ(json("[hero.hasEvent('Hit'), hero.hasEvent('nothing'), hero.hasEvent('jump')]"), "[true,false,false]");
    // An undefined inside an array is printed as null in JSON, so the null entries mean that no
    // usable answer came back. Without physics these calls do nothing and do not throw.
    EXPECT_EQ(json("[bare.setEvent('Jump'), bare.setEvent('Jump', 1), bare.hasEvent('Jump'), bare.currentEvent(),"
                   " bare.addBrainEventCallback('Jump', function () {}), bare.removeBrainEventCallback('Jump')]"),
              "[null,null,null,\"\",null,null]");
}

// The callback's result decides whether its event starts; a throw is logged and vetoes.
TEST_F(EntityBrainEventTest, CallbackAnswersLetTheEventStartOrVetoIt)
{
    // Nearly JavaScript truthiness, but not quite: undefined, null, false, 0 and NaN veto, while
    // the empty string lets the event start. An empty body returns undefined and so vetoes.
    const struct {
        const char* body;
        bool starts;
    } answers[] = {
        {"return 1;", true},       {"return 0;", false},     {"", false},
        {"return '';", true},      {"return 0.5;", true},    {"return NaN;", false},
        {"return {};", true},      {"return null;", false},  {"return false;", false},
        {"return true;", true},    {"return -2;", true},     {"throw new Error('no jump');", false},
    };
    // Each round registers over the callback of the round before, so one callback answers at a
    // time. The signals and the log are emptied first, so the counts belong to this round.
    for (const auto& answer : answers) {
        signals();
        logLines.clear();
        ASSERT_TRUE(context().evaluate(std::string("hero.addBrainEventCallback('Jump', function () { ") + answer.body +
                                       " }); hero.setEvent('Jump');"));
        // A start shows as two signals, one on each linked port; a veto must send nothing, not
        // even the false for the other event.
        EXPECT_EQ(signals().size(), answer.starts ? 2u : 0u) << answer.body;
        const bool throws = std::string(answer.body).find("throw") != std::string::npos;
        EXPECT_EQ(count(logLines, "no jump"), throws ? 1 : 0)
            << answer.body;
    }

    ASSERT_TRUE(context().evaluate("hero.removeBrainEventCallback('Jump'); hero.setEvent('Jump');"));
    EXPECT_EQ(signals().size(), 2u) << "no callback: the event starts";
    // A value that is not a function is ignored without a message and must not clear the callback
    // that is already there.
    ASSERT_TRUE(context().evaluate("hero.addBrainEventCallback('Jump', function () { return 0; });"
                                   " hero.addBrainEventCallback('Jump', 5); hero.setEvent('Jump');"));
    EXPECT_EQ(signals().size(), 0u) << "5 registers nothing: the earlier callback still answers";
    // A second argument is refused, so a script cannot believe that it removes one particular
    // function; the removal goes by event name alone.
    EXPECT_EQ(outcome("hero.removeBrainEventCallback('Jump', function () {})"),
              "throws: expecting 1 argument - event name");
}

// A replaced callback and the callbacks of a removed entity drop their roots.
TEST_F(EntityBrainEventTest, CallbacksAreReleasedWhenReplacedAndWithTheirEntity)
{
    // The counter is a static that outlives a single test, so it is set back here.
    s_probesFinalized = 0;
    // The inner function holds the probe in its closure and nothing else refers to it, so the
    // probe is collected exactly when the callback itself can be.
    const char* closing = "(function () { var p = probe(); return function () { return p; }; })()";
    // Two probes are made, one for 'Jump' and one for 'Hit'. The second registration for 'Jump'
    // replaces the first, which should free one probe while 'Hit' keeps the other alive.
    ASSERT_TRUE(context().evaluate(std::string("hero.addBrainEventCallback('Jump', ") + closing + ");"
                                   " hero.addBrainEventCallback('Hit', " + closing + ");"
                                   " hero.addBrainEventCallback('Jump', function () { return true; });"));
    JS_GC(cx());
    EXPECT_EQ(s_probesFinalized, 1) << "the replaced callback";
    // The screen and the script context live on, so the second probe can be freed only if the
    // entity's end gives up its callbacks.
    purge("hero");
    JS_GC(cx());
    EXPECT_EQ(s_probesFinalized, 2) << "the callback of the removed entity";
}

// Every function's count and kind messages, checked in that order before the engine object, then
// "null reference" once the entity is gone (isRemoved answers true instead).
TEST_F(EntityScriptTest, MessagesOfEveryFunction)
{
    auto delay = JXRecordingModel::create();
    delay->setName("wait");
    placed(sceneModel, "gone");
    placed(sceneModel, "live", assetOf({delay}));
    open();
    // Lists the functions in the order they were defined, each followed by its declared argument
    // count; setColor shows 3 although it takes a fourth. A new, renamed or moved function changes
    // this text, and the count below has to follow.
    EXPECT_EQ(json("Object.keys(Object.getPrototypeOf(live)).map(function (k) { return k + live[k].length; }).join()"),
              "\"id0,component1,components0,createComponent2,removeComponent1,physics0,position0,worldPosition0,"
              "setWorldPosition3,rotation0,rotationQuat0,transform0,setAdditionalTransform1,remove0,addRemoveCallback1,"
              "setTexture1,setColor3,setOpacity1,color0,setPosition3,setRotation3,setRotationQuat1,setScale3,scale0,"
              "linkedEntities0,children0,parent0,addChild1,setAnimate1,name0,setVisible1,isVisible0,levelName0,level0,"
              "localAABB0,transformedAABB0,worldAABB0,transformedOBB0,worldOBB0,camera0,isRemoved0,setReceiveShadows1,"
              "setCastShadows1,globalDepth0,setGlobalDepth1,forceInit0,isCharacter0,model0,setEvent1,currentEvent0,"
              "hasEvent1,addBrainEventCallback2,removeBrainEventCallback1\"");
    EXPECT_EQ(json("Object.keys(Object.getPrototypeOf(live)).length"), "53");
    // The calls below go to an entity without an engine object. That fixes the order of the
    // checks: a count or kind message can appear only if it was tested before the null reference.
    purge("gone");
    // The component of the living entity serves as a good argument for removeComponent and as a
    // wrong one for addChild.
    ASSERT_TRUE(context().evaluate("var part = live.component('wait');"));

    // The functions that share one message for surplus arguments. physics, whose text ends
    // differently, and isRemoved, which does not throw on a removed entity, are checked on their
    // own below.
    const char* noArguments[] = {"id", "components", "position", "worldPosition", "rotation", "rotationQuat",
                                 "transform", "remove", "scale", "linkedEntities", "children", "parent", "name",
                                 "isVisible", "levelName", "level", "camera", "globalDepth", "forceInit", "isCharacter",
                                 "model", "currentEvent", "color", "localAABB", "transformedAABB", "worldAABB",
                                 "transformedOBB", "worldOBB"};
    for (const char* function : noArguments) {
        EXPECT_EQ(outcome(std::string("gone.") + function + "(1)"), "throws: expecting 0 arguments") << function;
        EXPECT_EQ(outcome(std::string("gone.") + function + "()"), "throws: null reference") << function;
    }
    EXPECT_EQ(outcome("gone.physics(1)"), "throws: expecting 0 arguments. ");
    EXPECT_EQ(outcome("gone.physics()"), "throws: null reference");
    EXPECT_EQ(outcome("gone.isRemoved(1)"), "throws: expecting 0 arguments");
    EXPECT_EQ(outcome("gone.isRemoved()"), "true");

    // One row for each function with arguments: a wrong count, a wrong kind and a call that passes
    // both checks. The good arguments just have to be of the right kind, since the missing entity
    // stops the call before their content matters; {} is therefore enough for a matrix.
    const struct {
        const char* function;
        const char* badCount;
        const char* countText;
        const char* badKind;  // null: the kinds are not tested
        const char* kindText;
        const char* good;
    } withArguments[] = {
        {"component", "", "expecting 1 argument - name of a component", "5", "expecting string argument", "'a'"},
        {"createComponent", "'a'", "expecting 2 arguments - type, name", "'a', 5", "expecting 2 string arguments",
         "'Light', 'x'"},
        {"removeComponent", "", "expecting 1 arguments - component", "5", "expecting component argument", "part"},
        {"setWorldPosition", "1, 2", "expecting 3 arguments - x, y, z", nullptr, nullptr, "'a', 2, 3"},
        {"setAdditionalTransform", "", "expecting 1 argument, Transformation Matrix", "5", "expecting Mat4 argument",
         "{}"},
        {"addRemoveCallback", "", "expecting 1 argument - callback function", nullptr, nullptr, "1"},
        {"setPosition", "1, 2", "expecting 3 arguments - x,y,z position", "1, '2', 3", "expecting 3 number arguments",
         "1, 2, 3"},
        {"setRotation", "1, 2, 3, 4", "expecting 3 arguments - x,y,z rotation", "1, 2, null",
         "expecting 3 number arguments", "1, 2, 3"},
        {"setRotationQuat", "", "expecting 1 argument - Quaternion", "5", "expecting Quaternion argument", "{}"},
        {"setScale", "1", "expecting 3 arguments - x,y,z scale", "true, 2, 3", "expecting 3 number arguments",
         "1, 2, 3"},
        {"addChild", "", "expecting 1 arguments - child", "part", "expecting entity argument", "live"},
        {"setAnimate", "", "expecting 1 argument - true/false", "1", "expecting boolean argument", "true"},
        {"setTexture", "", "expecting 1 argument - name of the texture", "5", "expecting string argument", "'wood'"},
        {"setColor", "1, 2", "expecting 3 (4) arguments - r,g,b (alpha optional)", "1, 2, '3'",
         "expecting number arguments", "1, 2, 3"},
        {"setColor", "1, 2, 3, 4, 5", "expecting 3 (4) arguments - r,g,b (alpha optional)", "1, 2, 3, '4'",
         "expecting number arguments", "1, 2, 3, 4"},
        {"setOpacity", "", "expecting 1 argument - alpha ", "'a'", "expecting number argument", "0.5"},
        {"setReceiveShadows", "", "expecting 1 argument - bool", "1", "expecting boolean argument", "true"},
        {"setCastShadows", "true, false", "expecting 1 argument - bool", "'on'", "expecting boolean argument", "true"},
        {"setGlobalDepth", "", "expecting 1 arguments - z", "'3'", "expecting number argument", "3"},
        {"setVisible", "true, 1", "expecting 1 argument - true/false", "'yes'", "expecting boolean argument", "true"},
        {"setEvent", "", "expecting 1 argument - string, expecting 1 optional argument", "5",
         "expecting 1 string argument", "'a', 1"},
        {"hasEvent", "'a', 'b'", "expecting 1 argument - string", "null", "expecting 1 string argument", "'a'"},
        {"addBrainEventCallback", "'a'", "expecting 2 arguments - event name and function", nullptr, nullptr,
         "5, function () {}"},
        {"removeBrainEventCallback", "'a', 'b'", "expecting 1 argument - event name", nullptr, nullptr, "'a'"},
    };
    for (const auto& row : withArguments) {
        const std::string call = std::string("gone.") + row.function;
        // The arguments are pasted into the call as text, so an empty badCount means a call
        // without any.
        EXPECT_EQ(outcome(call + "(" + row.badCount + ")"), std::string("throws: ") + row.countText) << row.function;
        if (row.badKind) {
            EXPECT_EQ(outcome(call + "(" + row.badKind + ")"), std::string("throws: ") + row.kindText) << row.function;
        }
        EXPECT_EQ(outcome(call + "(" + row.good + ")"), "throws: null reference") << row.function;
    }
    // setEvent takes one or two arguments; its row tests none, and this tests one too many.
    EXPECT_EQ(outcome("gone.setEvent('a', 1, 2)"),
              "throws: expecting 1 argument - string, expecting 1 optional argument");
    // Here the entity called is alive and the argument is the removed one: it passes as an entity
    // by kind and fails for lack of its engine object.
    EXPECT_EQ(outcome("live.addChild(gone)"), "throws: null reference");
}

// Each call makes a new object of the entity's camera; a kept one finds no camera once the screen
// is gone (as when a restart replaces it). An entity of an entity proxy is shown by the shown UI
// screen's camera.
TEST_F(EntityScriptTest, CameraObjectsHoldAWeakHandle)
{
    placed(sceneModel, "crate");
    open();
    ASSERT_NE(screen->getCamera(), nullptr);
    // Three script objects for one camera. They differ under ===, but a value set through one is
    // read through the others, since the state lives in the camera and not in the objects.
    ASSERT_TRUE(context().evaluate("var first = crate.camera(), second = crate.camera(), own = scene.camera();"));
    EXPECT_EQ(json("[first !== second, first instanceof Camera, first !== own]"), "[true,true,true]");
    ASSERT_TRUE(context().evaluate("first.setFieldOfView(71);"));
    EXPECT_EQ(json("[second.fieldOfView(), own.fieldOfView()]"), "[71,71]");
    EXPECT_EQ(screen->getCamera()->getFieldOfView(), 71.0f);

    screen->release();
    // The fixture's pointer is cleared as well, so nothing uses the released screen after this.
    screen = nullptr;
    fw::AutoreleasePool::getInstance().clear();
    // The two getters answer differently without a camera: fieldOfView gives undefined, while
    // projection throws.
    EXPECT_EQ(outcome("first.fieldOfView()"), "undefined");
    EXPECT_EQ(outcome("first.projection()"), "throws: null reference");
    // With the last references gone, the collection finalizes the script objects after their
    // camera, which must not reach for it.
    ASSERT_TRUE(context().evaluate("first = second = own = undefined;"));
    JS_GC(cx());

    auto proxy = JXModelObjectEntityProxy::create();
    placed(proxy, "shown");
    JXEntityAssetCc* shown = JXEntityAssetCc::createForProxy(proxy, nullptr);
    withGlobal("shown", shown->getJsObject());
    EXPECT_EQ(json("shown.camera()"), "null") << "no UI screen and no 3D screen";
    struct ShownScreen : JXScreenStackAccess {
        JXPScreen* screen = nullptr;
        JXPScreen* getCurrentUiScreen() const override { return screen; }
    } shownScreen;
    auto* ui = new JXPScreenUi(JXModelScreen::create());
    ASSERT_TRUE(ui->init());
    shownScreen.screen = ui;
    // The stack object is a local variable, so it is uninstalled again right after the one call
    // that needs it, before the UI screen is released and the variable goes out of scope.
    JXScreenStackAccess::install(&shownScreen);
    ASSERT_TRUE(context().evaluate("shown.camera().setFieldOfView(33);"));
    JXScreenStackAccess::install(nullptr);
    // Read from the UI screen itself, which shows that the script reached this camera and not a
    // copy.
    EXPECT_EQ(ui->getUiCamera()->getFieldOfView(), 33.0f);
    ui->release();
    shown->release();
}
