// The flow-control components on a 3D screen with fixed steps: the state set, the spawner, the
// delay, the world events, the remover and the timer.
#include "components/fixtures/JXComponentGraphScreen.h"
#include "platform/fixtures/CapturedLog.h"

#include "JXAllModelClasses.h"
#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXComponentDelay.h"
#include "JXComponentRemove.h"
#include "JXComponentSpawner.h"
#include "JXComponentState.h"
#include "JXComponentTimer.h"
#include "JXComponentFactory.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelComponentDelay.h"
#include "JXModelComponentLinker.h"
#include "JXModelComponentRemove.h"
#include "JXModelComponentSpawner.h"
#include "JXModelComponentState.h"
#include "JXModelComponentTimer.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelFont.h"
#include "JXModelLevelSection.h"
#include "base/Crt.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace componenttest;
using physicstest::set;

// True when one line holds the whole text as a substring, so callers can look for "A start" or a
// message fragment without knowing the rest of the line. Text split over two lines is not found.
bool contains(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class FlowControl : public ComponentGraphScreen {};

// ---- State ----

class StateComponent : public FlowControl {
protected:
    // A skip raised in the base SetUp only returns from that function, so each derived SetUp has
    // to check IsSkipped() itself before it touches the graph.
    void SetUp() override
    {
        FlowControl::SetUp();
        if (IsSkipped()) return;
        model = add<JXModelComponentState>();
        // The listeners take the names of the output ports, so the log reads O1, O2 and O3 while
        // the states are called S1, S2 and S3.
        for (const char* name : {"S1", "S2", "S3"}) {
            states.push_back(model->addState(name));
            listen(states.back().output, states.back().output->getName());
        }
    }

    std::shared_ptr<JXModelComponentState> model;
    std::vector<JXModelComponentState::Pair> states;
};

}  // namespace

TEST_F(StateComponent, InitSelectsTheFirstStateAndATrueSelectsItsReceiver)
{
    // Building already makes the first selection, so its three signals have to be read before the
    // handler is called by hand. received() hands over what came since the last call.
    build();
    EXPECT_EQ(received(), (Log{"bool O1 true", "bool O2 false", "bool O3 false"}));
    auto* state = runtime<JXComponentState>(model);
    ASSERT_NE(state, nullptr);

    // The second argument is the port the signal arrives at. Selecting S2 sends a value on each
    // output in state order, including O3, which was false before and stays false.
    state->onBoolSignal(nullptr, states[1].input, true);
    EXPECT_EQ(received(), (Log{"bool O1 false", "bool O2 true", "bool O3 false"}));
    // A false on the input of the selected state does not clear it: the empty log shows that no
    // output was sent.
    state->onBoolSignal(nullptr, states[1].input, false);
    EXPECT_TRUE(received().empty());
    // A port that is no state's input clears every state.
    state->onBoolSignal(nullptr, states[0].output, true);
    EXPECT_EQ(received(), (Log{"bool O1 false", "bool O2 false", "bool O3 false"}));
}

TEST_F(StateComponent, OutputsLinkedBackToItsInputsEndAtTheNestingCap)
{
    // O1 selects S2, O2 selects S1: every selection selects the other one again.
    states[0].output->connect(states[1].input);
    // With both links in place a true on O1 enters S2, whose true on O2 enters S1, and so on
    // within one call. Only the nesting cap ends that chain.
    states[1].output->connect(states[0].input);
    // The capture has to exist before build(), because the initial selection of S1 is already
    // enough to start the chain.
    fwtest::CapturedLog log;
    build();
    frames(2);
    EXPECT_TRUE(contains(log.lines, "signals nested deeper than"));
}

// ---- Spawner ----

namespace {

class SpawnerComponent : public FlowControl {
protected:
    void SetUp() override
    {
        FlowControl::SetUp();
        if (IsSkipped()) return;
        model = add<JXModelComponentSpawner>();
        listen(model->getObject(), "Object");
    }
    // Writes the attribute first and then sends a true to "Enabled", as the spawner takes the text
    // it finds when the signal arrives. It needs build() to have run, since the runtime component
    // is looked up here.
    void spawnAsset(const std::string& text)
    {
        set<JXAttributeString>(model, "Spawn Asset", text);
        runtime<JXComponentSpawner>(model)->onBoolSignal(nullptr, model->getEnabled(), true);
    }
    // Registers the model with the controller, so that the spawner can find it by id, and returns
    // the same pointer so that a caller can go straight on to getId().
    static std::shared_ptr<JXModel> store(const std::shared_ptr<JXModel>& m)
    {
        JXModelController::getInstance()->addModel(m);
        return m;
    }
    // An asset whose entities record their lifecycle under the asset's name.
    static std::shared_ptr<JXModelAsset> recordingAsset(const std::string& name)
    {
        auto spawned = JXModelAsset::create();
        auto component = JXRecordingModel::create();
        // The name becomes the prefix of the lines in the shared log, such as "A start", which
        // tells the spawned assets apart.
        component->setName(name);
        spawned->addChild(component);
        return spawned;
    }
    // The entities waiting for the Parenting phase, in queue order. A spawned entity shows up here
    // at once, before a frame has run, which lets the tests reach it while it still has no parent.
    std::vector<JXEntityCc*> pending() const
    {
        std::vector<JXEntityCc*> entities;
        for (const auto& record : screen->getPendingParenting()) entities.push_back(record.entity);
        return entities;
    }

    std::shared_ptr<JXModelComponentSpawner> model;
};

}  // namespace

TEST_F(SpawnerComponent, ALevelSectionSpawnsItsEntityChildrenInChildOrder)
{
    auto section = JXModelLevelSection::create();
    std::vector<std::shared_ptr<JXModelEntityAsset>> children;
    for (const char* name : {"A", "B", "C"}) {
        auto child = JXModelEntityAsset::create();
        child->setAsset(recordingAsset(name));
        section->addChild(child);
        children.push_back(child);
        section->addChild(JXRecordingModel::create());  // not an entity: skipped
    }
    store(section);
    build();
    std::vector<std::string> lifecycle;
    // The recording components of the three assets write to this one vector, so it is set before
    // the spawn that creates them.
    JXRecordingComponent::setSharedLog(&lifecycle);

    spawnAsset(std::to_string(section->getId()));
    EXPECT_EQ(received(), (Log{"entity Object", "entity Object", "entity Object"}));
    const std::vector<JXEntityCc*> made = pending();
    ASSERT_EQ(made.size(), 3u);
    // The i-th entity must hold the i-th child model itself, not a copy. The recording models
    // added between the children leave no gap: six children of the section give three entities.
    for (std::size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i]->getModel(), children[i]) << i;
        EXPECT_EQ(made[i]->getParent(), nullptr) << "deferred";
    }
    frames();
    JXRecordingComponent::setSharedLog(nullptr);
    // After the frame the entities hang directly below the screen, and their section id is 0
    // although they came out of a level section that has an id of its own.
    for (JXEntityCc* spawned : made) {
        EXPECT_EQ(spawned->getParent(), screen);
        EXPECT_EQ(spawned->getLevelSectionId(), 0);
    }
    // This checks that each asset started, not the order in which they did.
    EXPECT_TRUE(contains(lifecycle, "A start") && contains(lifecycle, "B start") && contains(lifecycle, "C start"));
}

TEST_F(SpawnerComponent, AUnitActorAddsOneEntityModelPerTrue)
{
    auto actor = JXModelAssetUnitActor::create();
    store(actor);
    build();
    // Counted after build(), so the difference comes from the signals below: two trues add two
    // models and the false adds none.
    const std::size_t models = JXModelController::getInstance()->getModelCount();
    spawnAsset(std::to_string(actor->getId()));
    spawnAsset(std::to_string(actor->getId()));
    runtime<JXComponentSpawner>(model)->onBoolSignal(nullptr, model->getEnabled(), false);
    EXPECT_EQ(JXModelController::getInstance()->getModelCount(), models + 2);
    const std::vector<JXEntityCc*> made = pending();
    ASSERT_EQ(made.size(), 2u);
    // Each spawn gets an entity model of its own, while both of those models refer to the one
    // shared actor asset.
    EXPECT_NE(made[0]->getModel(), made[1]->getModel());
    for (JXEntityCc* spawned : made) {
        auto entityModel = modelCastExact<JXModelEntityAsset>(spawned->getModel());
        ASSERT_NE(entityModel, nullptr);
        EXPECT_EQ(entityModel->getAsset(), actor);
        EXPECT_TRUE(JXModelController::getInstance()->isRegistered(*entityModel));
    }
    EXPECT_EQ(received(), (Log{"entity Object", "entity Object"}));
}

TEST_F(SpawnerComponent, OnlyAUnitActorOrALevelSectionNamedAsANumberSpawns)
{
    const std::string actor = std::to_string(store(JXModelAssetUnitActor::create())->getId());
    const std::string font = std::to_string(store(JXModelFont::create())->getId());
    const std::string plainAsset = std::to_string(store(JXModelAsset::create())->getId());
    build();
    // Two kinds of failure are kept apart: text that cannot be read as an id is logged, while a
    // readable id that leads to no spawnable model is passed over silently.
    const struct {
        std::string text;
        bool spawns;
        bool logs;
    } cases[] = {
        {actor, true, false},
        {" \t" + actor, true, false},
        {actor + "a", true, false},  // the leading digits, as the standard conversion reads them
        {font, false, false},
        {plainAsset, false, false},  // a subclass of the asset model is not asked for
        {"999999", false, false},
        {"", false, true},
        {"abc", false, true},
        {"99999999999", false, true},  // beyond the unsigned range
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the message of one case from counting for the next.
        fwtest::CapturedLog log;
        // No frame runs inside the loop, so the queue keeps growing from case to case and only the
        // difference tells whether this text spawned.
        const std::size_t before = pending().size();
        spawnAsset(c.text);
        EXPECT_EQ(pending().size(), before + (c.spawns ? 1u : 0u)) << '"' << c.text << '"';
        EXPECT_EQ(contains(log.lines, "[JXComponentSpawner] \"Spawn Asset\" is not a model id"), c.logs)
            << '"' << c.text << '"';
    }
}

// A spawned node linked at once (before its Parenting phase) keeps that parent when it joins.
TEST_F(SpawnerComponent, ANodeLinkedBeforeItJoinsKeepsItsNewParent)
{
    auto linker = add<JXModelComponentLinker>();
    // The spawner's "Object" signal reaches the linker during the spawn itself, so the new entity
    // gets its parent while it is still in the queue.
    model->getObject()->connect(linker->getAttribute("Object"));
    auto actor = JXModelAssetUnitActor::create();
    actor->addChild(JXRecordingModel::create());
    store(actor);
    build();
    spawnAsset(std::to_string(actor->getId()));
    const std::vector<JXEntityCc*> made = pending();
    ASSERT_EQ(made.size(), 1u);
    // The first check shows that the link took effect before any frame, the one after frames()
    // that joining did not move the entity to the screen.
    EXPECT_EQ(made[0]->getParent(), entity);
    frames();
    EXPECT_EQ(made[0]->getParent(), entity);
    auto* spawned = static_cast<JXEntityAssetCc*>(made[0]);
    const auto& calls = dynamic_cast<JXRecordingComponent&>(*spawned->getComponents().front()).getRecordedCalls();
    // Being parented early must not cost the entity its start call.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "start"), calls.end());
}

TEST(SpawnerModelId, ReadAsTheUnsignedConversionReadsIt)
{
    // The number is read as unsigned 32 bits and kept as signed, so "-1" and "4294967295" both
    // give -1, while "4294967296" is one too large and gives no id. Leading blanks and a sign are
    // accepted, and reading stops at the first character that is no digit.
    const struct {
        const char* text;
        std::optional<std::int32_t> id;
    } cases[] = {
        {"12", 12}, {"  12", 12}, {"12a", 12}, {"+7", 7}, {"-1", -1}, {"4294967295", -1},
        {"4294967296", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"-", std::nullopt},
        {"a12", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JXComponentSpawner::parseModelId(c.text), c.id) << '"' << c.text << '"';
    }
}

TEST(SpawnerWithoutEntity, DoesNothing)
{
    // The actor is registered and its id is valid, so the missing entity is the one thing left
    // that can keep the spawner from adding a model.
    auto actor = JXModelAssetUnitActor::create();
    JXModelController::getInstance()->addModel(actor);
    auto model = JXModelComponentSpawner::create();
    physicstest::set<JXAttributeString>(model, "Spawn Asset", std::to_string(actor->getId()));
    std::unique_ptr<JXComponent> spawner(createRuntimeComponent(model));
    const std::size_t models = JXModelController::getInstance()->getModelCount();
    spawner->onBoolSignal(nullptr, model->getEnabled(), true);
    EXPECT_EQ(JXModelController::getInstance()->getModelCount(), models);
    // There is no fixture here to tidy up, so the test empties the shared controller itself.
    JXModelController::getInstance()->clear();
}

// ---- Delay ----

namespace {

class DelayComponent : public FlowControl {
protected:
    void SetUp() override
    {
        FlowControl::SetUp();
        if (IsSkipped()) return;
        model = add<JXModelComponentDelay>();
        listen(model->getOut(), "Out");
    }
    JXComponentDelay* delay() const { return runtime<JXComponentDelay>(model); }
    void in(bool value) { delay()->onBoolSignal(nullptr, model->getIn(), value); }
    // The steps (counted from 1) after which "Out" sent something, over count steps.
    std::vector<int> outSteps(int count)
    {
        std::vector<int> steps;
        // The log is read after every single step, so each signal is counted for the step it left
        // in. Two signals in one step enter that step twice.
        for (int step = 1; step <= count; ++step) {
            frames();
            for (const std::string& signal : received()) {
                // A match at position 0 is a prefix test, which accepts a delayed true as well as
                // a delayed false.
                if (signal.rfind("bool Out", 0) == 0) steps.push_back(step);
            }
        }
        return steps;
    }

    std::shared_ptr<JXModelComponentDelay> model;
};

}  // namespace

TEST_F(DelayComponent, EachValueLeavesHalfASecondAfterItCame)
{
    build();
    // The true comes one frame earlier than the false. It leaves in step 30 of the whole run,
    // which is step 29 of the count below, and the false leaves in step 30 of that count.
    in(true);
    frames();
    in(false);
    // Counted from the step after the second arrival: 30 steps after each.
    EXPECT_EQ(outSteps(40), (std::vector<int>{29, 30}));
    EXPECT_TRUE(delay()->getPending().empty());
}

TEST_F(DelayComponent, AnOrdinaryReceiverGetsTheDelayedBooleanOnItsBoolInput)
{
    build();
    // Both values arrive in the same step and so fall due together. They must leave as two signals
    // in the order they came, not merged into the last one.
    in(true);
    in(false);
    frames(30);
    EXPECT_EQ(received(), (Log{"bool Out true", "bool Out false"}));
}

TEST_F(DelayComponent, ResetDropsWhatIsPending)
{
    build();
    in(true);
    frames();
    in(true);
    delay()->onBoolSignal(nullptr, model->getReset(), false);
    EXPECT_EQ(delay()->getPending().size(), 2u) << "a false reset does nothing";
    delay()->onBoolSignal(nullptr, model->getReset(), true);
    // 60 steps are one second, twice the delay, so a value that had survived the reset would have
    // shown up.
    EXPECT_TRUE(outSteps(60).empty());
}

TEST_F(DelayComponent, DelaysOfAStepOrLessAndLoopsEndEveryStep)
{
    // A negative delay behaves like none: the value still waits for the next step instead of
    // leaving inside the call that brought it.
    set<JXAttributeFloat>(model, "Delay", -1.0f);
    build();
    in(true);
    EXPECT_EQ(outSteps(2), (std::vector<int>{1}));

    // "Out" linked back to "In" with no delay: one pulse per step, never a loop within a step.
    model->getOut()->connect(model->getIn());
    in(true);
    EXPECT_EQ(outSteps(3), (std::vector<int>{1, 2, 3}));
    // The pulse sent in step 3 has come back to "In" and waits for step 4, so exactly one entry is
    // left.
    EXPECT_EQ(delay()->getPending().size(), 1u);
}

// ---- Remove ----

TEST_F(FlowControl, RemoveTakesItsEntityOutInTheNextPurge)
{
    auto model = add<JXModelComponentRemove>();
    build();
    // The purge lets go of the entity, so the test holds a reference of its own to keep the
    // pointer valid until the release below.
    entity->retain();
    auto* remove = runtime<JXComponentRemove>(model);
    remove->onBoolSignal(nullptr, model->getEnabled(), false);
    EXPECT_FALSE(entity->isRemoved());
    remove->onBoolSignal(nullptr, model->getEnabled(), true);
    EXPECT_TRUE(entity->isRemoved());
    // This is a reference to the screen's own list, not a copy, so the second search sees the list
    // as the purge left it.
    const auto& entities = screen->getEntities();
    EXPECT_NE(std::find(entities.begin(), entities.end(), entity), entities.end());
    frames();
    EXPECT_EQ(std::find(entities.begin(), entities.end(), entity), entities.end());
    entity->release();

    // Without an owning entity nothing happens.
    std::unique_ptr<JXComponent> alone(createRuntimeComponent(JXModelComponentRemove::create()));
    alone->onBoolSignal(nullptr, nullptr, true);
}

// ---- Timer ----

namespace {

class TimerComponent : public FlowControl {
protected:
    void SetUp() override
    {
        FlowControl::SetUp();
        if (IsSkipped()) return;
        model = add<JXModelComponentTimer>();
        listen(model->getAttribute("Timeout"), "Timeout");
        listen(model->getAttribute("Time"), "Time");
    }
    JXAttributeFloat* timer() const { return dynamic_cast<JXAttributeFloat*>(model->getAttribute("Timer")); }
    JXComponentTimer* component() const { return runtime<JXComponentTimer>(model); }
    // The steps (from 1) with a timeout; every step must send "Time".
    std::vector<int> timeouts(int count)
    {
        std::vector<int> steps;
        for (int step = 1; step <= count; ++step) {
            frames();
            const Log signals = received();
            // These are EXPECTs because a fatal assertion cannot be used in a function that
            // returns a value. The step number in the message tells which frame went wrong.
            EXPECT_EQ(std::count_if(signals.begin(), signals.end(),
                                    [](const std::string& s) { return s.rfind("float Time ", 0) == 0; }),
                      1)
                << step;
            if (std::find(signals.begin(), signals.end(), "bool Timeout true") != signals.end()) steps.push_back(step);
        }
        return steps;
    }

    std::shared_ptr<JXModelComponentTimer> model;
};

}  // namespace

TEST_F(TimerComponent, TimesOutOnceTheCountDownReachesZeroWithoutCarryingTheOvershoot)
{
    // Set before build(), because the first count-down value is already drawn while the component
    // is built.
    timer()->setValue(1.0f);
    build();
    // 60 float steps leave a tiny rest of the second: the 61st step times out, and the next
    // count starts afresh from 1 s.
    EXPECT_EQ(timeouts(183), (std::vector<int>{61, 122, 183}));
    float elapsed = 0.0f;
    // The expected time is added up step by step like the component's own. A single product 183 *
    // kDt could differ in the last bits and fail the exact comparison.
    for (int i = 0; i < 183; ++i) elapsed += physicstest::kDt;
    EXPECT_EQ(component()->getElapsed(), elapsed);
}

TEST_F(TimerComponent, ATimerOfZeroTimesOutEveryStep)
{
    timer()->setValue(0.0f);
    build();
    EXPECT_EQ(timeouts(3), (std::vector<int>{1, 2, 3}));
}

TEST_F(TimerComponent, EachTimeIsAFreshDrawOfTheSeededGenerator)
{
    timer()->setValue(1.0f);
    timer()->setVariableValue(0.5f);
    // Seeding, drawing twice and seeding again tells the test in advance which two values the
    // component will draw, the first in build() and the second at the first timeout.
    fw::srand(7);
    const float first = timer()->getRandomizedValue();
    const float second = timer()->getRandomizedValue();
    // Equal draws would end the waiting loop below before its first frame.
    ASSERT_NE(first, second);
    fw::srand(7);
    build();
    EXPECT_EQ(component()->getRemaining(), first);
    // The second draw comes with the first timeout, in the step whose count-down from the first
    // draw reaches 0.
    int expectedSteps = 0;
    // Repeats the float subtraction of the count-down, so rounding gives the same number of steps.
    // A rest of exactly 1 s would take 61 steps here, not 60.
    for (float rest = first; rest > 0.0f; rest -= physicstest::kDt) ++expectedSteps;
    int steps = 0;
    while (component()->getRemaining() != second) {
        frames();
        // The bound ends the test if the second draw never turns up, where the loop would
        // otherwise run on.
        ASSERT_LT(++steps, 200);
    }
    EXPECT_EQ(steps, expectedSteps);
}
