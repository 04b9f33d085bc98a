#pragma once
// What the 2D gameplay components (health, move, iso-jump, motor, slide, rotation mapper) need of
// the game-field object that made them, beyond JXPObject: its display animations per state key
// (which also swap its collision fixture), the free-standing animation nodes it holds, callbacks
// on its collisions, its death mark and whether it has slept. Main thread only.
//
// A seam: through it the components call into the 2D game field, a later folder. It lies here,
// beside the components it serves, and not in engine/seams/, because it derives from the UI
// layer's JXPObject, which the seams stand below.
//
// Implemented by the 2D field's asset object (JXPObjectAsset, field2d), which derives from it;
// nothing is installed: a component finds it by casting the node that owns it.
#include "JXPObject.h"

#include <functional>
#include <memory>
#include <unordered_set>

class JXAnimationNode;
class JXModelPolygon;

namespace fw {
class Node;
class Ref;
}  // namespace fw

class JXFieldObject : public JXPObject {
public:
    // Called with (the reporting object, the other object or null).
    using CollisionHandler = std::function<void(JXFieldObject* self, JXFieldObject* other)>;

    using JXPObject::JXPObject;

    // Entries per state key, insertion order kept among equal keys; the lowest key shown wins,
    // the newest among equal keys. A null animation or shape is allowed, not both.
    virtual void addStateAnimation(int state, JXAnimationNode* animation, std::shared_ptr<JXModelPolygon> shape) = 0;
    virtual void removeStateAnimation(int state, JXAnimationNode* animation,
                                      const std::shared_ptr<JXModelPolygon>& shape) = 0;
    // The animation of the current state entry; null when none is current or it has none.
    virtual JXAnimationNode* getCurrentStateNode() const = 0;
    virtual const std::unordered_set<fw::Node*>& getAnimationObjects() const = 0;
    // handler runs after those registered before whenever the object collides with another;
    // target: the object the handler belongs to (not retained).
    virtual void addCollisionCallback(fw::Ref* target, CollisionHandler handler) = 0;
    // The object's next update sets the dead state.
    virtual void markForDeath() = 0;
    // The object has travelled its sleep distance.
    virtual bool isAsleep() const = 0;
};
