#pragma once
// The entity node of an asset placed in a 3D scene, and at the same time the compound that runs
// the components of the asset and of the entity. It keeps the list of its mesh components (those
// whose model is exactly a "3D Model" model; the compound owns them), enters its brain events in
// the brain-event registry, knows its screen's physics world, hides the meshes that must not reach
// the shadow map while that map is drawn, and answers bounding volumes and ray tests in model
// units from its display components.
//
// The same node also stands for an entity proxy on a UI or 2D screen (no 3D screen): it then
// replays the proxy's 2D keyframe animation on top of wherever scripts or physics moved it.
// Main thread only.
#include "JXCompound.h"
#include "JXEntityCc.h"

#include "base/AABB.h"
#include "base/OBB.h"
#include "base/Ray.h"
#include "base/Vec2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class JXComponentAnimation3D;
class JXDiscreteDynamicsWorld;
class JXModelEntityAsset;
class JXModelObjectEntityProxy;
class JXScreenScene3D;

namespace fw {
struct Mat4;
class Renderer;
}  // namespace fw

class JXEntityAssetCc : public JXEntityCc, public JXCompound {
public:
    // A new node holding one reference, as the framework's create functions give. screen is not
    // owned; null outside a 3D screen.
    static JXEntityAssetCc* create(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen);
    // The entity an entity proxy places: its model is the proxy's first child that is exactly an
    // entity-asset model; the proxy's transform at (0, 0) and its "Z Depth" are applied. A new
    // node holding one reference.
    static JXEntityAssetCc* createForProxy(const std::shared_ptr<JXModelObjectEntityProxy>& proxy,
                                           JXScreenScene3D* screen);
    ~JXEntityAssetCc() override;

    using JXEntityCc::getModel;

    // Not owned; the screen clears it before the world dies. Handed on to the entity's physics
    // and collision components, which keep it for their destructors (the entity is gone by then).
    void setPhysicsWorld(JXDiscreteDynamicsWorld* world);
    JXDiscreteDynamicsWorld* getPhysicsWorld() const { return m_physicsWorld; }

    // Initialises the components.
    void onAddedToScene() override;
    // Asks the screen to do this entity's pending parenting now; nothing without a screen.
    void forceInit();

    // New components get the node's global Z as depth; mesh components join the mesh list.
    JXComponent* createComponent(const std::string& typeName, const std::string& componentName) override;
    // A mesh component leaves the mesh list at once; the compound deletes it at its next update.
    void removeComponent(JXComponent* component) override;

    // Keyframes, components, then the proxy's 2D animation step.
    void update(float dt) override;
    // Only without a screen or in a scene with both "Essential Mode" and "2D Mode": the node's
    // global Z, then each component by ascending depth gets the previous returned value + 0.0001.
    void setGlobalZOrder(float z) override;
    // While the shadow map is drawn, meshes that do not cast shadows and casting meshes that
    // blend are hidden for the visit and shown again after it.
    void visit(fw::Renderer* renderer, const fw::Mat4& parentTransform, uint32_t parentFlags) override;

    // true: each mesh component receives shadows as its model says; false: each mesh rebuilds its
    // material without shadows but keeps its own setting.
    void setShadowsEnabled(bool on);
    // The 2D screen's animation state (0 open, 1 idle, 2 closing); restarts the proxy time.
    void setAnimationState(int state);
    int getAnimationState() const { return m_animationState; }
    // Seconds of the proxy's 2D animation.
    float getProxyTime() const { return m_proxyTime; }
    // The proxy it was made for; empty for an entity of a 3D scene.
    const std::shared_ptr<JXModelObjectEntityProxy>& getProxyModel() const { return m_proxyModel; }
    const std::vector<JXComponentAnimation3D*>& getMeshComponents() const { return m_meshComponents; }
    // Whether one of its mesh components shades its mesh by the lights ("Material" "kDefault")
    // without glowing by an "Incandescence" of its own: with no light it is drawn black.
    bool hasUnlitShadedMesh() const;

    // Model units (scene points / 50). The local box merges the display components' boxes in
    // their parent (this node's) space; the others go through M(n) = translation (position / 50)
    // x rotation x scale of this node and, for the world volumes, of every ancestor.
    fw::AABB getLocalAABB() const;
    fw::AABB getTransformedAABB() const;
    fw::OBB getTransformedOBB() const;
    fw::AABB getWorldAABB() const;
    fw::OBB getWorldOBB() const;
    // The ray (model units) against the world box of each display component: the nearest entry
    // distance in distance (the largest float when none).
    bool rayIntersects(const fw::Ray& ray, float* distance) const;

private:
    JXEntityAssetCc(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen);
    // The proxy constructor's own steps, after the main constructor.
    void takeProxy(const std::shared_ptr<JXModelObjectEntityProxy>& proxy);
    void collectMeshComponents();
    // The pairs (this entity, event) of the first physics component's brain-event children, in
    // child order, entered into or taken out of the brain-event registry.
    void registerBrainEvents();
    void unregisterBrainEvents();
    bool isShadowPassRunning() const;
    // No mesh of the entity is to be hidden from the shadow map: each has no node, or casts
    // shadows and does not blend. Kept while JXSprite3D::shadowCastingVersion stays and the mesh
    // list does not change, so the shadow map's visit of most entities reads no component.
    bool castsEveryMesh();
    bool actsOnGlobalZOrder() const;
    void stepProxyAnimation(float dt);

    JXDiscreteDynamicsWorld* m_physicsWorld = nullptr;
    std::vector<JXComponentAnimation3D*> m_meshComponents;
    // What castsEveryMesh found, and the shadow-casting version it found it at (0: not known).
    unsigned long long m_castsEveryMeshVersion = 0;
    bool m_castsEveryMesh = false;
    std::shared_ptr<JXModelObjectEntityProxy> m_proxyModel;
    int m_animationState = 0;
    float m_proxyTime = 0.0f;
    fw::Vec2 m_lastPosition;
    float m_lastRotation = 0.0f;
    fw::Vec2 m_lastScale;
};
