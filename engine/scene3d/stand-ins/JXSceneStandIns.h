#pragma once
// 3D SCENE STAND-INS — the entity nodes and the 3D game screen that later issues build, with the
// names and operations the real classes will have. Each is a JXEntityCc subclass built from
// (model, screen) that does only what its callers rely on now: the asset entity is a compound
// built from its entity-asset model that keeps the physics world it is given and enters its
// brain events in the brain-event registry and makes its "Entity" script object (also made for the
// entity proxy of a UI screen, keeping the proxy and the screen's animation state); the camera holds a
// framework camera (flag USER1) below an inner node and counts its projection rebuilds; the sun
// holds its invisible orthographic shadow camera (flag USER3); the level path places holder
// nodes nowhere; the lights, ground and label do nothing of their own; the scene's level path
// (JXScenePath) has no sectors. The asset entity updates its components every frame and records
// the shadow switches it gets; the sun counts its shadow-camera fits and gives the biased
// view-projection of its shadow camera as its shadow matrix; the camera's rays and projections
// are the framework camera's. The issues that build these classes replace
// each here by the real one and delete it from this file.
#include "JXCompound.h"
#include "JXEntityCc.h"
#include "JXLivenessToken.h"
#include "JXScreenScene3D.h"
#include "scene/Node.h"

#include "base/Mat4.h"
#include "base/Ray.h"
#include "base/Vec2.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class JXDiscreteDynamicsWorld;
class JXModelCamera;
class JXModelEntityAsset;
class JXModelLevelSection;
class JXModelLightSun;
class JXModelObjectEntityProxy;
class JXModelScene;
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

    // Not owned; the screen clears it before the world dies. Handed on to the entity's physics
    // components, which keep it for their destructors (the entity is gone by then).
    void setPhysicsWorld(JXDiscreteDynamicsWorld* world);
    JXDiscreteDynamicsWorld* getPhysicsWorld() const { return m_physicsWorld; }
    void onAddedToScene() override { initComponentsOnce(); }

    // The entity an entity proxy places: its model is the proxy's first entity-asset child. A
    // new node holding one reference.
    static JXEntityAssetCc* createForProxy(const std::shared_ptr<JXModelObjectEntityProxy>& proxy,
                                           JXScreenScene3D* screen);
    // Takes this entity's brain events out of the brain-event registry.
    ~JXEntityAssetCc() override;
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

    // Records each switch (the mesh components' shadow receiving comes with them).
    void setShadowsEnabled(bool on) { m_shadowSwitches.push_back(on); }
    const std::vector<bool>& getShadowSwitches() const { return m_shadowSwitches; }
    // The ray's entry distance into the entity's mesh bounds; no meshes here: never a hit.
    bool rayIntersects(const fw::Ray& ray, float* distance) const;

private:
    JXEntityAssetCc(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen,
                    std::shared_ptr<JXModelObjectEntityProxy> proxy = nullptr);
    void initComponentsOnce();
    // The pairs (this entity, event) of the first physics component's brain-event children, in
    // child order, entered into or taken out of the brain-event registry.
    void registerBrainEvents();
    void unregisterBrainEvents();

    JXDiscreteDynamicsWorld* m_physicsWorld = nullptr;
    std::shared_ptr<JXModelObjectEntityProxy> m_proxy;
    bool m_componentsInitialised = false;
    int m_animationState = 0;
    int m_updateCount = 0;
    std::vector<bool> m_shadowSwitches;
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
    // The ray through a screen point (scene points); flipY measures y from the window's top.
    fw::Ray screenPointToRay(const fw::Vec2& point, bool flipY) const;
    // The screen point of a point in model units; flipY measures y from the window's top.
    fw::Vec2 worldToScreen(const fw::Vec3& point, bool flipY) const;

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
    // Fits the shadow camera to the main camera's view (camera may be null); counted here.
    void updateShadowCamera(JXEntityCameraCc* camera);
    int getShadowCameraFits() const { return m_shadowCameraFits; }
    // World to shadow-map texture coordinates: a bias of scale 0.5 and offset 0.5 on x, y and z
    // after the shadow camera's view-projection.
    fw::Mat4 getShadowMatrix() const;

private:
    fw::Camera* m_shadowCamera = nullptr;  // retained, and a child
    int m_lightFlag = 0;
    int m_shadowCameraFits = 0;
};

class JXSprite3D;

// A light node with the fields the 3D model node reads. The nearest-light selection chooses no
// light: it only counts its runs and hands the node to the selection a test installs.
class JXEntityLightCc : public fw::Node {
public:
    // Autoreleased.
    static JXEntityLightCc* create(int type);

    // Called by JXSprite3D::draw outside the shadow-map pass.
    static void addNearestLights(JXSprite3D* node);
    static int getSelectionRuns() { return s_selectionRuns; }
    // Replaces the empty selection (an empty function restores it).
    static void setSelectionForTests(std::function<void(JXSprite3D*)> selection);

    int type = 0;  // 0 point, 1 directional, 2 spot
    int lightFlag = 1;
    fw::Vec3 color;  // 0..1
    float intensity = 1.0f;
    fw::Vec3 localDirection{0.0f, 0.0f, 1.0f};
    float cutOffAngle = 45.0f;
    float range = 100.0f;  // model units
    fw::Vec3 direction{0.0f, 0.0f, 1.0f};

private:
    static inline int s_selectionRuns = 0;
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

// A mesh piece of the level path, child of the level-path entity: the node whose static body
// sensors report as that entity. The piece itself (mesh, body) is not built here.
class JXLevelPathShapeCc : public fw::Node {
public:
    // Autoreleased.
    static JXLevelPathShapeCc* create()
    {
        auto* piece = new JXLevelPathShapeCc();
        piece->autorelease();
        return piece;
    }
};

// The level path entity: places the holder node of a child at a path parameter.
class JXEntityLevelPathCc : public JXEntityCc {
public:
    using JXEntityCc::JXEntityCc;
    // Without sectors the holder keeps its default transform.
    void placeChild(fw::Node* holder, float pathParameter) { (void)holder, (void)pathParameter; }
};

// The level path of a 3D screen: no sectors, current section 0, the anchor at the origin and the
// ground plane through it with normal (0, 1, 0); starting does nothing, updates are counted, the
// travelled distance is kept as set, an entity's projection on the course is its x (scene points)
// and sections added by name are recorded. No section is ever laid out: none has a node or a
// name, and purging the oldest does nothing.
class JXScenePath : public fw::Node {
public:
    // Autoreleased.
    static JXScenePath* create(JXScreenScene3D* screen, const std::vector<std::shared_ptr<JXModelLevelSection>>& sections);
    ~JXScenePath() override { m_liveness.reset(); }
    // What the script's plain wrappers of the path hold; expires when the path goes.
    std::weak_ptr<JXScenePath> getLivenessHandle() const { return m_liveness.getHandle(); }

    void startPath() {}
    void update(float dt) override { (void)dt, ++m_updates; }
    int getUpdates() const { return m_updates; }
    int getCurrentSectionId() const { return 0; }
    void setPathPosition(float position) { m_pathPosition = position; }
    float getPathPosition() const { return m_pathPosition; }
    // Whether the screen moves the travelled distance to the first actor each step.
    bool isAutoPositionUpdate() const { return m_autoPositionUpdate; }
    void setAutoPositionUpdate(bool on) { m_autoPositionUpdate = on; }
    float positionOnPath(const JXEntityCc* entity, bool wholePath) const;
    float positionOnPath(const fw::Vec3& point) const { return (void)point, 0.0f; }
    void addLevelSectionByName(const std::string& name, bool schedule) { (void)schedule, m_addedByName.push_back(name); }
    const std::vector<std::string>& getAddedByName() const { return m_addedByName; }
    fw::Vec3 getAnchor() const { return fw::Vec3(); }
    fw::Vec3 getGroundNormal() const { return fw::Vec3(0.0f, 1.0f, 0.0f); }
    // Whether the node is the root node of one of the sections (with its id); never here.
    bool findSectionOfRootNode(const fw::Node* node, int& sectionId) const { return (void)node, (void)sectionId, false; }
    // The node of the laid-out section with that instance id, null when none.
    fw::Node* findSectionNode(int sectionId) const { return (void)sectionId, nullptr; }
    void purgeOldestSection() {}
    // The "Name" of the section at the current index, empty when none.
    std::string getCurrentSectionName() const { return {}; }

private:
    explicit JXScenePath(JXScreenScene3D* screen) : m_screen(screen) {}

    JXScreenScene3D* m_screen;  // not owned: the screen holds the path as a child
    float m_pathPosition = 0.0f;
    bool m_autoPositionUpdate = true;
    int m_updates = 0;
    std::vector<std::string> m_addedByName;
    JXLivenessToken<JXScenePath> m_liveness{this};
};
