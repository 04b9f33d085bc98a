// The script class "ComponentScript" on the player's script context: the component's attributes
// as scripts read them (random draws included), its ports, its entity and scene, touch input, the
// argument checks of every function, and the objects of components that are gone or that a
// script made itself (the start-up scripts included).
#include "script/fixtures/ScriptEntitySupport.h"
#include "script/fixtures/ScriptTestSupport.h"

#include "JXEntityAssetCc.h"
#include "JXScreenScene3D.h"
#include "fixtures/JXRecordingModel.h"
#include "JXAllModelClasses.h"
#include "JXAttributeAnimation.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributePoint.h"
#include "JXAttributeRichText.h"
#include "JXAttributeVector3D.h"
#include "JXComponentAnimation.h"
#include "JXComponentScript.h"
#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXModelAnimation.h"
#include "JXModelAsset.h"
#include "JXModelComponentAnimation.h"
#include "JXModelComponentScript.h"
#include "JXModelEntityAsset.h"
#include "JXModelObjectImage.h"
#include "JXPAnimationObject.h"
#include "JXModelScene.h"
#include "base/Crt.h"
#include "input/EventListenerTouchOneByOne.h"

#include <js/Object.h>
#include <msgpack.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

template <class Model>
void addPort(const std::shared_ptr<Model>& model, const char* name, int connectionType)
{
    (new JXAttributeBool(name, model.get()))->setConnectionType(connectionType, true);
}

// A script component model whose script keeps its component object in the global variable
// named like the model.
std::shared_ptr<JXModelComponentScript> scriptModel(const std::string& name, const std::string& script = "")
{
    auto model = JXModelComponentScript::create();
    model->setName(name);
    model->setScript("globalThis['" + name + "'] = component;" + script);
    return model;
}

// Reads what unpack reads from a saved attribute: the variance and the empty flags of an axis
// attribute, which only the data sets.
template <class Attribute>
void unpackAxes(Attribute* attribute, const float* variance, std::size_t axes, bool xEmpty)
{
    JXKeyTable::replace({{"variableValue", 0}, {"isXEmpty", 1}, {"isYEmpty", 2}, {"isZEmpty", 3}});
    msgpack::zone zone;
    JXMessagePackMap map(zone);
    map.putFloatArray("variableValue", variance, axes);
    map.putBool("isXEmpty", xEmpty);
    map.putBool("isYEmpty", false);
    map.putBool("isZEmpty", false);
    attribute->unpack(map);
    JXKeyTable::replace({});
}

class ComponentScriptClassTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        usePlayerContext = true;
        ASSERT_TRUE(context().evaluate("var calls = [];"));
    }
    void TearDown() override
    {
        for (JXEntityAssetCc* entity : entities_) {
            entity->release();
        }
        if (screen_) {
            screen_->release();
        }
        ScriptTest::TearDown();
    }

    // An asset entity of the component models on the test's 3D screen.
    JXEntityAssetCc* entity(std::initializer_list<std::shared_ptr<JXModelComponent>> components)
    {
        entities_.push_back(makeAssetEntity(components, screen()));
        return entities_.back();
    }
    JXScreenScene3D* screen()
    {
        if (!screen_) {
            screen_ = JXScreenScene3D::create(JXModelScene::create());
        }
        return screen_;
    }

    // A component of a model with one attribute of each value class and an input and an
    // output port, kept as "c".
    JXEntityAssetCc* attributeOwner()
    {
        auto model = scriptModel("c");
        auto* two = new JXAttributeFloat("Two", model.get());
        two->setValue(2.0f);
        auto* spread = new JXAttributeFloat("Spread", model.get());
        spread->setValue(2.0f);
        spread->setVariableValue(1.0f);
        auto* empty = new JXAttributeFloat("Empty", model.get());
        empty->setCanBeEmpty(true);
        empty->setEmpty(true);
        (new JXAttributeBool("Flag", model.get()))->setValue(true);
        (new JXAttributeColor("Colour", model.get()))->setValue(fw::Color4F(1.9f, 2.0f, 3.0f, 255.5f));
        (new JXAttributeRichText("Text", model.get()))->setValue("hi");
        // A whole number reads as no number at all: numbers are declared as floats.
        (new JXAttributeInt("Lives", model.get()))->setValue(3);
        auto* point = new JXAttributePoint("P", model.get());
        point->setValue(fw::Vec2(5.0f, 6.0f));
        point->setCanBeEmpty(true);
        const float noVariance[3] = {0.0f, 0.0f, 0.0f};
        unpackAxes(point, noVariance, 2, true);
        auto* randomPoint = new JXAttributePoint("RP", model.get());
        randomPoint->setValue(fw::Vec2(10.0f, 20.0f));
        const float variance[3] = {1.0f, 2.0f, 3.0f};
        unpackAxes(randomPoint, variance, 2, false);
        auto* vector = new JXAttributeVector3D("V", model.get());
        vector->setValue(fw::Vec3(10.0f, 20.0f, 30.0f));
        unpackAxes(vector, variance, 3, false);
        addPort(model, "In", JXBaseAttribute::kConnectionInput);
        addPort(model, "Out", JXBaseAttribute::kConnectionOutput);
        return entity({model});
    }

    // The script component of that name on one of the test's entities.
    JXComponentScript* componentNamed(const std::string& name) const
    {
        for (JXEntityAssetCc* entity : entities_) {
            if (auto* component = dynamic_cast<JXComponentScript*>(entity->getComponentByName(name))) {
                return component;
            }
        }
        return nullptr;
    }

private:
    JXScreenScene3D* screen_ = nullptr;
    std::vector<JXEntityAssetCc*> entities_;
};

TEST_F(ComponentScriptClassTest, AttributesReadAsTheirClassSays)
{
    attributeOwner();
    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"c.attribute('Two')", "2"},
        {"c.attribute('Empty')", "null"},
        {"c.attribute('Flag')", "true"},
        {"c.attribute('Colour')", R"({"r":1,"g":2,"b":3,"a":255})"},
        {"c.attribute('Text')", "\"hi\""},
        {"[c.attribute('P') instanceof JSVec2, c.attribute('P')]", R"([true,{"x":null,"y":6}])"},
        {"c.attribute('No Such')", "null"},
        {"[c.attribute('Lives'), c.attributeType('Lives')]", "[null,null]"},
        {"c.attribute('In')", "null"},
        {"c.attribute('Out', 5)", "null"},
        {"c.attributeType('Two')", "\"number\""},
        {"c.attributeType('Flag')", "\"bool\""},
        {"c.attributeType('P')", "\"vec2\""},
        {"c.attributeType('V')", "\"vec3\""},
        {"c.attributeType('Colour')", "\"color\""},
        {"c.attributeType('Text')", "null"},
        {"c.attributeType('In')", "\"input\""},
        {"c.attributeType('Out')", "\"output\""},
        {"c.attributeType('No Such')", "null"},
        {"c.attributeNames()", R"(["Name","Self","Two","Spread","Empty","Flag","Colour","Text","Lives","P","RP","V","In","Out"])"},
        {"c.inputSignals()", R"(["In"])"},
        {"c.outputSignals()", R"(["Self","Out"])"},
        {"c.name()", "\"c\""},
        {"c.connectedComponents('Out')", "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(outcome(c.expression), c.expected);
    }
    EXPECT_EQ(number("Number.isInteger(c.attribute('Two')) ? 1 : 0"), 1);
    EXPECT_EQ(number("(function () { var lo = 9, hi = -9; for (var i = 0; i < 100; ++i) {"
                     " var v = c.attribute('Spread'); lo = Math.min(lo, v); hi = Math.max(hi, v); }"
                     " return lo >= 1 && hi <= 3 && lo < hi ? 1 : 0; })()"),
              1);
}

// A 3D vector draws for z, then y, then x; a point for y, then x; each draw is
// value + variance x (2 x rand / 32767 - 1), in float.
TEST_F(ComponentScriptClassTest, RandomisedVectorsDrawTheirAxesLastFirst)
{
    attributeOwner();
    fw::srand(1);
    ASSERT_TRUE(context().evaluate("var v = c.attribute('V'); var p = c.attribute('RP');"));
    fw::srand(1);
    float draws[5];
    for (float& draw : draws) {
        draw = static_cast<float>(fw::rand()) / 32767.0f * 2.0f - 1.0f;
    }
    EXPECT_FLOAT_EQ(number("v.z"), 30.0f + 3.0f * draws[0]);
    EXPECT_FLOAT_EQ(number("v.y"), 20.0f + 2.0f * draws[1]);
    EXPECT_FLOAT_EQ(number("v.x"), 10.0f + 1.0f * draws[2]);
    EXPECT_FLOAT_EQ(number("p.y"), 20.0f + 2.0f * draws[3]);
    EXPECT_FLOAT_EQ(number("p.x"), 10.0f + 1.0f * draws[4]);
}

// A port gives what the linked script components answer to "requested", or the component itself
// when the answer is undefined, and the objects of other linked components.
TEST_F(ComponentScriptClassTest, APortGivesTheAnswersOfItsLinkedComponents)
{
    auto asker = scriptModel("asker");
    addPort(asker, "Out", JXBaseAttribute::kConnectionOutput);
    addPort(asker, "Lonely", JXBaseAttribute::kConnectionOutput);
    auto five = scriptModel("five", "component.requested = function (name, value, from) {"
                                    " calls.push(name + ' ' + value + ' ' + (from === asker)); return 5; };");
    addPort(five, "In", JXBaseAttribute::kConnectionInput);
    auto quiet = scriptModel("quiet", "component.requested = function () {};");
    addPort(quiet, "In", JXBaseAttribute::kConnectionInput);
    auto ordinary = JXRecordingModel::create();
    ordinary->setName("ordinary");
    addPort(ordinary, "PIn", JXBaseAttribute::kConnectionInput);
    for (const auto& linked : std::vector<std::shared_ptr<JXModelComponent>>{five, quiet}) {
        asker->getAttribute("Out")->connect(linked->getAttribute("In"));
    }
    asker->getAttribute("Out")->connect(ordinary->getAttribute("PIn"));
    JXEntityAssetCc* owner = entity({asker, five, quiet, ordinary});
    ASSERT_TRUE(context().evaluate("var got = asker.attribute('Out', 'x');"));
    JSObject* ordinaryObject = owner->getComponentByName("ordinary")->getJsObject();
    ASSERT_NE(ordinaryObject, nullptr);
    EXPECT_EQ(json("[got.length, got[0], got[1] === quiet, Object.getPrototypeOf(got[2]) === Component.prototype]"),
              "[3,5,true,true]");
    EXPECT_EQ(json("calls"), R"(["In x true"])");
    EXPECT_EQ(outcome("asker.attribute('Lonely')"), "null");
    EXPECT_EQ(json("asker.connectedComponents('Out').map(function (o) { return o.name(); })"),
              R"(["five","quiet","ordinary"])");
    EXPECT_EQ(json("asker.connectedComponents('No Such')"), "[]");
}

// The functions' own argument checks, then "null reference" for an object without a component
// and for components without model (a script's own new ComponentScript()).
TEST_F(ComponentScriptClassTest, EveryFunctionChecksItsArgumentsThenItsComponent)
{
    attributeOwner();
    ASSERT_TRUE(context().evaluate("var orphan = new ComponentScript(); var gone = Object.create(ComponentScript.prototype);"));
    const struct {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"c.emitSignal('Out')", "throws: expecting 2 arguments - name, value"},
        {"c.emitSignal(1, 2)", "throws: expecting string as 1st argument"},
        {"c.scene(1)", "throws: expecting 0 arguments"},
        {"c.ui(1)", "throws: expecting 0 arguments"},
        {"c.entity(1)", "throws: expecting 0 arguments"},
        {"c.attribute()", "throws: expecting 1 or 2 arguments - name, value[optional]"},
        {"c.attribute('a', 1, 2)", "throws: expecting 1 or 2 arguments - name, value[optional]"},
        {"c.attribute(1)", "throws: expecting string argument"},
        {"c.attributeNames(1)", "throws: expecting 0 arguments"},
        {"c.attributeType()", "throws: expecting 1 argument - name"},
        {"c.attributeType(1)", "throws: expecting 1 argument - name"},
        {"c.animation()", "throws: expecting 1 argument - name"},
        {"c.animation(1)", "throws: expecting string argument"},
        {"c.enableTouch(5)", "throws: expecting bool argument"},
        {"c.enableTouch(true, 'a')", "throws: expecting 1 bool and 1 number argument"},
        {"c.connectedComponents()", "throws: expecting 1 argument - connection name"},
        {"c.connectedComponents(1)", "throws: expecting string argument"},
        {"c.inputSignals(1)", "throws: expecting 0 arguments"},
        {"c.outputSignals(1)", "throws: expecting 0 arguments"},
        {"c.name(1)", "throws: expecting 0 arguments"},
        {"[ComponentScript.prototype.emitSignal.length, ComponentScript.prototype.animation.length,"
         " ComponentScript.prototype.enableTouch.length, ComponentScript.prototype.attribute.length]",
         "[2,1,0,1]"},
        // No model and no compound.
        {"orphan.name()", "throws: null reference"},
        {"orphan.attribute('Two')", "throws: null reference"},
        {"orphan.attributeNames()", "throws: null reference"},
        {"orphan.attributeType('Two')", "throws: null reference"},
        {"orphan.emitSignal('Out', 1)", "throws: null reference"},
        {"orphan.inputSignals()", "throws: null reference"},
        {"orphan.outputSignals()", "throws: null reference"},
        {"orphan.connectedComponents('Out')", "throws: null reference"},
        {"orphan.scene()", "null"},
        {"orphan.ui()", "null"},
        {"orphan.animation('x')", "null"},
        {"orphan.entity()", "(script stopped)"},
        // No component at all.
        {"gone.scene()", "throws: null reference"},
        {"gone.ui()", "throws: null reference"},
        {"gone.entity()", "throws: null reference"},
        {"gone.enableTouch()", "throws: null reference"},
        {"gone.animation('x')", "throws: null reference"},
        {"gone.name()", "throws: null reference"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(outcome(c.expression), c.expected);
    }
}

// The object of a component that is gone, and orphans after the frame, answer "null reference"
// and never reach freed memory (sanitizer build).
TEST_F(ComponentScriptClassTest, ObjectsOutlivingTheirComponentAnswerNullReference)
{
    JXEntityAssetCc* owner = entity({scriptModel("doomed")});
    ASSERT_TRUE(context().evaluate("var orphans = []; for (var i = 0; i < 1000; ++i) orphans.push(new ComponentScript());"));
    owner->removeComponent(owner->getComponentByName("doomed"));
    owner->updateComponents(1.0f / 60);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(outcome("doomed.attributeNames()"), "throws: null reference");
    EXPECT_EQ(outcome("orphans[999].name()"), "throws: null reference");
    EXPECT_EQ(outcome("orphans[0].scene()"), "throws: null reference");
}

// Objects the start-up scripts make and keep belong to the context that runs them, as objects
// made later do, although that context becomes the application's only once they have run: each
// is its component's wrapper, and once the component is freed at the end of the first frame the
// kept object answers "null reference" instead of reaching the freed component (sanitizer build).
TEST_F(ScriptTest, ComponentScriptsKeptByStartUpScriptsAreCutLooseWithTheirComponents)
{
    usePlayerContext = true;
    useDemoScripts();
    std::ofstream(scriptFolder() / "init.js", std::ios::app) << "\nvar keptByInit = new ComponentScript();\n";
    std::ofstream(scriptFolder() / "Event.js", std::ios::app) << "\nvar keptByEvent = new ComponentScript();\n";
    JXBaseScriptContext& started = makeContext();
    for (const char* name : {"keptByInit", "keptByEvent"}) {
        SCOPED_TRACE(name);
        JSAutoRealm realm(cx(), started.getGlobalObject());
        JS::RootedValue kept(cx());
        ASSERT_TRUE(JS_GetProperty(cx(), started.getGlobalObject(), name, &kept));
        ASSERT_TRUE(kept.isObject());
        const auto* component = JS::GetMaybePtrFromReservedSlot<JXJsObject>(&kept.toObject(), 0);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->getScriptContext(), &started);
        // Without it the component would never clear the object, and the calls below would read
        // the freed component.
        ASSERT_EQ(component->getJsObject(), &kept.toObject());
    }
    fw::AutoreleasePool::getInstance().clear();
    expectOutcomes({
        {"keptByInit.attributeNames()", "throws: null reference"},
        {"keptByInit.scene()", "throws: null reference"},
        {"keptByInit.enableTouch(true)", "throws: null reference"},
        {"keptByEvent.name()", "throws: null reference"},
        {"keptByEvent.ui()", "throws: null reference"},
    });
}

// A component of the scene itself belongs to no entity: "entity" stops the script without a
// message, "scene" gives the scene's object. An asset entity's component finds the entity's screen.
TEST_F(ComponentScriptClassTest, EntityAndSceneOfSceneAndEntityComponents)
{
    auto sceneModel = JXModelScene::create();
    sceneModel->addChild(scriptModel("own"));
    JXScreenScene3D* sceneScreen = JXScreenScene3D::create(sceneModel);
    JXEntityAssetCc* owner = entity({scriptModel("placed")});

    logLines.clear();
    EXPECT_EQ(outcome("own.entity()"), "(script stopped)");
    EXPECT_TRUE(logLines.empty());
    withGlobal("sceneObject", sceneScreen->getJsObject());
    withGlobal("screenObject", screen()->getJsObject());
    withGlobal("entityObject", owner->getJsObject());
    EXPECT_EQ(json("[own.scene() === sceneObject, placed.scene() === screenObject, placed.entity() === entityObject,"
                   " placed.ui()]"),
              "[true,true,true,null]");
    sceneScreen->release();
}

TEST_F(ComponentScriptClassTest, EnableTouchListensAtTheGivenPriority)
{
    entity({scriptModel("toucher")});
    auto* component = componentNamed("toucher");
    const struct {
        const char* call;
        int priority;
        bool swallows;
    } cases[] = {
        {"toucher.enableTouch()", 1, false},
        {"toucher.enableTouch(true)", 1, true},
        {"toucher.enableTouch(true, 3.7)", 3, true},
        {"toucher.enableTouch(false, -2.5)", -2, false},
        {"toucher.enableTouch(5, 'a', {})", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ASSERT_TRUE(context().evaluate(c.call));
        fw::EventListenerTouchOneByOne* listener = component->getTouchListener();
        ASSERT_NE(listener, nullptr);
        EXPECT_EQ(listener->getFixedPriority(), c.priority);
        EXPECT_EQ(listener->isSwallowTouches(), c.swallows);
    }
}

// "animation" names a component of the entity; one whose model is not exactly a 2D-animation
// model gives null. "emitSignal" delivers nothing while the 3D screen is paused.
TEST_F(ComponentScriptClassTest, AnimationByNameAndSignalsWhilePaused)
{
    auto sender = scriptModel("sender");
    addPort(sender, "Out", JXBaseAttribute::kConnectionOutput);
    auto receiver = scriptModel("receiver", "function signal(port, value) { calls.push(port + ' ' + value); }");
    addPort(receiver, "In", JXBaseAttribute::kConnectionInput);
    sender->getAttribute("Out")->connect(receiver->getAttribute("In"));
    entity({sender, receiver});
    EXPECT_EQ(outcome("sender.animation('receiver')"), "null");
    EXPECT_EQ(outcome("sender.animation('No Such')"), "null");
    EXPECT_EQ(outcome("sender.emitSignal('Out', 4)"), "undefined");
    screen()->setPaused(true);
    EXPECT_EQ(outcome("sender.emitSignal('Out', 5)"), "undefined");
    screen()->setPaused(false);
    EXPECT_EQ(json("calls"), R"(["In 4"])");
}

// "animation" of an exact 2D-animation component gives the "Animation" object of the node it
// shows, and null while it shows none.
TEST_F(ComponentScriptClassTest, AnimationGivesTheNodeOfANamedAnimationComponent)
{
    auto frames = JXModelAnimation::create();
    frames->addChild(JXModelObjectImage::create());
    auto shown = JXModelComponentAnimation::create();
    shown->setName("shown");
    shown->getAttribute<JXAttributeAnimation>("Animation")->setValue(frames);
    auto bare = JXModelComponentAnimation::create();
    bare->setName("bare");
    JXEntityAssetCc* owner = entity({scriptModel("asker"), shown, bare});
    auto* component = dynamic_cast<JXComponentAnimation*>(owner->getComponentByName("shown"));
    ASSERT_NE(component, nullptr);
    ASSERT_NE(component->getAnimationObject(), nullptr);
    withGlobal("node", component->getAnimationObject()->getJsObject());
    EXPECT_EQ(json("[asker.animation('shown') === node, node instanceof Animation, asker.animation('bare')]"),
              "[true,true,null]");
}

}  // namespace
