#pragma once
// A path of the 2D game field (kind 128): an invisible guide without a body. Every update it
// captures the objects with bodies that come within its "Search Radius" ("Affected Asset": all,
// the character side (kind bit 1) or the units (kind bit 2) of the "Object Asset"), then steers
// each captured object's body from point to point: first to the path's own position, then to its
// points in order. At the end of a run the object is let go ("kPlayModeSingle"), moved back to
// the path's position to run again ("kPlayModeLoop") or sent back the way it came
// ("kPlayModePingPong"). An object that strays beyond 1.1 x the radius before any object reached
// a point is let go as well.
//
// While carried an object has kind bit 512, its movement switched off and gravity scale 0; being
// let go undoes the three. An object removed from the field leaves the path through its removal
// callback without being let go; the path's death (state 4) and its clean-up let every carried
// object go.
//
// Units: node positions in scene points; "Speed" is in Box2D metres per second, "Attraction
// Force" a percentage of the body's velocity replaced each update. Values that are not finite
// reach the bodies only through JXPBodyWrites (nothing changes). Main thread only.
#include "JXPObjectAsset.h"
#include "base/Rect.h"
#include "base/Vec2.h"

#include <memory>
#include <vector>

class JXModelObjectPath;

class JXPObjectAssetPath : public JXPObjectAsset {
public:
    static constexpr int kKind = 128;
    // Set on an object while the path carries it.
    static constexpr int kCarriedKind = 512;
    // playMode
    static constexpr int kPlayModeSingle = 0;
    static constexpr int kPlayModeLoop = 1;
    static constexpr int kPlayModePingPong = 2;
    // targets
    static constexpr int kTargetAll = 0;
    static constexpr int kTargetCharacter = 1;
    static constexpr int kTargetAssets = 2;

    // One carried object.
    struct CarryRecord {
        JXPObjectAsset* object = nullptr;  // not retained: its removal callback detaches it
        int pointIndex = 0;
        fw::Vec2 target;  // game-layer points
        int direction = 1;
    };

    explicit JXPObjectAssetPath(std::shared_ptr<JXBaseModelObject> model);
    // Takes its removal callbacks off the objects it still carries.
    ~JXPObjectAssetPath() override;

    // With a game layer: the capture pass, then the steering pass. Neither the asset object's
    // update nor the object's runs (no pending state, components or visibility step).
    void update(float dt) override;
    // The base's; the death (4) lets every carried object go.
    void setState(int state) override;
    // Lets every carried object go.
    void cleanup() override;
    // The 40 x 40 square centred on the position, united with a 10 x 10 square starting 5 points
    // right of and above every point.
    fw::Rect getFieldRect() const override;
    // No body.
    void initPhysics(b2World* world, bool allowSkip) override;

    // The model's point at the index plus the node position; the node position for an index
    // outside the list.
    fw::Vec2 getPathPoint(int index) const;
    // Clears kind bit 512, switches movement on, gravity scale 1, takes the removal callback off.
    void releaseObject(JXPObjectAsset* object);
    // Removes the object's first carry record; with release, lets it go. Nothing for an object
    // that is not carried.
    void detach(JXPObjectAsset* object, bool release);

    const std::vector<CarryRecord>& getCarried() const { return carried; }
    int getPlayMode() const { return playMode; }
    int getTargets() const { return targets; }
    bool isFirstPass() const { return firstPass; }
    int getObjectAssetId() const { return objectAssetId; }

private:
    std::shared_ptr<JXModelObjectPath> pathModel() const;

    // The steps of the capture pass.
    void capturePass(const fw::Node& layer);
    bool isTarget(const JXPObjectAsset& object) const;
    void capture(JXPObjectAsset* object);
    // The steps of the steering pass: one record; true when the object is to be dropped.
    void steeringPass();
    bool steer(CarryRecord& record);
    // A point was reached: the next target, or the end of the run by play mode. True when the
    // object is to be dropped.
    bool arrive(CarryRecord& record, b2Body* body);

    std::vector<CarryRecord> carried;
    int playMode = kPlayModeSingle;
    int targets = kTargetAll;
    bool firstPass = true;
    int objectAssetId = 0;
};
