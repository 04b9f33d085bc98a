// The level-path component (the path's anchor plus an offset, a rotation in Euler form, nothing
// without a level path) and the follow component (copies of a mesh laid along the way the entity
// travelled: how many, where, which way they face, their scale from a curve, and what happens
// without a source).
#include "fixtures/JXComponentGraphScreen.h"
#include "fixtures/JXLevelSectionFixture.h"
#include "fixtures/JXMeshEntitySupport.h"

#include "JXAnimationCurve.h"
#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXComponentAnimationCurve.h"
#include "JXComponentFollow.h"
#include "JXComponentLevelPath.h"
#include "JXMath.h"
#include "JXModelComponentAnimationCurve.h"
#include "JXModelComponentFollow.h"
#include "JXModelComponentLevelPath.h"
#include "JXScenePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

void expectNearOnPath(const fw::Vec3& actual, const fw::Vec3& expected, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The vector of a logged "vec3 <name> x y z" line.
fw::Vec3 vectorOf(const std::string& line)
{
    std::istringstream text(line);
    std::string kind, name;
    fw::Vec3 v;
    text >> kind >> name >> v.x >> v.y >> v.z;
    return v;
}

// ---- Level path ----

class LevelPathComponent : public componenttest::ComponentGraphScreen {
protected:
    // Reopens the screen on a straight course 1000 points long, the path held at 300 points.
    void openOnCourse()
    {
        screen->release();
        sections.straight(scene, "Run", 20.0f);
        screen = JXScreenScene3D::create(scene);
        ASSERT_TRUE(screen->init());
        screen->getScenePath()->setAutoPositionUpdate(false);
        screen->getScenePath()->setPathPosition(300.0f);
    }

    JXLevelSectionFixture sections;
};

}  // namespace

TEST_F(LevelPathComponent, SendsTheAnchorPlusTheOffsetAndTheTurnInEulerFormEveryUpdate)
{
    openOnCourse();
    auto model = add<JXModelComponentLevelPath>();
    listen(model->getAttribute("Position Out"), "PositionOut");
    listen(model->getAttribute("Rotation Out"), "RotationOut");
    build();
    auto* component = runtime<JXComponentLevelPath>(model);
    ASSERT_NE(component, nullptr);
    frames(2);
    const fw::Vec3 anchor = screen->getScenePath()->getAnchorPosition();
    ASSERT_NEAR(anchor.z, -300.0f, 1.0f);
    // Zero offsets until a signal arrives, then the last one, at every update.
    auto log = received();
    ASSERT_EQ(log.size(), 4u);
    expectNearOnPath(vectorOf(log[2]), anchor);
    expectNearOnPath(vectorOf(log[3]), fw::Vec3());

    const fw::Vec3 turn(30.0f, 40.0f, 20.0f);
    component->onVec3Signal(nullptr, model->getAttribute("Position"), fw::Vec3(0.0f, 50.0f, 0.0f));
    component->onVec3Signal(nullptr, model->getAttribute("Rotation"), turn);
    frames(3);
    log = received();
    ASSERT_EQ(log.size(), 6u);
    for (std::size_t k = 0; k < 6; k += 2) {
        EXPECT_EQ(log[k].rfind("vec3 PositionOut", 0), 0u) << log[k];
        expectNearOnPath(vectorOf(log[k]), anchor + fw::Vec3(0.0f, 50.0f, 0.0f));
        EXPECT_EQ(log[k + 1].rfind("vec3 RotationOut", 0), 0u) << log[k + 1];
    }
    // The angles sent turn vectors as the offset turned about x, then y, then z does.
    const fw::Vec3 euler = vectorOf(log[5]);
    const fw::Quaternion expected = fw::Quaternion(fw::Vec3(1, 0, 0), turn.x * 0.017453292f) *
                                    fw::Quaternion(fw::Vec3(0, 1, 0), turn.y * 0.017453292f) *
                                    fw::Quaternion(fw::Vec3(0, 0, 1), turn.z * 0.017453292f);
    const fw::Quaternion sent = quaternionFromEulerNegZ(euler);
    for (const fw::Vec3& axis : {fw::Vec3(1, 0, 0), fw::Vec3(0, 1, 0), fw::Vec3(0, 0, 1)}) {
        expectNearOnPath(sent * axis, expected * axis, 1e-3f);
    }
}

// A 2D screen's entity proxy has no 3D screen and so no level path.
TEST_F(LevelPathComponent, AnEntityWithoutA3DScreenSendsNothing)
{
    auto model = add<JXModelComponentLevelPath>();
    listen(model->getAttribute("Position Out"), "PositionOut");
    JXEntityAssetCc* proxied = buildOnProxy();
    auto* recorder = dynamic_cast<JXRecordingComponent*>(proxied->getComponentByModel(receiverModel.get()));
    ASSERT_NE(recorder, nullptr);
    for (const std::string& call : recorder->getRecordedCalls()) EXPECT_EQ(call.rfind("vec3", 0), std::string::npos) << call;
    proxied->release();
}

// ---- Follow ----

namespace {

constexpr float kPathDt = 1.0f / 60.0f;

class FollowComponent : public meshtest::MeshEntityTest {
protected:
    // An entity of the asset, with a "3D Model" named "Wagon" showing a cube and a follow
    // component copying it, under the open screen; initialised and started.
    JXComponentFollow* build(float copies, float space, const std::string& modelToCopy = "Wagon")
    {
        auto mesh = meshModel(cubeMesh());
        mesh->setName("Wagon");
        followModel = JXModelComponentFollow::create();
        followModel->getAttribute<JXAttributeStringList>("Model To Copy")->setValue(modelToCopy);
        followModel->getAttribute<JXAttributeFloat>("Copies")->setValue(copies);
        followModel->getAttribute<JXAttributeFloat>("Space")->setValue(space);
        asset->addChild(followModel);
        openScreen();
        entity = makeEntity();
        screen->addChild(entity);
        entity->onAddedToScene();
        entity->startComponents();
        return dynamic_cast<JXComponentFollow*>(entity->getComponentByModel(followModel.get()));
    }
    // Moves the entity by the steps, one update of the follow component after each, then two
    // updates standing still (copies are placed on the way as the last update left it).
    void travel(JXComponentFollow* follow, const std::vector<fw::Vec3>& steps)
    {
        follow->update(kPathDt);
        for (const fw::Vec3& step : steps) {
            entity->setPosition3D(entity->getPosition3D() + step);
            follow->update(kPathDt);
        }
        follow->update(kPathDt);
        follow->update(kPathDt);
    }

    std::shared_ptr<JXModelComponentFollow> followModel;
    JXEntityAssetCc* entity = nullptr;
};

std::vector<fw::Vec3> repeated(const fw::Vec3& step, int count) { return std::vector<fw::Vec3>(count, step); }

}  // namespace

TEST_F(FollowComponent, InitHidesTheSourceAndMakesTheTruncatedNumberOfCopiesBesideTheEntity)
{
    JXComponentFollow* follow = build(3.9f, 30.0f);
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(follow->getSourceNode(), nullptr);
    EXPECT_EQ(follow->getSourceNode(), firstMesh(entity)->getSprite());
    EXPECT_FALSE(follow->getSourceNode()->isVisible());
    ASSERT_EQ(follow->getCopies().size(), 3u);
    for (fw::Node* copy : follow->getCopies()) {
        EXPECT_EQ(copy->getParent(), entity->getParent());
        auto* sprite = dynamic_cast<JXSprite3D*>(copy);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getMeshCount(), firstMesh(entity)->getSprite()->getMeshCount());
        EXPECT_EQ(sprite->getProgramState(), firstMesh(entity)->getSprite()->getProgramState());
        EXPECT_TRUE(sprite->isVisible());
    }
}

TEST_F(FollowComponent, CopiesStandSpaceTimesIBehindAlongTheWayEachFacingTheOneAhead)
{
    // 38 points apart on a way of 200 points that turns after 100: copy 5 lies within the oldest
    // stretch of the way, copy 6 beyond it, at its oldest point.
    JXComponentFollow* follow = build(7.0f, 38.0f);
    ASSERT_NE(follow, nullptr);
    std::vector<fw::Vec3> steps = repeated(fw::Vec3(0.0f, 0.0f, -10.0f), 10);
    for (const fw::Vec3& step : repeated(fw::Vec3(10.0f, 0.0f, 0.0f), 10)) steps.push_back(step);
    travel(follow, steps);

    const fw::Vec3 expected[] = {{100, 0, -100}, {62, 0, -100}, {24, 0, -100}, {0, 0, -86},
                                 {0, 0, -48},    {0, 0, -10},   {0, 0, 0}};
    const auto& copies = follow->getCopies();
    ASSERT_EQ(copies.size(), 7u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        expectNearOnPath(copies[i]->getPosition3D(), expected[i], 1e-2f);
        if (i == 0) continue;
        const fw::Vec3 ahead = copies[i - 1]->getPosition3D() - copies[i]->getPosition3D();
        if (ahead.length() < 1e-3f) continue;
        fw::Vec3 toward = ahead;
        toward.normalize();
        expectNearOnPath(copies[i]->getRotationQuat() * fw::Vec3(0.0f, 0.0f, 1.0f), toward, 1e-3f);
    }
    // The way gains a point every 20 points here, and keeps all of them.
    EXPECT_EQ(follow->getWay().size(), 12u);
}

// "Space" 0 puts every copy where the entity is, less the source node's own offset.
TEST_F(FollowComponent, SpaceZeroPutsEveryCopyAtTheEntity)
{
    JXComponentFollow* follow = build(3.0f, 0.0f);
    ASSERT_NE(follow, nullptr);
    follow->getSourceNode()->setPosition3D(fw::Vec3(0.0f, 10.0f, 0.0f));
    travel(follow, repeated(fw::Vec3(5.0f, 0.0f, 0.0f), 9));
    ASSERT_EQ(follow->getCopies().size(), 3u);
    for (fw::Node* copy : follow->getCopies()) expectNearOnPath(copy->getPosition3D(), fw::Vec3(45.0f, -10.0f, 0.0f));
}

// An entity that never moved keeps a way of two equal points; every copy stands at it.
TEST_F(FollowComponent, WithoutMovementTheWayHoldsTwoEqualPointsAndTheCopiesStandAtTheEntity)
{
    JXComponentFollow* follow = build(3.0f, 30.0f);
    ASSERT_NE(follow, nullptr);
    entity->setPosition3D(fw::Vec3(7.0f, 0.0f, -3.0f));
    travel(follow, {});
    ASSERT_EQ(follow->getWay().size(), 2u);
    EXPECT_EQ(follow->getWay()[0], follow->getWay()[1]);
    for (fw::Node* copy : follow->getCopies()) expectNearOnPath(copy->getPosition3D(), fw::Vec3(7.0f, 0.0f, -3.0f));
}

TEST_F(FollowComponent, ACopiesSignalBelowTheCountRemovesTheLastCopiesOnly)
{
    JXComponentFollow* follow = build(5.0f, 10.0f);
    ASSERT_NE(follow, nullptr);
    const std::vector<fw::Node*> before = follow->getCopies();
    ASSERT_EQ(before.size(), 5u);
    for (fw::Node* copy : before) copy->retain();
    JXBaseAttribute* port = followModel->getAttribute("Copies");
    follow->onFloatSignal(nullptr, port, 2.7f);  // 2.7 - 5 = -2.3: two go
    EXPECT_EQ(follow->getCopies(), std::vector<fw::Node*>(before.begin(), before.begin() + 3));
    EXPECT_EQ(before[3]->getParent(), nullptr);
    EXPECT_EQ(before[4]->getParent(), nullptr);
    follow->onFloatSignal(nullptr, port, 9.0f);  // more adds none
    follow->onFloatSignal(nullptr, port, std::nanf(""));
    EXPECT_EQ(follow->getCopies().size(), 3u);
    follow->onFloatSignal(nullptr, port, -100.0f);
    EXPECT_TRUE(follow->getCopies().empty());
    for (fw::Node* copy : before) {
        EXPECT_EQ(copy->getParent(), nullptr);
        copy->release();
    }
}

TEST_F(FollowComponent, CopiesLeaveTheirParentWhenTheComponentDies)
{
    JXComponentFollow* follow = build(2.0f, 10.0f);
    ASSERT_NE(follow, nullptr);
    std::vector<fw::Node*> copies = follow->getCopies();
    for (fw::Node* copy : copies) copy->retain();
    entity->removeComponent(follow);
    entity->update(kPathDt);  // the flagged component goes at the start of the compound's update
    for (fw::Node* copy : copies) {
        EXPECT_EQ(copy->getParent(), nullptr);
        copy->release();
    }
}

// With a curve from an animation-curve component, copy i is scaled by the curve at i / 30 once
// its place lies beyond the way's newest stretch.
TEST_F(FollowComponent, ACurveComponentScalesCopyIByItsValueAtIOver30)
{
    auto curveModel = JXModelComponentAnimationCurve::create();
    auto* curve = new JXAnimationCurve();
    curve->setMode(JXAnimationCurve::Linear);
    curve->addPoint(1.0f, 0.0f, false);
    curve->addPoint(2.0f, 1.0f, false);
    curveModel->getAttribute("Out")->setAnimations({curve}, 0);
    asset->addChild(curveModel);
    JXComponentFollow* follow = build(4.0f, 30.0f);
    ASSERT_NE(follow, nullptr);
    auto* curveComponent = dynamic_cast<JXComponentAnimationCurve*>(entity->getComponentByModel(curveModel.get()));
    ASSERT_NE(curveComponent, nullptr);
    follow->onComponentSignal(curveComponent, nullptr, curveComponent);
    ASSERT_EQ(follow->getCurve(), curve);
    travel(follow, repeated(fw::Vec3(0.0f, 0.0f, -10.0f), 20));
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_NEAR(follow->getCopies()[i]->getScaleX(), 1.0f + static_cast<float>(i) / 30.0f, 1e-4f) << i;
    }
}

TEST_F(FollowComponent, AModelToCopyNamingNoComponentPlacesNothingButRecordsTheWay)
{
    JXComponentFollow* follow = build(3.0f, 10.0f, "Nothing Of That Name");
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->getSourceNode(), nullptr);
    EXPECT_TRUE(follow->getCopies().empty());
    EXPECT_TRUE(firstMesh(entity)->getSprite()->isVisible());
    travel(follow, repeated(fw::Vec3(0.0f, 0.0f, -10.0f), 6));
    EXPECT_EQ(follow->getWay().size(), 5u);
    expectNearOnPath(follow->getWay().front(), fw::Vec3(0.0f, 0.0f, -60.0f));
}
