#pragma once
// Collision outline in scene points, turned into Box2D shapes at 20 scene points per metre with
// the y axis flipped. Loading keeps at most the first 8 points (all Box2D uses); editing may make
// the list longer.
#include "JXModel.h"
#include "base/Size.h"
#include "base/Vec2.h"

#include <box2d/box2d.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class JXModelPolygon : public JXModel {
    JX_MODEL_IDENTITY(JXModelPolygon, JXModel)
    JX_MODEL_CLONE(JXModelPolygon)

public:
    // Physics metres per scene point.
    static constexpr float kMetresPerPoint = 0.05f;
    // Points kept by unpack, and passed to b2PolygonShape::Set.
    static constexpr std::size_t kMaxLoadedPoints = 8;
    // Points taken from the outline when a physics shape is built.
    static constexpr std::size_t kMaxShapePoints = 64;
    // Box2D welds vertices closer than 0.05 m; squared.
    static constexpr float kNearDuplicateDistanceSquared = 0.0025f;

    static std::shared_ptr<JXModelPolygon> create() { return makeModel<JXModelPolygon>(""); }

    void collectKeys() const override;
    // Model keys, then "points" (always, an empty array without points) and "oneWayCollisionVector".
    void pack(JXMessagePackMap& map) const override;
    // Absent keys leave the members; wrong types or lengths raise msgpack::type_error. Longer
    // lists are cut to their first 8 points.
    void unpack(const JXMessagePackMap& map) override;

    const std::vector<fw::Vec2>& getPoints() const { return m_points; }
    fw::Vec2 getOneWayCollisionVector() const { return m_oneWayCollisionVector; }
    void setOneWayCollisionVector(const fw::Vec2& vector) { m_oneWayCollisionVector = vector; }

    // Editing: each reports (notifyChanged) after the edit unless silent; indices outside the
    // list are ignored.
    virtual void addPoint(const fw::Vec2& point, bool silent = false);
    // An index equal to the count appends.
    virtual void insertPoint(int index, const fw::Vec2& point, bool silent = false);
    virtual void removePoint(int index, bool silent = false);
    virtual void setPoint(int index, const fw::Vec2& point, bool silent = false);
    // Sign test of the corners in single precision, each truncated to an integer.
    virtual bool isConvex() const;
    // Appends the four corners of a size x size rectangle (120 x 80 unless both sides are above 0)
    // centred on -offset, counter-clockwise from the lower left.
    virtual void addRectangle(const fw::Size& size, const fw::Vec2& offset, bool silent = false);
    // Nothing happens (and nothing is reported) without points.
    void clearPoints(bool silent = false);

    // Copies at most max points into out, x times scaleX and y times scaleY; returns the count.
    std::size_t getScaledPoints(b2Vec2* out, std::size_t max, float scaleX, float scaleY) const;
    // Among the first min(count, 8) points, two closer than Box2D's welding distance.
    static bool hasNearDuplicatePoints(const b2Vec2* points, int count);
    // Whether createFixtureDef at this scale gives a shape.
    bool canCreateShape(float scaleX, float scaleY) const;
    // Box2D's default fixture definition with a new shape, or with none when the outline makes no
    // physics shape. The shape belongs to the caller, who builds the fixture from it and deletes it.
    b2FixtureDef createFixtureDef(float scaleX, float scaleY) const;

protected:
    explicit JXModelPolygon(const std::string& name);
    JXModelPolygon(const JXModelPolygon& source);

    void reportUnlessSilent(bool silent);

private:
    // The physics-scaled points of a polygon shape, or 0 when they make none: fewer than 3, near
    // duplicates, or an outline Box2D would find degenerate (collinear, no area).
    int polygonShapePoints(b2Vec2* out, float scaleX, float scaleY) const;

    std::vector<fw::Vec2> m_points;
    fw::Vec2 m_oneWayCollisionVector;
};
