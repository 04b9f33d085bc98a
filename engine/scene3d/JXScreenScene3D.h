#pragma once
// The screen that plays one 3D scene model: a layer that is also the compound of the scene's own
// components and a script-visible object. It owns the scene's rigid-body world, builds the entity
// nodes of the scene model, keeps the level path, the queue of render passes and the flags that
// scripts and UI screens set. Main thread only.
//
// Entities made during a frame wait in pendingParenting for the next Parenting phase: a deferred
// one is retained and parentless; an attached one is already a child and carries a removal
// callback of the screen, so that its record goes if it dies first. The camera, sun and ground
// are watched under a key of their own: when one of them dies the screen forgets it.
#include "JXCompound.h"
#include "JXJsObject.h"
#include "scene/Layer.h"

#include "base/Color.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btGhostPairCallback;
class btSequentialImpulseConstraintSolver;
class JXBaseRenderPass;
class JXDiscreteDynamicsWorld;
class JXEntityAssetCc;
class JXEntityCameraCc;
class JXEntityCc;
class JXEntityGroundCc;
class JXEntityLightSunCc;
class JXModel;
class JXModelAsset;
class JXModelScene;
class JXOverlapFilterCallback;
class JXScenePath;
class JXShadowmapPass;

namespace fw {
class GLProgram;
struct Uniform;
}  // namespace fw

class JXScreenScene3D : public fw::Layer, public JXCompound, public JXJsObject {
public:
    // An entity waiting for the next Parenting phase. parent null means the screen.
    struct ParentingRecord {
        fw::Node* parent;
        JXEntityCc* entity;
        bool attached;  // already a child, watched by the screen; else retained and parentless
    };

    // The side of the shadow map's depth target, in pixels.
    static constexpr int kShadowMapSize = 2048;
    // Tag of the node that holds an entity placed on a level path.
    static constexpr int kLevelPathHolderTag = 456;

    // One reference for the caller, not initialised.
    static JXScreenScene3D* create(const std::shared_ptr<JXModelScene>& model);
    ~JXScreenScene3D() override;

    // The initialisation sequence; always true.
    bool init() override;
    void setupPhysicsWorld();

    // Entity creation (the node, or null when the model makes none).
    JXEntityCc* createEntityNode(const std::shared_ptr<JXModel>& model, fw::Node* parent, int sectionId, bool deferred);
    void createChildEntities(const std::shared_ptr<JXModel>& model, fw::Node* parent, int sectionId);
    JXEntityCc* createEntity(const std::string& assetName, fw::Node* parent, bool global);
    JXEntityCc* createEntityFromAsset(const std::shared_ptr<JXModelAsset>& asset, fw::Node* parent, bool global);
    JXEntityCc* createLinker();
    JXEntityCc* cloneEntity(JXEntityCc* source, fw::Node* parent);
    static JXEntityCc* findPendingEntity(const std::shared_ptr<JXModel>& model, const std::vector<ParentingRecord>& records);
    void attachPendingEntityNow(JXEntityCc* entity);
    void onEntityRemoved(const JXEntityCc* entity);
    void removeEntity(fw::Node* node, bool detach);

    const std::shared_ptr<JXModelScene>& getSceneModel() const { return m_sceneModel; }
    JXDiscreteDynamicsWorld* getPhysicsWorld() const { return m_physicsWorld; }
    JXEntityCameraCc* getMainCamera() const { return m_mainCamera; }
    JXEntityLightSunCc* getSun() const { return m_sun; }
    JXEntityGroundCc* getGround() const { return m_ground; }
    JXScenePath* getScenePath() const { return m_scenePath; }
    const std::vector<JXEntityCc*>& getEntities() const { return m_entities; }
    const std::vector<JXEntityAssetCc*>& getActorEntities() const { return m_actorEntities; }
    const std::vector<ParentingRecord>& getPendingParenting() const { return m_pendingParenting; }
    const std::deque<JXBaseRenderPass*>& getRenderPasses() const { return m_renderPasses; }
    JXShadowmapPass* getShadowPass() const { return m_shadowPass; }
    // Uniform callbacks of the material and ground programs: the clear colour, the main camera's
    // position in the world, the sun's world-to-shadow-map matrix (bias 0.5 x view-projection of
    // its shadow camera). Without a camera or sun the uniform keeps its last value.
    void bindFogColor(fw::GLProgram* program, fw::Uniform* uniform);
    void bindEyePosition(fw::GLProgram* program, fw::Uniform* uniform);
    void bindWorldToLightViewportTexCoord(fw::GLProgram* program, fw::Uniform* uniform);

    // The pass whose render runs now; null between the sweeps.
    JXBaseRenderPass* getCurrentPass() const { return m_currentPass; }
    void setCurrentPass(JXBaseRenderPass* pass) { m_currentPass = pass; }
    const fw::Color4F& getClearColor() const { return m_clearColor; }
    float getSpeed() const { return m_speed; }
    bool isHideDefaultCameras() const { return m_hideDefaultCameras; }

    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }
    bool isGameOver() const { return m_gameOver; }
    void setGameOver(bool over) { m_gameOver = over; }
    bool isRestartRequested() const { return m_restartRequested; }
    void setRestartRequested(bool requested) { m_restartRequested = requested; }

protected:
    explicit JXScreenScene3D(const std::shared_ptr<JXModelScene>& model);

private:
    bool isEssential2D() const;
    void resetScores();
    void createDefaultCamera();
    void addCameraDummySprite();
    JXEntityCc* createCamera(const std::shared_ptr<JXModel>& model, fw::Node* parent);
    JXEntityCc* createSun(const std::shared_ptr<JXModel>& model, fw::Node* parent, int sectionId);
    JXEntityCc* makeEntityOfClass(const std::shared_ptr<JXModel>& model, int& sectionId);
    JXEntityCc* placeEntity(JXEntityCc* entity, const std::shared_ptr<JXModel>& model, fw::Node* parent, int sectionId,
                            bool deferred);
    void parentNow(const ParentingRecord& record);
    // Clears mainCamera, sun or ground when that entity dies.
    void watchSingleton(JXEntityCc* entity);
    void onSingletonRemoved(const JXEntityCc* entity);
    int sectionIdFor(fw::Node* parent, bool global) const;

    btBroadphaseInterface* m_broadphase = nullptr;
    btDefaultCollisionConfiguration* m_collisionConfiguration = nullptr;
    btCollisionDispatcher* m_dispatcher = nullptr;
    btSequentialImpulseConstraintSolver* m_constraintSolver = nullptr;
    JXDiscreteDynamicsWorld* m_physicsWorld = nullptr;
    btGhostPairCallback* m_ghostPairCallback = nullptr;
    JXOverlapFilterCallback* m_overlapFilterCallback = nullptr;
    void* m_debugDrawer = nullptr;  // never attached
    std::shared_ptr<JXModelScene> m_sceneModel;
    JXEntityCameraCc* m_mainCamera = nullptr;
    std::vector<JXEntityAssetCc*> m_actorEntities;
    std::vector<ParentingRecord> m_pendingParenting;
    std::vector<JXEntityCc*> m_entities;
    std::unordered_multiset<int> m_retiringSections;
    JXEntityLightSunCc* m_sun = nullptr;
    JXEntityGroundCc* m_ground = nullptr;
    JXScenePath* m_scenePath = nullptr;
    std::deque<JXBaseRenderPass*> m_renderPasses;
    JXBaseRenderPass* m_currentPass = nullptr;
    JXShadowmapPass* m_shadowPass = nullptr;
    fw::Color4F m_clearColor;
    bool m_shadowsEnabled = true;
    float m_speed = 0.0f;
    bool m_gameOver = false;
    bool m_paused = false;
    bool m_restartRequested = false;
    bool m_hideDefaultCameras = false;
    std::unordered_multimap<const JXModel*, std::shared_ptr<JXModel>> m_runningScreens;
    // The key of the screen's watch on its camera, sun and ground (not the screen's address,
    // whose entries the Parenting phase erases).
    const char m_singletonWatchKey = 0;
};
