#include "JXSceneStandIns.h"

#include "JXMinimalModelClasses.h"
#include "JXModelCamera.h"
#include "JXModelEntityAsset.h"
#include "JXModelLightSun.h"
#include "JXModelScene.h"
#include "JXPScreenUi.h"
#include "JXScreenNavigatorAccess.h"
#include "scene/Camera.h"

JXEntityCc::JXEntityCc(std::shared_ptr<JXModel> model, JXScreenScene3D* screen)
    : m_model(std::move(model)), m_screen(screen)
{
}

// ---- JXEntityAssetCc ----

JXEntityAssetCc::JXEntityAssetCc(const std::shared_ptr<JXModelObjectEntityProxy>& proxy, JXScreenScene3D* screen)
    : JXEntityCc(proxy ? proxy->getEntityAsset() : nullptr, screen), m_proxy(proxy)
{
}

JXEntityAssetCc* JXEntityAssetCc::create(const std::shared_ptr<JXModelObjectEntityProxy>& proxy,
                                         JXScreenScene3D* screen)
{
    auto* entity = new JXEntityAssetCc(proxy, screen);
    entity->init();
    entity->autorelease();
    return entity;
}

std::shared_ptr<JXModelEntityAsset> JXEntityAssetCc::getEntityAsset() const
{
    return modelCastExact<JXModelEntityAsset>(getModel());
}

void JXEntityAssetCc::updateEntity(float dt)
{
    (void)dt;
    m_componentsInitialised = true;
    ++m_updateCount;
}

// ---- JXEntityCameraCc ----

JXEntityCameraCc::JXEntityCameraCc(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen)
{
}

JXEntityCameraCc* JXEntityCameraCc::create(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen)
{
    auto* entity = new JXEntityCameraCc(model, screen);
    entity->init();
    // The framework's default camera stands back from the window's centre: this one takes the
    // model's place and orientation.
    entity->m_camera = fw::Camera::create();
    entity->m_camera->setPosition3D(model ? model->getPosition() : fw::Vec3());
    entity->m_camera->setRotation3D(model ? model->getRotation() : fw::Vec3());
    entity->addChild(entity->m_camera);
    entity->autorelease();
    return entity;
}

// ---- JXEntityLightSunCc ----

JXEntityLightSunCc::JXEntityLightSunCc(const std::shared_ptr<JXModelLightSun>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen)
{
}

JXEntityLightSunCc* JXEntityLightSunCc::create(const std::shared_ptr<JXModelLightSun>& model,
                                               JXScreenScene3D* screen)
{
    auto* entity = new JXEntityLightSunCc(model, screen);
    entity->init();
    entity->m_light = fw::Node::create();
    entity->addChild(entity->m_light);
    entity->autorelease();
    return entity;
}

// ---- JXScene ----

JXScene* JXScene::create()
{
    auto* scene = new JXScene();
    scene->init();
    scene->autorelease();
    return scene;
}

// ---- JXScreenScene3D ----

JXScreenScene3D::JXScreenScene3D(std::shared_ptr<JXModelScene> model) : m_model(std::move(model)) {}

JXScreenScene3D* JXScreenScene3D::create(const std::shared_ptr<JXModelScene>& model)
{
    auto* screen = new JXScreenScene3D(model);
    screen->autorelease();
    return screen;
}

bool JXScreenScene3D::init()
{
    if (!fw::Node::init()) {
        return false;
    }
    if (JXScreenNavigatorAccess* navigator = JXScreenNavigatorAccess::getInstalled()) {
        navigator->startWorld(m_model ? m_model->getName() : std::string());
    }
    return true;
}

// There is no game time to pause yet: only the flag.
void JXScreenScene3D::setPause(bool paused) { m_paused = paused; }

void JXScreenScene3D::showUiScreen(JXPScreenUi* screen)
{
    removeChildByTag(kUiScreenTag);
    if (m_uiCamera) {
        m_uiCamera->removeFromParent();
        m_uiCamera = nullptr;
    }
    if (!screen) {
        return;
    }
    screen->setGlobalZOrder(1.0f);
    if (JXEntityCameraCc* camera = screen->getUiCamera()) {
        addChild(camera);
        m_uiCamera = camera;
    }
    addChild(screen, 0, kUiScreenTag);
}
