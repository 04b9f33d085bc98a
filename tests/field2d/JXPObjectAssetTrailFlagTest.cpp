// The trail's history and ribbon and the flag's strip, without drawing: how points are inserted
// and capped, what a dying parent does to a trail, the lengths a trail refuses, and the flag's
// pole, taper and scrolling.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "JXAttributeFloat.h"
#include "JXModelObjectFlag.h"
#include "JXModelObjectTrail.h"
#include "JXPObjectAssetFlag.h"
#include "JXPObjectAssetTrail.h"
#include "base/AutoreleasePool.h"
#include "base/Crt.h"
#include "scene/Node.h"

namespace {

constexpr float kTrailFrame = 1.0f / 60.0f;

// Used for flags as well as trails. The values are written to the model before the object is made
// from it.
void setTrailFloat(JXModel& model, const char* name, float value) { model.getAttribute<JXAttributeFloat>(name)->setValue(value); }

// No world and no drawing: objects get null for physics, and the tests read the history and the
// vertex arrays directly. Each object made with new is put in owned, which holds that reference
// until TearDown.
class TrailAndFlag : public ::testing::Test {
protected:
    void SetUp() override
    {
        layer = fw::Node::create();
        layer->retain();
    }
    void TearDown() override
    {
        // Children leave the layer first, then the layer goes, then the test's own references, so
        // no parent is left pointing at a freed child.
        layer->removeAllChildren();
        layer->release();
        for (fw::Ref* object : owned) object->release();
        // The layer was made autoreleased; each test runs in a process of its own under ctest,
        // where no frame drains the pool.
        fw::AutoreleasePool::getInstance().clear();
    }

    // A still trail (no drift, no wave) of "Length" 300 (a point every 7.5) on the layer at
    // (100, 100), set up as the field sets it up.
    JXPObjectAssetTrail* makeTrail(float length = 300.0f, fw::Node* parent = nullptr)
    {
        auto model = JXModelObjectTrail::create();
        setTrailFloat(*model, "Length", length);
        setTrailFloat(*model, "Speed", 0.0f);
        setTrailFloat(*model, "Wave Height", 0.0f);
        auto* trail = new JXPObjectAssetTrail(model);
        trail->init();
        owned.push_back(trail);
        // Set before the first update, which fills the whole history with the place the trail has
        // then.
        trail->setPosition(100.0f, 100.0f);
        (parent ? parent : layer)->addChild(trail);
        trail->setGameLayer(layer);
        trail->initPhysics(nullptr, true);
        return trail;
    }
    // Not on a layer and without physics, since the strip comes from the model's values and the
    // phase alone. The half width runs from 30 at the pole towards 10 at 200.
    JXPObjectAssetFlag* makeFlag(float waveHeight, float speed)
    {
        auto model = JXModelObjectFlag::create();
        setTrailFloat(*model, "Wave Height", waveHeight);
        setTrailFloat(*model, "Speed", speed);
        setTrailFloat(*model, "Start Width", 30.0f);
        setTrailFloat(*model, "End Width", 10.0f);
        setTrailFloat(*model, "Length", 200.0f);
        auto* flag = new JXPObjectAssetFlag(model);
        flag->init();
        owned.push_back(flag);
        return flag;
    }
    // Just the vertex count is returned; the arrays are scratch space of the largest size a ribbon
    // can need.
    static int ribbonSize(const JXPObjectAssetTrail& trail)
    {
        std::array<fw::Vec2, JXPObjectAssetTrail::kMaxVertices> vertices;
        std::array<fw::Vec2, JXPObjectAssetTrail::kMaxVertices> texCoords;
        return trail.buildRibbon(vertices, texCoords);
    }
    // Vertices come in pairs, 2k above and 2k + 1 below for column k. The check is an EXPECT
    // because an ASSERT can't be used in a function that returns a value.
    static std::array<fw::Vec2, JXPObjectAssetFlag::kVertices> strip(const JXPObjectAssetFlag& flag)
    {
        std::array<fw::Vec2, JXPObjectAssetFlag::kVertices> vertices;
        std::array<fw::Vec2, JXPObjectAssetFlag::kVertices> texCoords;
        EXPECT_EQ(flag.buildStrip(vertices, texCoords), JXPObjectAssetFlag::kVertices);
        return vertices;
    }

    fw::Node* layer = nullptr;
    std::vector<fw::Ref*> owned;
};

TEST_F(TrailAndFlag, ATrailThatHasNotMovedKeepsTwoPointsAndAnEmptyStrip)
{
    JXPObjectAssetTrail* trail = makeTrail();
    EXPECT_EQ(trail->getPointCount(), 0);
    // Ten updates without a move add nothing beyond the two points, and two points give 2 x 2 - 2
    // = 2 vertices.
    for (int i = 0; i < 10; ++i) trail->update(kTrailFrame);
    EXPECT_EQ(trail->getPointCount(), 2);
    EXPECT_EQ(ribbonSize(*trail), 2) << "two vertices: a strip without a triangle";
    EXPECT_EQ(trail->getPoints()[0], fw::Vec2(100.0f, 100.0f));
    EXPECT_EQ(trail->getPoints()[39], fw::Vec2(100.0f, 100.0f)) << "the whole history starts at the place";
    EXPECT_EQ(trail->getFieldRect(), fw::Rect(50.0f, 50.0f, 100.0f, 100.0f));
}

TEST_F(TrailAndFlag, AMoveInsertsEvenlySpacedPointsAtMostThirtyOneAFrame)
{
    struct Case {
        const char* name;
        float jump;
        int inserted;
    };
    // At 7.5 a division, a jump of 30 spans four, with 3 points between its ends. 10000 would span
    // over 1300 and is cut to 31 points.
    const Case cases[] = {
        {"four steps", 30.0f, 3},
        {"far", 10000.0f, 31},
        {"beyond the integers", 1e30f, 31},  // clamped before the conversion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JXPObjectAssetTrail* trail = makeTrail();
        trail->update(kTrailFrame);
        trail->setPositionX(100.0f + c.jump);
        trail->update(kTrailFrame);  // the head follows; the insertion sees the move at the next update
        ASSERT_EQ(trail->getPointCount(), 2);
        trail->update(kTrailFrame);
        EXPECT_EQ(trail->getPointCount(), 2 + c.inserted);
        // At 1e30 a float can't resolve the offsets compared here, so only the count is checked
        // for that case.
        if (c.jump < 1e6f) {
            // The newest inserted point is one division short of the head.
            const float division = c.jump / static_cast<float>(c.inserted + 1);
            EXPECT_NEAR(trail->getPoints()[1].x, 100.0f + c.jump - division, 1e-2f);
            EXPECT_NEAR(trail->getPoints()[c.inserted].x, 100.0f + division, 1e-2f);
        }
    }
}

TEST_F(TrailAndFlag, TheHistoryNeverHoldsMoreThanThirtyNinePoints)
{
    JXPObjectAssetTrail* trail = makeTrail();
    int most = 0;
    for (int i = 0; i < 200; ++i) {
        // 20 points a frame is more than two divisions, so 200 frames offer far more points than
        // the history keeps.
        trail->setPositionX(trail->getPositionX() + 20.0f);
        trail->update(kTrailFrame);
        most = std::max(most, trail->getPointCount());
    }
    EXPECT_EQ(most, 39);
    EXPECT_EQ(ribbonSize(*trail), 2 * 39 - 2);
}

TEST_F(TrailAndFlag, ATrailFollowingItsParentDiesWithIt)
{
    for (bool follows : {true, false}) {
        SCOPED_TRACE(follows ? "follows" : "does not follow");
        // A plain object: its own state change does not reach its children.
        auto* parent = new JXPObject(nullptr);
        parent->init();
        owned.push_back(parent);
        layer->addChild(parent);
        JXPObjectAssetTrail* trail = makeTrail(300.0f, parent);
        // Set before the first update. That update runs with the parent alive, so the later death
        // is a change the trail has to notice.
        trail->setFollowsNode(follows);
        trail->update(kTrailFrame);
        parent->setState(JXPObject::kStateDead);
        trail->update(kTrailFrame);
        EXPECT_EQ(trail->getState(), follows ? JXPObject::kStateDead : 0);
        EXPECT_FALSE(trail->isDrawn()) << "no texture here, and dead when following";
    }
}

TEST_F(TrailAndFlag, ALengthThatIsNotAPositiveNumberInsertsNoPoints)
{
    // The attribute turns NaN into its lowest value and infinity into its largest.
    const float lengths[] = {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity()};
    for (float length : lengths) {
        SCOPED_TRACE(length);
        JXPObjectAssetTrail* trail = makeTrail(length);
        // Starts after the trail is made, so it holds what the updates write.
        testing::internal::CaptureStderr();
        for (int i = 0; i < 5; ++i) {
            // With a length of 300 such a move would insert the full 31 points, so a count of 2
            // shows that the length stopped them.
            trail->setPositionX(trail->getPositionX() + 500.0f);
            trail->update(kTrailFrame);
        }
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(trail->getPointCount(), 2);
        EXPECT_EQ(ribbonSize(*trail), 2);
        // Infinity becomes a huge but positive length, so the message isn't expected of it. For
        // the others, equal first and last finds mean one line in five updates.
        if (!std::isinf(length)) {
            const std::string line = "inserts no points";
            EXPECT_NE(log.find(line), std::string::npos) << log;
            EXPECT_EQ(log.find(line), log.rfind(line)) << "one line per trail";
        }
    }
}

TEST_F(TrailAndFlag, PhasesStartFromTheProgramsGenerator)
{
    // Two numbers are drawn for reference and the seed is set again, so the objects draw the same
    // two. The trail must be made before the flag, and each must draw exactly once.
    fw::srand(1234);
    const float first = static_cast<float>(fw::rand());
    const float second = static_cast<float>(fw::rand());
    fw::srand(1234);
    JXPObjectAssetTrail* trail = makeTrail();
    JXPObjectAssetFlag* flag = makeFlag(0.0f, 0.0f);
    // A draw of 0 gives 0 and one of 32767 gives 100; for the flag the same draws give -1 and 1.
    EXPECT_FLOAT_EQ(trail->getPhase(), first / 32767.0f * 100.0f);
    EXPECT_FLOAT_EQ(flag->getPhase(), 2.0f * second / 32767.0f - 1.0f);
}

TEST_F(TrailAndFlag, TheFlagsPoleColumnNeverMovesWhileTheRestWaves)
{
    JXPObjectAssetFlag* flag = makeFlag(100.0f, 100.0f);
    const auto before = strip(*flag);
    for (int i = 0; i < 30; ++i) flag->update(kTrailFrame);
    const auto after = strip(*flag);
    EXPECT_EQ(after[0], fw::Vec2(0.0f, 30.0f));
    EXPECT_EQ(after[1], fw::Vec2(0.0f, -30.0f));
    // Starts at 2 to leave out the pole's pair. Of the other 38 vertices, more than 30 must differ
    // from the strip before the updates.
    int moved = 0;
    for (std::size_t i = 2; i < after.size(); ++i) moved += after[i] != before[i] ? 1 : 0;
    EXPECT_GT(moved, 30) << "the wave scrolled";
}

TEST_F(TrailAndFlag, WithoutWaveTheFlagIsAFlatStripTaperingAlongItsLength)
{
    JXPObjectAssetFlag* flag = makeFlag(0.0f, 100.0f);
    flag->update(kTrailFrame);
    const auto vertices = strip(*flag);
    // Column 19 has t = 0.95, so x is 190 and the half width 30 x 0.05 + 10 x 0.95 = 11. The speed
    // is 100, but scrolling a wave of height 0 moves nothing.
    for (int k = 0; k < JXPObjectAssetFlag::kColumns; ++k) {
        SCOPED_TRACE(k);
        const float t = static_cast<float>(k) / 20.0f;
        const float half = 30.0f * (1.0f - t) + 10.0f * t;
        EXPECT_FLOAT_EQ(vertices[2 * k].x, 200.0f * t);
        EXPECT_FLOAT_EQ(vertices[2 * k].y, half);
        EXPECT_FLOAT_EQ(vertices[2 * k + 1].y, -half);
    }
    EXPECT_FLOAT_EQ(vertices[39].x, 190.0f) << "the last column is one short of the length";
}

TEST_F(TrailAndFlag, AFlagWithoutSpeedKeepsItsWaveStill)
{
    // The wave has height but no speed, so the strip is bent and must stay exactly equal, vertex
    // for vertex, after 30 updates.
    JXPObjectAssetFlag* flag = makeFlag(100.0f, 0.0f);
    const auto before = strip(*flag);
    for (int i = 0; i < 30; ++i) flag->update(kTrailFrame);
    EXPECT_EQ(strip(*flag), before);
}

}  // namespace
