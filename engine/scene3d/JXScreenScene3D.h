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
//
// Every frame the update advances the scene by one fixed step of 1/60 s, whatever the frame
// time, in phases: Parenting, Scene Components, Entities Update, Purge, Path Update, Physics,
// Collision, Light Update. The visit through the main camera runs the render passes; any other
// visit (another camera, or a pass drawing the scene) is the plain node visit.
//
// The screen keeps the keys that went down since it was made and are still down (its own keyboard
// listener, registered before its components'). A restart hands them to the new screen, which
// presses them into its key components once its first entities have started. While the world is
// paused its key components take no key (they could send nothing): a key let go then is let go of
// in them as the world resumes, and one pressed then and still down goes down on them at the first
// update after the resume. A key pressed before the screen was made (on the menu that opened the
// world) is never kept.
#include "JXCompound.h"
#include "JXJsObject.h"
#include "JXSceneRenderAccess.h"
#include "scene/Layer.h"

#include "base/Color.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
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
class JXModelLightSun;
class JXModelScene;
class JXOverlapFilterCallback;
class JXPScreen;
class JXScenePath;
class JXShadowmapPass;

namespace fw {
class EventListenerKeyboard;
class SharedUniforms;
}  // namespace fw

class JXScreenScene3D : public fw::Layer, public JXCompound, public JXJsObject, public JXSceneRenderAccess {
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
    // Tag of the UI screen shown over the 3D screen.
    static constexpr int kUiOverlayTag = 666;
    // Seconds every phase of the update advances: the float nearest to 1/60.
    static constexpr float kFixedStep = 1.0f / 60.0f;
    // An entity found by rayTest and where the ray enters it (scene points).
    struct RayHit {
        JXEntityCc* entity;
        fw::Vec3 point;
    };

    // One reference for the caller, not initialised.
    static JXScreenScene3D* create(const std::shared_ptr<JXModelScene>& model);
    ~JXScreenScene3D() override;

    // The initialisation sequence; always true.
    bool init() override;
    void setupPhysicsWorld();

    // Entity creation (the node, or null when the model makes none). Once the screen is being
    // torn down (its entities' "onRemove" hooks have begun) nothing is created on it: every
    // creation gives null with one log line.
    JXEntityCc* createEntityNode(const std::shared_ptr<JXModel>& model, fw::Node* parent, int sectionId, bool deferred);
    void createChildEntities(const std::shared_ptr<JXModel>& model, fw::Node* parent, int sectionId);
    JXEntityCc* createEntity(const std::string& assetName, fw::Node* parent, bool global);
    JXEntityCc* createEntityFromAsset(const std::shared_ptr<JXModelAsset>& asset, fw::Node* parent, bool global);
    JXEntityCc* createLinker();
    JXEntityCc* cloneEntity(JXEntityCc* source, fw::Node* parent);
    // Moves child under this screen where it stands in the world now.
    void addChildKeepingWorldTransform(JXEntityCc* child);
    static JXEntityCc* findPendingEntity(const std::shared_ptr<JXModel>& model, const std::vector<ParentingRecord>& records);
    void attachPendingEntityNow(JXEntityCc* entity);
    void onEntityRemoved(const JXEntityCc* entity);
    void removeEntity(fw::Node* node, bool detach);

    // The background colour is the window's clear colour while the screen's scene runs: set as it
    // enters (after the scene it replaces has left), back to black as it leaves. The init, which
    // runs while the screen it replaces is still shown, only keeps the colour.
    void onEnter() override;
    void onExit() override;

    // One fixed step (dt, the frame time in seconds, only feeds the frame profiler).
    void update(float dt) override;
    // Contacts of the last physics step to the collision and physics components.
    void deliverCollisions();
    void visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags) override;
    fw::SharedUniforms* getSceneUniforms() const override { return m_sceneUniforms; }
    // Sets the values the screen's programs share from the clear colour, the main camera and the
    // sun: their refresh, once per pass of the renderer.
    void refreshSceneUniforms();

    // Operations for scripts, UI screens and components.
    JXEntityCameraCc* getCamera() const { return m_mainCamera; }
    const std::shared_ptr<JXModelScene>& getModel() const { return m_sceneModel; }
    void setSpeed(float speed) { m_speed = speed; }
    bool isShadowsEnabled() const { return m_shadowsEnabled; }
    void setShadowsEnabled(bool on);
    // Components 0..1; also the renderer's clear colour while the screen's scene runs (else from
    // its enter on).
    void setBackgroundColor(const fw::Color4F& color);
    // Pauses or resumes the game and its live sounds of kind 1; nothing when unchanged. The resume
    // lets go, in the key components, of the keys let go during the pause.
    void setPause(bool pause);
    // The next update replaces this screen by a new one on the same scene, which the keys still
    // held act on (takeOverHeldKeys), but for those that went down in the frame of this call: such
    // a key is taken as the one that asked for the restart (a key button's "Pressed" does), and
    // pressed into the new world it would ask again at every restart for as long as it is held.
    void scheduleRestart();
    void gameOver(bool over);
    void openUiScreen();
    // Shows the UI screen over this one (tag 666), in place of the previous overlay. A screen shown
    // during play ends a pause as setPause (false) does.
    void attachUiScreen(JXPScreen* uiScreen);
    void pushNavigation(const std::string& name);
    void addLevel(const std::string& name, bool schedule = false);
    void retireLevelSection(int id) { m_retiringSections.insert(id); }
    std::vector<JXEntityCc*> findEntitiesByAssetName(const std::string& name) const;
    // From and to in scene points; hits in entity order.
    std::vector<RayHit> rayTest(const fw::Vec3& from, const fw::Vec3& to) const;
    // Model units on the level path's plane.
    fw::Vec3 screenToWorld(const fw::Vec2& point) const;
    fw::Vec2 worldToScreen(const fw::Vec3& point) const;

    const std::shared_ptr<JXModelScene>& getSceneModel() const override { return m_sceneModel; }
    JXDiscreteDynamicsWorld* getPhysicsWorld() const { return m_physicsWorld; }
    // The same world as Bullet's (for static bodies); null without a world.
    btDiscreteDynamicsWorld* getBulletWorld() const;
    JXEntityCameraCc* getMainCamera() const { return m_mainCamera; }
    JXEntityLightSunCc* getSun() const { return m_sun; }
    std::shared_ptr<JXModelLightSun> getSunModel() const override;
    JXEntityGroundCc* getGround() const { return m_ground; }
    JXScenePath* getScenePath() const { return m_scenePath; }
    const std::vector<JXEntityCc*>& getEntities() const { return m_entities; }
    const std::vector<JXEntityAssetCc*>& getActorEntities() const { return m_actorEntities; }
    const std::vector<ParentingRecord>& getPendingParenting() const { return m_pendingParenting; }
    const std::deque<JXBaseRenderPass*>& getRenderPasses() const { return m_renderPasses; }
    const std::unordered_multiset<int>& getRetiringSections() const { return m_retiringSections; }
    const std::unordered_multimap<const JXModel*, std::shared_ptr<JXModel>>& getRunningScreens() const
    {
        return m_runningScreens;
    }
    JXShadowmapPass* getShadowPass() const override { return m_shadowPass; }
    // The pass whose render runs now; null between the sweeps.
    JXBaseRenderPass* getCurrentPass() const override { return m_currentPass; }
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

    // Called on the new screen by the screen whose restart made it, with that screen's held keys:
    // they count as held here too, and the first update that runs the phases presses those still
    // down into the key components once the Parenting phase has started the entities.
    void takeOverHeldKeys(const std::vector<int>& keys);

protected:
    explicit JXScreenScene3D(const std::shared_ptr<JXModelScene>& model);

private:
    // The clear colour to the renderer, while the screen runs only: frames drawn before its scene
    // enters are those of the screen it replaces.
    void applyClearColor();
    bool isEssential2D() const;
    void resetScores();
    void createDefaultCamera();
    // Whether the entities made as the scene starts (its first level section's included) hold
    // something shaded by the lights (the ground, a level path or a mesh component of "Material"
    // "kDefault", but one that glows by its "Incandescence") and no point or spot light that may
    // reach it: with no sun either it is drawn black.
    bool shadesInTheDark() const;
    void addCameraDummySprite();
    JXEntityCc* createCamera(const std::shared_ptr<JXModel>& model, fw::Node* parent);
    JXEntityCc* createSun(const std::shared_ptr<JXModel>& model, fw::Node* parent, int sectionId);
    JXEntityCc* makeEntityOfClass(const std::shared_ptr<JXModel>& model, int& sectionId);
    JXEntityCc* placeEntity(JXEntityCc* entity, const std::shared_ptr<JXModel>& model, fw::Node* parent, int sectionId,
                            bool deferred);
    void joinEntity(const ParentingRecord& record);
    void parentNow(const ParentingRecord& record);
    // Clears mainCamera, sun or ground when that entity dies.
    void watchSingleton(JXEntityCc* entity);
    void onSingletonRemoved(const JXEntityCc* entity);
    int sectionIdFor(fw::Node* parent, bool global) const;

    bool isKeyHeld(int keyCode) const;
    // The keyboard listener's two calls (framework key codes): a key going down is kept as held
    // (while paused, also to be pressed into the key components after the resume), one coming up is
    // dropped (while paused, noted to be let go of in them at the resume when they saw it go down).
    void onKeyDown(int keyCode);
    void onKeyUp(int keyCode);
    // The keys go down or come up on the key components of the screen, then on those of its asset
    // entities that have joined the world (sub-scenes' too), in node order. The entities are
    // retained meanwhile (a signal may run a script that removes one).
    void passKeysToComponents(const std::vector<int>& keys, bool pressed);
    // The resume's step: the keys let go during the pause are let go of in the key components.
    void letGoOfKeysReleasedWhilePaused();

    // The phases of update.
    void hideDefaultCameras();
    void parentPendingEntities();
    void updateEntities(std::unordered_multiset<int>& visibleSections, std::unordered_set<JXEntityCc*>& purge);
    void purgeEntities(std::unordered_set<JXEntityCc*>& purge);
    void updatePath();
    void stepPhysics();
    // The visit's three sweeps over the render passes.
    void runRenderPasses(fw::Renderer* renderer, const fw::Mat4& transform, uint32_t flags);
    bool takesPartInSweeps(const JXBaseRenderPass* pass) const;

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
    // Kept from one update or visit to the next so that a steady frame allocates nothing: the
    // update's visible sections and purge set, the entities its Entities Update walks, and the
    // passes the visit's sweeps walk.
    std::unordered_multiset<int> m_visibleSections;
    std::unordered_set<JXEntityCc*> m_purge;
    std::vector<JXEntityCc*> m_presentEntities;
    std::vector<JXBaseRenderPass*> m_sweepPasses;
    JXEntityLightSunCc* m_sun = nullptr;
    JXEntityGroundCc* m_ground = nullptr;
    JXScenePath* m_scenePath = nullptr;
    std::deque<JXBaseRenderPass*> m_renderPasses;
    JXBaseRenderPass* m_currentPass = nullptr;
    JXShadowmapPass* m_shadowPass = nullptr;
    fw::Color4F m_clearColor;
    fw::SharedUniforms* m_sceneUniforms = nullptr;  // retained
    bool m_shadowsEnabled = true;
    float m_speed = 0.0f;
    bool m_gameOver = false;
    bool m_paused = false;
    bool m_restartRequested = false;
    bool m_hideDefaultCameras = false;
    bool m_tearingDown = false;  // set first thing in the destructor
    std::unordered_multimap<const JXModel*, std::shared_ptr<JXModel>> m_runningScreens;
    // A key held, with the Director's frame in which it went down (0 for one handed over by the
    // restart that made this screen).
    struct HeldKey {
        int keyCode;
        unsigned downInFrame;
    };
    // Keys held, in the order they went down (handed over ones first); the frame of the first
    // restart asked for (none yet: 0, as no key goes down before the first frame ends). Framework
    // key codes: to be pressed into the key components at the next update that runs the phases
    // (handed over, or pressed while paused); let go while paused after the key components saw
    // them go down, until the resume.
    std::vector<HeldKey> m_heldKeys;
    unsigned m_restartAskedInFrame = 0;
    std::vector<int> m_keysToPress;
    std::vector<int> m_keysReleasedWhilePaused;
    fw::EventListenerKeyboard* m_keyListener = nullptr;  // retained
    // The key of the screen's watch on its camera, sun and ground (not the screen's address,
    // whose entries the Parenting phase erases).
    const char m_singletonWatchKey = 0;
};
