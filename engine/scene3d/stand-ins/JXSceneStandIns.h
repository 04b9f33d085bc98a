#pragma once
// 3D SCENE STAND-INS — what the component runtime and the screens need of the 3D scene runtime
// before that runtime exists, with the names and operations the real classes will have: the
// entity node, the asset entity (a node that is a compound built from its entity-asset model,
// also made for an entity proxy of a UI screen), the camera and sun entities a UI screen owns,
// the root scene and the 3D game screen (a node that is a compound built from its scene model,
// with its pause, restart and game-over flags and the UI screen it shows). Each does only what
// its callers rely on and records what tests need to see; nothing here draws a mesh. The issues
// that build the 3D scene runtime replace each class here by the real one and delete it from
// this file.
#include "JXCompound.h"
#include "scene/Node.h"
#include "scene/Scene.h"

#include <memory>
#include <string>

class JXModel;
class JXModelCamera;
class JXModelEntityAsset;
class JXModelLightSun;
class JXModelObjectEntityProxy;
class JXModelScene;
class JXPScreenUi;
class JXScreenScene3D;

namespace fw {
class Camera;
}  // namespace fw

// The node of every 3D entity.
class JXEntityCc : public fw::Node {
public:
    // The entity's model (an entity-asset model for an asset entity).
    virtual std::shared_ptr<JXModel> getModel() const { return m_model; }
    // The 3D screen the entity was made for (not owned); null for an entity of a UI screen.
    JXScreenScene3D* getScreen() const { return m_screen; }

protected:
    JXEntityCc(std::shared_ptr<JXModel> model, JXScreenScene3D* screen);

private:
    std::shared_ptr<JXModel> m_model;
    JXScreenScene3D* m_screen;
};

// An entity placing one asset: its compound holds the asset's components, then its own.
class JXEntityAssetCc : public JXEntityCc, public JXCompound {
public:
    // A new node holding one reference, as the framework's create functions give.
    static JXEntityAssetCc* create(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen);
    // The entity an entity proxy places: its model is the proxy's first entity-asset child. A
    // new node holding one reference.
    static JXEntityAssetCc* createForProxy(const std::shared_ptr<JXModelObjectEntityProxy>& proxy,
                                           JXScreenScene3D* screen);

    using JXEntityCc::getModel;
    // The proxy it was made for; empty for an entity of a 3D scene.
    const std::shared_ptr<JXModelObjectEntityProxy>& getProxyModel() const { return m_proxy; }

    // The per-frame entity hook: the first call initialises the components, later calls update
    // them.
    virtual void updateEntity(float dt);
    void update(float dt) override { updateEntity(dt); }
    // Set when the entity is removed; a UI screen then takes the node away.
    bool isRemoved() const { return m_removed; }
    void setRemoved(bool removed) { m_removed = removed; }
    // The screen's animation state, under which the proxy's keyframed transform replays.
    void setAnimationState(int state) { m_animationState = state; }
    int getAnimationState() const { return m_animationState; }
    // Calls of the per-frame hook so far.
    int getUpdateCount() const { return m_updateCount; }

private:
    JXEntityAssetCc(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen,
                    std::shared_ptr<JXModelObjectEntityProxy> proxy = nullptr);

    std::shared_ptr<JXModelObjectEntityProxy> m_proxy;
    bool m_removed = false;
    int m_animationState = 0;
    int m_updateCount = 0;
};

// A camera entity: a node holding the framework camera that its owner configures.
class JXEntityCameraCc : public JXEntityCc {
public:
    // Autoreleased.
    static JXEntityCameraCc* create(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen);
    fw::Camera* getCamera() const { return m_camera; }

private:
    JXEntityCameraCc(const std::shared_ptr<JXModelCamera>& model, JXScreenScene3D* screen);

    fw::Camera* m_camera = nullptr;  // a child
};

// A sun entity: a node with a directional light node.
class JXEntityLightSunCc : public JXEntityCc {
public:
    // Autoreleased.
    static JXEntityLightSunCc* create(const std::shared_ptr<JXModelLightSun>& model, JXScreenScene3D* screen);
    fw::Node* getLightNode() const { return m_light; }
    // The light node's flag: the cameras whose mask holds it are lit by it.
    void setLightFlag(int flag) { m_lightFlag = flag; }
    int getLightFlag() const { return m_lightFlag; }

private:
    JXEntityLightSunCc(const std::shared_ptr<JXModelLightSun>& model, JXScreenScene3D* screen);

    fw::Node* m_light = nullptr;  // a child
    int m_lightFlag = 0;
};

// The root scene of the game.
class JXScene : public fw::Scene {
public:
    // Initialised, autoreleased; the caller schedules its update.
    static JXScene* create();

protected:
    JXScene() = default;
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
