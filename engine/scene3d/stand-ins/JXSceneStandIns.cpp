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

JXEntityAssetCc::JXEntityAssetCc(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen,
                                 std::shared_ptr<JXModelObjectEntityProxy> proxy)
    : JXEntityCc(model, screen), JXCompound(model), m_proxy(std::move(proxy))
{
    buildComponents();
}

JXEntityAssetCc* JXEntityAssetCc::create(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen)
{
    return new JXEntityAssetCc(model, screen);
}

JXEntityAssetCc* JXEntityAssetCc::createForProxy(const std::shared_ptr<JXModelObjectEntityProxy>& proxy,
                                                 JXScreenScene3D* screen)
{
    auto* entity = new JXEntityAssetCc(proxy ? proxy->getEntityAsset() : nullptr, screen, proxy);
    entity->init();
    return entity;
}

void JXEntityAssetCc::updateEntity(float dt)
{
    if (m_updateCount++ == 0) {
        initComponents();
    } else {
        updateComponents(dt);
    }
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

JXScreenScene3D::JXScreenScene3D(const std::shared_ptr<JXModelScene>& model) : JXCompound(model)
{
    buildComponents();
}

JXScreenScene3D* JXScreenScene3D::create(const std::shared_ptr<JXModelScene>& model)
{
    return new JXScreenScene3D(model);
}

bool JXScreenScene3D::init()
{
    if (!fw::Node::init()) {
        return false;
    }
    if (JXScreenNavigatorAccess* navigator = JXScreenNavigatorAccess::getInstalled()) {
        navigator->startWorld(getModel() ? getModel()->getName() : std::string());
    }
    return true;
}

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
