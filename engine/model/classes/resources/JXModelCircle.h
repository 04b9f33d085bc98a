#pragma once
// Circular collision outline: point 0 is the centre, point 1 a point on the rim. Its own editing
// never gives it more than 2 points.
#include "JXModelPolygon.h"

class JXModelCircle : public JXModelPolygon {
    JX_MODEL_IDENTITY(JXModelCircle, JXModelPolygon)
    JX_MODEL_CLONE(JXModelCircle)

public:
    // Radius of the circle an empty circle becomes on insertPoint or addRectangle without a size.
    static constexpr float kDefaultRadius = 30.0f;

    static std::shared_ptr<JXModelCircle> create() { return makeModel<JXModelCircle>(""); }

    // Distance from point 0 to point 1 (a missing point 1 reads as (0, 0)); 0 without points.
    float getRadius() const;
    // Appends the centre -offset and the rim point (radius - offset.x, -offset.y) while the circle
    // has room for them, then reports unless silent.
    void setCircle(float radius, const fw::Vec2& offset, bool silent = false);

    // Only while the circle has fewer than 2 points.
    void addPoint(const fw::Vec2& point, bool silent = false) override;
    // Makes the default circle when empty; otherwise nothing.
    void insertPoint(int index, const fw::Vec2& point, bool silent = false) override;
    // Removes all points.
    void removePoint(int index, bool silent = false) override;
    // Moving the centre moves the rim with it; reports unless silent, whether or not anything changed.
    void setPoint(int index, const fw::Vec2& point, bool silent = false) override;
    bool isConvex() const override { return true; }
    // Radius (width + height) / 5 when a side is above 0, else 30.
    void addRectangle(const fw::Size& size, const fw::Vec2& offset, bool silent = false) override;

protected:
    explicit JXModelCircle(const std::string& name) : JXModelPolygon(name) {}
    JXModelCircle(const JXModelCircle& source) : JXModelPolygon(source) {}
};
