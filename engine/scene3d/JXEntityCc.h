#pragma once
// The node of one entity of a 3D scene and the base of every entity node (asset entity, camera,
// lights, ground, label, level path, joint entity). It observes its entity model, copies the
// model's transform onto itself (model units x 50 = scene points), replays the model's keyframe
// offsets in update, and carries the removed flag, the entities joined to it, its level section
// and the callbacks other objects want run when it dies. Main thread only.
#include "JXBaseModelConsumer.h"
#include "JXJsObject.h"
#include "JXModelEntity.h"
#include "scene/Node.h"

#include <LinearMath/btTransform.h>

#include <functional>
#include <list>
#include <map>
#include <memory>

class JXScreenScene3D;

namespace fw {
class Camera;
}

class JXEntityCc : public fw::Node, public JXBaseModelConsumer<JXModelEntity>, public JXJsObject {
public:
    // Called with the dying entity, from its destructor.
    using RemovalCallback = std::function<void(const JXEntityCc*)>;

    // Scene points per model unit, and its inverse for physics units.
    static constexpr float kPointsPerUnit = 50.0f;
    static constexpr double kPhysicsUnitsPerPoint = 0.02;

    // model may be empty: the node then keeps the framework's default transform and never
    // animates. screen is not owned; null for entities of a UI or 2D screen.
    JXEntityCc(std::shared_ptr<JXModelEntity> model, JXScreenScene3D* screen);
    ~JXEntityCc() override;

    // Called once by the screen that shows the entity, after it has been parented.
    virtual void onAddedToScene();
    virtual void setLevelSectionId(int id);
    // Whether the node's world position (its extent does not count) lies in the camera's view.
    virtual bool isVisibleInFrustum(const fw::Camera* camera) const;

    // Keyframe replay, dt in seconds.
    void update(float dt) override;
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

    std::shared_ptr<JXModelEntity> getModel() const { return m_model; }
    JXScreenScene3D* getScreen() const { return m_screen; }
    // The screen is going: from now on the entity belongs to no screen, as one of a UI screen.
    void forgetScreen() { m_screen = nullptr; }
    bool isAnimated() const { return m_animated; }
    // Keyframes replay only while set.
    void setAnimated(bool on) { m_animated = on; }
    float getAnimationTime() const { return m_animationTime; }
    int getLevelSectionId() const { return m_levelSectionId; }

    // Marks the entity; its 3D screen takes it out in the next purge.
    void remove() { m_removed = true; }
    bool isRemoved() const { return m_removed; }

    // Entities joined to this one by a joint entity; not owned, duplicates allowed.
    void addLinkedEntity(JXEntityCc* entity);
    // Removes every occurrence.
    void removeLinkedEntity(JXEntityCc* entity);
    std::list<JXEntityCc*> getLinkedEntities() const { return m_linkedEntities; }

    // The world transform in physics units (points x 0.02). identityBasis drops the rotation;
    // otherwise the world axes orthonormalised, or the node's own rotation when one of its own
    // scales is 0 (the world axes then do not span a basis).
    btTransform getPhysicsTransform(bool identityBasis) const;
    // Sets the position, rotation quaternion and three scales decomposed from a node-to-parent
    // transform (scene points): how a re-parented or cloned entity keeps its place in the world.
    void setTransformFrom(const fw::Mat4& transform);

    // Keeps the first callback of a subscriber; an empty callback is refused (false).
    bool addRemovalCallback(const void* subscriber, RemovalCallback callback);
    // Erases the subscriber's callback, if any.
    void removeRemovalCallbacks(const void* subscriber);
    bool hasRemovalCallback(const void* subscriber) const { return m_removalCallbacks.count(subscriber) != 0; }

protected:
    // The model's transform with the keyframe offsets at the current animation time.
    void applyAnimatedTransform();
    // For subclasses that replay keyframes their own way (seconds).
    void setAnimationTime(float time) { m_animationTime = time; }

private:
    void applyPosition(const fw::Vec3& modelPosition);
    void applyRotation(const fw::Vec3& degrees);
    void applyScale(const fw::Vec3& scale);
    // Called once from the constructor: the plain Node operations, not the overrides.
    void applyInitialTransform();
    void replayKeyframes(float dt);

    JXScreenScene3D* m_screen;
    bool m_animated = false;
    float m_animationTime = 0.0f;  // seconds
    bool m_removed = false;
    std::list<JXEntityCc*> m_linkedEntities;
    int m_levelSectionId = 0;  // 0: global, in no section
    std::map<const void*, RemovalCallback> m_removalCallbacks;
};
