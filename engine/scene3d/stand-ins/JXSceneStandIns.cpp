#include "JXSceneStandIns.h"

#include "JXBrainEventRegistry.h"
#include "JXComponentCollision.h"
#include "JXComponentPhysics3D.h"
#include "JXMinimalModelClasses.h"
#include "JXModelCamera.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelEntityAsset.h"
#include "JXModelLightSun.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelScene.h"
#include "JXScriptEntity.h"
#include "app/Director.h"
#include "scene/Camera.h"

#include <limits>

JXEntityAssetCc::JXEntityAssetCc(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen,
                                 std::shared_ptr<JXModelObjectEntityProxy> proxy)
    : JXEntityCc(model, screen), JXCompound(model), m_proxy(std::move(proxy))
{
    buildComponents();
    registerBrainEvents();
    createJsObject(EntityScriptClassRecord());
}

JXEntityAssetCc::~JXEntityAssetCc()
{
    unregisterBrainEvents();
}

namespace {

// The events of the brain-event children of the entity's first physics component; none without
// one or when it has no brain events.
std::vector<std::shared_ptr<JXModelBrainEvent>> brainEventsOf(const JXCompound& compound)
{
    std::vector<std::shared_ptr<JXModelBrainEvent>> events;
    JXComponentPhysics3D* physics = compound.getPhysicsComponent();
    if (!physics || !physics->hasBrainEvents()) {
        return events;
    }
    if (auto model = modelCast<JXModelComponentPhysics3D>(physics->getModel())) {
        for (const auto& brainEvent : model->getBrainEventComponents()) events.push_back(brainEvent->getEvent());
    }
    return events;
}

}  // namespace

void JXEntityAssetCc::registerBrainEvents()
{
    for (auto& event : brainEventsOf(*this)) JXBrainEventRegistry::getInstance()->add(this, std::move(event));
}

void JXEntityAssetCc::unregisterBrainEvents()
{
    for (const auto& event : brainEventsOf(*this)) JXBrainEventRegistry::getInstance()->remove(this, event);
}

void JXEntityAssetCc::setPhysicsWorld(JXDiscreteDynamicsWorld* world)
{
    m_physicsWorld = world;
    for (JXComponent* component : getComponents()) {
        if (auto* physics = dynamic_cast<JXComponentPhysics3D*>(component)) {
            physics->setPhysicsWorld(world);
        } else if (auto* sensor = dynamic_cast<JXComponentCollision*>(component)) {
            sensor->setPhysicsWorld(world);
        }
    }
}

JXEntityAssetCc* JXEntityAssetCc::create(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen)
{
    return new JXEntityAssetCc(model, screen);
}

JXEntityAssetCc* JXEntityAssetCc::createForProxy(const std::shared_ptr<JXModelObjectEntityProxy>& proxy,
                                                 JXScreenScene3D* screen)
{
    return new JXEntityAssetCc(proxy ? proxy->getEntityAsset() : nullptr, screen, proxy);
}

void JXEntityAssetCc::initComponentsOnce()
{
    if (!m_componentsInitialised) {
        m_componentsInitialised = true;
        initComponents();
    }
}

void JXEntityAssetCc::updateEntity(float dt)
{
    ++m_updateCount;
    if (m_componentsInitialised) {
        updateComponents(dt);
    } else {
        initComponentsOnce();
    }
}

void JXEntityAssetCc::update(float dt)
{
    JXEntityCc::update(dt);
    updateEntity(dt);
}

bool JXEntityAssetCc::rayIntersects(const fw::Ray& ray, float* distance) const
{
    (void)ray;
    if (distance) *distance = std::numeric_limits<float>::max();
    return false;
}

JXEntityCameraCc::JXEntityCameraCc(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen)
{
    fw::Node* inner = fw::Node::create();
    addChild(inner);
    m_camera = fw::Camera::create();
    m_camera->retain();
    m_camera->setCameraFlag(fw::CameraFlag::USER1);
    inner->addChild(m_camera);
    rebuildProjection();
    m_projectionRebuilds = 0;
}

JXEntityCameraCc::~JXEntityCameraCc() { m_camera->release(); }

JXEntityCameraCc* JXEntityCameraCc::create(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen)
{
    auto* entity = new JXEntityCameraCc(model, screen);
    entity->autorelease();
    return entity;
}

void JXEntityCameraCc::rebuildProjection()
{
    const fw::Size pixels = fw::Director::getInstance()->getWinSizeInPixels();
    const float aspect = pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
    m_camera->initPerspective(60.0f, aspect, 1.0f, 1000.0f);
    ++m_projectionRebuilds;
}

fw::Ray JXEntityCameraCc::screenPointToRay(const fw::Vec2& point, bool flipY) const
{
    const float y = flipY ? fw::Director::getInstance()->getWinSize().height - point.y : point.y;
    const fw::Vec3 nearPoint = m_camera->unprojectGL(fw::Vec3(point.x, y, 0.0f));
    const fw::Vec3 farPoint = m_camera->unprojectGL(fw::Vec3(point.x, y, 1.0f));
    fw::Vec3 direction = farPoint - nearPoint;
    direction.normalize();
    return fw::Ray(nearPoint, direction);
}

fw::Vec2 JXEntityCameraCc::worldToScreen(const fw::Vec3& point, bool flipY) const
{
    fw::Vec2 screen = m_camera->projectGL(point * kPointsPerUnit);
    if (flipY) screen.y = fw::Director::getInstance()->getWinSize().height - screen.y;
    return screen;
}

JXEntityLightSunCc::JXEntityLightSunCc(const std::shared_ptr<JXModelLightSun>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen)
{
    m_shadowCamera = fw::Camera::createOrthographic(1.0f, 1.0f, 0.0f, 1.0f);
    m_shadowCamera->retain();
    m_shadowCamera->setCameraFlag(fw::CameraFlag::USER3);
    m_shadowCamera->setVisible(false);
    addChild(m_shadowCamera);
}

JXEntityLightSunCc::~JXEntityLightSunCc() { m_shadowCamera->release(); }

void JXEntityLightSunCc::updateShadowCamera(JXEntityCameraCc* camera)
{
    (void)camera;
    ++m_shadowCameraFits;
}

fw::Mat4 JXEntityLightSunCc::getShadowMatrix() const
{
    fw::Mat4 bias;
    bias.translate(0.5f, 0.5f, 0.5f);
    bias.scale(0.5f);
    return bias * m_shadowCamera->getViewProjectionMatrix();
}

JXEntityLightSunCc* JXEntityLightSunCc::create(const std::shared_ptr<JXModelLightSun>& model, JXScreenScene3D* screen)
{
    auto* entity = new JXEntityLightSunCc(model, screen);
    entity->autorelease();
    return entity;
}

float JXScenePath::positionOnPath(const JXEntityCc* entity, bool wholePath) const
{
    (void)wholePath;
    return entity ? entity->getPosition3D().x : 0.0f;
}

JXScenePath* JXScenePath::create(JXScreenScene3D* screen, const std::vector<std::shared_ptr<JXModelLevelSection>>& sections)
{
    (void)sections;
    auto* path = new JXScenePath(screen);
    path->init();
    path->autorelease();
    return path;
}

namespace {
std::function<void(JXSprite3D*)>& lightSelectionForTests()
{
    static std::function<void(JXSprite3D*)> selection;
    return selection;
}
}  // namespace

JXEntityLightCc* JXEntityLightCc::create(int type)
{
    auto* light = new JXEntityLightCc();
    light->type = type;
    light->init();
    light->autorelease();
    return light;
}

void JXEntityLightCc::addNearestLights(JXSprite3D* node)
{
    ++s_selectionRuns;
    if (lightSelectionForTests()) lightSelectionForTests()(node);
}

void JXEntityLightCc::setSelectionForTests(std::function<void(JXSprite3D*)> selection)
{
    lightSelectionForTests() = std::move(selection);
}
