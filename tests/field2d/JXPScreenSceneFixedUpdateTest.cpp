// The game field's fixed step and what follows the physics step: the walk over the game objects
// and their removal, the game speed, the distance score, the streaming of level sections, the
// magnet, the deletion check and the countdown to game over.
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <msgpack.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelLevelSection.h"
#include "JXModelLinker.h"
#include "JXPGameFieldCamera.h"
#include "JXPObjectAssetMirror.h"
#include "JXPScreenUi.h"
#include "audio/SimpleAudioEngine.h"
#include "field2d/fixtures/CharacterFixture.h"
#include "field2d/fixtures/GameFieldFixture.h"
#include "platform/audio/fixtures/TestSounds.h"
#include "scene/Scene.h"

namespace {

using fieldtest::GameFieldTest;
using fieldtest::kFrame;
using fieldtest::Probe;
using fieldtest::addProbe;

// A water mirror that leaves the field.
class LeavingMirror : public JXPObjectAssetMirror {
public:
    // Made with new, the mirror hands its own reference to the autorelease pool. The layer's
    // addChild then keeps it alive, so the test has nothing to release.
    LeavingMirror() : JXPObjectAssetMirror(nullptr) { autorelease(); }
    void update(float dt) override
    {
        // The state changes inside the mirror's own update, so the field meets the change in the
        // middle of its walk over the objects.
        setState(JXPObject::kStateRemove);
        JXPObjectAssetMirror::update(dt);
    }
};

class FixedUpdate : public GameFieldTest {
protected:
    void SetUp() override
    {
        GameFieldTest::SetUp();
        // The world source belongs to the score table and not to a single field, so a value set
        // earlier would carry over. With none set, the scores go to the global record, which the
        // distance test checks first.
        JXPScoreTable::setCurrentWorldSource(nullptr);
    }
};

}  // namespace

// The order of the children matters here: staying, leaving, mirror, after. One frame has to reach
// the last of them although two before it ask to go, and afterwards take away just those two.
TEST_F(FixedUpdate, ObjectsInState7LeaveAfterTheWalkMirrorsToo)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    Probe* staying = addProbe(field, 2);
    Probe* leaving = addProbe(field, 2);
    // Removal from the layer drops the layer's reference. This extra one keeps the probe readable
    // for the checks on its parent and its update count; the release at the end of the test pays
    // it back.
    leaving->retain();
    leaving->onUpdate = [](Probe* self) { self->setState(JXPObject::kStateRemove); };
    auto* mirror = new LeavingMirror();
    field->getGameLayer()->addChild(mirror);
    field->addMirror(mirror);
    // With a second entry for the same mirror, erasing just the first match would leave a pointer
    // to a removed object in the list.
    field->addMirror(mirror);
    Probe* after = addProbe(field, 2);

    frames(1);
    EXPECT_EQ(leaving->getParent(), nullptr);
    EXPECT_EQ(leaving->updates, 1);
    EXPECT_EQ(staying->getParent(), field->getGameLayer());
    EXPECT_EQ(after->updates, 1) << "the walk goes on past a leaving object";
    EXPECT_TRUE(field->getMirrors().empty()) << "every occurrence of the mirror goes";
    leaving->release();
}

// Before it removes objects the field drops the motors hanging on their bodies; the others stay.
TEST_F(FixedUpdate, RemovedObjectsTakeTheirMotorsWithThem)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    b2World* world = field->getWorld();
    // Gives a probe a dynamic body at its own place and returns it. Layer coordinates become world
    // units by the factor 0.05, so a node at x 100 gets its body at x 5.
    const auto withBody = [world](Probe* probe) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(probe->getPosition().x * 0.05f, probe->getPosition().y * 0.05f);
        probe->setBody(world->CreateBody(&def));
        probe->initPhysics(world, true);
        return probe->getBody();
    };
    // An untouched b2BodyDef describes a static body at the origin, so the anchor holds still and
    // both joints can hang on it.
    b2BodyDef anchorDef;
    b2Body* anchor = world->CreateBody(&anchorDef);
    b2Body* stayingBody = withBody(addProbe(field, 2));
    Probe* leaving = addProbe(field, 2);
    leaving->retain();
    b2Body* leavingBody = withBody(leaving);
    leaving->onUpdate = [](Probe* self) { self->setState(JXPObject::kStateRemove); };
    auto linker = JXModelLinker::create();
    // Both motors share this linker, so a press would give either of them the speed 2. A joint
    // that stays at 0 was therefore no longer registered.
    linker->getAttribute<JXAttributeFloat>("Speed")->setValue(2.0f);
    const auto motor = [world, anchor, &linker, field](b2Body* body) {
        b2RevoluteJointDef def;
        // The joint turns about the body's own position. Its motor speed is left at Box2D's
        // default of 0, the value the dropped motor must still show at the end.
        def.Initialize(anchor, body, body->GetPosition());
        auto* joint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
        field->getInputController()->addMotor(joint, linker);
        return joint;
    };
    b2RevoluteJoint* kept = motor(stayingBody);
    b2RevoluteJoint* dropped = motor(leavingBody);

    frames(1);
    ASSERT_EQ(leaving->getParent(), nullptr);
    // The press reaches the motors the controller still holds. It has to follow the frame that
    // removes the probe, or both joints would take the new speed.
    field->getInputController()->pressAction(10, nullptr);
    EXPECT_FLOAT_EQ(kept->GetMotorSpeed(), 2.0f);
    // Box2D destroys a body's joints together with the body, so this joint can be read just as
    // long as the leaving body exists. That is why the probe's release comes after the read.
    EXPECT_FLOAT_EQ(dropped->GetMotorSpeed(), 0.0f);
    leaving->release();
}

// The middle probe adds a sibling while the field is walking the same children, so the container
// grows under the walk. The three old probes must still get one update apiece, and the new one,
// added last, its first update in the same frame.
TEST_F(FixedUpdate, ASiblingAddedDuringTheWalkIsNeitherSkippedNorRepeated)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    std::vector<Probe*> probes;
    for (int i = 0; i < 3; ++i) probes.push_back(addProbe(field, 2));
    Probe* added = nullptr;
    probes[1]->onUpdate = [&added, field](Probe* self) {
        if (!added) added = addProbe(field, 2);
        self->onUpdate = nullptr;
    };
    frames(1);
    ASSERT_NE(added, nullptr);
    for (Probe* probe : probes) EXPECT_EQ(probe->updates, 1);
    EXPECT_EQ(added->updates, 1);
}

// The rise is 0.4 a step. The first frame ends at the minimum 1.0, the next two give 1.4 and 1.8,
// and the fourth would reach 2.2 but is cut to 2.0.
TEST_F(FixedUpdate, SpeedRisesWithinItsRangeAndEasesDownOnceNoCharacterLives)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    settings->setGameSpeedMin(1.0f);
    settings->setGameSpeedMax(2.0f);
    settings->setGameSpeedIncrease(0.4f);
    std::vector<float> speeds;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        speeds.push_back(settings->getGameSpeed());
    }
    EXPECT_EQ(speeds, (std::vector<float>{1.0f, 1.4f, 1.8f, 2.0f})) << "raised to the minimum, capped at the maximum";

    // Registering a dead character differs from registering none: a field that never had a
    // character still counts as having a live one, and its speed would not ease down.
    fieldtest::registerCharacter(field->getInputController(), fw::Vec2(0, 0), JXPObject::kStateDead);
    frames(1);  // this frame's fixed step still rises; its countdown step starts the slow-down
    EXPECT_EQ(settings->getGameSpeed(), 2.0f);
    frames(1);
    EXPECT_FLOAT_EQ(settings->getGameSpeed(), 1.9f);
    // The frame before took off 0.1. At that pace 1.9 needs 19 frames, so 25 run past the end and
    // show that the speed stops at exactly 0, below the minimum of 1.0.
    frames(25);
    EXPECT_EQ(settings->getGameSpeed(), 0.0f);
}

// Distance is measured against the farthest point reached, times the multiplier of 2. Moving to
// 100 gives 200 and 110 adds 10 × 2; 105 and 108 lie behind the mark at 110 and add nothing; 112
// adds 2 × 2 and makes 224.
TEST_F(FixedUpdate, DistanceCountsOnlyGroundGained)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    settings->setScoreMultiplier(2.0f);
    // The focus point follows the only character, placed before each frame.
    JXPObjectAssetCharacter* character = fieldtest::registerCharacter(field->getInputController());
    const JXPScoreRecord& record = JXPScoreTable::getRecord("");
    ASSERT_EQ(&JXPScoreTable::getCurrentRecord(), &record) << "on the 2D field the current record is the global one";

    struct Step {
        float x;
        float value;
    };
    // Each gain counts once: the current record is the global one (it used to count twice). The
    // level start's frame, before any character, set the mark at the focus point (0, 0).
    const Step steps[] = {{100.0f, 200.0f}, {110.0f, 220.0f}, {105.0f, 220.0f}, {108.0f, 220.0f}, {112.0f, 224.0f}};
    for (const Step& step : steps) {
        // The height of 300 must not count as ground gained: the first step is worth 100 × 2 =
        // 200, which is the way along x alone.
        character->setPosition(fw::Vec2(step.x, 300.0f));
        frames(1);
        EXPECT_FLOAT_EQ(record.distance.value, step.value) << "at x " << step.x;
    }
    EXPECT_FLOAT_EQ(record.distance.total, 224.0f);
    EXPECT_FLOAT_EQ(record.distance.best, 224.0f);
}

TEST_F(FixedUpdate, OneSectionAtMostPerStepWhenTheHorizonPassesTheQueue)
{
    // Two sections are enough for a queue that grows to 4000, four widths of 1000, because a
    // section can be queued more than once.
    for (int i = 0; i < 2; ++i) {
        auto section = JXModelLevelSection::create();
        section->getAttribute<JXAttributeFloat>("Width")->setValue(1000.0f);
        model->addChild(section);
    }
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // The level start queued the first section and, in its one frame, the next.
    EXPECT_EQ(field->getSpawnHorizon(), 1400.0f);
    EXPECT_EQ(field->getQueuedDistance(), 2000.0f);
    settings->setGameSpeedMin(300.0f);
    settings->setGameSpeedMax(300.0f);
    // Setting the speed itself, besides its limits, makes the very first frame scroll by the full
    // 300.
    settings->setGameSpeed(300.0f);
    std::vector<float> queued;
    JXPObjectAssetCharacter* character = fieldtest::registerCharacter(field->getInputController());
    // The horizon starts at 1400 and gains 300 a frame. A section is added when the horizon is
    // greater than the queued distance: 2000 against 2000 adds nothing, 2300 brings the queue to
    // 3000, and 3200 brings it to 4000.
    for (int i = 0; i < 6; ++i) {
        // The focus keeps pace with the view, so the camera only scrolls.
        character->setPosition(fw::Vec2(568.0f + 300.0f * static_cast<float>(i + 1), 320.0f));
        frames(1);
        // The expected queue holds just for scroll steps of 300, so the test stops here if the
        // camera moved by another amount.
        ASSERT_NEAR(field->getGameLayer()->getLastStep().x, 300.0f, 1e-3f);
        queued.push_back(field->getQueuedDistance());
    }
    // Horizon 1700, 2000, 2300, 2600, 2900, 3200.
    EXPECT_EQ(queued, (std::vector<float>{2000.0f, 2000.0f, 3000.0f, 3000.0f, 3000.0f, 4000.0f}));
}

// With no section to choose from, the step must pass over the streaming and leave both the
// distance and the queue length at 0, even at the speed that makes the test above queue sections.
TEST_F(FixedUpdate, WithoutSectionsNothingIsQueued)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    settings->setGameSpeedMin(300.0f);
    settings->setGameSpeedMax(300.0f);
    frames(5);
    EXPECT_EQ(field->getQueuedDistance(), 0.0f);
    EXPECT_EQ(field->getSectionQueueLength(), 0);
}

namespace {

// Puts a body under the probe, turned by the given angle. The definition keeps Box2D's default
// static type, so gravity has no part in where the body ends up.
b2Body* giveBody(JXPScreenScene* field, Probe* probe, float angle)
{
    b2BodyDef def;
    def.position.Set(probe->getPosition().x * 0.05f, probe->getPosition().y * 0.05f);
    def.angle = angle;
    b2Body* body = field->getWorld()->CreateBody(&def);
    probe->setBody(body);
    probe->initPhysics(field->getWorld(), true);
    return body;
}

}  // namespace

// Power-ups here have kind 4. The offset (0.6, 0.8) has length 1, so multiplying it by a distance
// puts a probe exactly that far from the focus. In the first case the probe stands at (620, 460)
// with its body at (31, 23); the pull of 25 leaves the body 175 away, at (30.25, 22).
TEST_F(FixedUpdate, TheMagnetPullsNearPowerupBodiesAlongTheLine)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    const fw::Vec2 focus(500.0f, 300.0f);
    fieldtest::registerCharacter(field->getInputController(), focus);
    struct Case {
        int kind;
        float distance;
        bool withBody;
        float pulledTo;  // distance from the focus afterwards
    };
    const Case cases[] = {{4, 200.0f, true, 175.0f}, {4, 400.0f, true, 400.0f}, {4, 450.0f, true, 450.0f},
                          {2, 200.0f, true, 200.0f}, {4, 200.0f, false, 200.0f}};
    std::vector<b2Body*> bodies;
    std::vector<Probe*> probes;
    for (const Case& c : cases) {
        probes.push_back(addProbe(field, c.kind, 0, focus + fw::Vec2(0.6f, 0.8f) * c.distance));
        // The null entry keeps bodies, probes and cases in step, so that one index serves all
        // three.
        bodies.push_back(c.withBody ? giveBody(field, probes.back(), 0.7f) : nullptr);
    }
    field->setMagnetActive(true);
    frames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const fw::Vec2 expected = focus + fw::Vec2(0.6f, 0.8f) * c.pulledTo;
        if (bodies[i]) {
            EXPECT_NEAR(bodies[i]->GetPosition().x, expected.x * 0.05f, 1e-3f) << "case " << i;
            EXPECT_NEAR(bodies[i]->GetPosition().y, expected.y * 0.05f, 1e-3f) << "case " << i;
            // Box2D sets a body's position and angle in one call, so a pull that did not pass on
            // the present angle would turn the body.
            EXPECT_FLOAT_EQ(bodies[i]->GetAngle(), 0.7f) << "case " << i;
        }
        EXPECT_EQ(probes[i]->getPosition(), focus + fw::Vec2(0.6f, 0.8f) * c.distance) << "the node follows its body later";
    }
}

namespace {

// One row of the table below: the field's direction and margins, where the probe stands, and
// whether it must be marked. A margin of -1 switches its edges off.
struct DeletionCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    float angle;
    float back;
    float sides;
    fw::Vec2 position;  // game-layer coordinates; the window's centre is (568, 320)
    bool removed;
};

class Deletion : public GameFieldTest, public ::testing::WithParamInterface<DeletionCase> {};

}  // namespace

// At angle 0 a "Back" of 300 puts the rear edge at 568 - (300 + 568) = -300, and "Sides" of 550
// puts the others at y 1190 and -550. The probe at x -320 is kept although its position is 20 past
// the edge, so more than the bare position decides.
TEST_P(Deletion, FrameEdges)
{
    const DeletionCase& c = GetParam();
    model->getAttribute<JXAttributeFloat>("Game Direction")->setValue(c.angle);
    setMargins(c.back, c.sides);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    Probe* probe = addProbe(field, 2, 0, c.position);
    // Called directly, without a frame, so the state can be read before a walk takes the probe off
    // the layer.
    field->checkDeletion(probe);
    EXPECT_EQ(probe->getState() == JXPObject::kStateRemove, c.removed);
}

// At angle 0 the frame reaches "Back" + 568 behind and "Sides" + 320 above and below the window's
// centre; at angle 90 (travel downwards) the edge behind lies above.
INSTANTIATE_TEST_SUITE_P(
    Table, Deletion,
    ::testing::Values(DeletionCase{"FarBehind", 0.0f, 300.0f, 550.0f, {-1000.0f, 320.0f}, true},
                      DeletionCase{"FarBehindBackOff", 0.0f, -1.0f, 550.0f, {-1000.0f, 320.0f}, false},
                      DeletionCase{"TouchingTheBackEdge", 0.0f, 300.0f, 550.0f, {-320.0f, 320.0f}, false},
                      DeletionCase{"FarBelow", 0.0f, -1.0f, 550.0f, {568.0f, -1000.0f}, true},
                      DeletionCase{"FarAbove", 0.0f, 300.0f, 550.0f, {568.0f, 2000.0f}, true},
                      DeletionCase{"FarAboveSidesOff", 0.0f, 300.0f, -1.0f, {568.0f, 2000.0f}, false},
                      DeletionCase{"FarAhead", 0.0f, 300.0f, 550.0f, {5000.0f, 320.0f}, false},
                      DeletionCase{"Inside", 0.0f, 300.0f, 550.0f, {568.0f, 320.0f}, false},
                      DeletionCase{"Turned_FarAboveIsBehind", 90.0f, 300.0f, 550.0f, {568.0f, 3000.0f}, true},
                      DeletionCase{"Turned_BehindBackOff", 90.0f, -1.0f, 550.0f, {568.0f, 3000.0f}, false},
                      DeletionCase{"Turned_FarBelowIsAhead", 90.0f, 300.0f, 550.0f, {568.0f, -3000.0f}, false},
                      DeletionCase{"Turned_FarLeft", 90.0f, 300.0f, 550.0f, {-2000.0f, 320.0f}, true},
                      DeletionCase{"Turned_FarLeftSidesOff", 90.0f, 300.0f, -1.0f, {-2000.0f, 320.0f}, false}),
    [](const ::testing::TestParamInfo<DeletionCase>& info) { return std::string(info.param.name); });

TEST_F(FixedUpdate, ExemptObjectsStayHoweverFarBehind)
{
    setMargins(300.0f, 550.0f);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    const fw::Vec2 far(-5000.0f, 320.0f);
    struct Case {
        int kind;
        int state;
        bool removed;
    };
    // Each row is kind, state, removed. Kind 4 is spared in state 1 but not in state 0, and kind 1
    // in states 0 and 3 but not in 4. Kind 17 is 16 + 1: a bit test would take it for kind 1 and
    // spare it.
    const Case cases[] = {
        {8, 0, false},  {64, 0, false}, {1024, 0, false}, {1, 0, false}, {1, 3, false},
        {4, 1, false},  {4, 0, true},   {1, 4, true},     {17, 0, true},  // kinds compare whole
    };
    for (const Case& c : cases) {
        Probe* probe = addProbe(field, c.kind, c.state, far);
        field->checkDeletion(probe);
        EXPECT_EQ(probe->getState() == JXPObject::kStateRemove, c.removed) << "kind " << c.kind << " state " << c.state;
    }
    // A probe of kind 2 this far behind would be removed by itself; the child of kind 4 in state 1
    // is what keeps it.
    Probe* holder = addProbe(field, 2, 0, far);
    holder->addChild(Probe::create(4, 1));
    field->checkDeletion(holder);
    EXPECT_NE(holder->getState(), JXPObject::kStateRemove) << "an object holding an activated power-up";
}

// A margin that is not a number never replaces the one in force, and the field deletes by that.
TEST_F(FixedUpdate, AMarginThatIsNotANumberLeavesTheMarginInForce)
{
    setMargins(300.0f, 550.0f);
    // As the data file delivers it (setValue would clamp the value).
    JXKeyTable::replace({{"value", 0}});
    // The zone owns the memory behind the map, so it is declared first and outlives it.
    msgpack::zone zone;
    JXMessagePackMap map(zone);
    // Comparisons with NaN are false, so a range check written as "reject if below or above" would
    // let this value through.
    map.putFloat("value", std::numeric_limits<float>::quiet_NaN());
    deletion->getAttribute<JXAttributeFloat>("Back Deletion Threshold")->unpack(map);
    // The key table is shared by the whole program; emptying it keeps this test's key away from
    // later ones.
    JXKeyTable::replace({});
    settings->applySceneSettings(model);
    ASSERT_EQ(settings->getDeletionThresholdBack(), 300.0f);
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    // With 300 in force the rear edge lies at x -300, and the two probes stand 100 to either side
    // of it.
    Probe* beyond = addProbe(field, 2, 0, fw::Vec2(-400.0f, 320.0f));
    Probe* within = addProbe(field, 2, 0, fw::Vec2(-200.0f, 320.0f));
    field->checkDeletion(beyond);
    field->checkDeletion(within);
    EXPECT_EQ(beyond->getState(), JXPObject::kStateRemove);
    EXPECT_EQ(within->getState(), 0);
}

// A screen model without sections, components or UI: the frames run, nothing streams, and with no
// character ever there is no game over.
TEST_F(FixedUpdate, ABareScreenModelRuns)
{
    JXPScreenScene* field = run();
    ASSERT_NE(field, nullptr);
    frames(120);
    EXPECT_FALSE(field->isGameOver());
    EXPECT_EQ(field->getQueuedDistance(), 0.0f);
    // A controller that never had a character reports a live one. That is what keeps the countdown
    // at its full 1.0 through all 120 frames.
    EXPECT_TRUE(field->getInputController()->hasLiveCharacter());
    EXPECT_EQ(field->getGameOverCountdown(), 1.0f);
}

namespace {

// A field whose game over only records the requests and leaves the flag alone.
class RecordingField : public JXPScreenScene {
public:
    // Hides the base class's createScene, so the scene is built around this type and gameOver
    // reaches the override.
    static fw::Scene* createScene() { return sceneHolding(createField<RecordingField>()); }
    // The base method is not called. The field therefore never counts as over and goes on asking,
    // which lets the tests count the requests.
    void gameOver(bool over) override { requests.push_back(over); }
    std::vector<bool> requests;
};

class GameOverCountdown : public GameFieldTest {
protected:
    // Starts the world before the scene is made, then finds the field by its tag 0. The result is
    // null if that child is not a RecordingField, so callers assert on it.
    RecordingField* runRecording()
    {
        navigator->startWorld("Field");
        fw::Scene* scene = RecordingField::createScene();
        fwtest::runScene(scene);
        return dynamic_cast<RecordingField*>(scene->getChildByTag(0));
    }
    void TearDown() override
    {
        // The engine ends before the base tear-down and before dir is destroyed with the fixture,
        // so no music file in that directory is still playing by then.
        fw::SimpleAudioEngine::end();
        GameFieldTest::TearDown();
    }
    fwtest::TempDir dir;
};

}  // namespace

TEST_F(GameOverCountdown, AfterTheDelayGameOverIsAskedOnEveryFrame)
{
    RecordingField* field = runRecording();
    ASSERT_NE(field, nullptr);
    fieldtest::registerCharacter(field->getInputController(), fw::Vec2(0, 0), JXPObject::kStateDead);
    // The countdown of 1 s as the frames take it off, in single precision.
    int framesToZero = 0;
    // Repeats the field's own subtraction instead of dividing 1 by kFrame, since rounding could
    // shift the result by a frame. The test is "below 0", so a remainder of exactly 0 takes one
    // more frame.
    for (float left = 1.0f; !(left < 0.0f); left -= kFrame) ++framesToZero;
    frames(framesToZero - 1);
    EXPECT_TRUE(field->requests.empty());
    frames(1);
    EXPECT_EQ(field->requests, std::vector<bool>{true});
    frames(3);
    // One request from the frame that passed zero and one from each of the three after it.
    EXPECT_EQ(field->requests, std::vector<bool>(4, true));
}

// The first frame without a live character disables the buttons and the input, long before the
// countdown ends. The music stops in that same frame, but just for the pass that sets the
// attribute.
TEST_F(GameOverCountdown, TheHudLosesItsButtonsAndItsMusicOnlyWhenAsked)
{
    std::shared_ptr<JXModelScreen> hud = addHud();
    for (bool stopMusic : {false, true}) {
        hud->getAttribute<JXAttributeBool>("Stop BGM on Death")->setValue(stopMusic);
        RecordingField* field = runRecording();
        ASSERT_NE(field, nullptr);
        ASSERT_NE(field->getUiLayer(), nullptr);
        const std::string music = dir.file(stopMusic ? "stop.wav" : "keep.wav");
        audiotest::writeToneWav(music, 1.0);
        // Looped, so the one-second tone cannot run out by itself and be taken for music the field
        // stopped.
        fw::SimpleAudioEngine::getInstance()->playBackgroundMusic(music, true);
        ASSERT_TRUE(fw::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying());

        frames(2);
        EXPECT_TRUE(field->getUiLayer()->areButtonsEnabled());
        fieldtest::registerCharacter(field->getInputController(), fw::Vec2(0, 0), JXPObject::kStateDead);
        frames(1);
        EXPECT_FALSE(field->getUiLayer()->areButtonsEnabled());
        EXPECT_FALSE(field->getInputController()->isEnabled());
        EXPECT_EQ(fw::SimpleAudioEngine::getInstance()->isBackgroundMusicPlaying(), !stopMusic)
            << "Stop BGM on Death " << stopMusic;
        // The first pass leaves its music playing; stopping it here gives the second pass a silent
        // start.
        fw::SimpleAudioEngine::getInstance()->stopBackgroundMusic(true);
    }
}
