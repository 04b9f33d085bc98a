/*
 * Checks the polygon and circle collision shapes from editing their points to the Box2D fixtures
 * made from them, and then saving, loading and cloning. Both keep their outline as a list of scene
 * points; a circle uses the first as its centre and the second as a point on its rim.
 * createFixtureDef scales the points, turns them into metres at 20 to one and flips y.
 * canCreateShape tells beforehand whether a shape will result; where it says no, the definition
 * carries a null shape, which callers must expect.
 */
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <box2d/box2d.h>

#include <memory>
#include <string>
#include <vector>

#include "JXModelCircle.h"
#include "JXModelPolygon.h"
#include "model/fixtures/JXResourceModelTest.h"
#include "model/fixtures/JXTestModels.h"

namespace {

using Points = std::vector<fw::Vec2>;

class CollisionShapes : public JXResourceModelTest {
protected:
    // Adds the points in the given order, unchecked, so a test can also build outlines that are
    // concave, collinear or too short.
    static std::shared_ptr<JXModelPolygon> polygon(const Points& points)
    {
        auto model = JXModelPolygon::create();
        for (const fw::Vec2& point : points) {
            model->addPoint(point, true);
        }
        return model;
    }
    // The order matters: centre first, then a rim point. The radius is the distance between them,
    // so (20, 40) and (60, 40) make a circle of radius 40.
    static std::shared_ptr<JXModelCircle> circle(const fw::Vec2& centre, const fw::Vec2& rim)
    {
        auto model = JXModelCircle::create();
        model->addPoint(centre, true);
        model->addPoint(rim, true);
        return model;
    }
};

// The caller owns the shape of a fixture definition.
struct OwnedFixture {
    b2FixtureDef definition;
    explicit OwnedFixture(const b2FixtureDef& made) : definition(made) {}
    // Box2D's CreateFixture clones the shape, so this one still has to be deleted after a body has
    // used the definition. Deleting null does nothing, which covers the outlines that make no
    // shape.
    ~OwnedFixture() { delete definition.shape; }
    // A copy would hold the same shape pointer and delete it a second time.
    OwnedFixture(const OwnedFixture&) = delete;
    OwnedFixture& operator=(const OwnedFixture&) = delete;
};

}  // namespace

TEST_F(CollisionShapes, RectangleCornersAndTheDefaultSize)
{
    auto model = JXModelPolygon::create();
    // One zero side discards the whole size: the height of 50 is dropped too, and the default of
    // 120 by 80 is used. The offset is subtracted, so (10, 0) puts the centre at x = -10 and the
    // corners at -70 and 50.
    model->addRectangle(fw::Size(0, 50), fw::Vec2(10, 0), true);
    EXPECT_EQ(model->getPoints(), (Points{{-70, -40}, {50, -40}, {50, 40}, {-70, 40}}));

    auto given = JXModelPolygon::create();
    JXRecordingConsumer consumer;
    given->addConsumer(&consumer);
    given->addRectangle(fw::Size(20, 10), fw::Vec2(0, -5));
    given->removeConsumer(&consumer);
    EXPECT_EQ(given->getPoints(), (Points{{-10, 0}, {10, 0}, {10, 10}, {-10, 10}}));
    // Four points are added but observers hear of one change.
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"changed"}));
    EXPECT_TRUE(given->isConvex());
}

TEST_F(CollisionShapes, PolygonEditingIgnoresIndicesOutsideTheList)
{
    auto model = polygon({{0, 0}, {1, 1}});
    // An index equal to the size appends, so 2 is valid for two points. Indices 5 and -1 below are
    // outside the list and change nothing.
    model->insertPoint(2, {2, 2});
    model->insertPoint(0, {-1, -1});
    model->insertPoint(5, {9, 9});
    model->insertPoint(-1, {9, 9});
    EXPECT_EQ(model->getPoints(), (Points{{-1, -1}, {0, 0}, {1, 1}, {2, 2}}));
    // For removing and setting, the index must name an existing point: with four points, 4 is
    // already outside, though insertPoint would accept it.
    model->removePoint(4);
    model->setPoint(4, {9, 9});
    model->removePoint(1);
    model->setPoint(0, {5, 5});
    EXPECT_EQ(model->getPoints(), (Points{{5, 5}, {1, 1}, {2, 2}}));

    JXRecordingConsumer consumer;
    model->addConsumer(&consumer);
    model->clearPoints();
    // Clearing an empty list is not a change, which is why one event is expected for two calls.
    model->clearPoints();
    model->removeConsumer(&consumer);
    EXPECT_TRUE(model->getPoints().empty());
    EXPECT_EQ(consumer.events.size(), 1u);
}

TEST_F(CollisionShapes, CircleKeepsTwoPointsAndMovesItsRimWithTheCentre)
{
    auto model = JXModelCircle::create();
    JXRecordingConsumer consumer;
    model->addConsumer(&consumer);
    // The circle fits the shorter side: 60 by 40 gives a radius of 20, with the rim point straight
    // to the right of the centre.
    model->addRectangle(fw::Size(60, 40), fw::Vec2());
    EXPECT_EQ(model->getPoints(), (Points{{0, 0}, {20, 0}}));
    model->addRectangle(fw::Size(60, 40), fw::Vec2());
    EXPECT_EQ(model->getPoints().size(), 2u);
    EXPECT_EQ(consumer.events.size(), 2u) << "the second call adds nothing but still reports";
    model->removeConsumer(&consumer);
    EXPECT_FLOAT_EQ(model->getRadius(), 20.0f);

    // A circle can't exist with one point, so removing either drops both, and the index is not
    // even looked at: 7 is far outside the list.
    model->removePoint(7);
    EXPECT_TRUE(model->getPoints().empty());
    EXPECT_FLOAT_EQ(model->getRadius(), 0.0f);
    // On an empty circle, inserting ignores both arguments and creates the default, a radius of 30
    // around the origin. Once there are two points, inserting adds nothing.
    model->insertPoint(3, {100, 100});
    EXPECT_EQ(model->getPoints(), (Points{{0, 0}, {30, 0}}));
    model->insertPoint(0, {100, 100});
    EXPECT_EQ(model->getPoints().size(), 2u);

    // Moving the centre carries the rim along by the same (5, 5), from (30, 0) to (35, 5), so the
    // radius stays 30. Moving the rim point changes the radius alone.
    model->setPoint(0, {5, 5});
    EXPECT_EQ(model->getPoints(), (Points{{5, 5}, {35, 5}}));
    model->setPoint(1, {5, 45});
    EXPECT_FLOAT_EQ(model->getRadius(), 40.0f);
    EXPECT_TRUE(model->isConvex());

    auto offset = JXModelCircle::create();
    // An empty size falls back to the default radius of 30. The offset is subtracted as for a
    // polygon: centre at (-10, -20), rim at x = -10 + 30 = 20.
    offset->addRectangle(fw::Size(), fw::Vec2(10, 20), true);
    EXPECT_EQ(offset->getPoints(), (Points{{-10, -20}, {20, -20}}));
}

TEST_F(CollisionShapes, ConvexityOfCorners)
{
    struct Case {
        const char* name;
        Points points;
        bool convex;
    };
    // Either winding counts as convex as long as the corners all turn the same way. In the dart
    // the corner at (3, 5) has a cross product of -30 while the others are positive. Fewer than
    // three points are never convex.
    const Case cases[] = {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {"square clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, true},
        {"dart", {{0, 0}, {10, 5}, {0, 10}, {3, 5}}, false},
        {"two points", {{0, 0}, {10, 0}}, false},
        // Corner 0's cross product 0.5 truncates to 0: no corner can fail.
        {"flat first corner", {{0, 0}, {1, 0}, {0, 0.5f}}, true},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(polygon(test.points)->isConvex(), test.convex) << test.name;
    }
}

// 20 scene points make one metre: 0.9 points apart are 0.045 m (0.002025 squared), below Box2D's
// welding distance; exactly 1 point apart is not.
TEST_F(CollisionShapes, NearDuplicatePointsMakeNoShape)
{
    // The last two points are the close pair. The other distances are large, so nothing else can
    // cause the refusal.
    auto close = polygon({{0, 0}, {100, 0}, {100, 100}, {100.9f, 100}});
    EXPECT_FALSE(close->canCreateShape(1, 1));
    OwnedFixture closeFixture(close->createFixtureDef(1, 1));
    EXPECT_EQ(closeFixture.definition.shape, nullptr);
    EXPECT_EQ(close->getPoints().size(), 4u) << "the outline itself keeps every point";

    auto apart = polygon({{0, 0}, {100, 0}, {100, 100}, {101, 100}});
    EXPECT_TRUE(apart->canCreateShape(1, 1));
    // Doubled, the close points are far enough apart.
    EXPECT_TRUE(close->canCreateShape(2, 2));

    // These arrays are passed in as they are, with no scaling. The point at 0.01 nearly repeats
    // the first one: at index 8 it lies beyond the compared range and is missed, at index 7 it is
    // found.
    const b2Vec2 ninth[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {0.01f, 0}};
    EXPECT_FALSE(JXModelPolygon::hasNearDuplicatePoints(ninth, 9)) << "only the first 8 points are compared";
    const b2Vec2 eighth[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {0.01f, 0}};
    EXPECT_TRUE(JXModelPolygon::hasNearDuplicatePoints(eighth, 8));
    EXPECT_FALSE(JXModelPolygon::hasNearDuplicatePoints(eighth, 0));
}

TEST_F(CollisionShapes, PolygonFixtureIsScaledAndFlipped)
{
    // The outline is 40 by 80 scene points. Scaled by 2 and 1 and divided by 20, it becomes 4 by 4
    // metres, so each side lies 2 from the origin.
    auto model = polygon({{-20, -40}, {20, -40}, {20, 40}, {-20, 40}});
    OwnedFixture fixture(model->createFixtureDef(2, 1));
    ASSERT_NE(fixture.definition.shape, nullptr);
    ASSERT_EQ(fixture.definition.shape->GetType(), b2Shape::e_polygon);
    const auto* shape = static_cast<const b2PolygonShape*>(fixture.definition.shape);
    EXPECT_EQ(shape->m_count, 4);
    b2AABB box;
    shape->ComputeAABB(&box, b2Transform(b2Vec2_zero, b2Rot(0)), 0);
    // The box includes Box2D's polygon skin.
    EXPECT_NEAR(box.lowerBound.x, -2.0f - b2_polygonRadius, 1e-4f);
    EXPECT_NEAR(box.upperBound.x, 2.0f + b2_polygonRadius, 1e-4f);
    EXPECT_NEAR(box.lowerBound.y, -2.0f - b2_polygonRadius, 1e-4f);
    EXPECT_NEAR(box.upperBound.y, 2.0f + b2_polygonRadius, 1e-4f);
    // Box2D's defaults.
    EXPECT_FLOAT_EQ(fixture.definition.friction, 0.2f);
    EXPECT_FLOAT_EQ(fixture.definition.restitution, 0.0f);
    EXPECT_FLOAT_EQ(fixture.definition.density, 0.0f);
    EXPECT_FALSE(fixture.definition.isSensor);
    // Only the shape is filled in. A caller that needs a density, a sensor or a collision filter
    // must set it on the definition; as it stands the mask lets the fixture meet all categories.
    EXPECT_EQ(fixture.definition.filter.categoryBits, 1);
    EXPECT_EQ(fixture.definition.filter.maskBits, 0xFFFF);
    EXPECT_EQ(fixture.definition.filter.groupIndex, 0);

    auto empty = JXModelPolygon::create();
    EXPECT_FALSE(empty->canCreateShape(1, 1));
    OwnedFixture none(empty->createFixtureDef(1, 1));
    EXPECT_EQ(none.definition.shape, nullptr);
}

// Box2D 2.4 stops the program on these outlines: they must take the no-shape path instead.
TEST_F(CollisionShapes, OutlinesBox2DRejectsMakeNoShapeInsteadOfAborting)
{
    // The points lie well apart, so it is the missing area or the count that rules them out. The
    // sliver is not exactly collinear, only nearly so, and in the last case the ninth point would
    // give the outline area but is not among the eight that are used.
    const std::pair<const char*, Points> cases[] = {
        {"collinear", {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
        {"two points", {{0, 0}, {10, 10}}},
        {"sliver", {{0, 0}, {200, 0}, {400, 1e-7f}}},
        {"collinear first 8 of 9", {{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {50, 0}, {60, 0}, {70, 0}, {0, 50}}},
    };
    for (const auto& [name, points] : cases) {
        auto model = polygon(points);
        EXPECT_FALSE(model->canCreateShape(1, 1)) << name;
        // createFixtureDef must refuse by itself, because it is called here even though
        // canCreateShape has said no.
        OwnedFixture fixture(model->createFixtureDef(1, 1));
        EXPECT_EQ(fixture.definition.shape, nullptr) << name;
    }
}

TEST_F(CollisionShapes, MoreThanEightPointsPassTheFirstEightToBox2D)
{
    Points points;
    for (int i = 0; i < 12; ++i) {
        // Twelve points on a circle, 30 degrees apart. The first eight, from 0 to 210 degrees, are
        // themselves convex, so Box2D's hull keeps all eight.
        const float angle = static_cast<float>(i) * 2.0f * b2_pi / 12.0f;
        points.emplace_back(100.0f * std::cos(angle), 100.0f * std::sin(angle));
    }
    auto model = polygon(points);
    // The limit applies to the fixture only; the model keeps the full outline.
    ASSERT_EQ(model->getPoints().size(), 12u);
    EXPECT_TRUE(model->canCreateShape(1, 1));
    OwnedFixture fixture(model->createFixtureDef(1, 1));
    ASSERT_NE(fixture.definition.shape, nullptr);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(fixture.definition.shape)->m_count, 8);

    // A body takes the fixture.
    b2World world(b2Vec2(0, -10));
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&bodyDef);
    // The fixture gets its own clone of the shape, so the world and the OwnedFixture each delete
    // their own.
    EXPECT_NE(body->CreateFixture(&fixture.definition), nullptr);
}

TEST_F(CollisionShapes, CircleFixtureCentredOffTheOrigin)
{
    auto model = circle({20, 40}, {60, 40});
    EXPECT_TRUE(model->canCreateShape(2, 1));
    OwnedFixture fixture(model->createFixtureDef(2, 1));
    ASSERT_NE(fixture.definition.shape, nullptr);
    ASSERT_EQ(fixture.definition.shape->GetType(), b2Shape::e_circle);
    const auto* shape = static_cast<const b2CircleShape*>(fixture.definition.shape);
    // x is 20 * 2 / 20 = 2 and y is -(40 * 1) / 20 = -2. The radius of 40 takes the 2 of the x
    // scale, not the 1 of y: 40 * 2 / 20 = 4.
    EXPECT_FLOAT_EQ(shape->m_p.x, 2.0f);
    EXPECT_FLOAT_EQ(shape->m_p.y, -2.0f);
    EXPECT_FLOAT_EQ(shape->m_radius, 4.0f);

    auto mirrored = circle({0, 0}, {20, 0});
    // A negative scale mirrors the position, but the radius must stay positive: 20 * 1 / 20 = 1.
    OwnedFixture mirroredFixture(mirrored->createFixtureDef(-1, 1));
    ASSERT_NE(mirroredFixture.definition.shape, nullptr);
    EXPECT_FLOAT_EQ(mirroredFixture.definition.shape->m_radius, 1.0f);
}

TEST_F(CollisionShapes, SavedPointsRoundTripAndLoadAtMostEight)
{
    auto source = polygon({{1.5f, -2}, {3, 4}});
    source->setOneWayCollisionVector({0, 1});
    auto copy = JXModelPolygon::create();
    copy->unpack(packed(*source));
    EXPECT_EQ(copy->getPoints(), source->getPoints());
    EXPECT_EQ(copy->getOneWayCollisionVector(), fw::Vec2(0, 1));

    // "points" is written even without points.
    JXMessagePackMap empty = packed(*JXModelPolygon::create());
    const msgpack::object* points = empty.findObject("points");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->type, msgpack::type::ARRAY);
    // A reader can count on finding the key, with an array of length 0 for an outline without
    // points.
    EXPECT_EQ(points->via.array.size, 0u);

    // Each point has its index as x, so point 7 at (7, 0) shows that the first eight are kept in
    // order and the last two dropped.
    std::vector<std::vector<float>> ten;
    for (int i = 0; i < 10; ++i) {
        ten.push_back({static_cast<float>(i), 0.0f});
    }
    auto loaded = JXModelCircle::create();
    // Loading goes by the limit of eight for a circle as well; it does not cut the list down to
    // the centre and the rim.
    loaded->unpack(readMapWith("points", ten));
    ASSERT_EQ(loaded->getPoints().size(), 8u);
    EXPECT_EQ(loaded->getPoints()[7], fw::Vec2(7, 0));
}

TEST_F(CollisionShapes, WronglyTypedPointsAreTypeErrors)
{
    auto model = JXModelPolygon::create();
    // In turn: a number instead of a list, a point with three coordinates, and a vector with one.
    // The msgpack error passes through unpack, so whoever loads a model has to handle it.
    EXPECT_THROW(model->unpack(readMapWith("points", 3)), msgpack::type_error);
    EXPECT_THROW(model->unpack(readMapWith("points", std::vector<std::vector<float>>{{1, 2, 3}})), msgpack::type_error);
    EXPECT_THROW(model->unpack(readMapWith("oneWayCollisionVector", std::vector<float>{1})), msgpack::type_error);
}

TEST_F(CollisionShapes, ClonesKeepClassAndPoints)
{
    auto model = circle({1, 2}, {3, 2});
    // The clone is made through the base interface, and the exact cast checks that it is a circle
    // and not merely a polygon. It gets an id of its own while the points are carried over.
    auto copy = modelCastExact<JXModelCircle>(model->clone(true, false));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->getId(), model->getId());
    EXPECT_EQ(copy->getPoints(), model->getPoints());
    EXPECT_TRUE(copy->isKindOf(JXModelPolygon::staticTypeId()));
}
