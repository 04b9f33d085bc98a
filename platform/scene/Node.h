#pragma once
// The scene-graph node. Children are ordered by local Z, then by arrival; a change of local Z only
// marks the parent, which re-sorts at its next visit (so getChildren() does not move while a caller
// walks it).
//
// Node-to-parent = T(position, z) x R x S x T(-anchor x contentSize) x additional transform.
// R turns clockwise for setRotation (Rz(-angle)); setRotation3D takes Euler degrees applied as
// z (negated), then y, then x.
//
// visit: an invisible node skips its whole subtree. Otherwise the world transform is pushed on the
// MODELVIEW stack, children with local Z < 0 are visited, the node draws itself when its camera
// mask shares a bit with the visiting camera's flag, the other children are visited, and the
// matrix is popped. Children are visited whatever the mask. A node visited by its parent keeps
// the world transform of its last visit while neither its own transform nor its parent's world
// transform changed (the second pass of a frame, and the next frame, find most nodes so).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/AffineTransform.h"
#include "base/Color.h"
#include "base/Mat4.h"
#include "base/Quaternion.h"
#include "base/Rect.h"
#include "base/Ref.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "base/Vec3.h"

namespace fw {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

class Node;
// A member callback taking the frame's dt, for schedule().
using SEL_SCHEDULE = void (Node::*)(float);
#define CC_SCHEDULE_SELECTOR(_SELECTOR) static_cast<fw::SEL_SCHEDULE>(&_SELECTOR)

class Node : public Ref {
public:
    enum : uint32_t {
        FLAGS_TRANSFORM_DIRTY = 1 << 0,
        FLAGS_CONTENT_SIZE_DIRTY = 1 << 1,
        FLAGS_RENDER_AS_3D = 1 << 3,
        FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY,
    };
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // Tree.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();
    Node* getParent() const { return _parent; }
    virtual void setParent(Node* parent) {
        _parent = parent;
        markTransformDirty();  // the world transform is made from other ancestors now
    }
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    // The Scene this node is in, null when none.
    Scene* getScene() const;

    // Transform.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    virtual void setPositionZ(float z);
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    float getPositionZ() const { return _positionZ; }
    virtual void setPosition3D(const Vec3& position);
    // Virtual, as setPosition3D: a node that keeps a position of its own for its callers (a
    // camera entity's script position) answers it here.
    virtual Vec3 getPosition3D() const { return Vec3(_position.x, _position.y, _positionZ); }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation3D.z; }
    virtual void setRotation3D(const Vec3& degrees);
    virtual const Vec3& getRotation3D() const { return _rotation3D; }
    virtual void setRotationQuat(const Quaternion& quat);
    const Quaternion& getRotationQuat() const { return _rotationQuat; }
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    virtual void setScaleZ(float scaleZ);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    float getScaleZ() const { return _scaleZ; }
    // Normalised (0..1 of the content size).
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    // Applied in the node's own frame after its translate-rotate-scale-anchor; null clears it.
    void setAdditionalTransform(const Mat4* additionalTransform);
    void setAdditionalTransform(const AffineTransform& additionalTransform);

    virtual const Mat4& getNodeToParentTransform() const;
    AffineTransform getNodeToParentAffineTransform() const;
    Mat4 getNodeToWorldTransform() const;
    // The translation of getNodeToWorldTransform(), kept while neither the node nor an ancestor
    // changed its transform or its parent.
    Vec3 getWorldPosition() const;
    AffineTransform getNodeToWorldAffineTransform() const;
    Mat4 getWorldToNodeTransform() const;
    AffineTransform getWorldToNodeAffineTransform() const;
    Mat4 getParentToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // (0, 0, content size) through the node-to-parent transform, axis-aligned.
    virtual Rect getBoundingBox() const;

    // Display.
    virtual void setVisible(bool visible) { _visible = visible; }
    virtual bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return _localZOrder; }
    void setZOrder(int localZOrder) { setLocalZOrder(localZOrder); }
    int getZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float globalZOrder);
    float getGlobalZOrder() const { return _globalZOrder; }
    virtual void setCameraMask(unsigned short mask, bool applyChildren = true);
    unsigned short getCameraMask() const { return _cameraMask; }

    // Data. The user object is retained (the old one released).
    void setUserObject(Ref* userObject);
    Ref* getUserObject() const { return _userObject; }
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

    // Life.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    virtual void update(float delta) { (void)delta; }
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // visit(the Director's renderer, MODELVIEW top, FLAGS_TRANSFORM_DIRTY).
    virtual void visit();
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // Actions, timers and scene-graph event listeners of this node only.
    virtual void pause();
    virtual void resume();
    // The Director's.
    EventDispatcher* getEventDispatcher() const;

    // Scheduling on the Director's scheduler. Timers and updates of a node that is not running
    // start paused and run once it enters.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    virtual void unscheduleUpdate();
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllCallbacks();
    bool isScheduled(SEL_SCHEDULE selector) const;

    // Actions.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    ActionManager* getActionManager() const { return _actionManager; }

protected:
    Node();
    // World transform for this visit: parent x node-to-parent. A node visited by its parent keeps
    // the one it has while its own transform did not change and its parent's world transform
    // kept the value it was made from (see _worldStamp).
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);
    // For a subclass that makes the world transform of this visit itself (a billboard turned to
    // the camera): what its children are visited with.
    void setModelViewTransform(const Mat4& world);
    // The rest of visit() once the world transform of this visit is in _modelViewTransform: the
    // MODELVIEW push, the children below 0, the node's own draw, the other children, the pop.
    void visitWithTransform(Renderer* renderer, uint32_t flags);
    void fetchAhead(size_t index) const;
    // Into _modelViewTransform, with a new _worldStamp when the value changes.
    void storeWorldTransform(const Mat4& world);
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, size_t index, bool cleanup);
    // Refreshes drawing data after a colour or opacity change (sprites rebuild vertex colours).
    virtual void updateColor() {}
    void markTransformDirty() {
        _transformDirty = true;
        _worldTransformDirty = true;
        _transformStamp = ++s_transformStamps;
    }

    Node* _parent = nullptr;
    std::vector<Node*> _children;  // retained
    bool _reorderChildDirty = false;
    unsigned long long _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;

    Vec2 _position;
    float _positionZ = 0.0f;
    Vec3 _rotation3D;
    Quaternion _rotationQuat;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _scaleZ = 1.0f;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    bool _useAdditionalTransform = false;
    Mat4 _additionalTransform;
    mutable Mat4 _transform;
    mutable bool _transformDirty = true;
    Mat4 _modelViewTransform;
    // Marks the value _modelViewTransform holds: a new number, from one count shared by every
    // node, whenever the value changes (0 before the first). A child visited by its parent keeps
    // its world transform while the parent's mark is the one it was made from (_worldMadeFrom,
    // 0 when not made from its parent's) and its own transform is unchanged (_worldTransformDirty,
    // set with _transformDirty but cleared only by a visit).
    unsigned long long _worldStamp = 0;
    unsigned long long _worldMadeFrom = 0;
    bool _worldTransformDirty = true;
    // A node whose node-to-parent transform changes without markTransformDirty (it follows a
    // bone): nothing made from its transform is kept.
    bool _transformFollowsElsewhere = false;
    // A new number, from one count shared by every node, at each change of the node's transform or
    // parent (0 before the first). The largest along a node and its ancestors therefore moves
    // whenever anything its world transform is made from changes: getWorldPosition keeps its
    // answer while it stays.
    unsigned long long _transformStamp = 0;
    mutable unsigned long long _worldPositionStamp = 0;
    mutable Vec3 _worldPosition;

    bool _visible = true;
    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;
    int _localZOrder = 0;
    float _globalZOrder = 0.0f;
    unsigned short _cameraMask = 1;

    Ref* _userObject = nullptr;  // retained
    void* _userData = nullptr;
    bool _running = false;
    ActionManager* _actionManager = nullptr;

private:
    static unsigned long long s_transformStamps;
};

}  // namespace fw
