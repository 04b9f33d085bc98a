// The level path on a headless 3D screen: how sections are laid out as Bezier sectors and joined
// at their borders, the geometric queries along the course, and which sections the updates add
// and retire.
#include "JXAttributeBool.h"
#include "JXAttributeInt.h"
#include "JXAttributeVector3D.h"
#include "JXGeometry.h"
#include "JXMath.h"
#include "JXModelAssetActor.h"
#include "JXPScreenNavigator.h"
#include "JXScenePath.h"
#include "base/RandomHelper.h"
#include "fixtures/JXLevelSectionFixture.h"
#include "scene3d/Screen3DFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kScenePathStep = 1.0f / 60.0f;

void expectNearScenePath(const fw::Vec3& actual, const fw::Vec3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

fw::Vec3 translationOf(const fw::Mat4& m)
{
    fw::Vec3 t;
    m.getTranslation(&t);
    return t;
}

class LevelPath : public Screen3D {
protected:
    // Nothing added or retired by distance, and list order, unless a test says otherwise.
    void SetUp() override
    {
        Screen3D::SetUp();
        setSceneInt("Adding Threshold", 0);
        setSceneInt("Deletion Threshold", 0);
        scene->getAttribute<JXAttributeBool>("Scenes Randomized")->setValue(false);
    }
    void setSceneInt(const char* name, int value) { scene->getAttribute<JXAttributeInt>(name)->setValue(value); }
    JXScenePath* path() const { return screen->getScenePath(); }
    std::vector<std::string> sectorNames() const
    {
        std::vector<std::string> names;
        for (const JXPathSector& sector : path()->getSectors()) names.push_back(sector.section->getName());
        return names;
    }
    // Runs the path's own update n times and answers the log it wrote.
    std::string updatePath(int n = 1)
    {
        testing::internal::CaptureStderr();
        for (int i = 0; i < n; ++i) path()->update(kScenePathStep);
        return testing::internal::GetCapturedStderr();
    }

    JXLevelSectionFixture sections;
};

// ---- Layout ----

struct LayoutCase {
    const char* name;
    fw::Vec3 pathRotation;
    fw::Vec3 scale0, scale1;
    // The segment's control points and length.
    std::vector<fw::Vec3> controlPoints;
    float length;
};

class LevelPathLayout : public LevelPath, public testing::WithParamInterface<LayoutCase> {};

TEST_P(LevelPathLayout, TwoBordersGiveOneSegment)
{
    const LayoutCase& c = GetParam();
    scene->getAttribute<JXAttributeVector3D>("Path Rotation")->setValue(c.pathRotation);
    auto section = sections.section(scene, "S");
    JXLevelSectionFixture::border(section, 0, 0, fw::Vec3(), fw::Vec3(), c.scale0);
    JXLevelSectionFixture::border(section, 1, 1, fw::Vec3(0.0f, 0.0f, -6.0f), fw::Vec3(), c.scale1);
    open();
    ASSERT_EQ(path()->getSectors().size(), 1u);
    const JXPathSector& sector = path()->getSectors()[0];
    ASSERT_EQ(sector.segments.size(), 1u);
    ASSERT_EQ(sector.controlPoints.size(), 4u);
    for (int i = 0; i < 4; ++i) expectNearScenePath(sector.controlPoints[i], c.controlPoints[i]);
    const auto& p = c.controlPoints;
    const float length = c.length > 0.0f ? c.length : cubicBezierLength(p[0], p[1], p[2], p[3]);
    EXPECT_NEAR(sector.segments[0].length, length, 1e-2f);
    EXPECT_NEAR(sector.length, length, 1e-2f);
    EXPECT_EQ(sector.samplePoints.size(), 11u);
    ASSERT_EQ(sector.transforms.size(), 2u);
    // Positions never turn with the path rotation; facings do.
    expectNearScenePath(translationOf(sector.transforms[1]), fw::Vec3(0.0f, 0.0f, -300.0f));
    fw::Vec3 forward;
    sector.transforms[0].getForwardVector(&forward);
    fw::Vec3 expected;
    fw::Mat4 turned;
    fw::Mat4::createRotation(quaternionFromEuler(c.pathRotation), &turned);
    turned.getForwardVector(&expected);
    expectNearScenePath(forward.getNormalized(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Borders, LevelPathLayout,
    testing::Values(
        LayoutCase{"straight", {}, {1, 1, 1}, {1, 1, 1}, {{0, 0, 0}, {0, 0, -100}, {0, 0, -200}, {0, 0, -300}}, 300.0f},
        // Handles are d / 3 times the border's z scale.
        LayoutCase{"scale z 2", {}, {1, 1, 2}, {1, 1, 2}, {{0, 0, 0}, {0, 0, -200}, {0, 0, -100}, {0, 0, -300}}, 0.0f},
        // Turned a quarter about y, both borders leave along -x: the handles point sideways.
        LayoutCase{"path rotation", {0, 90, 0}, {1, 1, 1}, {1, 1, 1},
                   {{0, 0, 0}, {-100, 0, 0}, {100, 0, -300}, {0, 0, -300}}, 0.0f /* its curve's */}),
    [](const testing::TestParamInfo<LayoutCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) if (ch == ' ') ch = '_';
        return name;
    });


// A second section joins its entry border to the previous exit border, scales aside: here the
// entry sits at its origin turned half round, so the section is turned with it.
TEST_F(LevelPath, ASectionIsJoinedAtItsEntryBorder)
{
    auto first = sections.section(scene, "A");
    JXLevelSectionFixture::border(first, 0, 0, fw::Vec3());
    JXLevelSectionFixture::border(first, 1, 1, fw::Vec3(0.0f, 0.0f, -6.0f), fw::Vec3(0.0f, 90.0f, 0.0f),
                                  fw::Vec3(2.0f, 2.0f, 2.0f));
    auto second = sections.section(scene, "B");
    JXLevelSectionFixture::border(second, 0, 0, fw::Vec3(), fw::Vec3(0.0f, 180.0f, 0.0f));
    JXLevelSectionFixture::border(second, 1, 1, fw::Vec3(0.0f, 0.0f, 4.0f), fw::Vec3(0.0f, 180.0f, 0.0f));
    open();
    path()->addLevelSectionByName("B", false);
    ASSERT_EQ(sectorNames(), (std::vector<std::string>{"A", "B"}));
    const JXPathSector& a = path()->getSectors()[0];
    const JXPathSector& b = path()->getSectors()[1];
    EXPECT_FLOAT_EQ(b.startDistance, a.length);
    expectNearScenePath(b.controlPoints[0], fw::Vec3(0.0f, 0.0f, -300.0f));
    // A's exit faces -x (a quarter turn); B runs 200 points along it.
    expectNearScenePath(b.controlPoints[3], fw::Vec3(-200.0f, 0.0f, -300.0f));
    fw::Vec3 exitForward;
    fw::Vec3 entryForward;
    a.transforms.back().getForwardVector(&exitForward);
    b.transforms.front().getForwardVector(&entryForward);
    expectNearScenePath(entryForward.getNormalized(), exitForward.getNormalized());
    // The section's root node carries the section space; its entities hang under it.
    ASSERT_NE(b.rootNode, nullptr);
    EXPECT_EQ(b.rootNode->getParent(), screen);
    EXPECT_EQ(path()->getSectorNode(b.id), b.rootNode);
    EXPECT_EQ(path()->getSectorIdOfNode(b.rootNode), b.id);
}

// Borders run by "Border Index" (equal indices in child order); the entry and exit are found in
// child order.
TEST_F(LevelPath, BordersRunByIndexWhileTheEntryIsTheFirstChildOfItsType)
{
    sections.straight(scene, "Lead");
    auto section = sections.section(scene, "Ordered");
    JXLevelSectionFixture::border(section, 0, 3, fw::Vec3(0.0f, 0.0f, -12.0f));  // the entry, last on the course
    JXLevelSectionFixture::border(section, 2, 1, fw::Vec3());
    JXLevelSectionFixture::border(section, 1, 2, fw::Vec3(0.0f, 0.0f, -6.0f));
    JXLevelSectionFixture::border(section, 2, 2, fw::Vec3(0.0f, 0.0f, -9.0f));  // equal index: after its twin
    open();
    path()->addLevelSectionByName("Ordered", false);
    ASSERT_EQ(path()->getSectors().size(), 2u);
    const JXPathSector& sector = path()->getSectors()[1];
    ASSERT_EQ(sector.segments.size(), 3u);
    // The entry (z = -600 in the section) lies on Lead's exit (-300): the section is moved +300.
    const float z[] = {300.0f, 0.0f, -150.0f, -300.0f};
    for (int k = 0; k < 3; ++k) expectNearScenePath(sector.controlPoints[4 * k], fw::Vec3(0.0f, 0.0f, z[k]));
    expectNearScenePath(sector.controlPoints[11], fw::Vec3(0.0f, 0.0f, z[3]));
}

// Bad sections: each is still added (its id used up) and nothing reads outside its lists.
TEST_F(LevelPath, DamagedSectionsAreAddedWithoutSectorsOrSegments)
{
    sections.straight(scene, "Lead");
    auto lone = sections.section(scene, "Lone border");
    JXLevelSectionFixture::border(lone, 0, 0, fw::Vec3());
    auto together = sections.section(scene, "Coinciding");
    JXLevelSectionFixture::border(together, 0, 0, fw::Vec3(1.0f, 0.0f, 0.0f));
    JXLevelSectionFixture::border(together, 1, 1, fw::Vec3(1.0f, 0.0f, 0.0f));
    auto noExit = sections.section(scene, "No exit");
    JXLevelSectionFixture::border(noExit, 0, 0, fw::Vec3());
    JXLevelSectionFixture::border(noExit, 2, 1, fw::Vec3(0.0f, 0.0f, -2.0f));
    open();
    const fw::Mat4 leadExit = path()->getSectionSpace();

    testing::internal::CaptureStderr();
    path()->addLevelSectionByName("Lone border", false);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(path()->getSectors().size(), 1u);  // no sector; the exit is missing too
    EXPECT_NE(log.find("Error: advancing level section space. Entity not found"), std::string::npos);
    EXPECT_EQ(path()->getSectionSpace(), leadExit);

    path()->addLevelSectionByName("Coinciding", false);
    ASSERT_EQ(path()->getSectors().size(), 2u);
    const JXPathSector& empty = path()->getSectors()[1];
    EXPECT_EQ(empty.id, 3);
    EXPECT_TRUE(empty.segments.empty());
    EXPECT_TRUE(empty.samplePoints.empty());
    EXPECT_EQ(empty.length, 0.0f);

    testing::internal::CaptureStderr();
    path()->addLevelSectionByName("No exit", false);
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Error: advancing level section space. Entity not found"), std::string::npos);
    EXPECT_EQ(path()->getSectors().size(), 3u);
    const fw::Mat4 kept = path()->getSectionSpace();
    path()->addLevelSectionByName("Lead", false);
    expectNearScenePath(path()->getSectors()[3].controlPoints[0], translationOf(kept));

    // Queries on the coinciding sector (reached past Lead's end, then standing at its start):
    // zero point, tangent and size.
    path()->setPathPosition(301.0f);
    updatePath();
    path()->setPathPosition(300.0f);
    updatePath();
    ASSERT_EQ(path()->getCurrentSectorId(), 3);
    EXPECT_EQ(path()->getAnchorPosition(), fw::Vec3());
    EXPECT_EQ(path()->getPathTangent(), fw::Vec3());
    EXPECT_EQ(path()->getPathSize(), fw::Vec2());
}

// ---- Queries ----

TEST_F(LevelPath, PathSizeEasesTheBorderScalesAcrossTheSegment)
{
    auto section = sections.section(scene, "S");
    JXLevelSectionFixture::border(section, 0, 0, fw::Vec3());
    JXLevelSectionFixture::border(section, 1, 1, fw::Vec3(0.0f, 0.0f, -6.0f), fw::Vec3(), fw::Vec3(3.0f, 5.0f, 1.0f));
    setSceneInt("Deletion Threshold", 1000);
    open();
    const struct {
        float position;
        fw::Vec2 size;
    } cases[] = {{0.0f, {1.0f, 1.0f}}, {75.0f, {1.25f, 1.5f}}, {150.0f, {2.0f, 3.0f}}, {300.0f, {3.0f, 5.0f}},
                 // Beyond the end the parameter is clamped to 1.
                 {330.0f, {3.0f, 5.0f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        path()->setPathPosition(c.position);
        updatePath();
        EXPECT_NEAR(path()->getPathSize().x, c.size.x, 1e-4f);
        EXPECT_NEAR(path()->getPathSize().y, c.size.y, 1e-4f);
    }
    // The tangent at the path position, changing nothing.
    expectNearScenePath(path()->getPathTangent(), fw::Vec3(0.0f, 0.0f, -1.0f));
}

TEST_F(LevelPath, PointAtADistanceMovesOneSectorPerCallAndExtrapolates)
{
    sections.straight(scene, "A");
    sections.straight(scene, "B");
    sections.straight(scene, "C");
    open();
    path()->addLevelSectionByName("B", false);
    path()->addLevelSectionByName("C", false);
    ASSERT_EQ(path()->getSectors().size(), 3u);

    testing::internal::CaptureStderr();
    // Two sectors ahead: one step to B, whose straight course is extrapolated past its end.
    expectNearScenePath(path()->getPositionAtDistance(700.0f), fw::Vec3(0.0f, 0.0f, -700.0f));
    EXPECT_EQ(path()->getCurrentSectorIndex(), 1u);
    EXPECT_NEAR(path()->getSectors()[1].segmentT, 4.0f / 3.0f, 1e-5f);
    expectNearScenePath(path()->getPositionAtDistance(700.0f), fw::Vec3(0.0f, 0.0f, -700.0f));
    EXPECT_EQ(path()->getCurrentSectorIndex(), 2u);
    EXPECT_NEAR(path()->getSectors()[2].segmentT, 1.0f / 3.0f, 1e-5f);
    // Never back: a distance behind gives a negative parameter.
    expectNearScenePath(path()->getPositionAtDistance(0.0f), fw::Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(path()->getCurrentSectorIndex(), 2u);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "Sector Advanced\nSector Advanced\n");
}

TEST_F(LevelPath, AnchorAtAPositionAndProjections)
{
    sections.straight(scene, "A");
    // An init section keeps its own coordinates in the section space (A's exit at z = -300): this
    // one runs parallel to A, 200 points aside.
    auto beside = sections.section(scene, "Beside", true);
    JXLevelSectionFixture::border(beside, 0, 0, fw::Vec3(4.0f, 0.0f, 6.0f));
    JXLevelSectionFixture::border(beside, 1, 1, fw::Vec3(4.0f, 0.0f, 0.0f));
    open();
    path()->addLevelSectionByName("Beside", false);
    ASSERT_EQ(path()->getSectors().size(), 2u);
    expectNearScenePath(path()->getSectors()[1].controlPoints[0], fw::Vec3(200.0f, 0.0f, 0.0f));

    fw::Vec3 position(7.0f, 7.0f, 7.0f);
    fw::Quaternion rotation = quaternionFromEuler(1.0f, 2.0f, 3.0f);
    const fw::Quaternion untouched = rotation;
    for (float outside : {-0.5f, 600.0f, 1000.0f}) {
        path()->getAnchorAtPosition(outside, position, rotation, false);
        EXPECT_EQ(position, fw::Vec3(7.0f, 7.0f, 7.0f)) << outside;
        EXPECT_EQ(rotation, untouched) << outside;
    }
    path()->getAnchorAtPosition(450.0f, position, rotation, false);
    expectNearScenePath(position, fw::Vec3(200.0f, 0.0f, -150.0f));
    // The look runs from the point 0.1 behind in parameter: along -z, upright.
    expectNearScenePath(fw::Vec3(0.0f, 0.0f, -1.0f), [&] {
        fw::Mat4 m;
        fw::Mat4::createRotation(rotation, &m);
        fw::Vec3 forward;
        m.getForwardVector(&forward);
        return forward;
    }());

    // Equally near both sectors: the earlier one's distance.
    EXPECT_NEAR(path()->positionOnWholePath(fw::Vec3(100.0f, 0.0f, -150.0f)), 150.0f, 1e-3f);
    EXPECT_NEAR(path()->positionOnWholePath(fw::Vec3(160.0f, 0.0f, -100.0f)), 400.0f, 1e-3f);
}

// The facing looks from the previous anchor to the new one; while the anchor stands still it is
// kept (a look along no direction would turn it half round).
TEST_F(LevelPath, TheFacingFollowsTheAnchorAndHoldsWhileItStands)
{
    auto section = sections.section(scene, "Turning");
    JXLevelSectionFixture::border(section, 0, 0, fw::Vec3());
    JXLevelSectionFixture::border(section, 1, 1, fw::Vec3(-6.0f, 0.0f, -6.0f), fw::Vec3(0.0f, 90.0f, 0.0f));
    open();
    auto forwardOf = [](const fw::Quaternion& q) {
        fw::Mat4 m;
        fw::Mat4::createRotation(q, &m);
        fw::Vec3 forward;
        m.getForwardVector(&forward);
        return forward;
    };
    path()->setPathPosition(1.0f);
    updatePath();
    const fw::Vec3 first = path()->getAnchorPosition();
    path()->setPathPosition(200.0f);
    updatePath();
    const fw::Vec3 direction = (path()->getAnchorPosition() - first).getNormalized();
    expectNearScenePath(forwardOf(path()->getAnchorRotation()), direction);
    const fw::Quaternion facing = path()->getAnchorRotation();
    updatePath(2);  // speed 0: the anchor stays
    EXPECT_EQ(path()->getAnchorRotation(), facing);
}

TEST_F(LevelPath, GroundPlaneTakesTheUpAxisOfAnInitSectionsExit)
{
    auto first = sections.section(scene, "Init", true);
    JXLevelSectionFixture::border(first, 0, 0, fw::Vec3());
    JXLevelSectionFixture::border(first, 1, 1, fw::Vec3(0.0f, 0.0f, -6.0f), fw::Vec3(0.0f, 0.0f, 90.0f));
    open();
    path()->setPathPosition(150.0f);
    updatePath();
    const fw::Plane plane = path()->getGroundPlane();
    expectNearScenePath(plane.getNormal(), fw::Vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(plane.dist(path()->getAnchorPosition()), 0.0f, 1e-3f);

    // Not an init section: the world's up.
    first->getAttribute<JXAttributeBool>("Init Section")->setValue(false);
    expectNearScenePath(path()->getGroundPlane().getNormal(), fw::Vec3(0.0f, 1.0f, 0.0f));
}

// ---- Streaming ----

TEST_F(LevelPath, InListOrderTheCourseRunsThroughTheListOnce)
{
    setSceneInt("Adding Threshold", 5000);
    sections.straight(scene, "S1", 6.0f, true);
    sections.straight(scene, "S2");
    sections.straight(scene, "S3");
    open();
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"S1"}));
    const std::string log = updatePath(5);
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_LT(path()->getDistanceAhead(), 5000.0f);
    EXPECT_NE(log.find("adding level section withID: " + std::to_string(path()->getSectors()[1].section->getId()) +
                       " (distance:300.000000)"),
              std::string::npos);
}

TEST_F(LevelPath, CooldownsCountDownOnlyWhenTheListRunsDry)
{
    setSceneInt("Adding Threshold", 5000);
    auto s1 = sections.straight(scene, "S1", 6.0f, true);
    auto s2 = sections.straight(scene, "S2", 6.0f, false, 1.0f);
    auto s3 = sections.straight(scene, "S3", 6.0f, false, 1.0f);
    open();
    updatePath(2);
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_EQ(s2->playCooldownCounter, 1);
    EXPECT_EQ(s3->playCooldownCounter, 1);
    // Dry: every counter drops by one; S3, the last sector's section, is the last candidate.
    updatePath(3);
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_EQ(s2->playCooldownCounter, 0);
    EXPECT_EQ(s3->playCooldownCounter, 0);
    EXPECT_EQ(s1->playCooldownCounter, -1);
}

TEST_F(LevelPath, ARandomCourseDrawsAmongTheCandidatesWithoutEnd)
{
    std::set<std::string> fourths;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        JXLevelSectionFixture local;
        scene = JXModelScene::create();
        scene->getAttribute<JXAttributeInt>("Adding Threshold")->setValue(100000);
        scene->getAttribute<JXAttributeBool>("Scenes Randomized")->setValue(true);
        local.straight(scene, "A", 6.0f, false, 1.0f);
        local.straight(scene, "B", 6.0f, false, 1.0f);
        local.straight(scene, "C", 6.0f, false, 1.0f);
        fw::RandomHelper::getEngine().seed(seed);
        if (screen) screen->release();
        open();
        updatePath(2);
        const std::vector<std::string> three = sectorNames();
        EXPECT_EQ(std::set<std::string>(three.begin(), three.end()), (std::set<std::string>{"A", "B", "C"}));
        updatePath();  // all three came: the counters drop together, and any may follow
        ASSERT_EQ(path()->getSectors().size(), 4u);
        fourths.insert(sectorNames()[3]);
        updatePath(4);
        EXPECT_EQ(path()->getSectors().size(), 8u);
        screen->release();
        screen = nullptr;
    }
    EXPECT_GT(fourths.size(), 1u);
}

TEST_F(LevelPath, QueuedAndImmediateAdditionsByName)
{
    sections.straight(scene, "S1");
    sections.straight(scene, "S2");
    auto early = sections.straight(scene, "Muted early");
    early->setMuted(true);
    auto late = sections.straight(scene, "Muted late");
    open();
    // "Adding Threshold" 0: nothing comes by itself.
    updatePath(3);
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"S1"}));
    screen->addLevel("S2", true);
    screen->addLevel("S1", true);
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"S1"}));
    updatePath();
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"S1", "S2"}));
    updatePath();
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"S1", "S2", "S1"}));
    screen->addLevel("S2", false);
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"S1", "S2", "S1", "S2"}));

    // Muted at construction: not listed, so not found and not logged. Muted later: refused.
    late->setMuted(true);
    testing::internal::CaptureStderr();
    screen->addLevel("Muted early", false);
    screen->addLevel("Muted late", false);
    screen->addLevel("Nowhere", false);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "[JXScenePath] level section 'Muted late' is muted, adding skipped\n");
    EXPECT_EQ(path()->getSectors().size(), 4u);
    EXPECT_EQ(path()->getSections().size(), 3u);
}

TEST_F(LevelPath, AMutedSectionIsNoLongerACandidate)
{
    setSceneInt("Adding Threshold", 5000);
    sections.straight(scene, "S1", 6.0f, true);
    auto s2 = sections.straight(scene, "S2");
    sections.straight(scene, "S3");
    open();
    s2->setMuted(true);
    updatePath(3);
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"S1", "S3"}));
}

// Every listed section an init section: no candidates ever, and the update still ends.
TEST_F(LevelPath, AListInWhichNoSectionCanQualifyAddsNothing)
{
    setSceneInt("Adding Threshold", 5000);
    setSceneInt("Deletion Threshold", -100);
    sections.straight(scene, "I1", 6.0f, true, 2.0f);
    sections.straight(scene, "I2", 6.0f, true);
    open();
    updatePath(3);
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"I1"}));
}

TEST_F(LevelPath, ARememberedStartSectionAndTheFirstActor)
{
    JXPScreenNavigator navigator;
    auto first = sections.straight(scene, "First");
    auto actorEntity = add<JXModelEntityAsset>(first);
    actorEntity->setAsset(JXModelAssetActor::create());
    auto second = sections.section(scene, "Second");
    JXLevelSectionFixture::border(second, 0, 0, fw::Vec3(2.0f, 0.0f, 0.0f), fw::Vec3(0.0f, 90.0f, 0.0f));
    JXLevelSectionFixture::border(second, 1, 1, fw::Vec3(2.0f, 0.0f, -6.0f));
    navigator.setStartSceneId(second->getId());
    open();
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"Second"}));
    expectNearScenePath(path()->getSectors()[0].controlPoints[0], fw::Vec3(100.0f, 0.0f, 0.0f));  // its own place
    EXPECT_EQ(navigator.getStartSceneId(), second->getId());
    EXPECT_NE(JXScreenScene3D::findPendingEntity(actorEntity, screen->getPendingParenting()), nullptr);

    // Nothing remembered: the first listed section, remembered now.
    screen->release();
    navigator.setStartSceneId(0);
    open();
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"First"}));
    EXPECT_EQ(navigator.getStartSceneId(), first->getId());
}

TEST_F(LevelPath, TheFrontSectorIsRetiredOncePassedByTheDeletionThreshold)
{
    sections.straight(scene, "A");
    sections.straight(scene, "B");
    open();
    path()->addLevelSectionByName("B", false);
    path()->setPathPosition(300.0f);
    updatePath();
    EXPECT_EQ(path()->getSectors().size(), 2u);
    path()->setPathPosition(300.5f);
    updatePath();
    EXPECT_EQ(sectorNames(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(path()->getCurrentSectorIndex(), 0u);
    EXPECT_EQ(path()->getCurrentSectorId(), 2);
    EXPECT_EQ(screen->getRetiringSections().count(1), 1u);
    EXPECT_FALSE(path()->hasSection(1));
    path()->purgeFirstSector();
    EXPECT_TRUE(path()->getSectors().empty());
    EXPECT_EQ(screen->getRetiringSections().count(2), 1u);
    path()->purgeFirstSector();  // nothing left: nothing happens
}

TEST_F(LevelPath, APathPositionSetBackwardsGrowsTheDistanceAhead)
{
    setSceneInt("Adding Threshold", 1);
    auto section = sections.section(scene, "Long");
    JXLevelSectionFixture::border(section, 0, 0, fw::Vec3());
    JXLevelSectionFixture::border(section, 2, 1, fw::Vec3(0.0f, 0.0f, -6.0f));
    JXLevelSectionFixture::border(section, 1, 2, fw::Vec3(0.0f, 0.0f, -12.0f));
    open();
    path()->setPathPosition(450.0f);
    updatePath();
    EXPECT_FLOAT_EQ(path()->getDistanceAhead(), 150.0f);
    EXPECT_EQ(path()->getSectors()[0].currentSegment, 1u);
    path()->setPathPosition(100.0f);
    updatePath();
    EXPECT_FLOAT_EQ(path()->getDistanceAhead(), 500.0f);
    EXPECT_EQ(path()->getSectors()[0].currentSegment, 1u);
    EXPECT_LT(path()->getSectors()[0].segmentT, 0.0f);
}

TEST_F(LevelPath, EachChangeOfTheCurrentSectorIsReportedOnce)
{
    sections.straight(scene, "A");
    sections.straight(scene, "B");
    setSceneInt("Deletion Threshold", 10000);
    open();
    path()->addLevelSectionByName("B", false);
    EXPECT_EQ(updatePath(2), "[JXServices] Scene On Enter: A\n");
    path()->setPathPosition(310.0f);
    EXPECT_EQ(updatePath(2), "Sector Advanced\n[JXServices] Scene On Exit: A\n[JXServices] Scene On Enter: B\n");
    EXPECT_EQ(path()->getCurrentSectionName(), "B");
    EXPECT_EQ(path()->getSectionName(1), "A");
    EXPECT_EQ(path()->findSector(1), &path()->getSectors()[0]);
    testing::internal::CaptureStderr();
    EXPECT_EQ(path()->findSector(9), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[JXScenePath] Warning, Sector Not Found\n");
}

// The distance of an entity within its own section, or over the whole path.
TEST_F(LevelPath, PositionOnPathOfAnEntity)
{
    sections.straight(scene, "A");
    auto b = sections.straight(scene, "B");
    auto placed = add<JXModelEntityAsset>(b);
    placed->setAsset(JXModelAsset::create());
    placed->setPosition(fw::Vec3(0.0f, 0.0f, -1.0f));
    open();
    path()->addLevelSectionByName("B", false);
    screen->update(0.0f);  // parents the entity under B's root node
    JXEntityCc* entity = nullptr;
    for (JXEntityCc* e : screen->getEntities()) if (e->getModel() == placed) entity = e;
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->getLevelSectionId(), 2);
    EXPECT_NEAR(path()->positionOnPath(entity, false), 350.0f, 1e-3f);
    EXPECT_NEAR(path()->positionOnPath(entity, true), 350.0f, 1e-3f);
    entity->setLevelSectionId(7);
    testing::internal::CaptureStderr();
    EXPECT_EQ(path()->positionOnPath(entity, false), 0.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[JXScenePath] Warning Sector Not Found\n");
}

}  // namespace
