// Paths: which objects they capture, how they steer them from point to point, the end of a run by
// play mode, and how carried objects leave them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeStringList.h"
#include "JXModelObjectPath.h"
#include "JXPObjectAssetPath.h"
#include "field2d/fixtures/TriggerFieldFixture.h"

namespace {

using fieldtest::LevelProbe;
using fieldtest::TriggerField;

// The path model's attributes the tests vary; "Speed" 5 m/s is 100 points per second.
struct PathSetup {
    std::vector<fw::Vec2> points = {};
    float radius = 50.0f;
    float speed = 5.0f;
    float attraction = 100.0f;
    bool keepVelocity = false;
    bool imageDirection = false;
    std::string playMode = "kPlayModeSingle";
    std::string affected = "kAll";
    std::string objectAsset = "0";
    std::string transition = "";
};

class Paths : public TriggerField {
protected:
    static JXPObjectAssetPath* path(JXPScreenScene* field, fw::Vec2 position, const PathSetup& setup)
    {
        auto placed = JXModelObjectPath::create();
        placed->setPoints(setup.points);
        placed->getAttribute<JXAttributeFloat>("Search Radius")->setValue(setup.radius);
        placed->getAttribute<JXAttributeFloat>("Speed")->setValue(setup.speed);
        placed->getAttribute<JXAttributeFloat>("Attraction Force")->setValue(setup.attraction);
        placed->getAttribute<JXAttributeBool>("Keep Velocity")->setValue(setup.keepVelocity);
        placed->getAttribute<JXAttributeBool>("Image Direction")->setValue(setup.imageDirection);
        placed->getAttribute<JXAttributeStringList>("Play Mode")->setValue(setup.playMode);
        placed->getAttribute<JXAttributeStringList>("Affected Asset")->setValue(setup.affected);
        placed->getAttribute<JXAttributeStringList>("Object Asset")->setValue(setup.objectAsset);
        placed->getAttribute<JXAttributeStringList>("Image Transition")->setValue(setup.transition);
        return make<JXPObjectAssetPath>(field, placed, position);
    }

    // An object of the kind with a dynamic 1 x 1 metre box at the position (none when body is
    // false), placed from a model of the asset.
    static LevelProbe* object(JXPScreenScene* field, fw::Vec2 position, int kind = 2,
                              const std::shared_ptr<JXModelAsset>& asset = nullptr, bool body = true)
    {
        auto placed = JXModelObjectAsset::create();
        placed->setPosition(position);
        if (asset) placed->setAsset(asset);
        LevelProbe* made = LevelProbe::create(placed, kind, body, false);
        field->getGameLayer()->addChild(made);
        made->setGameLayer(field->getGameLayer());
        made->initPhysics(field->getWorld(), false);
        return made;
    }

    // A living character far from the paths, so that the game does not end while a test runs.
    static void keepAlive(JXPScreenScene* field) { character(field, fw::Vec2(568.0f, 560.0f)); }

    static bool carries(const JXPObjectAssetPath* guide, const JXPObject* object)
    {
        for (const JXPObjectAssetPath::CarryRecord& record : guide->getCarried())
            if (record.object == object) return true;
        return false;
    }
    static bool released(const JXPObjectAsset* object)
    {
        return (object->getType() & JXPObjectAssetPath::kCarriedKind) == 0 && object->isEnabled() &&
               object->getBody()->GetGravityScale() == 1.0f;
    }
};

}  // namespace

// Capture: the path's position first, then every point in order; a single run ends on arrival at
// the last point, stops the body and lets it go.
TEST_F(Paths, ASingleRunGoesThroughThePositionAndEveryPointAndEndsOnTheLast)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    keepAlive(field);
    JXPObjectAssetPath* guide = path(field, fw::Vec2(200.0f, 300.0f), {.points = {{100.0f, 0.0f}, {200.0f, 0.0f}}});
    LevelProbe* carried = object(field, fw::Vec2(210.0f, 300.0f));

    frames(1);
    ASSERT_EQ(guide->getCarried().size(), 1u);
    EXPECT_EQ(guide->getCarried()[0].pointIndex, 1) << "the path's own position was reached";
    EXPECT_EQ(guide->getCarried()[0].target, fw::Vec2(300.0f, 300.0f));
    EXPECT_FALSE(guide->isFirstPass());
    EXPECT_NE(carried->getType() & JXPObjectAssetPath::kCarriedKind, 0);
    EXPECT_FALSE(carried->isEnabled());
    EXPECT_EQ(carried->getBody()->GetGravityScale(), 0.0f);

    std::vector<fw::Vec2> targets;
    for (int i = 0; i < 300 && !guide->getCarried().empty(); ++i) {
        const fw::Vec2 target = guide->getCarried()[0].target;
        if (targets.empty() || targets.back() != target) targets.push_back(target);
        frames(1);
    }
    EXPECT_EQ(targets, (std::vector<fw::Vec2>{{300.0f, 300.0f}, {400.0f, 300.0f}}));
    EXPECT_TRUE(guide->getCarried().empty());
    EXPECT_LT(carried->getPosition().distance(fw::Vec2(400.0f, 300.0f)), 25.0f);
    EXPECT_EQ(carried->getBody()->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
    EXPECT_TRUE(released(carried));
}

// Without points the first arrival aims at the path's own position again (point 0 lies outside
// the list) and the next one ends the run; "Keep Velocity" keeps the body's velocity then.
TEST_F(Paths, APathWithoutPointsEndsAtTheSecondArrival)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    keepAlive(field);
    JXPObjectAssetPath* guide = path(field, fw::Vec2(200.0f, 300.0f), {.keepVelocity = true});
    LevelProbe* carried = object(field, fw::Vec2(205.0f, 300.0f));
    frames(1);
    ASSERT_EQ(guide->getCarried().size(), 1u);
    EXPECT_EQ(guide->getCarried()[0].pointIndex, 1);
    EXPECT_EQ(guide->getCarried()[0].target, fw::Vec2(200.0f, 300.0f));
    frames(1);
    EXPECT_TRUE(guide->getCarried().empty());
    EXPECT_TRUE(released(carried));
    EXPECT_NE(carried->getBody()->GetLinearVelocity(), b2Vec2(0.0f, 0.0f)) << "kept";
}

// Ping-pong with "kFlip": the direction turns at each end and the image flips there.
TEST_F(Paths, PingPongFlipsTheImageAtEachEnd)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    keepAlive(field);
    JXPObjectAssetPath* guide = path(field, fw::Vec2(200.0f, 300.0f),
                                     {.points = {{100.0f, 0.0f}},
                                      .imageDirection = true,
                                      .playMode = "kPlayModePingPong",
                                      .transition = "kFlip"});
    LevelProbe* carried = object(field, fw::Vec2(200.0f, 300.0f));
    std::vector<float> flipsAt;
    float scale = carried->getScaleX();
    for (int i = 0; i < 400 && flipsAt.size() < 3; ++i) {
        frames(1);
        ASSERT_EQ(guide->getCarried().size(), 1u);
        if (carried->getScaleX() != scale) {
            scale = carried->getScaleX();
            flipsAt.push_back(carried->getPositionX());
        }
    }
    ASSERT_EQ(flipsAt.size(), 3u);
    EXPECT_NEAR(flipsAt[0], 300.0f, 20.0f);
    EXPECT_NEAR(flipsAt[1], 200.0f, 20.0f);
    EXPECT_NEAR(flipsAt[2], 300.0f, 20.0f);
    EXPECT_EQ(scale, -1.0f);
}

// Loop: at the end the body goes back to the path's position (not to point 0) and steers to
// point 0 again.
TEST_F(Paths, LoopModeMovesTheBodyBackToThePathsPosition)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    keepAlive(field);
    JXPObjectAssetPath* guide =
        path(field, fw::Vec2(200.0f, 300.0f), {.points = {{100.0f, 0.0f}}, .playMode = "kPlayModeLoop"});
    LevelProbe* carried = object(field, fw::Vec2(200.0f, 300.0f));
    int loops = 0;
    int lastIndex = 0;
    for (int i = 0; i < 400 && loops < 2; ++i) {
        frames(1);
        ASSERT_EQ(guide->getCarried().size(), 1u);
        const JXPObjectAssetPath::CarryRecord& record = guide->getCarried()[0];
        if (lastIndex == 1 && record.pointIndex == 0) {
            ++loops;
            EXPECT_NEAR(carried->getBody()->GetPosition().x, 10.0f, 1e-4f);
            EXPECT_NEAR(carried->getBody()->GetPosition().y, 15.0f, 1e-4f);
            EXPECT_EQ(record.target, fw::Vec2(300.0f, 300.0f));
        }
        lastIndex = record.pointIndex;
    }
    EXPECT_EQ(loops, 2);
}

// "Attraction Force" replaces that share of the body's velocity by the steering vector.
TEST_F(Paths, TheAttractionForceBlendsTheVelocityWithTheSteering)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    struct Case {
        float attraction;
        b2Vec2 velocity;
    };
    const Case cases[] = {{100.0f, {-5.0f, 0.0f}}, {0.0f, {3.0f, 4.0f}}, {50.0f, {-1.0f, 2.0f}}};
    float x = 150.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attraction);
        JXPObjectAssetPath* guide = path(field, fw::Vec2(x, 300.0f), {.attraction = c.attraction});
        LevelProbe* carried = object(field, fw::Vec2(x + 40.0f, 300.0f));
        carried->getBody()->SetLinearVelocity(b2Vec2(3.0f, 4.0f));
        guide->update(fieldtest::kFrame);
        ASSERT_TRUE(carries(guide, carried));
        EXPECT_NEAR(carried->getBody()->GetLinearVelocity().x, c.velocity.x, 1e-5f);
        EXPECT_NEAR(carried->getBody()->GetLinearVelocity().y, c.velocity.y, 1e-5f);
        x += 300.0f;
    }
}

// Straying beyond 1.1 x the radius before any object reached a point lets the object go; once a
// point was reached the rule no longer applies.
TEST_F(Paths, AnObjectThatStraysBeforeTheFirstArrivalIsLetGo)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPObjectAssetPath* guide = path(field, fw::Vec2(200.0f, 300.0f), {.speed = 0.0f});
    LevelProbe* stray = object(field, fw::Vec2(245.0f, 300.0f));
    guide->update(fieldtest::kFrame);
    ASSERT_TRUE(carries(guide, stray));
    stray->setPositionX(260.0f);
    guide->update(fieldtest::kFrame);
    EXPECT_FALSE(carries(guide, stray));
    EXPECT_TRUE(released(stray));

    JXPObjectAssetPath* reached = path(field, fw::Vec2(700.0f, 300.0f), {.speed = 0.0f});
    object(field, fw::Vec2(700.0f, 300.0f));
    LevelProbe* late = object(field, fw::Vec2(745.0f, 300.0f));
    reached->update(fieldtest::kFrame);
    EXPECT_FALSE(reached->isFirstPass());
    late->setPositionX(760.0f);
    reached->update(fieldtest::kFrame);
    EXPECT_TRUE(carries(reached, late));
}

// An object removed from the field leaves the path without being let go; the path's death lets
// the others go once.
TEST_F(Paths, RemovalDetachesAndDeathReleasesEveryCarriedObject)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPObjectAssetPath* guide = path(field, fw::Vec2(200.0f, 300.0f), {.speed = 0.0f});
    LevelProbe* removed = object(field, fw::Vec2(230.0f, 300.0f));
    LevelProbe* kept = object(field, fw::Vec2(170.0f, 300.0f), 1);
    removed->retain();
    guide->update(fieldtest::kFrame);
    ASSERT_EQ(guide->getCarried().size(), 2u);

    removed->setState(JXPObject::kStateRemove);
    EXPECT_FALSE(carries(guide, removed));
    EXPECT_NE(removed->getType() & JXPObjectAssetPath::kCarriedKind, 0) << "not let go";

    guide->setState(JXPObject::kStateDead);
    EXPECT_TRUE(guide->getCarried().empty());
    EXPECT_TRUE(released(kept));
    EXPECT_NE(removed->getType() & JXPObjectAssetPath::kCarriedKind, 0) << "not let go after it left";
    EXPECT_EQ(kept->addEventCallback(JXPObjectAsset::kRemovalEvent, nullptr, nullptr), 1) << "no callback left";
    removed->release();
}

// What a path captures, by "Affected Asset" and "Object Asset"; dead, bodiless and already
// carried objects and those beyond the radius never.
TEST_F(Paths, TheTargetsDecideWhatIsCaptured)
{
    auto own = JXModelAsset::create();
    auto other = JXModelAsset::create();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string affected;
        std::string objectAsset;
        float radius;
        std::vector<bool> captured;  // character, unit of own, unit of other, unit without asset
    };
    const Case cases[] = {
        {"kAll", "0", 50.0f, {true, true, true, true}},
        {"something else", "0", 50.0f, {true, true, true, true}},
        {"kCharacter", "0", 50.0f, {true, false, false, false}},
        {"kAssets", std::to_string(own->getId()), 50.0f, {false, true, false, false}},
        {"kAssets", "-1", 50.0f, {false, true, true, true}},
        {"kAssets", "no number", 50.0f, {false, false, false, false}},
        {"kAll", "0", nan, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.affected + " " + c.objectAsset + " " + std::to_string(c.radius));
        JXPScreenScene* field = runAgain();
        ASSERT_NE(field, nullptr);
        JXPObjectAssetPath* guide =
            path(field, fw::Vec2(200.0f, 300.0f),
                 {.radius = c.radius, .speed = 0.0f, .affected = c.affected, .objectAsset = c.objectAsset});
        const std::vector<LevelProbe*> candidates = {
            object(field, fw::Vec2(200.0f, 300.0f), 1), object(field, fw::Vec2(210.0f, 300.0f), 2, own),
            object(field, fw::Vec2(190.0f, 300.0f), 2, other), object(field, fw::Vec2(200.0f, 320.0f), 2)};
        LevelProbe* dead = object(field, fw::Vec2(200.0f, 290.0f), 2);
        dead->setState(JXPObject::kStateDead);
        LevelProbe* bodiless = object(field, fw::Vec2(200.0f, 280.0f), 2, nullptr, false);
        LevelProbe* onAnother = object(field, fw::Vec2(200.0f, 310.0f), 2 | JXPObjectAssetPath::kCarriedKind);
        LevelProbe* far = object(field, fw::Vec2(260.0f, 300.0f), 2);
        guide->update(fieldtest::kFrame);
        for (std::size_t i = 0; i < candidates.size(); ++i) EXPECT_EQ(carries(guide, candidates[i]), c.captured[i]) << i;
        for (LevelProbe* never : {dead, bodiless, onAnother, far}) EXPECT_FALSE(carries(guide, never));
    }
}

TEST_F(Paths, TheFieldRectCoversThePositionAndTheSquaresBesideThePoints)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPObjectAssetPath* guide = path(field, fw::Vec2(200.0f, 300.0f), {.points = {{100.0f, 0.0f}, {0.0f, -50.0f}}});
    const fw::Rect rect = guide->getFieldRect();
    EXPECT_EQ(rect.getMinX(), 180.0f);
    EXPECT_EQ(rect.getMaxX(), 315.0f);
    EXPECT_EQ(rect.getMinY(), 255.0f);
    EXPECT_EQ(rect.getMaxY(), 320.0f);
    EXPECT_EQ(guide->getPathPoint(1), fw::Vec2(200.0f, 250.0f));
    EXPECT_EQ(guide->getPathPoint(2), fw::Vec2(200.0f, 300.0f));
    EXPECT_EQ(guide->getPathPoint(-1), fw::Vec2(200.0f, 300.0f));
}

// With "Image Direction" the body turns towards its target: 10 x the signed angle from its
// heading (reversed on the way back with "kFlip") to the steering vector.
TEST_F(Paths, ImageDirectionTurnsTheBodyTowardsItsTarget)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    struct Case {
        bool imageDirection;
        float angularVelocity;
    };
    const Case cases[] = {{true, 10.0f * 1.5707964f}, {false, 0.0f}};
    float x = 150.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imageDirection);
        JXPObjectAssetPath* guide = path(field, fw::Vec2(x, 300.0f), {.imageDirection = c.imageDirection});
        LevelProbe* carried = object(field, fw::Vec2(x, 260.0f));  // the target lies straight above
        guide->update(fieldtest::kFrame);
        ASSERT_TRUE(carries(guide, carried));
        EXPECT_NEAR(carried->getBody()->GetAngularVelocity(), c.angularVelocity, 1e-4f);
        x += 300.0f;
    }
}

// A path that goes without its clean-up takes its removal callbacks off what it carries.
TEST_F(Paths, APathThatGoesLeavesNoCallbackOnItsObjects)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    JXPObjectAssetPath* guide = path(field, fw::Vec2(200.0f, 300.0f), {.speed = 0.0f});
    LevelProbe* carried = object(field, fw::Vec2(210.0f, 300.0f));
    guide->update(fieldtest::kFrame);
    ASSERT_TRUE(carries(guide, carried));
    guide->removeFromParentAndCleanup(false);  // the layer held the last reference
    carried->setState(JXPObject::kStateRemove);
    EXPECT_EQ(carried->addEventCallback(JXPObjectAsset::kRemovalEvent, nullptr, nullptr), 1);
}
