/*
 * Checks how a 3D world screen is built from a scene model, shown, changed at run time and torn
 * down. What the screen should take from the model is set before open(), because its init reads
 * the model then. Entities made by the screen first wait as pending parenting records, and
 * attachPendingEntityNow turns such a record into a real place in the node tree. Removal is
 * checked in two parts, the screen's own lists and the node tree, and the autorelease pool is
 * cleared where a check depends on objects really dying. The debug sink, the model store, the
 * score table's world source and the physics services outlive a single test, so a test that
 * changes one puts it back. A test that releases the screen itself also replaces or nulls the
 * fixture's pointer.
 */
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCameraCc.h"
#include "JXEntityCc.h"
#include "JXEntityGroundCc.h"
#include "JXEntityLevelPathCc.h"
#include "JXEntityLightSunCc.h"
#include "JXForwardPass.h"
#include "JXMath.h"
#include "JXModelAssetActor.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelCamera.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelLightSun.h"
#include "JXModelScene.h"
#include "JXPScoreTable.h"
#include "JXDiscreteDynamicsWorld.h"
#include "JXEntityLabelCc.h"
#include "JXEntityLinkerCc.h"
#include "JXPhysics3DServices.h"
#include "JXScenePhysicsAccess.h"
#include "JXScreenScene3D.h"
#include "JXShadowmapPass.h"
#include "scene3d/Screen3DFixture.h"
#include "platform/fixtures/GLTestSupport.h"
#include "app/Director.h"
#include "os/DebugOutput.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>


// A scene without a camera is shown from a default view, and the log says which and what to add;
// a scene with one of its own says nothing of it.
TEST_F(Screen3D, DefaultCameraIn3DAnd2DMode)
{
    std::string log;
    fw::setDebugOutputSink([&log](const std::string& line) { log += line + "\n"; });
    // Declared after the log on purpose: locals are destroyed in reverse order, so the sink, which
    // holds a reference to the log, is removed before the string dies. As a destructor it also
    // runs when a failed ASSERT leaves the test early.
    struct SinkReset {
        ~SinkReset() { fw::setDebugOutputSink(nullptr); }
    } sinkReset;
    open();
    EXPECT_NE(log.find("[JXScreenScene3D] scene \"World A\" has no camera: it is shown from a default view, in "
                       "perspective from (0, 6, 8) turned 30 degrees down, towards -z: give the scene a "
                       "JXModelCamera among its children"),
              std::string::npos)
        << log;
    // The default view is an ordinary camera model behind the main camera entity, so its position,
    // rotation and scale can be read like those of a camera the scene brought itself. The rotation
    // is in degrees, and -30 about x is the "30 degrees down" of the message.
    auto camera = modelCast<JXModelCamera>(screen->getMainCamera()->getModel());
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->getPosition(), fw::Vec3(0.0f, 6.0f, 8.0f));
    EXPECT_EQ(camera->getRotation(), fw::Vec3(-30.0f, 0.0f, 0.0f));
    EXPECT_EQ(camera->getProjection(), "kPerspective");
    EXPECT_EQ(camera->getScale(), fw::Vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(camera->getOrthographicScale(), 1.0f);
    screen->release();

    // The mode is switched on the same scene model, and a second screen is made because the choice
    // of view happens while a screen is set up. The log is not cleared in between: the text
    // searched for below contains "orthographic", which the first message does not.
    scene->get2DMode()->setValue(true);
    auto* flat = JXScreenScene3D::create(scene);
    screen = flat;
    flat->init();
    auto flatCamera = modelCast<JXModelCamera>(flat->getMainCamera()->getModel());
    EXPECT_EQ(flatCamera->getPosition(), fw::Vec3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(flatCamera->getRotation(), fw::Vec3());
    EXPECT_EQ(flatCamera->getProjection(), "");
    EXPECT_EQ(flatCamera->getOrthographicScale(), 1.0f);
    EXPECT_NE(log.find("has no camera: it is shown from a default view, orthographic from (0, 0, 10) towards -z: "
                       "give the scene a JXModelCamera among its children"),
              std::string::npos)
        << log;

    // Both earlier messages have to go, since the last check accepts no line with the word
    // "camera" in it. The camera is placed under an asset entity, not directly under the scene, so
    // the search for one has to go below the first level.
    log.clear();
    flat->release();
    screen = nullptr;
    add<JXModelCamera>(add<JXModelEntityAsset>(scene));
    open();
    EXPECT_EQ(log.find("camera"), std::string::npos) << log;
}

// A scene with no light at all draws black what it shades by the lights (its ground, a mesh of
// "Material" "kDefault"), and the log says so as it starts; a scene with a sun, a point or a spot
// light, or with nothing shaded but what glows by its "Incandescence", says nothing of it.
TEST_F(Screen3D, AnUnlitSceneSaysWhatItDrawsBlack)
{
    const std::string line = "[JXScreenScene3D] scene \"World A\" has no sun, nor any other light: what it shades "
                             "by the lights (its ground, its meshes of \"Material\" \"kDefault\") is drawn black: "
                             "give the scene a JXModelLightSun among its children";
    enum Shaded { kShadedMesh, kGlowingMesh, kFlatMesh, kGround, kNothing };
    struct Case {
        const char* name;
        Shaded shaded;
        // Each case makes its own light, because the light becomes a child of that case's scene
        // and cannot be shared between rows.
        std::shared_ptr<JXModel> light;  // held by an entity of the scene; none when null
        bool logged;
        bool lightInSection = false;  // held by the scene's first level section instead
    };
    const Case cases[] = {
        {"shaded mesh, no light", kShadedMesh, nullptr, true},
        {"ground, no light", kGround, nullptr, true},
        {"shaded mesh, a sun", kShadedMesh, JXModelLightSun::create(), false},
        {"shaded mesh, a point light", kShadedMesh, JXModelEntityPointLight::create(), false},
        {"ground, a spot light", kGround, JXModelEntitySpotLight::create(), false},
        {"shaded mesh, a point light of the first level section", kShadedMesh, JXModelEntityPointLight::create(),
         false, true},
        {"flat mesh, no light", kFlatMesh, nullptr, false},
        {"shaded mesh glowing by its \"Incandescence\", no light", kGlowingMesh, nullptr, false},
        {"nothing, no light", kNothing, nullptr, false},
    };
    std::string log;
    fw::setDebugOutputSink([&log](const std::string& text) { log += text + "\n"; });
    struct SinkReset {
        ~SinkReset() { fw::setDebugOutputSink(nullptr); }
    } sinkReset;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        // A fresh scene per case keeps the light and meshes of one row out of the next. It gets a
        // camera so that the message about a missing camera stays out of the log.
        scene = JXModelScene::create();
        scene->setName("World A");
        add<JXModelCamera>(scene);
        std::shared_ptr<JXModel> holder = add<JXModelEntityAsset>(scene);
        std::shared_ptr<JXModelLevelSection> section;
        // The section is both a child of the scene and registered with the controller, and it
        // replaces the asset entity as the light's holder. This row shows that a light held by a
        // section counts as light for the whole scene.
        if (item.lightInSection) {
            section = add<JXModelLevelSection>(scene);
            JXModelController::getInstance()->addModel(section);
            holder = section;
        }
        if (item.light) holder->addChild(item.light);
        if (item.shaded == kGround) {
            add<JXModelEntityGround>(scene);
        } else if (item.shaded != kNothing) {
            auto asset = JXModelAsset::create();
            auto mesh = add<JXModelComponentAnimation3D>(asset);
            // The glowing mesh gets "kDefault" as well, so it differs from the shaded mesh in its
            // "Incandescence" of 0.5 alone. The flat mesh keeps the material it was created with
            // and needs no light.
            if (item.shaded != kFlatMesh) mesh->getAttribute<JXAttributeStringList>("Material")->setValue("kDefault");
            if (item.shaded == kGlowingMesh) mesh->getAttribute<JXAttributeFloat>("Incandescence")->setValue(0.5f);
            assetEntity(scene, asset);
        }
        log.clear();
        open();
        EXPECT_EQ(log.find(line) != std::string::npos, item.logged) << log;
        // A second, looser search: if the wording of the message changes, a silent case still
        // fails on any line that says "has no sun".
        EXPECT_EQ(log.find("has no sun") != std::string::npos, item.logged) << log;
        screen->release();
        screen = nullptr;
        // Clears out what the released screen left to the pool while this case's section is still
        // registered, so that nothing of it lingers into the next case.
        fw::AutoreleasePool::getInstance().clear();
        if (section) JXModelController::getInstance()->removeModel(section);
    }
}

TEST_F(Screen3D, InitialisationReadsTheSceneModel)
{
    // All of these are set before open(), because the checks below compare the finished screen
    // with what its init found in the model.
    add<JXModelCamera>(scene);
    scene->getAttribute<JXAttributeBool>("Muted")->setValue(true);
    scene->getSubSteps()->setValue(3);
    scene->getGravity()->setValue(fw::Vec3(0.0f, -9.8f, 0.0f));
    scene->getBackgroundColor()->setValue(fw::Color4F(51.0f, 102.0f, 153.0f, 255.0f));
    open();

    EXPECT_EQ(countOf<JXEntityCameraCc>(), 1);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(screen->getPhysicsWorld()->subSteps, 3.0f);
    EXPECT_NEAR(screen->getPhysicsWorld()->getGravity().y(), -9.8f, 1e-6f);
    // The model holds colour channels from 0 to 255 and the screen from 0 to 1: 51 / 255 = 0.2,
    // 102 / 255 = 0.4, 153 / 255 = 0.6 and 255 / 255 = 1.
    const fw::Color4F clear = screen->getClearColor();
    EXPECT_NEAR(clear.r, 0.2f, 1e-6f);
    EXPECT_NEAR(clear.g, 0.4f, 1e-6f);
    EXPECT_NEAR(clear.b, 0.6f, 1e-6f);
    EXPECT_EQ(clear.a, 1.0f);
    EXPECT_EQ(screen->getCameraMask(), 2);
    EXPECT_TRUE(screen->isHideDefaultCameras());

    // The framework camera carries exactly one child, a sprite two units in front of it, as the
    // view looks towards -z. It starts with opacity 0 and invisible, and has the same camera mask
    // as the screen.
    fw::Camera* camera = screen->getMainCamera()->getCamera();
    ASSERT_EQ(camera->getChildrenCount(), 1u);
    auto* sprite = dynamic_cast<fw::Sprite*>(camera->getChildren()[0]);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPosition3D(), fw::Vec3(0.0f, 0.0f, -2.0f));
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_FALSE(sprite->isVisible());  // kept out of the draw
    EXPECT_EQ(sprite->getCameraMask(), 2);
    // Without a sun there is no shadow pass, so the forward pass is the only one. With a sun it
    // would be second, as SingletonsComeFirstAndStayOne checks.
    ASSERT_EQ(screen->getRenderPasses().size(), 1u);
    EXPECT_EQ(screen->getRenderPasses().front()->typeId(), JXForwardPass::staticTypeId());
}

// The world's background colour is the window's clear colour (the bands beside the design area
// too) while the world's scene runs: a world that replaces a world shows its own, and a scene
// without one that follows (the menu) starts from black again.
TEST_F(Screen3D, TheBackgroundColourLastsWhileTheWorldsSceneRuns)
{
    fw::Director* director = fw::Director::getInstance();
    // Wraps the world in a scene of its own, or makes an empty scene for null, and runs one frame
    // before it reads the colour: replaceScene only names the next scene, and the main loop makes
    // the change.
    const auto show = [director](JXScreenScene3D* world) {
        fw::Scene* holder = fw::Scene::create();
        if (world) holder->addChild(world);
        director->replaceScene(holder);
        director->mainLoop(0.0f);
        const fw::Color4F clear = director->getRenderer()->getClearColor();
        return std::vector<float>{clear.r, clear.g, clear.b, clear.a};
    };
    scene->getBackgroundColor()->setValue(fw::Color4F(51.0f, 102.0f, 153.0f, 255.0f));
    open();
    EXPECT_EQ(show(screen), (std::vector<float>{0.2f, 0.4f, 0.6f, 1.0f}));

    // The next world is made while the first still runs.
    auto redModel = JXModelScene::create();
    redModel->getBackgroundColor()->setValue(fw::Color4F(255.0f, 0.0f, 0.0f, 255.0f));
    JXScreenScene3D* red = JXScreenScene3D::create(redModel);
    red->init();
    EXPECT_EQ(show(red), (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}));
    // Gives up the creation reference only. The scene that is still running holds the world as its
    // child, so it lives on until the next replacement.
    red->release();

    EXPECT_EQ(show(nullptr), (std::vector<float>{0.0f, 0.0f, 0.0f, 1.0f}));
}

// The world's init runs while the screen it replaces is still shown: that screen's last frame
// keeps its own colour (the renderer's black here), read where a menu in a window of another shape
// leaves a band, and so does a colour set on the world before its scene enters (a scene script's
// "init" may set one). The world's colour shows from the frame its scene enters, and one set while
// it runs from the next frame.
TEST_F(Screen3D, TheReplacedScreensLastFrameKeepsItsOwnColour)
{
    fw::Director* director = fw::Director::getInstance();
    fw::GLView* view = director->getOpenGLView();
    const auto band = [view] { return fwtest::pixelAt(view, 0, 0); };
    const fw::Color4B black(0, 0, 0, 255);
    scene->getBackgroundColor()->setValue(fw::Color4F(51.0f, 102.0f, 153.0f, 255.0f));
    struct Case {
        const char* name;
        // When set, red is given to the world between its init and its enter, and has to win over
        // the colour of the scene model.
        bool setBeforeTheEnter;
        fw::Color4B world;
    };
    const Case cases[] = {
        {"the scene's colour", false, fw::Color4B(51, 102, 153, 255)},
        {"a colour set before the enter", true, fw::Color4B(255, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty scene with a black band. This is an ASSERT because the
        // later checks for black mean nothing if the band had another colour to begin with.
        fwtest::runScene(fw::Scene::create());
        ASSERT_TRUE(fwtest::colorNear(band(), black));
        open();
        // setBackgroundColor takes channels from 0 to 1, unlike the model's attribute with its 0
        // to 255, so 1.0 here is read back as 255 in the pixel.
        if (c.setBeforeTheEnter) screen->setBackgroundColor(fw::Color4F(1.0f, 0.0f, 0.0f, 1.0f));
        // The world is initialised but in no scene yet, so this frame still draws the empty scene.
        // A clear colour applied during init or by the setter would show up in the band here.
        director->mainLoop(0.0f);
        EXPECT_TRUE(fwtest::colorNear(band(), black));

        fw::Scene* holder = fw::Scene::create();
        holder->addChild(screen);
        fwtest::runScene(holder);
        EXPECT_TRUE(fwtest::colorNear(band(), c.world));
        // The setter alone draws nothing. The new colour is in the window only after the following
        // main loop has cleared it.
        screen->setBackgroundColor(fw::Color4F(0.0f, 1.0f, 0.0f, 1.0f));
        director->mainLoop(0.0f);
        EXPECT_TRUE(fwtest::colorNear(band(), fw::Color4B(0, 255, 0, 255)));
        // The world's scene is replaced before the screen is released, so the return to black
        // comes from leaving the scene and not from the screen's destruction.
        fwtest::runScene(fw::Scene::create());
        EXPECT_TRUE(fwtest::colorNear(band(), black));
        screen->release();
        screen = nullptr;
    }
}

// Saved copies and values of the global and the world record before and after opening.
TEST_F(Screen3D, OpeningMovesTheWorldScoresOutOfTheGlobalRecord)
{
    // Tells the score table which world is current. The source is static state of the table, so it
    // is reset at the end and does not reach later tests.
    JXPScoreTable::setCurrentWorldSource([] { return std::optional<std::string>("World A"); });
    struct Case {
        int globalSaved;  // -1: no saved copy
        int worldSaved;
        int globalAfter;
    };
    // The world's saved points are taken from the global ones, never below zero: 10 - 4 = 6, while
    // 3 - 5 stops at 0. Without a global copy the result is 0 whatever the world had saved, and
    // without a world copy nothing is taken, so 8 stays 8.
    const Case cases[] = {{10, 4, 6}, {3, 5, 0}, {-1, 7, 0}, {8, -1, 8}};
    for (const Case& c : cases) {
        // Both are references to the table's own records, so assigning a new record below wipes
        // what the previous case left, its saved copies included.
        JXPScoreRecord& global = JXPScoreTable::getRecord("");
        JXPScoreRecord& world = JXPScoreTable::getRecord("World A");
        global = JXPScoreRecord();
        world = JXPScoreRecord();
        // A live value that matches no expected result. If opening did not reload the points from
        // the saved state, 99 would still be there.
        global.points.value = 99;
        world.points.value = 99;
        if (c.globalSaved >= 0) global.points.checkpointCopy().value = c.globalSaved;
        if (c.worldSaved >= 0) world.points.checkpointCopy().value = c.worldSaved;
        global.coins.checkpointCopy().value = c.globalSaved;
        world.coins.checkpointCopy().value = c.worldSaved;
        // A local screen per case instead of the fixture's, as init alone does the move and
        // nothing has to be shown.
        auto* opened = JXScreenScene3D::create(scene);
        opened->init();
        opened->release();
        EXPECT_EQ(global.points.value, c.globalAfter) << c.globalSaved << " " << c.worldSaved;
        EXPECT_EQ(global.points.savedValue(), c.globalAfter);
        EXPECT_EQ(world.points.value, 0);
        // The world must end up with a saved copy of 0 even in the last case, which started
        // without one. This is an ASSERT because the next line reads through the copy.
        ASSERT_TRUE(world.points.copy);
        EXPECT_EQ(world.points.copy->value, 0);
        EXPECT_EQ(world.coins.value, 0);
        EXPECT_EQ(global.distance.value, 0.0f);
    }
    JXPScoreTable::setCurrentWorldSource(nullptr);
}

// The sun, camera and ground exist before any other entity, wherever they sit.
TEST_F(Screen3D, SingletonsComeFirstAndStayOne)
{
    // Two suns and two grounds, one of each deep in the tree and one directly under the scene. The
    // nested sun was added first and is the one expected to be used, so being closer to the root
    // gives no priority.
    auto outer = assetEntity(scene);
    auto inner = assetEntity(outer);
    auto sun = add<JXModelLightSun>(inner);
    add<JXModelLightSun>(scene);
    add<JXModelEntityGround>(inner);
    add<JXModelEntityGround>(scene);
    auto camera = add<JXModelCamera>(inner);
    open();

    // The order of the pending records shows the order of creation: sun, then ground, then the
    // rest. The second sun and the second ground must not get an entity at all.
    const auto& pending = screen->getPendingParenting();
    ASSERT_GE(pending.size(), 3u);
    EXPECT_EQ(pending[0].entity, screen->getSun());
    EXPECT_EQ(pending[1].entity, screen->getGround());
    EXPECT_EQ(screen->getSun()->getModel(), sun);
    EXPECT_EQ(countOf<JXEntityLightSunCc>(), 1);
    int grounds = 0;
    for (const auto& record : pending) grounds += dynamic_cast<JXEntityGroundCc*>(record.entity) != nullptr;
    EXPECT_EQ(grounds, 1);
    // The camera went under the screen first, then moved under its own parent entity.
    JXEntityCameraCc* cameraEntity = screen->getMainCamera();
    EXPECT_EQ(cameraEntity->getModel(), camera);
    EXPECT_EQ(countOf<JXEntityCameraCc>(), 1);
    auto* innerEntity = JXScreenScene3D::findPendingEntity(inner, pending);
    EXPECT_EQ(cameraEntity->getParent(), innerEntity);

    // The shadow pass has to stand before the forward pass, since the shadow map must be drawn
    // before the lit meshes can use it. It looks through the shadow camera owned by the sun's
    // entity.
    ASSERT_EQ(screen->getRenderPasses().size(), 2u);
    EXPECT_EQ(screen->getRenderPasses().front(), screen->getShadowPass());
    EXPECT_EQ(screen->getShadowPass()->typeId(), JXShadowmapPass::staticTypeId());
    EXPECT_NE(JXShadowmapPass::staticTypeId(), JXForwardPass::staticTypeId());
    EXPECT_EQ(screen->getShadowPass()->getLightCamera(), screen->getSun()->getShadowCamera());
    EXPECT_EQ(screen->getShadowPass()->getWidth(), 2048);
}

TEST_F(Screen3D, NoShadowPassInEssential2D)
{
    // The sun would normally bring a shadow pass, so its absence here comes from the two modes
    // being on together.
    add<JXModelLightSun>(scene);
    scene->get2DMode()->setValue(true);
    scene->getEssentialMode()->setValue(true);
    open();
    EXPECT_EQ(screen->getShadowPass(), nullptr);
    EXPECT_EQ(screen->getRenderPasses().size(), 1u);
}

TEST_F(Screen3D, SectionIdsOfCreatedEntities)
{
    open();
    auto actor = JXModelAssetActor::create();
    auto plain = JXModelAsset::create();
    // The last argument decides about the section id: with false the new entity takes the id of
    // its parent, here 7, and with true it gets 0 even under that parent. A null asset gives no
    // entity.
    auto* parentEntity = screen->createEntityFromAsset(plain, nullptr, true);
    parentEntity->setLevelSectionId(7);
    EXPECT_EQ(screen->createEntityFromAsset(plain, parentEntity, false)->getLevelSectionId(), 7);
    EXPECT_EQ(screen->createEntityFromAsset(plain, parentEntity, true)->getLevelSectionId(), 0);
    EXPECT_EQ(screen->createEntityFromAsset(nullptr, parentEntity, false), nullptr);

    auto sectionEntity = JXModelEntityAsset::create();
    sectionEntity->setAsset(actor);
    // The flag also wins over an id passed in directly: 5 is given and 0 comes out. An entity
    // whose asset is an actor is added at the end of the actor list too.
    auto* actorEntity = screen->createEntityNode(sectionEntity, screen, 5, true);
    EXPECT_EQ(actorEntity->getLevelSectionId(), 0);
    EXPECT_EQ(screen->getActorEntities().back(), actorEntity);
}

TEST_F(Screen3D, EntityUnderALevelPathHangsOnAHolder)
{
    auto path = add<JXModelLevelPath>(scene);
    auto child = assetEntity(path);
    open();
    auto* pathEntity = dynamic_cast<JXEntityLevelPathCc*>(JXScreenScene3D::findPendingEntity(path, screen->getPendingParenting()));
    ASSERT_NE(pathEntity, nullptr);
    // The holder is a plain node found by its tag under the path entity. It sits at the origin of
    // the path entity, so it adds no offset to what hangs on it.
    fw::Node* holder = pathEntity->getChildByTag(JXScreenScene3D::kLevelPathHolderTag);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getPosition3D(), fw::Vec3());
    auto* childEntity = JXScreenScene3D::findPendingEntity(child, screen->getPendingParenting());
    // The child is not in the node tree yet, so its future parent can only be read from its
    // pending record. That record has to name the holder, not the path entity.
    bool heldByHolder = false;
    for (const auto& record : screen->getPendingParenting()) heldByHolder |= record.entity == childEntity && record.parent == holder;
    EXPECT_TRUE(heldByHolder);
}

TEST_F(Screen3D, CloneKeepsTheWorldTransform)
{
    open();
    auto* parent = screen->createEntityFromAsset(JXModelAsset::create(), nullptr, true);
    parent->setPosition3D(fw::Vec3(10.0f, 20.0f, 30.0f));
    parent->setRotationQuat(quaternionFromEuler(0.0f, 45.0f, 0.0f));
    // The parent's scale is the same on all axes, so the clone's local transform can still be
    // written as position, rotation and scale. To look the same in the world it needs the source's
    // scale halved: 3 / 2 = 1.5 on x and 1 / 2 = 0.5 on y and z.
    parent->setScaleX(2.0f);
    parent->setScaleY(2.0f);
    parent->setScaleZ(2.0f);
    auto* source = screen->createEntityFromAsset(JXModelAsset::create(), nullptr, true);
    source->setPosition3D(fw::Vec3(-5.0f, 1.0f, 3.0f));
    source->setRotationQuat(quaternionFromEuler(10.0f, 20.0f, 30.0f));
    source->setScaleX(3.0f);
    source->setLocalZOrder(4);

    JXEntityCc* clone = screen->cloneEntity(source, parent);
    ASSERT_NE(clone, nullptr);
    // A clone starts as a pending record like other new entities, so it has to be attached before
    // its parent and its world transform mean anything.
    screen->attachPendingEntityNow(clone);
    EXPECT_EQ(clone->getParent(), parent);
    const fw::Mat4 a = source->getNodeToWorldTransform();
    const fw::Mat4 b = clone->getNodeToWorldTransform();
    // The clone's matrix has gone through the inverse of the parent's transform, so the elements
    // agree only within float error and are not compared exactly.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-3f) << i;
    EXPECT_EQ(clone->getLocalZOrder(), 4);

    auto label = JXModelEntityLabel::create();
    // A label entity cannot be cloned and gives null. It is made with new here, so the test owns
    // the reference and releases it.
    auto* labelEntity = new JXEntityLabelCc(label, screen);
    EXPECT_EQ(screen->cloneEntity(labelEntity, nullptr), nullptr);
    labelEntity->release();
}

TEST_F(Screen3D, PendingRecordsFollowTheirEntities)
{
    open();
    const std::size_t before = screen->getPendingParenting().size();
    auto* attached = screen->createEntityFromAsset(JXModelAsset::create(), nullptr, true);
    EXPECT_EQ(screen->getPendingParenting().size(), before + 1);
    // Removing an entity that is still pending must take its record along, or the list would keep
    // a pointer to a dead entity. The pool is cleared first so that the count is read after the
    // entity's last reference is gone.
    screen->removeEntity(attached, true);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(screen->getPendingParenting().size(), before);

    auto* linker = screen->createLinker();
    // Attaching a linker only drops its record: it gets no parent, so no node keeps it alive
    // afterwards.
    screen->attachPendingEntityNow(linker);
    EXPECT_EQ(JXScreenScene3D::findPendingEntity(linker->getModel(), screen->getPendingParenting()), nullptr);
    EXPECT_EQ(linker->getParent(), nullptr);
    screen->removeEntity(linker, false);
    linker->release();  // the creation reference, which the dropped record held
}

TEST_F(Screen3D, RemoveEntityTakesTheSubtreeOutOfTheLists)
{
    auto outer = assetEntity(scene, JXModelAssetActor::create());
    assetEntity(outer);
    // open() leaves the entities pending. The loop after it attaches the front record until none
    // is left, and it ends because each call takes its record out of the list.
    open();
    while (!screen->getPendingParenting().empty()) screen->attachPendingEntityNow(screen->getPendingParenting().front().entity);
    auto* outerEntity = dynamic_cast<JXEntityCc*>(screen->getActorEntities().front());
    ASSERT_NE(outerEntity, nullptr);
    const std::size_t before = screen->getEntities().size();
    JXEntityCc* innerEntity = dynamic_cast<JXEntityCc*>(outerEntity->getChildren().front());
    // Keeps the inner entity valid to the end, as it is asked for its parent after the outer one
    // has been detached.
    innerEntity->retain();
    // With false the outer entity and its child leave the screen's lists, two entries in all, but
    // the node stays under the screen. The second call, with true, detaches the node as well.
    screen->removeEntity(outerEntity, false);
    EXPECT_EQ(screen->getEntities().size(), before - 2);
    EXPECT_TRUE(screen->getActorEntities().empty());
    EXPECT_EQ(outerEntity->getParent(), screen);
    screen->removeEntity(outerEntity, true);
    EXPECT_EQ(innerEntity->getParent(), outerEntity);  // only the node was detached
    innerEntity->release();
}

// The screen forgets its camera, sun and ground when they die; the shadow pass leaves the sweeps.
TEST_F(Screen3D, RemovedSingletonsAreForgotten)
{
    add<JXModelLightSun>(scene);
    add<JXModelCamera>(scene);
    add<JXModelEntityGround>(scene);
    open();
    while (!screen->getPendingParenting().empty()) screen->attachPendingEntityNow(screen->getPendingParenting().front().entity);
    ASSERT_NE(screen->getSun(), nullptr);
    ASSERT_NE(screen->getGround(), nullptr);
    JXShadowmapPass* shadow = screen->getShadowPass();
    ASSERT_TRUE(shadow->isInSweeps());

    // Clearing the pool lets the sun really die, which is when the screen forgets it. The shadow
    // pass object stays the same and remains with the screen, but loses its light camera and is no
    // longer swept.
    screen->removeEntity(screen->getSun(), true);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(screen->getSun(), nullptr);
    EXPECT_FALSE(shadow->isInSweeps());
    EXPECT_EQ(shadow->getLightCamera(), nullptr);
    EXPECT_EQ(screen->getShadowPass(), shadow);

    screen->removeEntity(screen->getMainCamera(), true);
    screen->removeEntity(screen->getGround(), true);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(screen->getMainCamera(), nullptr);
    EXPECT_EQ(screen->getGround(), nullptr);
}

// Destroyed in the frame its entities were made, with both kinds of records pending, asset
// entities holding the world and a linker joined to two of them.
TEST_F(Screen3D, TeardownWithPendingRecordsAssetEntitiesAndLinkers)
{
    assetEntity(scene);
    open();
    // These two get attached, while the entity made further down stays pending, so the teardown
    // meets entities in both states. The links are entered on both sides and in the linker.
    auto* a = dynamic_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(JXModelAsset::create(), nullptr, true));
    auto* b = dynamic_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(JXModelAsset::create(), nullptr, true));
    ASSERT_EQ(a->getPhysicsWorld(), screen->getPhysicsWorld());
    screen->attachPendingEntityNow(a);
    screen->attachPendingEntityNow(b);
    auto* linker = dynamic_cast<JXEntityLinkerCc*>(screen->createLinker());
    linker->setEntities(a, b);
    a->addLinkedEntity(b);
    b->addLinkedEntity(a);
    // The extra references let both entities outlive the screen, so that what the teardown did to
    // them can still be read: the world pointer must be null and the links gone.
    a->retain();
    b->retain();
    screen->createEntityFromAsset(JXModelAsset::create(), nullptr, true);  // attached, pending

    std::string log;
    fw::setDebugOutputSink([&log](const std::string& line) { log += line; });
    screen->release();
    screen = nullptr;
    fw::AutoreleasePool::getInstance().clear();
    fw::setDebugOutputSink(nullptr);
    // This line in the log shows that the screen was really destroyed, and that no pending record,
    // entity or linker kept a reference to it.
    EXPECT_NE(log.find("Scene 3D dealloc"), std::string::npos);
    EXPECT_EQ(a->getPhysicsWorld(), nullptr);
    EXPECT_TRUE(a->getLinkedEntities().empty());
    a->release();
    b->release();
}

// A program that never connected the 3D physics: the screen logs it, runs and is torn down
// without a world, its ground and asset entities hold none and it makes no joint entity.
TEST_F(Screen3D, WithoutThePhysicsTheSceneRunsWithoutAWorld)
{
    // Installs the physics again when the test ends, on a failed ASSERT too, because later tests
    // expect a world.
    struct Reinstall {
        ~Reinstall() { JXPhysics3DServices::install(); }
    } reinstall;
    // Has to come before open(), as the screen looks for the physics while it is set up.
    JXScenePhysicsAccess::install(nullptr);
    assetEntity(scene);
    add<JXModelEntityGround>(scene);
    std::string log;
    fw::setDebugOutputSink([&log](const std::string& line) { log += line + "\n"; });
    open();
    // Asked for before the frames run, so that the updates also cover a screen that has refused a
    // linker. This call is also what writes the second message checked at the end.
    EXPECT_EQ(screen->createLinker(), nullptr);
    for (int i = 0; i < 3; ++i) screen->update(1.0f / 60.0f);
    EXPECT_EQ(screen->getPhysicsWorld(), nullptr);
    ASSERT_NE(screen->getGround(), nullptr);
    ASSERT_EQ(countOf<JXEntityAssetCc>(), 1);
    for (JXEntityCc* entity : screen->getEntities()) {
        if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) {
            EXPECT_EQ(asset->getPhysicsWorld(), nullptr);
        }
    }
    screen->release();
    screen = nullptr;
    fw::AutoreleasePool::getInstance().clear();
    fw::setDebugOutputSink(nullptr);
    EXPECT_NE(log.find("[JXScreenScene3D] no 3D physics installed: the scene runs without a physics world"),
              std::string::npos);
    EXPECT_NE(log.find("[JXScreenScene3D] no 3D physics installed: linker"), std::string::npos);
}

// "create" finds unit-actor assets before actor assets by name; an unknown name makes nothing.
TEST_F(Screen3D, CreateEntityByAssetName)
{
    open();
    JXModelController* store = JXModelController::getInstance();
    auto actor = JXModelAssetActor::create();
    actor->setName("Hero");
    auto unit = JXModelAssetUnitActor::create();
    unit->setName("Hero");
    // The plain actor goes into the store first, so the unit actor found below cannot have won by
    // the order of adding.
    store->addModel(actor);
    store->addModel(unit);
    JXEntityCc* entity = screen->createEntity("Hero", nullptr, false);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(modelCast<JXModelEntityAsset>(entity->getModel())->getAsset(), unit);
    EXPECT_EQ(entity->getParent(), screen);
    EXPECT_EQ(screen->createEntity("Nobody", nullptr, false), nullptr);
    // The controller is shared by the whole program, so both assets are taken out again and "Hero"
    // is not found by a later test.
    store->removeModel(actor);
    store->removeModel(unit);
}

// The entity children of a camera model hang under the camera entity's framework camera.
TEST_F(Screen3D, CameraChildrenHangUnderTheCameraNode)
{
    auto camera = add<JXModelCamera>(scene);
    auto child = assetEntity(camera);
    open();
    auto* childEntity = JXScreenScene3D::findPendingEntity(child, screen->getPendingParenting());
    ASSERT_NE(childEntity, nullptr);
    // After open() the child is only a pending record, so it is attached by hand before its parent
    // is checked. The parent is the camera node inside the entity, not the entity itself.
    screen->attachPendingEntityNow(childEntity);
    EXPECT_EQ(childEntity->getParent(), screen->getMainCamera()->getCamera());
}
