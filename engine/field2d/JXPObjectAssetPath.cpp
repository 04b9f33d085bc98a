/*
 * Carries physics objects along a chain of points by steering their bodies' velocities. Each
 * update first scans the game layer for matching objects within the search radius and adds a
 * record for each, then steers every carried object toward its record's target and moves that
 * target on when the object arrives. While carried, an object has a marker bit in its type, is
 * disabled and feels no gravity. It is let go when a single run ends, when it strays too far at
 * the start or when the path dies; an object that is itself removed only loses its record.
 */
#include "JXPObjectAssetPath.h"

#include "JXModelAsset.h"
#include "JXModelObjectAsset.h"
#include "JXModelObjectPath.h"
#include "JXPBodyWrites.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr float kPathMetresPerPoint = 0.05f;
// Directions shorter than this are not normalised, which avoids dividing by a length of zero.
constexpr float kNormaliseEpsilon = 1.1920929e-7f;
// Scene points within which a target counts as reached.
constexpr float kArrivalDistance = 20.0f;
// An object further than this share of the radius from its first target strays off the path.
constexpr float kStrayFactor = 1.1f;
// Turn rate per radian of heading error: an error of 0.2 radians gives 2 radians per second.
constexpr float kTurnGain = 10.0f;
// Tested as bits of the type, not compared with the whole value, since a type can carry further
// bits such as kCarriedKind.
constexpr int kPathCharacterKind = 1;
constexpr int kPathUnitKind = 2;
constexpr char kFlipTransition[] = "kFlip";

int playModeOf(const std::string& text)
{
    if (text == "kPlayModeLoop") {
        return JXPObjectAssetPath::kPlayModeLoop;
    }
    if (text == "kPlayModePingPong") {
        return JXPObjectAssetPath::kPlayModePingPong;
    }
    return JXPObjectAssetPath::kPlayModeSingle;
}

int targetsOf(const std::string& text)
{
    if (text == "kCharacter") {
        return JXPObjectAssetPath::kTargetCharacter;
    }
    if (text == "kAssets") {
        return JXPObjectAssetPath::kTargetAssets;
    }
    return JXPObjectAssetPath::kTargetAll;
}

}  // namespace

JXPObjectAssetPath::JXPObjectAssetPath(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    // These three settings are read once; radius, speed, attraction and the image options are read
    // from the model whenever they are needed.
    if (const auto path = pathModel()) {
        playMode = playModeOf(path->getPlayMode());
        targets = targetsOf(path->getAffectedAsset());
        objectAssetId = path->getObjectAssetId();
    }
}

JXPObjectAssetPath::~JXPObjectAssetPath()
{
    // The callbacks registered in capture hold this pointer, so they must be gone before the path
    // is.
    for (const CarryRecord& record : carried) {
        record.object->removeEventCallback(this);
    }
    carried.clear();
}

std::shared_ptr<JXModelObjectPath> JXPObjectAssetPath::pathModel() const
{
    return std::dynamic_pointer_cast<JXModelObjectPath>(getModel());
}

// The path makes no body: it finds its objects by distance, not by contact.
void JXPObjectAssetPath::initPhysics(b2World* physicsWorld, bool allowSkip)
{
    (void)physicsWorld;
    (void)allowSkip;
}

void JXPObjectAssetPath::update(float dt)
{
    (void)dt;
    const fw::Node* layer = getGameLayer();
    if (!layer) {
        return;
    }
    // Capturing first means that an object caught in this update is also steered in it. The time
    // step is not needed, because steering only sets velocities and the physics step does the
    // moving.
    capturePass(*layer);
    steeringPass();
}

void JXPObjectAssetPath::setState(int state)
{
    JXPObjectAsset::setState(state);
    if (state == kStateDead) {
        cleanup();
    }
}

void JXPObjectAssetPath::cleanup()
{
    // The list is emptied before anything is released, so a detach triggered during a release
    // finds no record and cannot change the list being walked.
    const std::vector<CarryRecord> released = std::move(carried);
    carried.clear();
    for (const CarryRecord& record : released) {
        releaseObject(record.object);
    }
    JXPObjectAsset::cleanup();
}

fw::Rect JXPObjectAssetPath::getFieldRect() const
{
    const fw::Vec2& position = getPosition();
    fw::Rect rect(position.x - 20.0f, position.y - 20.0f, 40.0f, 40.0f);
    if (const auto path = pathModel()) {
        for (const fw::Vec2& point : path->getPoints()) {
            rect = rect.unionWithRect(fw::Rect(point.x + position.x + 5.0f, point.y + position.y + 5.0f, 10.0f, 10.0f));
        }
    }
    return rect;
}

// Points are stored relative to the path: with the path at (100, 50), the point (30, 0) is (130,
// 50). An index outside the list gives the path's own position, which arrive relies on for index
// -1 on the way back.
fw::Vec2 JXPObjectAssetPath::getPathPoint(int index) const
{
    const auto path = pathModel();
    if (!path || index < 0 || static_cast<std::size_t>(index) >= path->getPoints().size()) {
        return getPosition();
    }
    return path->getPoints()[static_cast<std::size_t>(index)] + getPosition();
}

// ---- capture ------------------------------------------------------------------------------------

void JXPObjectAssetPath::capturePass(const fw::Node& layer)
{
    const auto path = pathModel();
    const float radius = path ? path->getSearchRadius() : 0.0f;
    // A copy, so the walk stays valid if capturing changes the layer's children.
    const std::vector<fw::Node*> children = layer.getChildren();
    for (fw::Node* child : children) {
        auto* object = dynamic_cast<JXPObjectAsset*>(child);
        if (!object || object == this || !isTarget(*object)) {
            continue;
        }
        if (object->getState() == kStateDead || object->getState() == kStateRemove) {
            continue;
        }
        // A radius that is not a number captures nothing: the comparison fails.
        if (!(object->getPosition().distance(getPosition()) <= radius)) {
            continue;
        }
        // The marker bit keeps an object from being captured twice, by this path or by another
        // one. A body is required because the steering acts on it alone.
        if ((object->getType() & kCarriedKind) != 0 || !object->getBody()) {
            continue;
        }
        capture(object);
    }
}

bool JXPObjectAssetPath::isTarget(const JXPObjectAsset& object) const
{
    switch (targets) {
    case kTargetCharacter:
        return (object.getType() & kPathCharacterKind) != 0;
    case kTargetAssets: {
        if ((object.getType() & kPathUnitKind) == 0) {
            return false;
        }
        // A negative id accepts every unit; otherwise the unit's asset must exist and have this
        // id.
        if (objectAssetId < 0) {
            return true;
        }
        const auto placed = std::dynamic_pointer_cast<JXModelObjectAsset>(object.getModel());
        const std::shared_ptr<JXModelAsset> asset = placed ? placed->getAsset() : nullptr;
        return asset && asset->getId() == objectAssetId;
    }
    default:
        return true;
    }
}

void JXPObjectAssetPath::capture(JXPObjectAsset* object)
{
    object->getBody()->SetGravityScale(0.0f);
    // An object being removed only loses its record: its state is not restored, and its callbacks
    // are not changed while one of them is running.
    object->addEventCallback(kRemovalEvent, this, [this](JXPObjectAsset* self, JXPObjectAsset* other) {
        (void)other;
        detach(self, false);
    });
    object->setType(object->getType() | kCarriedKind);
    object->setEnabled(false);
    // The first target is the path's own position; the listed points follow from index 0 in
    // forward direction.
    carried.push_back(CarryRecord{object, 0, getPosition(), 1});
}

// ---- steering -----------------------------------------------------------------------------------

void JXPObjectAssetPath::steeringPass()
{
    // Objects to let go are collected first, because detach erases from the list this loop is
    // walking.
    std::vector<JXPObjectAsset*> dropped;
    for (std::size_t i = 0; i < carried.size(); ++i) {
        CarryRecord& record = carried[i];
        if (record.object->getState() != kStateDead && steer(record)) {
            dropped.push_back(record.object);
        }
    }
    for (JXPObjectAsset* object : dropped) {
        detach(object, true);
    }
}

// Returns true when the object is to be let go. The new velocity blends the current one with one
// aimed at the target, weighted by attraction / 100. With attraction 25, speed 8, a current
// velocity of (4, 0) and the target straight up, the result is (3, 2); at 100 the old velocity is
// replaced entirely.
bool JXPObjectAssetPath::steer(CarryRecord& record)
{
    b2Body* body = record.object->getBody();
    const auto path = pathModel();
    if (!body || !path) {
        return false;
    }
    const fw::Vec2 position = record.object->getPosition();
    fw::Vec2 direction = record.target - position;
    if (direction.length() >= kNormaliseEpsilon) {
        direction.normalize();
    }
    const float attraction = path->getAttractionForce() / 100.0f;
    direction = direction * (path->getSpeed() * attraction);

    const b2Vec2& current = body->GetLinearVelocity();
    setBodyLinearVelocity(body, b2Vec2(current.x * (1.0f - attraction) + direction.x,
                                       current.y * (1.0f - attraction) + direction.y));
    const bool flip = path->getImageTransition() == kFlipTransition;
    if (path->isImageDirection()) {
        fw::Vec2 heading(std::cos(body->GetAngle()), std::sin(body->GetAngle()));
        // On the way back with flipping, the image is mirrored, so its front points against the
        // body's angle.
        if (record.direction < 0 && flip) {
            heading = -heading;
        }
        // The arctangent of cross and dot product is the signed angle from heading to direction,
        // between -pi and pi, so the body turns the shorter way.
        setBodyAngularVelocity(body, std::atan2(heading.cross(direction), heading.dot(direction)) * kTurnGain);
    }

    const float distance = record.target.distance(position);
    // With a radius of 100, an object more than 110 from its target is dropped. The flag belongs
    // to the path, not the record: the first arrival of any object ends this test for all of them.
    bool drop = firstPass && distance > path->getSearchRadius() * kStrayFactor;
    if (distance < kArrivalDistance) {
        firstPass = false;
        // The call to arrive stands first so that it runs even when drop is already set.
        drop = arrive(record, body) || drop;
    }
    return drop;
}

// Going forward, pointIndex is the next point to aim at. With two points the targets are the
// path's position, point 0 and point 1; arriving there with index 2 is the end. Going back, the
// index is lowered first, and the end is the arrival at index -1, the path's position.
bool JXPObjectAssetPath::arrive(CarryRecord& record, b2Body* body)
{
    const auto path = pathModel();
    const int count = static_cast<int>(path->getPoints().size());
    // The extra test for an index above 0 keeps a path without points from ending at the very
    // first arrival.
    const bool atEnd = (record.direction > 0 && record.pointIndex >= count && record.pointIndex > 0) ||
                       (record.direction < 0 && record.pointIndex < 0);
    if (!atEnd) {
        if (record.direction > 0) {
            record.target = getPathPoint(record.pointIndex);
            ++record.pointIndex;
        } else {
            --record.pointIndex;
            record.target = getPathPoint(record.pointIndex);
        }
        return false;
    }
    switch (playMode) {
    case kPlayModeLoop:
        record.pointIndex = 0;
        record.target = getPathPoint(0);
        // The body jumps back to the path's position, converted to metres: (200, 100) becomes (10,
        // 5). Its angle and velocity stay.
        setBodyTransform(body, b2Vec2(getPositionX() * kPathMetresPerPoint, getPositionY() * kPathMetresPerPoint),
                         body->GetAngle());
        return false;
    case kPlayModePingPong:
        // The target stays as it is, so the next update usually counts as an arrival again and
        // picks the following point in the new direction.
        record.direction = -record.direction;
        if (path->isImageDirection() && path->getImageTransition() == kFlipTransition) {
            // Goes together with the reversed heading in steer; the two conditions must stay the
            // same.
            record.object->setScaleX(-record.object->getScaleX());
        }
        return false;
    default:
        if (!path->isKeepVelocity()) {
            setBodyLinearVelocity(body, b2Vec2(0.0f, 0.0f));
        }
        return true;
    }
}

// ---- release ------------------------------------------------------------------------------------

void JXPObjectAssetPath::releaseObject(JXPObjectAsset* object)
{
    // Undoes what capture did. The gravity scale becomes 1 whatever it was before, and an object
    // that has lost its body is still unmarked and enabled.
    object->setType(object->getType() & ~kCarriedKind);
    object->setEnabled(true);
    if (b2Body* body = object->getBody()) {
        body->SetGravityScale(1.0f);
    }
    object->removeEventCallback(this);
}

void JXPObjectAssetPath::detach(JXPObjectAsset* object, bool release)
{
    const auto found = std::find_if(carried.begin(), carried.end(),
                                    [object](const CarryRecord& record) { return record.object == object; });
    if (found == carried.end()) {
        return;
    }
    // The record goes before the release, so a nested call for the same object finds nothing and
    // returns.
    carried.erase(found);
    if (release) {
        releaseObject(object);
    }
}
