#include "JXSceneStandIns.h"

#include "JXBrainEventRegistry.h"
#include "JXComponentCollision.h"
#include "JXComponentPhysics3D.h"
#include "JXMinimalModelClasses.h"
#include "JXModelComponentBrainEvent.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelEntityAsset.h"
#include "JXModelObjectEntityProxy.h"
#include "JXModelScene.h"
#include "JXScriptClassStandIns.h"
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
