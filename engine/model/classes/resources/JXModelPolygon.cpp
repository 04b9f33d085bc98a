/*
 * Keeps a collision outline as a list of scene points, edits and saves it, and turns it into Box2D
 * fixture definitions. The edits change m_points and then go through reportUnlessSilent, so an
 * edit of several steps can work silently and report once. For physics, getScaledPoints converts
 * to metres and polygonShapePoints turns away outlines Box2D cannot take. canCreateShape and
 * createFixtureDef both rest on that check, so they agree for a plain polygon. Circles share the
 * point storage but take their own branch when the shape is built.
 */
#include "JXModelPolygon.h"

#include "JXMessagePackMap.h"
#include "JXPointArray.h"
#include "JXModelCircle.h"
#include "JXTruncate.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// Outlines whose hull has less area than this (square metres) are degenerate: Box2D stops on
// them. Box2D's own limit is FLT_EPSILON; the margin covers its single-precision arithmetic.
constexpr double kMinShapeArea = 4.0 * static_cast<double>(b2_epsilon);

// Twice the signed area of the triangle o, a, b: above 0 for a counter-clockwise turn, 0 when the
// three lie on a line. Widening to double before subtracting keeps small outlines from losing
// their area to float rounding.
double cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b)
{
    return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
           (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Area of the convex hull of the points (monotone chain), 0 when they are collinear.
double convexHullArea(const b2Vec2* points, int count)
{
    // At least one point is required, since the second pass starts from sorted.size() - 1;
    // polygonShapePoints passes 3 to 8.
    std::vector<b2Vec2> sorted(points, points + count);
    std::sort(sorted.begin(), sorted.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Each point is pushed at most once per pass, so twice the count is always enough room.
    std::vector<b2Vec2> hull(2 * sorted.size());
    std::size_t k = 0;
    for (const b2Vec2& p : sorted) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0) {
            --k;
        }
        hull[k++] = p;
    }
    // The upper chain runs back from the second-last point. With lower at k + 1, popping can never
    // remove the end of the finished lower chain.
    for (std::size_t i = sorted.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0.0) {
            --k;
        }
        hull[k++] = sorted[i];
    }
    // The last point repeats the first.
    if (k < 4) {
        // Even a triangle closes with 4 entries, so fewer mean that all points lie on one line or
        // coincide.
        return 0.0;
    }
    // Sums a fan of triangles around hull[0]. A unit square gives 1 + 1, then 0 for the closing
    // repeat, hence area 1.
    double twiceArea = 0.0;
    for (std::size_t i = 1; i + 1 < k; ++i) {
        twiceArea += cross(hull[0], hull[i], hull[i + 1]);
    }
    return twiceArea / 2.0;
}

}  // namespace

JXModelPolygon::JXModelPolygon(const std::string& name)
    : JXModel(name)
{
}

JXModelPolygon::JXModelPolygon(const JXModelPolygon& source)
    : JXModel(source)
    , m_points(source.m_points)
    , m_oneWayCollisionVector(source.m_oneWayCollisionVector)
{
}

void JXModelPolygon::collectKeys() const
{
    JXModel::collectKeys();
    JXMessagePackMap::collectKey("points");
    JXMessagePackMap::collectKey("oneWayCollisionVector");
}

void JXModelPolygon::pack(JXMessagePackMap& map) const
{
    JXModel::pack(map);
    putPointArray(map, "points", m_points);
    const float vector[2] = {m_oneWayCollisionVector.x, m_oneWayCollisionVector.y};
    map.putFloatArray("oneWayCollisionVector", vector, 2);
}

void JXModelPolygon::unpack(const JXMessagePackMap& map)
{
    JXModel::unpack(map);
    // The cut applies only when "points" was read, so without that key a longer list made by
    // editing keeps its length.
    if (getPointArray(map, "points", m_points) && m_points.size() > kMaxLoadedPoints) {
        m_points.resize(kMaxLoadedPoints);
    }
    float vector[2];
    if (map.getFloatArray("oneWayCollisionVector", vector, 2)) {
        m_oneWayCollisionVector = fw::Vec2(vector[0], vector[1]);
    }
}

void JXModelPolygon::reportUnlessSilent(bool silent)
{
    if (!silent) {
        notifyChanged();
    }
}

void JXModelPolygon::addPoint(const fw::Vec2& point, bool silent)
{
    m_points.push_back(point);
    reportUnlessSilent(silent);
}

void JXModelPolygon::insertPoint(int index, const fw::Vec2& point, bool silent)
{
    if (index < 0 || static_cast<std::size_t>(index) > m_points.size()) {
        return;
    }
    m_points.insert(m_points.begin() + index, point);
    reportUnlessSilent(silent);
}

void JXModelPolygon::removePoint(int index, bool silent)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size()) {
        return;
    }
    m_points.erase(m_points.begin() + index);
    reportUnlessSilent(silent);
}

void JXModelPolygon::setPoint(int index, const fw::Vec2& point, bool silent)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_points.size()) {
        return;
    }
    m_points[static_cast<std::size_t>(index)] = point;
    reportUnlessSilent(silent);
}

bool JXModelPolygon::isConvex() const
{
    const std::size_t count = m_points.size();
    if (count < 3) {
        return false;
    }
    int reference = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const fw::Vec2& p0 = m_points[i];
        const fw::Vec2& p1 = m_points[(i + 1) % count];
        const fw::Vec2& p2 = m_points[(i + 2) % count];
        // Negative for a counter-clockwise corner, positive for a clockwise one. The first corner
        // of the default 120 x 80 rectangle gives -9600.
        const float c = (p1.y - p0.y) * p2.x - (p1.x - p0.x) * p2.y + (p1.x - p0.x) * p0.y - (p1.y - p0.y) * p0.x;
        const int value = truncateTo<int>(c);
        if (i == 0) {
            reference = value;
        } else if ((reference > 0 && value <= 0) || (reference < 0 && value >= 0)) {
            // Once the first corner has a sign, a later one of the opposite sign fails, and so
            // does a nearly straight one whose value truncates to 0.
            return false;
        }
    }
    return true;
}

void JXModelPolygon::addRectangle(const fw::Size& size, const fw::Vec2& offset, bool silent)
{
    // One side of 0 or less discards the other too: 200 x 0 becomes 120 x 80, not 200 x 80.
    const bool given = size.width > 0.0f && size.height > 0.0f;
    const double w = given ? size.width : 120.0;
    const double h = given ? size.height : 80.0;
    const double ox = offset.x;
    const double oy = offset.y;
    const double corners[4][2] = {
        {-w / 2 - ox, -h / 2 - oy}, {w / 2 - ox, -h / 2 - oy}, {w / 2 - ox, h / 2 - oy}, {-w / 2 - ox, h / 2 - oy}};
    for (const auto& corner : corners) {
        // Corners are added silently so that listeners hear of the rectangle once, when it is
        // complete.
        addPoint(fw::Vec2(static_cast<float>(corner[0]), static_cast<float>(corner[1])), true);
    }
    reportUnlessSilent(silent);
}

void JXModelPolygon::clearPoints(bool silent)
{
    if (m_points.empty()) {
        return;
    }
    m_points.clear();
    reportUnlessSilent(silent);
}

std::size_t JXModelPolygon::getScaledPoints(b2Vec2* out, std::size_t max, float scaleX, float scaleY) const
{
    // A null buffer is accepted only together with a max of 0, when nothing is written.
    assert(out || max == 0);
    const std::size_t count = std::min(max, m_points.size());
    for (std::size_t i = 0; i < count; ++i) {
        out[i].Set(m_points[i].x * scaleX, m_points[i].y * scaleY);
    }
    return count;
}

bool JXModelPolygon::hasNearDuplicatePoints(const b2Vec2* points, int count)
{
    // Points past the eighth never reach Box2D, so duplicates among them do not matter.
    const int checked = std::min(count, static_cast<int>(kMaxLoadedPoints));
    for (int i = 1; i < checked; ++i) {
        for (int j = 0; j < i; ++j) {
            const float dx = points[i].x - points[j].x;
            const float dy = points[i].y - points[j].y;
            // The points are in metres here: two scene points 0.9 apart at scale 1 are 0.045 m
            // apart, and 0.002025 is below the limit.
            if (dx * dx + dy * dy < kNearDuplicateDistanceSquared) {
                return true;
            }
        }
    }
    return false;
}

int JXModelPolygon::polygonShapePoints(b2Vec2* out, float scaleX, float scaleY) const
{
    b2Vec2 scaled[kMaxShapePoints];
    // Negating the y scale flips the axis and so reverses the winding; that is harmless, because
    // the area test and b2PolygonShape::Set both build their own hull.
    const int count = static_cast<int>(getScaledPoints(scaled, kMaxShapePoints, scaleX * kMetresPerPoint, scaleY * -kMetresPerPoint));
    if (count <= 2 || hasNearDuplicatePoints(scaled, count)) {
        return 0;
    }
    // Box2D 2.4 stops the program on more than 8 vertices and on outlines without area, so only
    // the first 8 (all it would use) go to it, and only when their hull has an area.
    const int used = std::min(count, static_cast<int>(kMaxLoadedPoints));
    // Written as a negated comparison so that a NaN area is turned away as well.
    if (!(convexHullArea(scaled, used) > kMinShapeArea)) {
        return 0;
    }
    // The caller's buffer must hold kMaxLoadedPoints entries; it is written only when the outline
    // is accepted.
    std::copy(scaled, scaled + used, out);
    return used;
}

bool JXModelPolygon::canCreateShape(float scaleX, float scaleY) const
{
    if (m_points.empty()) {
        return false;
    }
    // Only an exact polygon needs the outline test; a circle with points passes as it is.
    if (typeId() != JXModelPolygon::staticTypeId()) {
        return true;
    }
    b2Vec2 points[kMaxLoadedPoints];
    return polygonShapePoints(points, scaleX, scaleY) > 0;
}

b2FixtureDef JXModelPolygon::createFixtureDef(float scaleX, float scaleY) const
{
    b2FixtureDef definition;
    if (m_points.empty()) {
        return definition;
    }
    if (typeId() == JXModelPolygon::staticTypeId()) {
        b2Vec2 points[kMaxLoadedPoints];
        const int count = polygonShapePoints(points, scaleX, scaleY);
        if (count > 0) {
            auto* shape = new b2PolygonShape();
            shape->Set(points, count);
            definition.shape = shape;
        }
    } else if (typeId() == JXModelCircle::staticTypeId()) {
        b2Vec2 centre;
        // At scale 1 the centre (10, 20) becomes (0.5, -1) metres.
        getScaledPoints(&centre, 1, scaleX * kMetresPerPoint, scaleY * -kMetresPerPoint);
        auto* shape = new b2CircleShape();
        shape->m_p = centre;
        // A Box2D circle has a single radius, so scaleX alone sizes it and scaleY only moves the
        // centre. The absolute value keeps a mirrored object's radius positive: radius 30 at
        // scaleX -2 gives 3 m.
        shape->m_radius = static_cast<const JXModelCircle*>(this)->getRadius() * kMetresPerPoint * std::fabs(scaleX);
        definition.shape = shape;
    }
    return definition;
}
