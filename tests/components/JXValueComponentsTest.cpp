// The value components on a 3D screen with fixed steps: math on two inputs, the converter's
// 3D vector, the animation curve's samples over its duration, and the distance that fires once
// when the level path passes its entity.
#include "components/fixtures/JXComponentGraphScreen.h"

#include "JXAnimationCurve.h"
#include "JXAttributeInt.h"
#include "JXAttributeVector3D.h"
#include "JXComponentAnimationCurve.h"
#include "JXComponentConverter.h"
#include "JXComponentDistance.h"
#include "JXComponentMath.h"
#include "JXModelComponentAnimationCurve.h"
#include "JXModelComponentConverter.h"
#include "JXModelComponentDistance.h"
#include "JXModelComponentMath.h"
#include "JXScenePath.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace {

using namespace componenttest;
using physicstest::set;

using ValueInput = std::variant<bool, float>;

void sendValue(JXComponent* component, JXBaseAttribute* port, const ValueInput& input)
{
    ASSERT_NE(port, nullptr);
    if (const bool* b = std::get_if<bool>(&input)) {
        component->onBoolSignal(nullptr, port, *b);
    } else {
        component->onFloatSignal(nullptr, port, std::get<float>(input));
    }
}

// A new output of the model linked to the input: the input then has a link.
void linkFromNewOutput(JXModel& model, JXBaseAttribute* input)
{
    auto* output = new JXAttributeBool("Driver", &model);
    output->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    output->connect(input);
}

// A linear curve through the (time, value) points.
JXAnimationCurve* curveOf(const std::vector<std::pair<float, float>>& points)
{
    auto* curve = new JXAnimationCurve();
    curve->setMode(JXAnimationCurve::Linear);
    for (const auto& [time, value] : points) curve->addPoint(value, time, false);
    return curve;
}

std::size_t countPrefix(const Log& log, const std::string& prefix)
{
    std::size_t count = 0;
    for (const std::string& line : log) count += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

class ValueComponents : public ComponentGraphScreen {};

}  // namespace

// ---- Math ----

// Three math components side by side, one per operator text; each step sends some inputs and
// then runs one fixed step.
TEST_F(ValueComponents, MathSendsOneResultPerStepOnceBothInputsArrived)
{
    std::vector<std::shared_ptr<JXModelComponentMath>> models;
    for (const char* op : {"kSubtract", "kAdd", "kMultiply"}) {
        auto model = add<JXModelComponentMath>();
        set<JXAttributeString>(model, "Operators", op);
        // The model's own values are operands but not arrivals.
        set<JXAttributeFloat>(model, "A", 100.0f);
        set<JXAttributeFloat>(model, "B", 100.0f);
        listen(model->getAttribute(" "), op);
        models.push_back(model);
    }
    build();
    enum { kSub, kAdd, kBad };
    struct Send {
        int component;
        const char* port;
        ValueInput value;
    };
    const struct {
        std::vector<Send> sends;
        Log expected;
    } steps[] = {
        {{{kSub, "A", 5.0f}}, {}},
        {{}, {}},
        {{{kSub, "B", 2.0f}}, {"float kSubtract 3"}},
        {{{kSub, "A", 7.0f}}, {}},
        {{}, {}},
        // Received twice before the other: once, with the last value.
        {{{kSub, "B", 1.0f}, {kSub, "B", 4.0f}}, {"float kSubtract 3"}},
        {{{kAdd, "A", true}, {kAdd, "B", 2.5f}}, {"float kAdd 3.5"}},
        {{{kAdd, "A", false}, {kAdd, "B", 2.5f}}, {"float kAdd 2.5"}},
        {{{kBad, "A", 4.0f}, {kBad, "B", 3.0f}}, {"float kMultiply 0"}},
        // The output port is no input.
        {{{kAdd, " ", 1.0f}, {kAdd, "B", 1.0f}}, {}},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        for (const Send& s : steps[i].sends) {
            auto* math = runtime<JXComponentMath>(models[s.component]);
            ASSERT_NE(math, nullptr);
            sendValue(math, models[s.component]->getAttribute(s.port), s.value);
        }
        frames();
        EXPECT_EQ(received(), steps[i].expected) << "step " << i + 1;
    }
}

// ---- Converter ----

TEST_F(ValueComponents, ConverterJoinsTheThreeFloatsAndIgnoresThePointPort)
{
    auto model = add<JXModelComponentConverter>();
    listen(model->getAttribute("out3D"), "V");
    listen(model->getAttribute("outXFloat"), "X");
    listen(model->getAttribute("outYFloat"), "Y");
    build();
    auto* converter = runtime<JXComponentConverter>(model);
    ASSERT_NE(converter, nullptr);

    sendValue(converter, model->getAttribute("inZFloat"), 4.0f);
    frames();
    EXPECT_EQ(received(), (Log{"vec3 V 0 0 4"}));
    frames();
    EXPECT_TRUE(received().empty()) << "sent only after a change";

    converter->onVec2Signal(nullptr, model->getAttribute("inPoint"), fw::Vec2(7.0f, 8.0f));
    frames();
    EXPECT_TRUE(received().empty()) << "a point is dropped";

    sendValue(converter, model->getAttribute("inXFloat"), 1.0f);
    sendValue(converter, model->getAttribute("inYFloat"), 2.0f);
    frames();
    EXPECT_EQ(received(), (Log{"vec3 V 1 2 4"}));
}

// ---- Animation curve ----

namespace {

class AnimationCurveComponent : public ValueComponents {
protected:
    // "Out" 1 plus a linear curve from 0 to 10 over the first second; "3D" (1, 0, 0) without
    // curves; Duration 30 frames (1 s).
    std::shared_ptr<JXModelComponentAnimationCurve> addCurve(bool looped)
    {
        auto model = add<JXModelComponentAnimationCurve>();
        set<JXAttributeInt>(model, "Duration", 30);
        set<JXAttributeBool>(model, "Looped", looped);
        set<JXAttributeFloat>(model, "Out", 1.0f);
        model->getAttribute("Out")->setAnimations({curveOf({{0.0f, 0.0f}, {1.0f, 10.0f}})}, 0);
        set<JXAttributeVector3D>(model, "3D", fw::Vec3(1.0f, 0.0f, 0.0f));
        listen(model->getAttribute("Out"), "Out");
        listen(model->getAttribute("3D"), "3D");
        return model;
    }
};

}  // namespace

// The elapsed time is summed in float: 60 steps of 1/60 stay just below 1 s, so the pass ends
// with the 61st sample.
TEST_F(AnimationCurveComponent, AnUnlinkedPlayPlaysOncePastTheDurationAndATrueRestartsIt)
{
    auto model = addCurve(false);
    build();
    auto* curve = runtime<JXComponentAnimationCurve>(model);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->getCurve(), model->getAttribute("Out")->getAnimations(0).front());

    frames();
    EXPECT_EQ(received(), (Log{"float Out 1.16667", "vec3 3D 50 0 0"}));
    frames(60);
    const Log pass = received();
    EXPECT_EQ(countPrefix(pass, "float Out"), 60u);
    EXPECT_EQ(countPrefix(pass, "vec3 3D 50 0 0"), 60u);
    EXPECT_EQ(pass.at(pass.size() - 2), "float Out 11");
    EXPECT_FALSE(curve->isActive());
    frames(3);
    EXPECT_TRUE(received().empty()) << "stopped";

    sendValue(curve, model->getAttribute("Play"), true);
    frames();
    EXPECT_EQ(received(), (Log{"float Out 1.16667", "vec3 3D 50 0 0"})) << "from the start again";
    sendValue(curve, model->getAttribute("Play"), false);
    frames(2);
    EXPECT_TRUE(received().empty());
}

TEST_F(AnimationCurveComponent, ALoopedCurveStartsOverInTheStepAfterThePass)
{
    auto model = addCurve(true);
    build();
    frames(61);
    received();
    frames();
    EXPECT_EQ(received(), (Log{"float Out 1.16667", "vec3 3D 50 0 0"}));
}

TEST_F(AnimationCurveComponent, ALinkedOutputAnnouncesTheComponentAndWaitsForPlay)
{
    auto model = addCurve(false);
    listen(model->getAttribute("Output"), "Output");
    // A second curve whose "Play" is linked, without curves: it waits too.
    auto waiting = add<JXModelComponentAnimationCurve>();
    linkFromNewOutput(*receiverModel, waiting->getAttribute("Play"));
    build();
    auto* curve = runtime<JXComponentAnimationCurve>(model);
    auto* second = runtime<JXComponentAnimationCurve>(waiting);
    ASSERT_TRUE(curve && second);
    EXPECT_EQ(second->getCurve(), nullptr);

    frames();
    EXPECT_EQ(received(), (Log{"component Output"}));
    frames(3);
    EXPECT_TRUE(received().empty());
    EXPECT_FALSE(second->isActive());

    sendValue(curve, model->getAttribute("Play"), true);
    sendValue(second, waiting->getAttribute("Play"), true);
    frames();
    EXPECT_EQ(received(), (Log{"float Out 1.16667", "vec3 3D 50 0 0"})) << "announced once only";
    EXPECT_TRUE(second->isActive());
}

// ---- Distance ----

// Two distance components on one entity, one with "Target" 0 and one with 100; the path position
// is moved around the entity's own place on the path, as measured at the first update.
TEST_F(ValueComponents, DistanceFiresOnceWhenThePathPositionPassesTheEntityLessTarget)
{
    auto atEntity = add<JXModelComponentDistance>();
    auto ahead = add<JXModelComponentDistance>();
    set<JXAttributeFloat>(ahead, "Target", 100.0f);
    listen(atEntity->getAttribute("Reached"), "AtEntity");
    listen(ahead->getAttribute("Reached"), "Ahead");
    build([](JXEntityAssetCc* e) { e->setPosition3D(fw::Vec3(300.0f, 0.0f, 0.0f)); });
    JXScenePath* path = screen->getScenePath();
    ASSERT_NE(path, nullptr);
    path->setAutoPositionUpdate(false);
    path->setPathPosition(-1000.0f);
    frames();
    auto* first = runtime<JXComponentDistance>(atEntity);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isActive());
    const float start = first->getStartDistance();
    EXPECT_EQ(start, path->positionOnPath(entity, false));
    EXPECT_TRUE(received().empty());

    const struct {
        float position;  // relative to the entity's place
        Log expected;
    } steps[] = {
        {-100.5f, {}},
        {-100.0f, {}},
        {-99.5f, {"bool Ahead true"}},
        {0.0f, {}},
        {0.5f, {"bool AtEntity true"}},
        {50.0f, {}},
        {-500.0f, {}},
        {500.0f, {}},
    };
    for (const auto& step : steps) {
        path->setPathPosition(start + step.position);
        frames();
        EXPECT_EQ(received(), step.expected) << step.position;
    }
    EXPECT_TRUE(first->isDone());
}

// A 2D screen's entity proxy has no 3D screen and so no level path.
TEST_F(ValueComponents, DistanceOnAnEntityWithoutA3DScreenDoesNothing)
{
    auto model = add<JXModelComponentDistance>();
    listen(model->getAttribute("Reached"), "Reached");
    JXEntityAssetCc* proxied = buildOnProxy();

    auto* distance = dynamic_cast<JXComponentDistance*>(proxied->getComponentByModel(model.get()));
    auto* recorder = dynamic_cast<JXRecordingComponent*>(proxied->getComponentByModel(receiverModel.get()));
    ASSERT_TRUE(distance && recorder);
    EXPECT_FALSE(distance->isActive());
    EXPECT_FALSE(distance->isDone());
    for (const std::string& call : recorder->getRecordedCalls()) EXPECT_EQ(call.rfind("bool", 0), std::string::npos) << call;
    proxied->release();
}
