#pragma once
// 3D SCENE STAND-INS — the entity nodes and the 3D game screen that later issues build, with the
// names and operations the real classes will have. Each is a JXEntityCc subclass built from
// (model, screen) that does only what its callers rely on now: the asset entity is a compound
// built from its entity-asset model that keeps the physics world it is given (also made for the
// entity proxy of a UI screen, keeping the proxy and the screen's animation state); the camera holds a
// framework camera (flag USER1) below an inner node and counts its projection rebuilds; the sun
// holds its invisible orthographic shadow camera (flag USER3); the level path places holder
// nodes nowhere; the lights, ground and label do nothing of their own. The 3D game screen is a
// compound of its scene model with its paused, restart and game-over flags and the UI screen it
// shows. The issues that build these classes replace
// each here by the real one and delete it from this file.
#include "JXCompound.h"
#include "JXEntityCc.h"
#include "scene/Node.h"

#include <memory>

class JXDiscreteDynamicsWorld;
class JXModelCamera;
class JXModelEntityAsset;
class JXModelLightSun;
class JXModelObjectEntityProxy;
class JXModelScene;
class JXPScreenUi;
class JXScreenScene3D;

namespace fw {
class Camera;
}

// An entity placing one asset: its compound holds the asset's components, then its own.
class JXEntityAssetCc : public JXEntityCc, public JXCompound {
public:
    // A new node holding one reference, as the framework's create functions give.
    static JXEntityAssetCc* create(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen);

    using JXEntityCc::getModel;

    // Not owned; the screen clears it before the world dies.
    void setPhysicsWorld(JXDiscreteDynamicsWorld* world) { m_physicsWorld = world; }
    JXDiscreteDynamicsWorld* getPhysicsWorld() const { return m_physicsWorld; }
    void onAddedToScene() override { initComponentsOnce(); }

    // The entity an entity proxy places: its model is the proxy's first entity-asset child. A
    // new node holding one reference.
    static JXEntityAssetCc* createForProxy(const std::shared_ptr<JXModelObjectEntityProxy>& proxy,
                                           JXScreenScene3D* screen);
    // The proxy it was made for; empty for an entity of a 3D scene.
    const std::shared_ptr<JXModelObjectEntityProxy>& getProxyModel() const { return m_proxy; }
    // The per-frame entity hook: the first call initialises the components, later calls update
    // them.
    virtual void updateEntity(float dt);
    // Keyframe replay, then the per-frame entity hook.
    void update(float dt) override;
    // The screen's animation state, under which the proxy's keyframed transform replays.
    void setAnimationState(int state) { m_animationState = state; }
    int getAnimationState() const { return m_animationState; }
    // Calls of the per-frame hook so far.
    int getUpdateCount() const { return m_updateCount; }

private:
    JXEntityAssetCc(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen,
                    std::shared_ptr<JXModelObjectEntityProxy> proxy = nullptr);
    void initComponentsOnce();

    JXDiscreteDynamicsWorld* m_physicsWorld = nullptr;
    std::shared_ptr<JXModelObjectEntityProxy> m_proxy;
    bool m_componentsInitialised = false;
    int m_animationState = 0;
    int m_updateCount = 0;
};

// A camera entity: the entity node, an inner node, and the framework camera below it.
class JXEntityCameraCc : public JXEntityCc {
public:
    JXEntityCameraCc(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen);
    ~JXEntityCameraCc() override;
    // Autoreleased.
    static JXEntityCameraCc* create(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen);

    fw::Camera* getCamera() const { return m_camera; }
    // A perspective projection of 60 degrees over the window's pixels.
    void rebuildProjection();
    int getProjectionRebuilds() const { return m_projectionRebuilds; }

private:
    fw::Camera* m_camera = nullptr;  // retained, and a child of the inner node
    int m_projectionRebuilds = 0;
};

// The sun: owns the shadow camera, orthographic (1, 1, 0, 1), flag USER3, invisible.
class JXEntityLightSunCc : public JXEntityCc {
public:
    JXEntityLightSunCc(const std::shared_ptr<JXModelLightSun>& model, JXScreenScene3D* screen);
    ~JXEntityLightSunCc() override;
    // Autoreleased.
    static JXEntityLightSunCc* create(const std::shared_ptr<JXModelLightSun>& model, JXScreenScene3D* screen);

    fw::Camera* getShadowCamera() const { return m_shadowCamera; }
    // The light's flag: the cameras whose mask holds it are lit by it.
    void setLightFlag(int flag) { m_lightFlag = flag; }
    int getLightFlag() const { return m_lightFlag; }

private:
    fw::Camera* m_shadowCamera = nullptr;  // retained, and a child
    int m_lightFlag = 0;
};

class JXEntityPointLightCc : public JXEntityCc {
public:
    using JXEntityCc::JXEntityCc;
};

class JXEntitySpotLightCc : public JXEntityCc {
public:
    using JXEntityCc::JXEntityCc;
};

class JXEntityGroundCc : public JXEntityCc {
public:
    using JXEntityCc::JXEntityCc;
};

class JXEntityLabelCc : public JXEntityCc {
public:
    using JXEntityCc::JXEntityCc;
};

// The level path entity: places the holder node of a child at a path parameter.
class JXEntityLevelPathCc : public JXEntityCc {
public:
    using JXEntityCc::JXEntityCc;
    // Without sectors the holder keeps its default transform.
    void placeChild(fw::Node* holder, float pathParameter) { (void)holder, (void)pathParameter; }
};

// The 3D game screen: its compound holds the scene model's components.
class JXScreenScene3D : public fw::Node, public JXCompound {
public:
    // The UI screen's tag in the 3D screen.
    static constexpr int kUiScreenTag = 666;

    // A new node holding one reference, not initialised.
    static JXScreenScene3D* create(const std::shared_ptr<JXModelScene>& model);

    // Tells the installed navigator that the scene model's world has started.
    bool init() override;

    // Stores the flag; there is no game time to pause yet.
    void setPause(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused; }
    // The next update opens the scene model again.
    void scheduleRestart() { m_restartScheduled = true; }
    bool isRestartScheduled() const { return m_restartScheduled; }
    void setGameOver(bool over) { m_gameOver = over; }
    bool isGameOver() const { return m_gameOver; }

    // Replaces the UI screen (tag 666) and its camera entity with these, the screen at global z
    // order 1.0.
    void showUiScreen(JXPScreenUi* screen);

private:
    explicit JXScreenScene3D(const std::shared_ptr<JXModelScene>& model);

    fw::Node* m_uiCamera = nullptr;  // the shown UI screen's camera entity, a child
    bool m_paused = false;
    bool m_restartScheduled = false;
    bool m_gameOver = false;
};
