#include "JXScreenScene3D.h"

#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeVector3D.h"
#include "JXDebugLog.h"
#include "JXEntityAssetCc.h"
#include "JXEntityCameraCc.h"
#include "JXEntityCc.h"
#include "JXEntityLabelCc.h"
#include "JXEntityLevelPathCc.h"
#include "JXEntityLightSunCc.h"
#include "JXEntityPointLightCc.h"
#include "JXEntitySpotLightCc.h"
#include "JXForwardPass.h"
#include "JXGraphicsUtils.h"
#include "JXListenerRelease.h"
#include "JXModelAssetActor.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelCamera.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelLightSun.h"
#include "JXModelScene.h"
#include "JXOverlapFilterCallback.h"
#include "JXPScoreTable.h"
#include "JXEntityGroundCc.h"
#include "JXObjectModelHolder.h"
#include "JXPScreen.h"
#include "JXSceneFrameProfiler.h"
#include "JXScenePath.h"
#include "JXScenePhysicsAccess.h"
#include "JXScreenFlowLink.h"
#include "JXScreenNavigatorAccess.h"
#include "JXScreenOpener.h"
#include "JXScreenStackAccess.h"
#include "JXServices.h"
#include "JXRenderTextureDepth.h"
#include "JXShadowmapPass.h"
#include "JXSound.h"
#include "app/Director.h"
#include "base/Plane.h"
#include "base/Ray.h"
#include "gl/SharedUniforms.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerKeyboard.h"
#include "menu/MenuItem.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <functional>

namespace {

constexpr unsigned short kSceneCameraMask = static_cast<unsigned short>(fw::CameraFlag::USER1);
// The sounds of components: paused and resumed with the game.
constexpr int kComponentSoundKind = 1;
// The renderer's clear colour while no world runs.
constexpr fw::Color4F kNoBackground{0.0f, 0.0f, 0.0f, 1.0f};

template <class Attribute, class Value>
Value valueOr(const Attribute* attribute, Value fallback)
{
    return attribute ? attribute->getValue() : fallback;
}

bool flag(const JXAttributeBool* attribute) { return attribute && attribute->getValue(); }

// Depth-first pre-order: the first descendant whose class is exactly T.
template <class T>
std::shared_ptr<JXModel> findFirstDescendant(const std::shared_ptr<JXModel>& model)
{
    for (const auto& child : model->getChildren()) {
        if (modelCastExact<T>(child)) {
            return child;
        }
        if (auto found = findFirstDescendant<T>(child)) {
            return found;
        }
    }
    return nullptr;
}

// Every score group of the record at the value of its saved copy.
void restoreSavedValues(JXPScoreRecord& record)
{
    record.distance.value = record.distance.savedValue();
    record.points.value = record.points.savedValue();
    record.coins.value = record.coins.savedValue();
}

template <class T>
void subtractWorld(JXPScoreValue<T>& global, JXPScoreValue<T>& world)
{
    global.value = std::max(T{}, global.value - world.value);
    world.value = T{};
    world.checkpointCopy().value = T{};
    global.checkpointCopy().value = global.value;
}

}  // namespace

namespace {

// The 3D screen the render nodes and programs draw for: the one the screen stack runs.
JXSceneRenderAccess* runningRenderScene() { return JXScreenStackAccess::currentGameScreen3D(); }

}  // namespace

JXScreenScene3D::JXScreenScene3D(const std::shared_ptr<JXModelScene>& model)
    : JXCompound(model), m_sceneModel(model)
{
    JXSceneRenderAccess::installLookup(&runningRenderScene);
    m_retiringSections.rehash(8);
    m_retiringSections.max_load_factor(1.0f);
    m_runningScreens.rehash(8);
    m_runningScreens.max_load_factor(1.0f);
    m_renderPasses.push_back(new JXForwardPass(this));
    m_sceneUniforms = new fw::SharedUniforms();
    m_sceneUniforms->setRefresh([this](fw::SharedUniforms*) { refreshSceneUniforms(); });
    // Before any key component's: at one priority the dispatcher calls listeners in the order they
    // came, so the screen has noted a key before a component's signal may pause the world.
    m_keyListener = fw::EventListenerKeyboard::create();
    m_keyListener->onKeyPressed = [this](fw::EventKeyboard::KeyCode code, fw::Event*) {
        onKeyDown(static_cast<int>(code));
    };
    m_keyListener->onKeyReleased = [this](fw::EventKeyboard::KeyCode code, fw::Event*) {
        onKeyUp(static_cast<int>(code));
    };
    m_keyListener->retain();
    fw::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_keyListener, 1);
    buildComponents();
    createJsObject("Scene");
}

std::shared_ptr<JXModelLightSun> JXScreenScene3D::getSunModel() const
{
    return m_sun ? modelCast<JXModelLightSun>(m_sun->getModel()) : nullptr;
}

JXScreenScene3D* JXScreenScene3D::create(const std::shared_ptr<JXModelScene>& model)
{
    return new JXScreenScene3D(model);
}

namespace {

// At the screen's end: the ground, the asset entities, the linkers' joints and the level-path
// pieces (placed or still deferred) let go of the physics world.
void detachEntitiesFromWorld(JXScenePhysicsAccess& physics, JXEntityGroundCc* ground, const std::vector<JXEntityCc*>& entities,
                             const std::vector<JXScreenScene3D::ParentingRecord>& pending)
{
    // The ground may be one of the deferred records released after this.
    if (ground) ground->releaseRigidBody();
    for (JXEntityCc* entity : entities) {
        if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) {
            asset->setPhysicsWorld(nullptr);
        } else if (physics.releaseLinker(entity)) {
            // a joint entity: its joint is released and it let go of the world
        } else if (auto* levelPath = dynamic_cast<JXEntityLevelPathCc*>(entity)) {
            levelPath->releaseBodies();
        }
    }
    for (const JXScreenScene3D::ParentingRecord& record : pending) {
        if (auto* asset = dynamic_cast<JXEntityAssetCc*>(record.entity)) {
            asset->setPhysicsWorld(nullptr);
        } else if (auto* levelPath = dynamic_cast<JXEntityLevelPathCc*>(record.entity)) {
            levelPath->releaseBodies();
        }
    }
}

// The scripts' "onRemove" of every asset entity, placed or still deferred, in entity order: they
// run while the screen, its world and every entity are whole, before any of it goes.
void runEntityRemoveHooks(const std::vector<JXEntityCc*>& entities,
                          const std::vector<JXScreenScene3D::ParentingRecord>& pending)
{
    std::vector<JXEntityAssetCc*> assets;
    for (JXEntityCc* entity : entities) {
        if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) assets.push_back(asset);
    }
    for (const JXScreenScene3D::ParentingRecord& record : pending) {
        if (auto* asset = dynamic_cast<JXEntityAssetCc*>(record.entity)) assets.push_back(asset);
    }
    for (JXEntityAssetCc* asset : assets) {
        asset->runRemoveHooks();
    }
}

// Every entity node at or below node that still belongs to screen forgets it: entities that
// outlive the screen (held by the autorelease pool, or by an entity held there) must not reach it.
void cutEntitiesLooseBelow(fw::Node* node, const JXScreenScene3D* screen)
{
    if (auto* entity = dynamic_cast<JXEntityCc*>(node); entity && entity->getScreen() == screen) {
        entity->forgetScreen();
    }
    for (fw::Node* child : node->getChildren()) {
        cutEntitiesLooseBelow(child, screen);
    }
}

}  // namespace

JXScreenScene3D::~JXScreenScene3D()
{
    m_tearingDown = true;
    debugLog("Scene 3D dealloc");
    releaseHandlerListener(m_keyListener);
    // States built for this screen may outlive it: they keep the last values.
    m_sceneUniforms->setRefresh(nullptr);
    // The entities' hooks, then the screen's own components'; scripts that kept the scene find it
    // removed from then on.
    runEntityRemoveHooks(m_entities, m_pendingParenting);
    runRemoveHooks();
    destroyJsObject();
    unscheduleUpdate();
    for (JXBaseRenderPass* pass : m_renderPasses) {
        delete pass;
    }
    m_renderPasses.clear();
    m_shadowPass = nullptr;
    // Entities that outlive this screen (children that die with the layer, holders elsewhere)
    // must not call back into it.
    for (JXEntityCc* singleton : {static_cast<JXEntityCc*>(m_mainCamera), static_cast<JXEntityCc*>(m_sun),
                                  static_cast<JXEntityCc*>(m_ground)}) {
        if (singleton) singleton->removeRemovalCallbacks(&m_singletonWatchKey);
    }
    // Every asset entity forgets the world, every joint is released and every level-path piece
    // takes its body out before the world goes, and before the deferred records let go of their
    // entities (a linker may die with its record).
    std::vector<ParentingRecord> pending = std::move(m_pendingParenting);
    m_pendingParenting.clear();
    if (m_physicsWorld) {
        detachEntitiesFromWorld(*JXScenePhysicsAccess::get(), m_ground, m_entities, pending);
    }
    // Placed entities and their sub-scenes hang below this node; deferred ones below nothing yet.
    cutEntitiesLooseBelow(this, this);
    for (const ParentingRecord& record : pending) {
        cutEntitiesLooseBelow(record.entity, this);
        if (record.attached) {
            record.entity->removeRemovalCallbacks(this);
        } else {
            record.entity->release();
        }
    }
    if (m_physicsWorld) {
        JXScenePhysicsAccess::get()->deleteWorld(m_physicsWorld);
    }
    delete m_constraintSolver;
    delete m_collisionConfiguration;
    delete m_dispatcher;
    delete m_broadphase;
    delete m_ghostPairCallback;
    delete m_overlapFilterCallback;
    m_sceneUniforms->release();
}

btDiscreteDynamicsWorld* JXScreenScene3D::getBulletWorld() const
{
    JXScenePhysicsAccess* physics = JXScenePhysicsAccess::get();
    return physics && m_physicsWorld ? physics->getBulletWorld(m_physicsWorld) : nullptr;
}

bool JXScreenScene3D::isEssential2D() const
{
    return flag(m_sceneModel->getEssentialMode()) && flag(m_sceneModel->get2DMode());
}

void JXScreenScene3D::setupPhysicsWorld()
{
    m_scenePath = nullptr;
    m_ground = nullptr;
    m_restartRequested = false;
    m_hideDefaultCameras = false;

    m_broadphase = new btDbvtBroadphase();
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 4096;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
    info.m_customCollisionAlgorithmMaxElementSize = 0;
    info.m_useEpaPenetrationAlgorithm = 1;
    m_collisionConfiguration = new btDefaultCollisionConfiguration(info);
    m_dispatcher = new btCollisionDispatcher(m_collisionConfiguration);
    m_ghostPairCallback = new btGhostPairCallback();
    m_overlapFilterCallback = new JXOverlapFilterCallback();
    // Bullet's aligned allocators give both their 16-byte alignment.
    m_constraintSolver = new btSequentialImpulseConstraintSolver();
    JXScenePhysicsAccess* physics = JXScenePhysicsAccess::get();
    if (!physics) {
        debugLog("[JXScreenScene3D] no 3D physics installed: the scene runs without a physics world");
        return;
    }
    m_physicsWorld = physics->createWorld(m_dispatcher, m_broadphase, m_constraintSolver, m_collisionConfiguration);
    btDiscreteDynamicsWorld* world = physics->getBulletWorld(m_physicsWorld);

    // Gravity in the scene's own units, unconverted.
    const fw::Vec3 gravity = valueOr(m_sceneModel->getGravity(), fw::Vec3(0.0f, -9.8f, 0.0f));
    world->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
    physics->setStepping(m_physicsWorld, valueOr(m_sceneModel->getTimeWarp(), 1.0f),
                         static_cast<float>(valueOr(m_sceneModel->getSubSteps(), 0)));

    btOverlappingPairCache* pairs = world->getPairCache();
    pairs->setInternalGhostPairCallback(m_ghostPairCallback);
    pairs->setOverlapFilterCallback(m_overlapFilterCallback);
}

void JXScreenScene3D::resetScores()
{
    JXPScoreRecord& global = JXPScoreTable::getRecord(std::string());
    JXPScoreRecord& world = JXPScoreTable::getCurrentRecord();
    restoreSavedValues(global);
    if (&world == &global) {
        return;  // no world of its own: nothing to move between records
    }
    restoreSavedValues(world);
    subtractWorld(global.distance, world.distance);
    subtractWorld(global.points, world.points);
    subtractWorld(global.coins, world.coins);
}

bool JXScreenScene3D::init()
{
    if (JXScreenNavigatorAccess* navigator = JXScreenNavigatorAccess::getInstalled()) {
        navigator->startWorld(m_sceneModel->getName());
    }
    resetScores();

    const fw::Color4F background = valueOr(m_sceneModel->getBackgroundColor(), fw::Color4F());
    m_clearColor = fw::Color4F(background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 1.0f);
    applyClearColor();
    m_speed = valueOr(m_sceneModel->getSpeed(), 0.0f);

    m_sun = nullptr;
    m_mainCamera = nullptr;
    setupPhysicsWorld();
    createChildEntities(m_sceneModel, this, 0);
    if (!m_mainCamera) {
        // Without one the scene still shows, from a view the author never chose: say which.
        debugLog("[JXScreenScene3D] scene \"%s\" has no camera: it is shown from a default view, %s: give the scene "
                 "a JXModelCamera among its children",
                 m_sceneModel->getName().c_str(),
                 flag(m_sceneModel->get2DMode())
                     ? "orthographic from (0, 0, 10) towards -z"
                     : "in perspective from (0, 6, 8) turned 30 degrees down, towards -z");
        createDefaultCamera();
    }

    m_scenePath = JXScenePath::create(this, m_sceneModel->getLevelSections());
    addChild(m_scenePath);
    initComponents();
    m_scenePath->startPath();
    if (!m_sun && shadesInTheDark()) {
        // Without a sun there is no ambient light either: what the lights shade stays black. The
        // first level section's entities are made by now.
        debugLog("[JXScreenScene3D] scene \"%s\" has no sun, nor any other light: what it shades by the lights (its "
                 "ground, its meshes of \"Material\" \"kDefault\") is drawn black: give the scene a "
                 "JXModelLightSun among its children",
                 m_sceneModel->getName().c_str());
    }

    scheduleUpdate();
    setCameraMask(kSceneCameraMask, true);
    openUiScreen();
    if (m_mainCamera) {
        addCameraDummySprite();
    }
    startComponents();
    m_hideDefaultCameras = true;
    if (m_sceneModel->isMuted()) {
        setVisible(false);
    }
    sceneFrameProfiler::setReportPeriod(1.0f);
    return true;
}

bool JXScreenScene3D::shadesInTheDark() const
{
    // The entities made so far wait to be parented, but for those a start hook has placed at once.
    std::vector<JXEntityCc*> entities = m_entities;
    for (const ParentingRecord& record : m_pendingParenting) {
        entities.push_back(record.entity);
    }
    bool shaded = m_ground != nullptr;
    for (JXEntityCc* entity : entities) {
        if (dynamic_cast<JXEntityPointLightCc*>(entity)) {
            return false;  // a point or spot light may reach what is shaded
        }
        if (const auto* path = dynamic_cast<JXEntityLevelPathCc*>(entity)) {
            const auto model = modelCastExact<JXModelLevelPath>(path->getModel());
            shaded = shaded || (path->getMaterialFeatures().shading && model && model->getIncandescence() <= 0.0f);
        } else if (const auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) {
            shaded = shaded || asset->hasUnlitShadedMesh();
        }
    }
    return shaded;
}

void JXScreenScene3D::createDefaultCamera()
{
    auto camera = JXModelCamera::create();
    camera->setName("");
    if (flag(m_sceneModel->get2DMode())) {
        camera->setPosition(fw::Vec3(0.0f, 0.0f, 10.0f));
        camera->setRotation(fw::Vec3(0.0f, 0.0f, 0.0f));
    } else {
        camera->setPosition(fw::Vec3(0.0f, 6.0f, 8.0f));
        camera->setRotation(fw::Vec3(-30.0f, 0.0f, 0.0f));
        camera->setProjection("kPerspective");
    }
    camera->setScale(fw::Vec3(1.0f, 1.0f, 1.0f));
    camera->setOrthographicScale(1.0f);
    createEntityNode(camera, this, 0, true);
}

// An invisible sprite in front of the camera. At opacity 0 it shows nothing; it is kept out of the
// draw, where it would blend a quad over much of the window at every frame.
void JXScreenScene3D::addCameraDummySprite()
{
    fw::Sprite* sprite = fw::Sprite::createWithTexture(createDummyTexture());
    sprite->setPosition3D(fw::Vec3(0.0f, 0.0f, -2.0f));
    sprite->setOpacity(0);
    sprite->setVisible(false);
    sprite->setCameraMask(kSceneCameraMask, true);
    m_mainCamera->getCamera()->addChild(sprite);
}

void JXScreenScene3D::watchSingleton(JXEntityCc* entity)
{
    entity->addRemovalCallback(&m_singletonWatchKey, [this](const JXEntityCc* dying) { onSingletonRemoved(dying); });
}

void JXScreenScene3D::onSingletonRemoved(const JXEntityCc* entity)
{
    if (entity == m_mainCamera) {
        m_mainCamera = nullptr;
    }
    if (entity == m_ground) {
        m_ground = nullptr;
    }
    if (entity == m_sun) {
        m_sun = nullptr;
        // The pass and its depth target stay: material states keep its shadow-map callback.
        if (m_shadowPass) {
            m_shadowPass->leaveSweeps();
            m_shadowPass->setLightCamera(nullptr);
        }
    }
    // The sun's record carries no callback of its own; it must not outlive the sun.
    onEntityRemoved(entity);
}

JXEntityCc* JXScreenScene3D::createCamera(const std::shared_ptr<JXModel>& model, fw::Node* parent)
{
    if (m_mainCamera) {
        m_mainCamera->retain();
        m_mainCamera->removeFromParentAndCleanup(false);
        parent->addChild(m_mainCamera);
        m_mainCamera->release();
        return m_mainCamera;
    }
    m_mainCamera = JXEntityCameraCc::create(modelCastExact<JXModelCamera>(model), this);
    parent->addChild(m_mainCamera);
    m_entities.push_back(m_mainCamera);
    watchSingleton(m_mainCamera);
    for (const auto& child : model->getChildren()) {
        if (modelCast<JXModelEntity>(child)) {
            createEntityNode(child, m_mainCamera->getCamera(), 0, true);
        }
    }
    return m_mainCamera;
}

JXEntityCc* JXScreenScene3D::createSun(const std::shared_ptr<JXModel>& model, fw::Node* parent, int sectionId)
{
    if (m_sun) {
        return m_sun;
    }
    m_sun = JXEntityLightSunCc::create(modelCastExact<JXModelLightSun>(model), this);
    parent->addChild(m_sun);
    m_entities.push_back(m_sun);
    if (!isEssential2D()) {
        m_shadowPass = new JXShadowmapPass(m_sun->getShadowCamera(), kShadowMapSize, kShadowMapSize, this);
        m_renderPasses.push_front(m_shadowPass);
    }
    m_pendingParenting.push_back({parent, m_sun, true});
    watchSingleton(m_sun);
    createChildEntities(model, m_sun, sectionId);
    return m_sun;
}

// The node of an entity model by exact class; sectionId becomes 0 for actor entities.
JXEntityCc* JXScreenScene3D::makeEntityOfClass(const std::shared_ptr<JXModel>& model, int& sectionId)
{
    if (auto asset = modelCastExact<JXModelEntityAsset>(model)) {
        JXEntityAssetCc* entity = JXEntityAssetCc::create(asset, this);
        entity->autorelease();  // the stand-in's create hands over one reference
        entity->setPhysicsWorld(m_physicsWorld);
        if (modelCastExact<JXModelAssetActor>(asset->getAsset())) {
            m_actorEntities.push_back(entity);
            sectionId = 0;  // actor entities are global
        }
        return entity;
    }
    JXEntityCc* entity = nullptr;
    if (auto label = modelCastExact<JXModelEntityLabel>(model)) {
        entity = new JXEntityLabelCc(label, this);
    } else if (auto point = modelCastExact<JXModelEntityPointLight>(model)) {
        entity = new JXEntityPointLightCc(point, this);
    } else if (auto spot = modelCastExact<JXModelEntitySpotLight>(model)) {
        entity = new JXEntitySpotLightCc(spot, this);
    } else if (auto ground = modelCastExact<JXModelEntityGround>(model); ground && !m_ground) {
        m_ground = new JXEntityGroundCc(ground, this);
        watchSingleton(m_ground);
        entity = m_ground;
    }
    if (entity) {
        entity->autorelease();
    }
    return entity;
}

JXEntityCc* JXScreenScene3D::placeEntity(JXEntityCc* entity, const std::shared_ptr<JXModel>& model, fw::Node* parent,
                                         int sectionId, bool deferred)
{
    entity->setLevelSectionId(sectionId);
    entity->setGlobalZOrder(-modelCast<JXModelEntity>(model)->getGlobalZ());
    if (auto* levelPath = dynamic_cast<JXEntityLevelPathCc*>(parent)) {
        fw::Node* holder = fw::Node::create();
        holder->setTag(kLevelPathHolderTag);
        // The child's stored path parameter; 0 without one.
        float pathParameter = 0.0f;
        if (const auto pathModel = modelCastExact<JXModelLevelPath>(levelPath->getModel())) {
            pathModel->getChildPosition(static_cast<std::uint32_t>(model->getId()), pathParameter);
        }
        levelPath->placeChild(holder, pathParameter);
        levelPath->addChild(holder);
        parent = holder;
    }
    if (deferred) {
        entity->retain();
        m_pendingParenting.push_back({parent, entity, false});
    } else {
        parent->addChild(entity);
        entity->addRemovalCallback(this, [this](const JXEntityCc* dying) { onEntityRemoved(dying); });
        m_pendingParenting.push_back({parent, entity, true});
    }
    createChildEntities(model, entity, sectionId);
    return entity;
}

JXEntityCc* JXScreenScene3D::createEntityNode(const std::shared_ptr<JXModel>& model, fw::Node* parent, int sectionId,
                                              bool deferred)
{
    if (!model) {
        return nullptr;
    }
    if (m_tearingDown) {
        // A hook run by the teardown (a script's "onRemove", a spawner it signals) would make an
        // entity that nothing parents, initialises or frees before the screen goes.
        debugLog("[JXScreenScene3D] scene \"%s\" is being left: no entity is created on it",
                 m_sceneModel->getName().c_str());
        return nullptr;
    }
    if (!parent) {
        parent = this;
    }
    if (modelCastExact<JXModelCamera>(model)) {
        return createCamera(model, parent);
    }
    if (modelCastExact<JXModelLightSun>(model)) {
        return createSun(model, parent, sectionId);
    }
    if (auto linkerModel = castToEntityLinker(model)) {
        JXScenePhysicsAccess* physics = JXScenePhysicsAccess::get();
        if (!physics) {
            debugLog("[JXScreenScene3D] no 3D physics installed: linker \"%s\" not made", linkerModel->getName().c_str());
            return nullptr;
        }
        JXEntityCc* linker = physics->createLinker(linkerModel, this);
        m_pendingParenting.push_back({parent, linker, false});  // the creation reference waits
        m_entities.push_back(linker);
        createChildEntities(model, linker, sectionId);
        return linker;
    }
    if (auto pathModel = modelCastExact<JXModelLevelPath>(model)) {
        auto* path = new JXEntityLevelPathCc(pathModel, this);
        path->setLevelSectionId(sectionId);
        path->setGlobalZOrder(-pathModel->getGlobalZ());
        m_pendingParenting.push_back({this, path, false});
        createChildEntities(model, path, sectionId);
        return path;
    }
    if (!modelCast<JXModelEntity>(model)) {
        return nullptr;
    }
    JXEntityCc* entity = makeEntityOfClass(model, sectionId);
    return entity ? placeEntity(entity, model, parent, sectionId, deferred) : nullptr;
}

void JXScreenScene3D::createChildEntities(const std::shared_ptr<JXModel>& model, fw::Node* parent, int sectionId)
{
    // The sun, the camera and the ground before any other entity, wherever they sit.
    if (auto sun = findFirstDescendant<JXModelLightSun>(model)) createEntityNode(sun, parent, sectionId, true);
    if (auto camera = findFirstDescendant<JXModelCamera>(model)) createEntityNode(camera, parent, sectionId, true);
    if (auto ground = findFirstDescendant<JXModelEntityGround>(model)) createEntityNode(ground, parent, sectionId, true);
    for (const auto& child : model->getChildren()) {
        if (modelCast<JXModelEntity>(child)) {
            createEntityNode(child, parent, sectionId, true);
        }
    }
}

JXEntityCc* JXScreenScene3D::createEntity(const std::string& assetName, fw::Node* parent, bool global)
{
    JXModelController* store = JXModelController::getInstance();
    for (const auto& asset : store->getModels<JXModelAssetUnitActor>()) {
        if (asset->getName() == assetName) return createEntityFromAsset(asset, parent, global);
    }
    for (const auto& asset : store->getModels<JXModelAssetActor>()) {
        if (asset->getName() == assetName) return createEntityFromAsset(asset, parent, global);
    }
    return nullptr;
}

int JXScreenScene3D::sectionIdFor(fw::Node* parent, bool global) const
{
    if (global) {
        return 0;
    }
    if (auto* entity = dynamic_cast<JXEntityCc*>(parent)) {
        return entity->getLevelSectionId();
    }
    if (m_scenePath && m_scenePath->hasSectorNode(parent)) {
        return m_scenePath->getSectorIdOfNode(parent);
    }
    return m_scenePath ? m_scenePath->getCurrentSectorId() : 0;
}

JXEntityCc* JXScreenScene3D::createEntityFromAsset(const std::shared_ptr<JXModelAsset>& asset, fw::Node* parent,
                                                   bool global)
{
    if (!asset) {
        return nullptr;
    }
    auto model = JXModelEntityAsset::create();
    model->setAsset(asset);
    return createEntityNode(model, parent ? parent : this, sectionIdFor(parent, global), false);
}

JXEntityCc* JXScreenScene3D::createLinker()
{
    return createEntityNode(JXModelEntityLinker::create(), this, m_scenePath ? m_scenePath->getCurrentSectorId() : 0,
                            true);
}

JXEntityCc* JXScreenScene3D::cloneEntity(JXEntityCc* source, fw::Node* parent)
{
    auto sourceModel = source ? modelCast<JXModelEntityAsset>(source->getModel()) : nullptr;
    if (!sourceModel) {
        return nullptr;
    }
    auto copy = modelCast<JXModelEntityAsset>(sourceModel->clone(true, true));
    JXEntityCc* clone = createEntityNode(copy, parent ? parent : this, 0, true);
    if (!clone) {
        return nullptr;
    }
    fw::Mat4 transform = source->getNodeToWorldTransform();
    if (parent) {
        transform = parent->getNodeToWorldTransform().getInversed() * transform;
    }
    clone->setTransformFrom(transform);
    clone->setLocalZOrder(source->getLocalZOrder());
    return clone;
}

void JXScreenScene3D::addChildKeepingWorldTransform(JXEntityCc* child)
{
    const fw::Mat4 relative = getNodeToWorldTransform().getInversed() * child->getNodeToWorldTransform();
    child->retain();
    child->removeFromParent();
    addChild(child);
    child->release();
    child->setTransformFrom(relative);
}

JXEntityCc* JXScreenScene3D::findPendingEntity(const std::shared_ptr<JXModel>& model,
                                               const std::vector<ParentingRecord>& records)
{
    if (!model) {
        return nullptr;
    }
    for (const ParentingRecord& record : records) {
        const auto entityModel = record.entity->getModel();
        if (entityModel && entityModel->getId() == model->getId()) {
            return record.entity;
        }
    }
    return nullptr;
}

// The record's entity under its parent, in the entity list; not for linkers.
void JXScreenScene3D::joinEntity(const ParentingRecord& record)
{
    JXEntityCc* entity = record.entity;
    if (record.attached) {
        entity->removeRemovalCallbacks(this);
    } else {
        // A script may have given the entity a parent of its own meanwhile; that one stays.
        if (!entity->getParent()) {
            (record.parent ? record.parent : this)->addChild(entity);
        }
        entity->release();
    }
    if (std::find(m_entities.begin(), m_entities.end(), entity) == m_entities.end()) {
        m_entities.push_back(entity);  // the sun entered at creation
    }
}

void JXScreenScene3D::parentNow(const ParentingRecord& record)
{
    JXEntityCc* entity = record.entity;
    joinEntity(record);
    entity->setCameraMask(kSceneCameraMask, true);
    entity->onAddedToScene();
    if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) {
        asset->startComponents();
    }
}

void JXScreenScene3D::attachPendingEntityNow(JXEntityCc* entity)
{
    auto it = std::find_if(m_pendingParenting.begin(), m_pendingParenting.end(),
                           [entity](const ParentingRecord& record) { return record.entity == entity; });
    if (it == m_pendingParenting.end()) {
        return;
    }
    const ParentingRecord record = *it;
    m_pendingParenting.erase(it);
    if (!castToEntityLinker(entity->getModel())) {
        parentNow(record);
    }
}

void JXScreenScene3D::onEntityRemoved(const JXEntityCc* entity)
{
    auto it = std::find_if(m_pendingParenting.begin(), m_pendingParenting.end(),
                           [entity](const ParentingRecord& record) { return record.entity == entity; });
    if (it != m_pendingParenting.end()) {
        m_pendingParenting.erase(it);
    }
}

void JXScreenScene3D::removeEntity(fw::Node* node, bool detach)
{
    if (auto it = std::find(m_actorEntities.begin(), m_actorEntities.end(), node); it != m_actorEntities.end()) {
        m_actorEntities.erase(it);
    }
    const std::vector<fw::Node*> children = node->getChildren();
    for (fw::Node* child : children) {
        removeEntity(child, false);
    }
    if (auto it = std::find(m_entities.begin(), m_entities.end(), node); it != m_entities.end()) {
        m_entities.erase(it);
    }
    if (detach) {
        node->removeFromParent();
    }
}

// ---- The fixed-step update ----

namespace {

// Containers of one update: 8 buckets, load factor at most 1.
template <class Container>
Container frameLocalContainer()
{
    Container container;
    container.max_load_factor(1.0f);
    container.rehash(8);
    return container;
}

// Empties a container kept from the last update so that it is as a fresh one would be: while its
// bucket count is still the fresh one it is cleared (keeping its buckets), otherwise made anew.
template <class Container>
void resetFrameLocal(Container& container)
{
    static const std::size_t freshBuckets = frameLocalContainer<Container>().bucket_count();
    if (container.bucket_count() == freshBuckets && container.max_load_factor() == 1.0f) {
        container.clear();
    } else {
        container = frameLocalContainer<Container>();
    }
}

// Whether one of the node's ancestors is an entity of the set.
bool hasAncestorIn(const fw::Node* node, const std::unordered_set<JXEntityCc*>& entities)
{
    for (fw::Node* parent = node->getParent(); parent; parent = parent->getParent()) {
        if (auto* entity = dynamic_cast<JXEntityCc*>(parent); entity && entities.count(entity)) {
            return true;
        }
    }
    return false;
}

bool isLinker(const JXEntityCc* entity) { return castToEntityLinker(entity->getModel()) != nullptr; }

// Every asset entity of the screen below node, depth first, leaving out the entities still
// waiting for their parenting (not started yet) and what hangs below them.
void collectJoinedAssetEntities(fw::Node* node, const JXScreenScene3D* screen,
                                const std::vector<JXScreenScene3D::ParentingRecord>& pending,
                                std::vector<JXEntityAssetCc*>& out)
{
    for (fw::Node* child : node->getChildren()) {
        auto* entity = dynamic_cast<JXEntityAssetCc*>(child);
        if (entity && std::any_of(pending.begin(), pending.end(),
                                  [entity](const JXScreenScene3D::ParentingRecord& r) { return r.entity == entity; })) {
            continue;
        }
        if (entity && entity->getScreen() == screen) {
            out.push_back(entity);
        }
        collectJoinedAssetEntities(child, screen, pending, out);
    }
}

using Phase = sceneFrameProfiler::UpdatePhase;

}  // namespace

void JXScreenScene3D::update(float dt)
{
    if (m_hideDefaultCameras) {
        hideDefaultCameras();
    }
    if (m_restartRequested) {
        // The stack replaces this screen by a new one on the same scene; nothing else this frame.
        if (JXScreenOpener* opener = JXScreenOpener::getInstalled()) {
            opener->openScreen(m_sceneModel);
        }
        // The keys the player still holds act on the new world as they did on this one, but for
        // those that asked for the restart.
        JXScreenScene3D* next = JXScreenStackAccess::currentGameScreen3D();
        if (next && next != this && next->getSceneModel() == m_sceneModel) {
            std::vector<int> carried;
            for (const HeldKey& held : m_heldKeys) {
                if (m_restartAskedInFrame == 0 || held.downInFrame != m_restartAskedInFrame) {
                    carried.push_back(held.keyCode);
                }
            }
            next->takeOverHeldKeys(carried);
        }
        return;
    }
    if (m_paused) {
        return;
    }
    sceneFrameProfiler::startUpdate();
    parentPendingEntities();
    if (!m_keysToPress.empty()) {
        // The keys held through the restart that made this world, or pressed during a pause, go
        // down on the key components once the Parenting phase has started the world's entities.
        const std::vector<int> keys = std::move(m_keysToPress);
        m_keysToPress.clear();
        passKeysToComponents(keys, true);
    }
    sceneFrameProfiler::markPhase(Phase::Parenting);
    updateComponents(kFixedStep);
    sceneFrameProfiler::markPhase(Phase::SceneComponents);

    // The two containers of this update are kept from the last one (no allocation in a steady step).
    resetFrameLocal(m_visibleSections);
    resetFrameLocal(m_purge);
    updateEntities(m_visibleSections, m_purge);
    sceneFrameProfiler::markPhase(Phase::EntitiesUpdate);
    // A retiring section stays only while one of its entities is in view.
    std::swap(m_retiringSections, m_visibleSections);
    purgeEntities(m_purge);
    sceneFrameProfiler::markPhase(Phase::Purge);
    updatePath();
    sceneFrameProfiler::markPhase(Phase::PathUpdate);
    stepPhysics();
    if (m_sun && m_mainCamera && m_shadowsEnabled) {
        m_sun->updateShadowCamera(m_mainCamera);
    }
    sceneFrameProfiler::markPhase(Phase::LightUpdate);
    sceneFrameProfiler::finishUpdate();
    sceneFrameProfiler::profilerTick(dt);
}

// Only the scene's own cameras render the screen.
void JXScreenScene3D::hideDefaultCameras()
{
    m_hideDefaultCameras = false;
    auto* scene = dynamic_cast<fw::Scene*>(getParent());
    if (!scene) {
        return;
    }
    for (fw::Camera* camera : scene->getCameras()) {
        if (camera->getCameraFlag() == fw::CameraFlag::DEFAULT) {
            camera->setVisible(false);
        }
    }
}

// The records are taken out first: whatever the hooks create waits for the next frame. Every
// asset entity of the batch is initialised (its hook) before any starts its components, and
// joints are built after all have started.
void JXScreenScene3D::parentPendingEntities()
{
    const std::vector<ParentingRecord> records = std::move(m_pendingParenting);
    m_pendingParenting.clear();
    for (const ParentingRecord& record : records) {
        JXEntityCc* entity = record.entity;
        if (auto linkerModel = castToEntityLinker(entity->getModel())) {
            JXEntityCc* a = findPendingEntity(linkerModel->getEntityA(), records);
            JXEntityCc* b = findPendingEntity(linkerModel->getEntityB(), records);
            if (a && b) {
                JXScenePhysicsAccess::get()->setLinkerEntities(entity, a, b);
                a->addLinkedEntity(b);
                b->addLinkedEntity(a);
            }
            addChild(entity);
            entity->release();
            continue;  // in entities since its creation
        }
        joinEntity(record);
    }
    for (const ParentingRecord& record : records) {
        record.entity->setCameraMask(kSceneCameraMask, true);
        if (!isLinker(record.entity)) {
            record.entity->onAddedToScene();
        }
    }
    for (const ParentingRecord& record : records) {
        JXEntityCc* entity = record.entity;
        if (modelCastExact<JXModelEntityAsset>(entity->getModel())) {
            if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) asset->startComponents();
        } else if (isLinker(entity)) {
            entity->onAddedToScene();
        }
    }
}

// Entities present when the phase begins; those of retiring sections that left the main
// camera's view (and flagged ones elsewhere) go into the purge set.
void JXScreenScene3D::updateEntities(std::unordered_multiset<int>& visibleSections,
                                     std::unordered_set<JXEntityCc*>& purge)
{
    m_presentEntities.assign(m_entities.begin(), m_entities.end());
    for (JXEntityCc* entity : m_presentEntities) {
        entity->update(kFixedStep);
        const int section = entity->getLevelSectionId();
        if (!m_retiringSections.count(section)) {
            if (entity->isRemoved()) purge.insert(entity);
            continue;
        }
        const fw::Node* parent = entity->getParent();
        if (parent && (parent->getTag() == kLevelPathHolderTag || dynamic_cast<const JXEntityAssetCc*>(parent))) {
            continue;
        }
        if (m_mainCamera && entity->isVisibleInFrustum(m_mainCamera->getCamera()) && !entity->isRemoved()) {
            visibleSections.insert(section);
        } else {
            purge.insert(entity);
        }
    }
    m_presentEntities.clear();
}

// An entity whose ancestor is purged too goes with that ancestor.
void JXScreenScene3D::purgeEntities(std::unordered_set<JXEntityCc*>& purge)
{
    std::vector<JXEntityCc*> roots;
    for (JXEntityCc* entity : purge) {
        if (!hasAncestorIn(entity, purge)) roots.push_back(entity);
    }
    purge.clear();
    for (JXEntityCc* entity : roots) {
        removeEntity(entity, true);
    }
}

void JXScreenScene3D::updatePath()
{
    if (!m_scenePath) {
        return;
    }
    if (!m_actorEntities.empty() && m_scenePath->isAutoPositionUpdate()) {
        JXEntityAssetCc* actor = m_actorEntities.front();
        const auto model = modelCast<JXModelEntityAsset>(actor->getModel());
        if (model && modelCastExact<JXModelAssetActor>(model->getAsset())) {
            m_scenePath->setPathPosition(m_scenePath->positionOnPath(actor, true));
        }
    }
    m_scenePath->update(kFixedStep);
}

void JXScreenScene3D::stepPhysics()
{
    if (!m_physicsWorld) {
        return;
    }
    JXScenePhysicsAccess::get()->step(m_physicsWorld, kFixedStep);
    sceneFrameProfiler::markPhase(Phase::Physics);
    deliverCollisions();
    sceneFrameProfiler::markPhase(Phase::Collision);
}

// ---- Collision delivery ----

void JXScreenScene3D::deliverCollisions()
{
    if (!m_physicsWorld) {
        return;
    }
    // The sensors' penetrating manifolds to their collision components, then the manifolds
    // between two bodies to the physics components of both.
    JXScenePhysicsAccess::get()->deliverContacts(m_physicsWorld);
}

// ---- Drawing ----

void JXScreenScene3D::visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags)
{
    if (m_mainCamera && !m_currentPass && m_mainCamera->getCamera() == fw::Camera::getVisitingCamera()) {
        sceneFrameProfiler::startVisit();
        runRenderPasses(renderer, parentTransform, parentFlags);
        sceneFrameProfiler::finishVisit();
        return;
    }
    // Another camera, or a pass drawing the scene.
    renderer->set2DOnly(isEssential2D());
    fw::Layer::visit(renderer, parentTransform, parentFlags);
    renderer->set2DOnly(false);
}

bool JXScreenScene3D::takesPartInSweeps(const JXBaseRenderPass* pass) const
{
    if (pass->typeId() != JXShadowmapPass::staticTypeId()) {
        return true;
    }
    // A shadow pass whose sun is gone stays out too: its light camera was freed with the sun.
    return m_shadowsEnabled && !(pass == m_shadowPass && !m_shadowPass->isInSweeps());
}

void JXScreenScene3D::runRenderPasses(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    // Left out of the sweeps, the shadow pass still owns the map that materials and the ground
    // sample: empty, they draw unshadowed.
    if (m_shadowPass && !takesPartInSweeps(m_shadowPass)) {
        m_shadowPass->clearMap();
    }
    // A copy: a pass's drawing may not change the queue under the sweeps.
    std::vector<JXBaseRenderPass*>& passes = m_sweepPasses;
    passes.assign(m_renderPasses.begin(), m_renderPasses.end());
    for (JXBaseRenderPass* pass : passes) {
        if (!takesPartInSweeps(pass)) continue;
        m_currentPass = pass;
        pass->beforeRender(renderer);
    }
    for (JXBaseRenderPass* pass : passes) {
        if (!takesPartInSweeps(pass)) continue;
        m_currentPass = pass;
        pass->render(renderer, transform, flags);
        sceneFrameProfiler::markPass(pass->typeId() == JXShadowmapPass::staticTypeId()
                                         ? sceneFrameProfiler::PassKind::Shadowmap
                                         : sceneFrameProfiler::PassKind::Forward);
    }
    for (JXBaseRenderPass* pass : passes) {
        if (!takesPartInSweeps(pass)) continue;
        m_currentPass = pass;
        pass->afterRender(renderer);
    }
    m_currentPass = nullptr;
    passes.clear();
}

// No physics debug drawer is ever attached: the plain node draw.
void JXScreenScene3D::draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags)
{
    fw::Layer::draw(renderer, transform, flags);
}

void JXScreenScene3D::refreshSceneUniforms()
{
    m_sceneUniforms->setUniformVec4("fogColor", fw::Vec4(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a));
    if (m_mainCamera) {
        const fw::Mat4 cameraToWorld = m_mainCamera->getCamera()->getViewMatrix().getInversed();
        m_sceneUniforms->setUniformVec3("eyePosition",
                                        fw::Vec3(cameraToWorld.m[12], cameraToWorld.m[13], cameraToWorld.m[14]));
    }
    if (m_sun) {
        m_sceneUniforms->setUniformMat4("worldToLightViewportTexCoord", m_sun->getShadowMatrix());
    }
    if (JXRenderTextureDepth* depth = m_shadowPass ? m_shadowPass->getDepthTarget() : nullptr) {
        depth->shareShadowMap(*m_sceneUniforms);
    }
}

// ---- Operations for scripts, UI screens and components ----

// The flag first: the mesh components read it when they rebuild their materials.
void JXScreenScene3D::setShadowsEnabled(bool on)
{
    m_shadowsEnabled = on;
    for (JXEntityCc* entity : m_entities) {
        if (auto* asset = dynamic_cast<JXEntityAssetCc*>(entity)) {
            asset->setShadowsEnabled(on);
        }
    }
}

void JXScreenScene3D::onEnter()
{
    fw::Layer::onEnter();
    applyClearColor();
}

void JXScreenScene3D::onExit()
{
    if (fw::Director* director = fw::Director::peekInstance()) {
        director->getRenderer()->setClearColor(kNoBackground);
    }
    fw::Layer::onExit();
}

void JXScreenScene3D::setBackgroundColor(const fw::Color4F& color)
{
    m_clearColor = color;
    applyClearColor();
}

void JXScreenScene3D::applyClearColor()
{
    if (isRunning()) {
        fw::Director::getInstance()->getRenderer()->setClearColor(m_clearColor);
    }
}

void JXScreenScene3D::setPause(bool pause)
{
    if (pause == m_paused) {
        return;
    }
    m_paused = pause;
    if (pause) {
        JXSound::pauseAll(kComponentSoundKind);
    } else {
        JXSound::resumeAll(kComponentSoundKind);
        letGoOfKeysReleasedWhilePaused();
    }
}

void JXScreenScene3D::gameOver(bool over)
{
    debugLog("GAME OVER from World3d");
    m_gameOver = over;
    JXServices::getInstance().submitScore();
}

// The first "UI" port with links saved with the scene model decides.
void JXScreenScene3D::openUiScreen()
{
    for (JXBaseAttribute* attribute : m_sceneModel->getAttributes()) {
        if (attribute->getConnectionType() != JXBaseAttribute::kConnectionOutput || attribute->getName() != "UI" ||
            attribute->getLinks().empty()) {
            continue;
        }
        JXScreenOpener* opener = JXScreenOpener::getInstalled();
        if (auto target = followFirstLink(attribute); target && opener) {
            opener->openScreen(target);
        }
        return;
    }
}

void JXScreenScene3D::attachUiScreen(JXPScreen* uiScreen)
{
    fw::Node* parent = getParent();
    if (!uiScreen || !parent) {
        return;
    }
    if (auto* previous = dynamic_cast<JXPScreen*>(parent->getChildByTag(kUiOverlayTag))) {
        if (fw::Node* extra = previous->getExtraLayer()) {
            parent->removeChild(extra, true);
        }
        parent->removeChild(previous, true);
    }
    uiScreen->setGlobalZOrder(1.0f);
    if (fw::Node* extra = uiScreen->getExtraLayer()) {
        parent->addChild(extra);
    }
    parent->addChild(uiScreen, uiScreen->getLocalZOrder(), kUiOverlayTag);

    const std::shared_ptr<JXModel> model = uiScreen->getModel();
    if (!m_paused) {
        m_runningScreens.emplace(model.get(), model);
    } else if (m_runningScreens.count(model.get())) {
        // Back from a pause screen to a screen shown during play: the game goes on.
        m_paused = false;
        JXSound::resumeAll(kComponentSoundKind);
        letGoOfKeysReleasedWhilePaused();
    }
}

// ---- Keys held in the world ----

void JXScreenScene3D::scheduleRestart()
{
    if (!m_restartRequested) {
        m_restartAskedInFrame = fw::Director::getInstance()->getTotalFrames();
    }
    m_restartRequested = true;
}

bool JXScreenScene3D::isKeyHeld(int keyCode) const
{
    return std::any_of(m_heldKeys.begin(), m_heldKeys.end(), [keyCode](const HeldKey& key) { return key.keyCode == keyCode; });
}

void JXScreenScene3D::onKeyDown(int keyCode)
{
    if (!isKeyHeld(keyCode)) {
        m_heldKeys.push_back({keyCode, fw::Director::getInstance()->getTotalFrames()});
    }
    if (m_paused) {
        // The key components take no key now: it goes down on them at the first update after the
        // resume, if it is still held then.
        if (std::find(m_keysToPress.begin(), m_keysToPress.end(), keyCode) == m_keysToPress.end()) {
            m_keysToPress.push_back(keyCode);
        }
    } else {
        m_keysReleasedWhilePaused.erase(
            std::remove(m_keysReleasedWhilePaused.begin(), m_keysReleasedWhilePaused.end(), keyCode),
            m_keysReleasedWhilePaused.end());
    }
}

void JXScreenScene3D::onKeyUp(int keyCode)
{
    const auto held = std::find_if(m_heldKeys.begin(), m_heldKeys.end(),
                                   [keyCode](const HeldKey& key) { return key.keyCode == keyCode; });
    if (held == m_heldKeys.end()) {
        return;
    }
    m_heldKeys.erase(held);
    const auto waiting = std::find(m_keysToPress.begin(), m_keysToPress.end(), keyCode);
    if (waiting != m_keysToPress.end()) {
        m_keysToPress.erase(waiting);  // no key component saw it go down
    } else if (m_paused) {
        m_keysReleasedWhilePaused.push_back(keyCode);
    }
}

void JXScreenScene3D::takeOverHeldKeys(const std::vector<int>& keys)
{
    for (int keyCode : keys) {
        if (!isKeyHeld(keyCode)) {
            m_heldKeys.push_back({keyCode, 0});
            m_keysToPress.push_back(keyCode);
        }
    }
}

void JXScreenScene3D::letGoOfKeysReleasedWhilePaused()
{
    if (m_keysReleasedWhilePaused.empty()) {
        return;
    }
    const std::vector<int> keys = std::move(m_keysReleasedWhilePaused);
    m_keysReleasedWhilePaused.clear();
    // A component that never saw a key's press lets its release go without a word.
    passKeysToComponents(keys, false);
}

void JXScreenScene3D::passKeysToComponents(const std::vector<int>& keys, bool pressed)
{
    std::vector<JXEntityAssetCc*> entities;
    collectJoinedAssetEntities(this, this, m_pendingParenting, entities);
    for (JXEntityAssetCc* entity : entities) {
        entity->retain();
    }
    passKeys(keys, pressed);
    for (JXEntityAssetCc* entity : entities) {
        entity->passKeys(keys, pressed);
    }
    for (JXEntityAssetCc* entity : entities) {
        entity->release();
    }
}

// A "kNoAction" button of that name first, else a "kBackButton" one, pressed.
void JXScreenScene3D::pushNavigation(const std::string& name)
{
    JXPScreen* screen = JXScreenStackAccess::currentUiScreen();
    if (!screen) {
        return;
    }
    for (const char* action : {"kNoAction", "kBackButton"}) {
        for (fw::MenuItem* button : screen->getButtonsWithAction(action)) {
            const auto model = JXObjectModelHolder::modelOf(button);
            if (model && model->getName() == name) {
                button->activate();
                return;
            }
        }
    }
}

void JXScreenScene3D::addLevel(const std::string& name, bool schedule)
{
    if (m_scenePath) {
        m_scenePath->addLevelSectionByName(name, schedule);
    }
}

std::vector<JXEntityCc*> JXScreenScene3D::findEntitiesByAssetName(const std::string& name) const
{
    std::vector<JXEntityCc*> found;
    for (JXEntityCc* entity : m_entities) {
        std::shared_ptr<JXModel> named = entity->getModel();
        if (auto asset = modelCastExact<JXModelEntityAsset>(named)) {
            named = asset->getAsset();
        }
        if (named && named->getName() == name) {
            found.push_back(entity);
        }
    }
    return found;
}

std::vector<JXScreenScene3D::RayHit> JXScreenScene3D::rayTest(const fw::Vec3& from, const fw::Vec3& to) const
{
    std::vector<RayHit> hits;
    fw::Vec3 direction = to - from;
    const float maximum = from.distance(to);
    direction.normalize();
    // The entities' boxes are in model units: the ray starts at from / 50 and the entry distance
    // comes back in scene points.
    const fw::Ray ray(from / JXEntityCc::kPointsPerUnit, direction);
    for (JXEntityCc* entity : m_entities) {
        if (!modelCastExact<JXModelEntityAsset>(entity->getModel())) continue;
        float distance = 0.0f;
        if (!static_cast<JXEntityAssetCc*>(entity)->rayIntersects(ray, &distance)) continue;
        distance *= JXEntityCc::kPointsPerUnit;
        if (distance <= maximum) {
            hits.push_back({entity, from + direction * distance});
        }
    }
    return hits;
}

fw::Vec3 JXScreenScene3D::screenToWorld(const fw::Vec2& point) const
{
    if (!m_mainCamera || !m_scenePath) {
        return fw::Vec3();
    }
    const fw::Ray ray = m_mainCamera->screenPointToRay(point, true);
    const fw::Plane plane = m_scenePath->getGroundPlane();
    return ray.intersects(plane) * static_cast<float>(JXEntityCc::kPhysicsUnitsPerPoint);
}

fw::Vec2 JXScreenScene3D::worldToScreen(const fw::Vec3& point) const
{
    return m_mainCamera ? m_mainCamera->worldToScreen(point, true) : fw::Vec2();
}
