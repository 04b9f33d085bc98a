#pragma once
// What the UI screens, their widget factory, the event observer and the UI screen stack need of
// the 3D scene runtime: making root scenes, 3D game screens, a UI screen's camera and sun entities
// and the asset entities of entity proxies, and the calls they make on these. The UI side knows
// those classes by name only and reaches their framework nodes through nodeOf. Main thread only.
//
// Implemented by the 3D scene runtime's services (JXScene3DServices, scene3d), which install it
// at start-up.
#include <memory>

class JXEntityAssetCc;
class JXEntityCameraCc;
class JXEntityLightSunCc;
class JXModelCamera;
class JXModelLightSun;
class JXModelObjectEntityProxy;
class JXModelScene;
class JXPScreen;
class JXScreenScene3D;

namespace fw {
class Camera;
class Node;
class Scene;
}  // namespace fw

class JXScene3DAccess {
public:
    virtual ~JXScene3DAccess() = default;

    // Not owned; null uninstalls.
    static void install(JXScene3DAccess* access);
    // The installed access; null before one is installed.
    static JXScene3DAccess* getInstalled();
    // The same for a caller about to make something: null, with the log line
    // "[JXScene3DAccess] not installed", before one is installed.
    static JXScene3DAccess* getMaker();

    // A new root scene, autoreleased, its update not scheduled; null when its init fails.
    virtual fw::Scene* createRootScene() = 0;

    // A new 3D game screen of the scene model, not initialised, one reference for the caller.
    virtual JXScreenScene3D* createGameScreen(const std::shared_ptr<JXModelScene>& model) = 0;
    virtual fw::Node* nodeOf(JXScreenScene3D* screen) const = 0;
    virtual const std::shared_ptr<JXModelScene>& getSceneModel(const JXScreenScene3D* screen) const = 0;
    virtual bool isGameOver(const JXScreenScene3D* screen) const = 0;
    virtual void setPause(JXScreenScene3D* screen, bool pause) = 0;
    virtual void scheduleRestart(JXScreenScene3D* screen) = 0;
    // Shows the UI screen over the 3D screen in place of the previous one.
    virtual void attachUiScreen(JXScreenScene3D* screen, JXPScreen* uiScreen) = 0;

    // A camera entity of the model outside any 3D screen; autoreleased.
    virtual JXEntityCameraCc* createCamera(const std::shared_ptr<JXModelCamera>& model) = 0;
    virtual fw::Node* nodeOf(JXEntityCameraCc* camera) const = 0;
    // The entity's framework camera.
    virtual fw::Camera* getCamera(const JXEntityCameraCc* camera) const = 0;

    // A sun entity of the model outside any 3D screen, its light given the flag, added to the
    // parent and then given its world direction at once (no 3D screen runs its light's update).
    virtual JXEntityLightSunCc* createSun(const std::shared_ptr<JXModelLightSun>& model, int lightFlag,
                                          fw::Node* parent) = 0;

    // The asset entity an entity proxy places, outside any 3D screen; autoreleased.
    virtual JXEntityAssetCc* createProxyEntity(const std::shared_ptr<JXModelObjectEntityProxy>& proxy) = 0;
    virtual fw::Node* nodeOf(JXEntityAssetCc* entity) const = 0;
    // The node as an asset entity; null for any other node.
    virtual JXEntityAssetCc* asAssetEntity(fw::Node* node) const = 0;
    // Initialises and then starts the entity's components.
    virtual void startEntity(JXEntityAssetCc* entity) = 0;
    virtual bool isRemoved(const JXEntityAssetCc* entity) const = 0;
    virtual const std::shared_ptr<JXModelObjectEntityProxy>& getProxyModel(const JXEntityAssetCc* entity) const = 0;
    // Replays the proxy's keyframed transform for the screen state.
    virtual void setAnimationState(JXEntityAssetCc* entity, int state) = 0;
};
