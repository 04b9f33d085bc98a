/*
 * Forwards the calls of the JXScene3DAccess interface to the concrete root scene, 3D screen and
 * entities. Callers can hold those objects as opaque pointers, and the nodeOf overloads give them
 * the fw::Node they need to place one in a tree. Making a sun or a proxy entity and starting an
 * entity take several steps whose order is kept here. The object has no data of its own, so a
 * single static instance serves every caller.
 */
#include "JXScene3DServices.h"

#include "JXEntityAssetCc.h"
#include "JXEntityCameraCc.h"
#include "JXEntityLightCc.h"
#include "JXEntityLightSunCc.h"
#include "JXScene.h"
#include "JXScene3DAccess.h"
#include "JXScreenScene3D.h"

namespace {

class Scene3DAccess : public JXScene3DAccess {
public:
    fw::Scene* createRootScene() override { return JXScene::create(); }

    JXScreenScene3D* createGameScreen(const std::shared_ptr<JXModelScene>& model) override
    {
        return JXScreenScene3D::create(model);
    }
    fw::Node* nodeOf(JXScreenScene3D* screen) const override { return screen; }
    const std::shared_ptr<JXModelScene>& getSceneModel(const JXScreenScene3D* screen) const override
    {
        return screen->getSceneModel();
    }
    bool isGameOver(const JXScreenScene3D* screen) const override { return screen->isGameOver(); }
    void setPause(JXScreenScene3D* screen, bool pause) override { screen->setPause(pause); }
    void scheduleRestart(JXScreenScene3D* screen) override { screen->scheduleRestart(); }
    void attachUiScreen(JXScreenScene3D* screen, JXPScreen* uiScreen) override { screen->attachUiScreen(uiScreen); }

    JXEntityCameraCc* createCamera(const std::shared_ptr<JXModelCamera>& model) override
    {
        return JXEntityCameraCc::create(model, nullptr);
    }
    fw::Node* nodeOf(JXEntityCameraCc* camera) const override { return camera; }
    fw::Camera* getCamera(const JXEntityCameraCc* camera) const override { return camera->getCamera(); }

    JXEntityLightSunCc* createSun(const std::shared_ptr<JXModelLightSun>& model, int lightFlag,
                                  fw::Node* parent) override
    {
        JXEntityLightSunCc* sun = JXEntityLightSunCc::create(model, nullptr);
        sun->setLightFlag(lightFlag);
        parent->addChild(sun);
        // Comes last, so the light's first update already finds the flag set and the sun in its
        // parent's tree. The zero step advances no time.
        sun->getLight()->update(0.0f);
        return sun;
    }

    JXEntityAssetCc* createProxyEntity(const std::shared_ptr<JXModelObjectEntityProxy>& proxy) override
    {
        JXEntityAssetCc* entity = JXEntityAssetCc::createForProxy(proxy, nullptr);
        // The entity goes to the autorelease pool, so a caller that keeps it has to add it to a
        // parent or retain it before the pool is drained.
        entity->autorelease();
        return entity;
    }
    fw::Node* nodeOf(JXEntityAssetCc* entity) const override { return entity; }
    // Null for a null node and for a node of another type, so it also serves as a type test.
    JXEntityAssetCc* asAssetEntity(fw::Node* node) const override { return dynamic_cast<JXEntityAssetCc*>(node); }
    void startEntity(JXEntityAssetCc* entity) override
    {
        // The entity handles its arrival in the scene before its components start.
        entity->onAddedToScene();
        entity->startComponents();
    }
    bool isRemoved(const JXEntityAssetCc* entity) const override { return entity->isRemoved(); }
    const std::shared_ptr<JXModelObjectEntityProxy>& getProxyModel(const JXEntityAssetCc* entity) const override
    {
        return entity->getProxyModel();
    }
    void setAnimationState(JXEntityAssetCc* entity, int state) override { entity->setAnimationState(state); }
};

}  // namespace

void JXScene3DServices::install()
{
    // Built at the first call; later calls hand over the same address, so a pointer obtained
    // earlier stays valid.
    static Scene3DAccess access;  // lives until the process ends
    JXScene3DAccess::install(&access);
}
