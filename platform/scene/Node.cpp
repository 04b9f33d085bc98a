/*
 * Runs the scene tree: child ownership and order, transforms, inherited opacity and colour,
 * entering and leaving a running scene, timers, actions and the drawing walk. Transform setters
 * store a value and mark the node dirty; the local matrix is rebuilt when next read, the stored
 * world matrix during a visit. A visit goes from parent to child and hands down the parent's world
 * matrix, whose stamp tells the child whether its own product still holds. Timers, actions and
 * listeners live in outside managers, which the node pauses, resumes and clears as it exits,
 * enters and dies.
 */
#include "scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

#include "actions/Action.h"
#include "base/LiveCounts.h"
#include "actions/ActionManager.h"
#include "app/Director.h"
#include "input/EventDispatcher.h"
#include "scene/Camera.h"
#include "renderer/Renderer.h"
#include "scene/Scene.h"

namespace fw {

unsigned long long Node::s_transformStamps = 0;

namespace {

constexpr float kNodeDegToRad = 0.017453292f;
// Numbers grow with each added or reordered child and settle the order of siblings with equal z
// order.
unsigned long long g_globalOrderOfArrival = 1;
// The last mark given to a node's world transform (Node::_worldStamp).
unsigned long long g_worldStamps = 0;

constexpr int kCacheLineBytes = 64;
// The cache lines of a node's object a visit reads, from its start: the node's own fields and
// those of the usual kinds of node drawn in numbers (3D sprites, entities).
constexpr int kVisitedLines = 14;

// Hints to the processor with no effect on results. The span is 14 * 64 = 896 bytes and may run
// past a smaller object, which is allowed because a prefetch of a bad address does not fault.
void fetchObject(const Node* node) {
    const char* start = reinterpret_cast<const char*>(node);
    for (int line = 0; line < kVisitedLines; ++line) __builtin_prefetch(start + line * kCacheLineBytes);
}

// Rotation from Euler degrees: z (negated, clockwise for positive angles), then y, then x.
Quaternion quaternionFromEulerNegZ(const Vec3& degrees) {
    const Quaternion qx(Vec3::UNIT_X, degrees.x * kNodeDegToRad);
    const Quaternion qy(Vec3::UNIT_Y, degrees.y * kNodeDegToRad);
    const Quaternion qz(Vec3::UNIT_Z, -degrees.z * kNodeDegToRad);
    return qz * qy * qx;
}

// Inverse of quaternionFromEulerNegZ.
Vec3 quaternionToEulerNegZ(const Quaternion& q) {
    const float sinrCosp = 2.0f * (q.w * q.x + q.y * q.z);
    const float cosrCosp = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float roll = std::atan2(sinrCosp, cosrCosp);
    float sinp = 2.0f * (q.w * q.y - q.z * q.x);
    // Rounding can push the sine slightly past 1 or -1, where asin would return NaN.
    sinp = std::max(-1.0f, std::min(1.0f, sinp));
    const float pitch = std::asin(sinp);
    const float sinyCosp = 2.0f * (q.w * q.z + q.x * q.y);
    const float cosyCosp = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float yaw = std::atan2(sinyCosp, cosyCosp);
    // Angles come back in a reduced range: x and z within -180..180, y within -90..90. A node
    // turned by z = 270 has a quaternion of -270, which reads as a yaw of 90 and is returned as
    // -90.
    return Vec3(roll / kNodeDegToRad, pitch / kNodeDegToRad, -yaw / kNodeDegToRad);
}

Mat4 matFromAffine(const AffineTransform& t) {
    Mat4 m;
    m.m[0] = t.a;
    m.m[1] = t.b;
    m.m[4] = t.c;
    m.m[5] = t.d;
    m.m[12] = t.tx;
    m.m[13] = t.ty;
    return m;
}

// Keeps just the x-y part, so depth and any tilt out of the plane are lost in the affine getters.
AffineTransform affineFromMat(const Mat4& m) {
    return AffineTransformMake(m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]);
}

}  // namespace

Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

namespace {
std::atomic<long>& liveNodes()
{
    // The counter is looked up by name once, on the first call; later calls reuse the reference.
    static std::atomic<long>& count = LiveCounts::counter("nodes");
    return count;
}

// The scheduler of the Director, or null once the loop has ended it: then nothing is scheduled,
// and the cancelling calls do nothing rather than make a Director of their own.
Scheduler* schedulerIfAny()
{
    Director* director = Director::peekInstance();
    return director ? director->getScheduler() : nullptr;
}
}  // namespace

// The manager is fetched once and kept; each later use checks it for null.
Node::Node() : _actionManager(ActionManager::getInstance()) { ++liveNodes(); }

bool Node::init() { return true; }

Node::~Node() {
    --liveNodes();
    // The action manager, scheduler and dispatcher refer to this node as a target, so they must
    // drop it before its memory goes.
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
    if (Director* director = Director::peekInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // A child that dies here may take a sibling off this node (its destructor calls
    // removeFromParent): the list is emptied first, so such a removal finds nothing and every
    // child is released exactly once, by this loop.
    const std::vector<Node*> children = std::move(_children);
    // The standard leaves a moved-from vector valid but with unspecified content, so it is emptied
    // explicitly.
    _children.clear();
    for (Node* child : children) {
        // A child retained elsewhere outlives this node, so it must not keep a pointer to it, and
        // its world transform no longer includes this parent.
        child->_parent = nullptr;
        child->markTransformDirty();
        child->release();
    }
    safeRelease(_userObject);
}

// Tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0, child ? child->_tag : INVALID_TAG); }

// The child keeps its own tag. A null child is passed on to the overload below, which rejects it.
void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    assert(child && "addChild needs a child");
    assert(child && !child->_parent && "child already has a parent");
    // With asserts compiled out, a null child or one that already has a parent is ignored.
    if (!child || child->_parent) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

// Sets the name and leaves the child's tag as it was.
void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    assert(child && !child->_parent);
    if (!child || child->_parent) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

// Common end of the addChild overloads. The child is appended now and sorted into place at the
// next visit. Parent, z order, mask, opacity and colour are set before onEnter, so that hook sees
// a child already fitted into the tree.
void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    _children.push_back(child);
    _reorderChildDirty = true;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = g_globalOrderOfArrival++;
    child->setParent(this);
    EventDispatcher::sceneGraphChanged();
    // A child still at the default mask takes the parent's, so subtrees built later stay
    // visible to the same cameras.
    if (child->_cameraMask == 1 && _cameraMask != 1) child->setCameraMask(_cameraMask, true);
    // A parent that does not cascade counts as 255, so the child shows its own opacity; white
    // plays the same part for colour.
    child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    // The parent's own onEnter has already begun, so the child gets both enter calls here.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<size_t>(it - _children.begin()), cleanup);
}

// The index must be the child's place in _children. The exit hooks run before the parent link is
// cleared, so a child can still reach its scene from them.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's actions and timers stay registered, paused if it was running,
    // and go on when it enters again.
    if (cleanup) child->cleanup();
    child->setParent(nullptr);
    _children.erase(_children.begin() + static_cast<std::ptrdiff_t>(index));
    EventDispatcher::sceneGraphChanged();
    // Comes last because it may delete the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    // This may drop the last reference, so the node must not be used after the call unless it is
    // retained elsewhere.
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Detach one by one from the back so a child's onExit sees a consistent parent.
    while (!_children.empty()) detachChild(_children.back(), _children.size() - 1, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child) return;
    // A fresh number puts the child behind siblings of equal z order. With A and B both at 0,
    // reorderChild(A, 0) makes A draw after B, which setLocalZOrder alone would not do.
    child->_orderOfArrival = g_globalOrderOfArrival++;
    _reorderChildDirty = true;
    child->setLocalZOrder(localZOrder);
    // Needed here as well, since setLocalZOrder returns early when the z order is unchanged.
    EventDispatcher::sceneGraphChanged();
}

void Node::sortAllChildren() {
    if (!_reorderChildDirty) return;
    // Lower z order comes first, then earlier arrival. visitWithTransform relies on this to find
    // the negative children at the front.
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderChildDirty = false;
}

void Node::setLocalZOrder(int localZOrder) {
    if (_localZOrder == localZOrder) return;
    _localZOrder = localZOrder;
    // The arrival number stays, so among siblings of its new z order the child takes its place by
    // when it was added or last reordered.
    if (_parent) _parent->_reorderChildDirty = true;
    EventDispatcher::sceneGraphChanged();
}

void Node::setGlobalZOrder(float globalZOrder) {
    if (_globalZOrder == globalZOrder) return;
    _globalZOrder = globalZOrder;
    EventDispatcher::sceneGraphChanged();
}

// Searches direct children and returns the first match; with duplicate tags, the result depends on
// the current child order.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

// Climbs to the root of the tree. The result is null when that root is not a Scene, as in a
// detached subtree, and a scene returns itself.
Scene* Node::getScene() const {
    const Node* node = this;
    while (node->_parent) node = node->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// Transform ----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const {
    *x = _position.x;
    *y = _position.y;
}

void Node::setPositionZ(float z) {
    _positionZ = z;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& position) {
    _position = Vec2(position.x, position.y);
    _positionZ = position.z;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotation3D.z = degrees;
    // The x and y angles are kept: the quaternion is rebuilt from all three.
    _rotationQuat = quaternionFromEulerNegZ(_rotation3D);
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& degrees) {
    _rotation3D = degrees;
    _rotationQuat = quaternionFromEulerNegZ(degrees);
    markTransformDirty();
}

void Node::setRotationQuat(const Quaternion& quat) {
    _rotationQuat = quat;
    // The transform uses the quaternion; the angles are derived so that a later setRotation starts
    // from the same turn.
    _rotation3D = quaternionToEulerNegZ(quat);
    markTransformDirty();
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = _scaleZ = scale;
    markTransformDirty();
}

// Leaves the z scale alone, unlike the one-argument form.
void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleZ(float scaleZ) {
    _scaleZ = scaleZ;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    // Depends on both anchor and size, so setContentSize works it out again. A size of 200 x 100
    // with anchor (0.5, 0.5) gives (100, 50).
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setAdditionalTransform(const Mat4* additionalTransform) {
    // Null turns the extra matrix off; otherwise it is copied, so the caller's matrix need not
    // live on.
    _useAdditionalTransform = additionalTransform != nullptr;
    if (additionalTransform) _additionalTransform = *additionalTransform;
    markTransformDirty();
}

void Node::setAdditionalTransform(const AffineTransform& additionalTransform) {
    const Mat4 m = matFromAffine(additionalTransform);
    setAdditionalTransform(&m);
}

// Composes translation, rotation, scale, anchor shift and then the additional transform, and keeps
// the result until the node is marked dirty. Steps that would change nothing are skipped.
const Mat4& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    Mat4 t;
    Mat4::createTranslation(_position.x, _position.y, _positionZ, &t);
    if (!_rotationQuat.isIdentity()) t.rotate(_rotationQuat);
    if (_scaleX != 1.0f || _scaleY != 1.0f || _scaleZ != 1.0f) t.scale(_scaleX, _scaleY, _scaleZ);
    if (!_ignoreAnchorPointForPosition && (_anchorPointInPoints.x != 0.0f || _anchorPointInPoints.y != 0.0f)) {
        // Given in unscaled node units. With an anchor at 100 of a width of 200, x = 100 becomes 0
        // before scale and rotation, so that point lands on the node's position.
        t.translate(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0.0f);
    }
    if (_useAdditionalTransform) t = t * _additionalTransform;
    _transform = t;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getNodeToParentAffineTransform() const { return affineFromMat(getNodeToParentTransform()); }

// Multiplies each ancestor's local matrix on the left, up to the root. It does not use the world
// matrix stored by the last visit, so a move shows at once.
Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

// Caches the position under the largest transform stamp between this node and the root. Stamps of
// 5, 9 and 3 give the key 9, and a position stored under 9 is returned without multiplying any
// matrices.
Vec3 Node::getWorldPosition() const {
    unsigned long long latest = 0;
    for (const Node* node = this; node; node = node->_parent) {
        if (node->_transformFollowsElsewhere) {
            // The stamps do not cover such a transform, so the key 0 forces a fresh computation.
            latest = 0;
            break;
        }
        latest = std::max(latest, node->_transformStamp);
    }
    if (latest == 0 || latest != _worldPositionStamp) {
        const Mat4 world = getNodeToWorldTransform();
        _worldPosition = Vec3(world.m[12], world.m[13], world.m[14]);
        _worldPositionStamp = latest;
    }
    return _worldPosition;
}

AffineTransform Node::getNodeToWorldAffineTransform() const { return affineFromMat(getNodeToWorldTransform()); }

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

AffineTransform Node::getWorldToNodeAffineTransform() const { return affineFromMat(getWorldToNodeTransform()); }

Mat4 Node::getParentToNodeTransform() const { return getNodeToParentTransform().getInversed(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    // The point is taken to lie at z = 0 and the resulting z is dropped, which suits nodes lying
    // flat in the x-y plane.
    Vec3 p(worldPoint.x, worldPoint.y, 0.0f);
    getWorldToNodeTransform().transformPoint(&p);
    return Vec2(p.x, p.y);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    Vec3 p(nodePoint.x, nodePoint.y, 0.0f);
    getNodeToWorldTransform().transformPoint(&p);
    return Vec2(p.x, p.y);
}

// Measures from the anchor instead of the node's origin: with the anchor at (100, 50), node point
// (150, 60) becomes (50, 10).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

// The box is in the parent's space and covers this node's content size, without its children.
Rect Node::getBoundingBox() const {
    return RectApplyTransform(Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height), getNodeToParentTransform());
}

// Display ------------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    const uint8_t parentOpacity =
        (_parent && _parent->_cascadeOpacityEnabled) ? _parent->_displayedOpacity : static_cast<uint8_t>(255);
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Integer arithmetic rounds down: 128 under a parent at 128 gives 16384 / 255 = 64. A parent
    // at 255 leaves the value unchanged.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    updateColor();
    if (_cascadeOpacityEnabled) {
        // The walk stops below a node that does not cascade.
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
    }
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    const Color3B parentColor = (_parent && _parent->_cascadeColorEnabled) ? _parent->_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled like opacity: 200 under a parent's 100 gives 20000 / 255 = 78.
    _displayedColor = Color3B(static_cast<uint8_t>(_realColor.r * parentColor.r / 255),
                              static_cast<uint8_t>(_realColor.g * parentColor.g / 255),
                              static_cast<uint8_t>(_realColor.b * parentColor.b / 255));
    updateColor();
    if (_cascadeColorEnabled) {
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    // Turning the cascade off hands the children 255, which brings back their own opacity.
    const uint8_t own = enabled ? _displayedOpacity : static_cast<uint8_t>(255);
    for (Node* child : _children) child->updateDisplayedOpacity(own);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    const Color3B own = enabled ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children) child->updateDisplayedColor(own);
}

void Node::setCameraMask(unsigned short mask, bool applyChildren) {
    _cameraMask = mask;
    if (applyChildren) {
        for (Node* child : _children) child->setCameraMask(mask, true);
    }
}

void Node::setUserObject(Ref* userObject) {
    // Retained before the old one is released, so setting the same object again cannot destroy it
    // in between.
    safeRetain(userObject);
    safeRelease(_userObject);
    _userObject = userObject;
}

// Life ---------------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter: a child added to this node from a hook then enters through
    // insertChild, and the copy below does not hold it, so it is not entered twice.
    _running = true;
    // Copy: a child's onEnter may add or remove siblings.
    const std::vector<Node*> children = _children;
    for (Node* child : children) child->onEnter();
    // Its own timers, actions and listeners resume after the children have entered.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    const std::vector<Node*> children = _children;
    for (Node* child : children) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    const std::vector<Node*> children = _children;
    for (Node* child : children) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added to this node from an exit hook is not
    // entered.
    _running = false;
    const std::vector<Node*> children = _children;
    for (Node* child : children) child->onExit();
}

// Stops actions and timers in the whole subtree. Event listeners are not removed here; they go in
// the destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : _children) child->cleanup();
}

void Node::pause() {
    if (_actionManager) _actionManager->pauseTarget(this);
    // A node that leaves its scene after the loop has ended the Director has nothing left to pause.
    if (Director* director = Director::peekInstance()) {
        director->getScheduler()->pauseTarget(this);
        director->getEventDispatcher()->pauseEventListenersForTarget(this);
    }
}

void Node::resume() {
    if (_actionManager) _actionManager->resumeTarget(this);
    Director* director = Director::getInstance();
    director->getScheduler()->resumeTarget(this);
    director->getEventDispatcher()->resumeEventListenersForTarget(this);
}

EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// Scheduling ---------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // While the node is not running the update is registered as paused, and resume() starts it on
    // enter. Selectors and actions are handled the same way.
    Director::getInstance()->getScheduler()->scheduleUpdate(this, priority, !_running);
}

void Node::unscheduleUpdate() {
    if (Scheduler* scheduler = schedulerIfAny()) scheduler->unscheduleUpdate(this);
}

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    Director::getInstance()->getScheduler()->schedule(selector, this, interval, repeat, delay, !_running);
}

// No interval and no repeats: a single call after the delay.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) {
    if (Scheduler* scheduler = schedulerIfAny()) scheduler->unschedule(selector, this);
}

void Node::unscheduleAllCallbacks() {
    if (Scheduler* scheduler = schedulerIfAny()) scheduler->unscheduleAllForTarget(this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return Director::getInstance()->getScheduler()->isScheduled(selector, this);
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    // Most nodes of a scene do not move from one visit to the next (nor between the passes of one
    // frame): their world transform stays, and its product and the local transform it is made
    // from are not read again.
    const bool fromParent = _parent && &parentTransform == &_parent->_modelViewTransform;
    // The address is compared, not the values: the parent's stamp describes its own stored matrix
    // alone. Any other matrix gets 0, which forces a new product.
    const unsigned long long parentStamp = fromParent ? _parent->_worldStamp : 0;
    // A product made under parent stamp 7 is kept while the parent stays at 7; once the parent's
    // matrix changes and it gets, say, 12, the product is made again.
    if (_worldTransformDirty || _transformFollowsElsewhere || parentStamp == 0 || parentStamp != _worldMadeFrom) {
        storeWorldTransform(parentTransform * getNodeToParentTransform());
        _worldMadeFrom = parentStamp;
        _worldTransformDirty = false;
    }
    // The flag is set whether or not the matrix was made again, so draw() cannot tell from it that
    // the node moved.
    return parentFlags | FLAGS_TRANSFORM_DIRTY;
}

void Node::setModelViewTransform(const Mat4& world) {
    storeWorldTransform(world);
    // Not the product of the parent's and the node's own: made again at the next visit.
    _worldTransformDirty = true;
}

void Node::storeWorldTransform(const Mat4& world) {
    // Compared bit for bit: a value that changes in any bit reaches the children.
    if (_worldStamp != 0 && std::memcmp(world.m, _modelViewTransform.m, sizeof(world.m)) == 0) return;
    _modelViewTransform = world;
    // One counter serves all nodes, so a child moved to another parent cannot mistake that
    // parent's stamp for the old one. An unchanged matrix keeps its stamp, which spares the
    // children their products.
    _worldStamp = ++g_worldStamps;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Skips the whole subtree, whose stored world matrices stay as the last visit left them.
    if (!_visible) return;
    visitWithTransform(renderer, processParentFlags(parentTransform, parentFlags));
}

// Expects _modelViewTransform to be up to date. Children with negative z order are visited first,
// then the node draws itself, then the rest follow: with children at -1, 0 and 2 the order is -1,
// this node, 0, 2.
void Node::visitWithTransform(Renderer* renderer, uint32_t flags) {
    Director* stack = Director::getInstance();
    stack->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // Loaded, not multiplied, because the matrix already includes the parents. Drawing code that
    // reads the Director's stack finds it there.
    stack->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);

    const Camera* camera = Camera::getVisitingCamera();
    // Governs this node's own draw; children are visited either way and test their own masks. A
    // mask of 3 is drawn by the DEFAULT (1) and USER1 (2) cameras, and without a visiting camera
    // the node is drawn regardless.
    const bool visibleByCamera = !camera || (_cameraMask & static_cast<unsigned short>(camera->getCameraFlag())) != 0;
    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) {
        fetchAhead(i);
        // The member itself is passed, since processParentFlags recognises the parent's matrix by
        // its address.
        _children[i]->visit(renderer, _modelViewTransform, flags);
    }
    if (visibleByCamera) draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i) {
        fetchAhead(i);
        _children[i]->visit(renderer, _modelViewTransform, flags);
    }

    stack->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

void Node::fetchAhead(size_t index) const {
    // Visiting a child begins with the first touch of its object and of its first child's, which
    // the processor waits for. They are asked for a few children ahead, in steps that each read
    // only what an earlier step fetched: the child three ahead, the list of children of the one
    // two ahead, the first child of the next.
    const size_t count = _children.size();
    // At index 0 of five children this fetches child 3, the child list of child 2 and the first
    // child of child 1. The bounds checks end the fetching near the end of the list.
    if (index + 3 < count) fetchObject(_children[index + 3]);
    if (index + 2 < count && !_children[index + 2]->_children.empty()) {
        __builtin_prefetch(_children[index + 2]->_children.data());
    }
    if (index + 1 < count && !_children[index + 1]->_children.empty()) {
        fetchObject(_children[index + 1]->_children.front());
    }
}

void Node::visit() {
    // The starting matrix comes from the Director and not from a parent, so this node's world
    // transform is computed at each such visit.
    visit(Renderer::getInstance(), Director::getInstance()->getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW),
          FLAGS_TRANSFORM_DIRTY);
}

// A plain node draws nothing and serves to group and place its children.
void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)renderer;
    (void)transform;
    (void)flags;
}

// Actions ------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    assert(action && "runAction needs an action");
    // The action is handed back in either case, so a caller can keep it; without a manager it is
    // not started.
    if (!action || !_actionManager) return action;
    _actionManager->addAction(action, this, !_running);
    return action;
}

void Node::stopAction(Action* action) {
    // Names no target, unlike the calls by tag below, which are limited to this node.
    if (_actionManager) _actionManager->removeAction(action);
}

void Node::stopAllActions() {
    if (_actionManager) _actionManager->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    if (_actionManager) _actionManager->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return _actionManager ? _actionManager->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return _actionManager ? _actionManager->getNumberOfRunningActionsInTarget(this) : 0;
}

}  // namespace fw
