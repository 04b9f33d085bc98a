#pragma once
// 3D SCENE STAND-INS — what the screens need of the 3D scene runtime before that runtime exists,
// with the names and operations the real classes will have: the entity node, the asset entity
// placed by an entity proxy, the camera and sun entities a UI screen owns, the root scene and the
// 3D game screen. Each does only what its callers rely on and records what tests need to see;
// nothing here draws a mesh or runs a component. The issues that build the 3D scene runtime
// replace each class here by the real one and delete it from this file.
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
    // The entity's model.
    virtual std::shared_ptr<JXModel> getModel() const { return m_model; }
    // The 3D screen the entity was made for (not owned); null for an entity of a UI screen.
    JXScreenScene3D* getScreen() const { return m_screen; }

protected:
    JXEntityCc(std::shared_ptr<JXModel> model, JXScreenScene3D* screen);

private:
    std::shared_ptr<JXModel> m_model;
    JXScreenScene3D* m_screen;
};

// The entity an entity proxy places: its model is the proxy's first entity-asset child.
class JXEntityAssetCc : public JXEntityCc {
public:
    // Autoreleased.
    static JXEntityAssetCc* create(const std::shared_ptr<JXModelObjectEntityProxy>& proxy, JXScreenScene3D* screen);

    const std::shared_ptr<JXModelObjectEntityProxy>& getProxyModel() const { return m_proxy; }
    std::shared_ptr<JXModelEntityAsset> getEntityAsset() const;

    // The per-frame entity hook: the first call initialises the components.
    virtual void updateEntity(float dt);
    void update(float dt) override { updateEntity(dt); }
    void startComponents() { m_componentsStarted = true; }
    // Set when the entity is removed; its screen then takes the node away.
    bool isRemoved() const { return m_removed; }
    void setRemoved(bool removed) { m_removed = removed; }
    // The screen's animation state, under which the proxy's keyframed transform replays.
    void setAnimationState(int state) { m_animationState = state; }
    int getAnimationState() const { return m_animationState; }

    bool areComponentsInitialised() const { return m_componentsInitialised; }
    bool areComponentsStarted() const { return m_componentsStarted; }
    // Calls of the per-frame hook so far.
    int getUpdateCount() const { return m_updateCount; }

private:
    JXEntityAssetCc(const std::shared_ptr<JXModelObjectEntityProxy>& proxy, JXScreenScene3D* screen);

    std::shared_ptr<JXModelObjectEntityProxy> m_proxy;
    bool m_componentsInitialised = false;
    bool m_componentsStarted = false;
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

// The 3D game screen of a scene model: its pause and restart flags and the UI screen it shows.
class JXScreenScene3D : public fw::Node {
public:
    // The UI screen's tag in the 3D screen.
    static constexpr int kUiScreenTag = 666;

    // Autoreleased, not initialised.
    static JXScreenScene3D* create(const std::shared_ptr<JXModelScene>& model);

    // Tells the installed navigator that the scene model's world has started.
    bool init() override;
    const std::shared_ptr<JXModelScene>& getModel() const { return m_model; }

    // Stores the flag when it changes and pauses or resumes the game time.
    void setPause(bool paused);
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
    explicit JXScreenScene3D(std::shared_ptr<JXModelScene> model);

    std::shared_ptr<JXModelScene> m_model;
    fw::Node* m_uiCamera = nullptr;  // the shown UI screen's camera entity, a child
    bool m_paused = false;
    bool m_restartScheduled = false;
    bool m_gameOver = false;
};
