#include "model/classes/resources/JXModelFileFixture.h"

#include <msgpack.hpp>

#include "AttributeDescriptor.h"
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeString.h"
#include "JXModelComponentDelay.h"
#include "JXModelComponentRemove.h"
#include "JXModelComponentScript.h"
#include "JXModelComponentScriptedGenerator.h"
#include "JXModelComponentState.h"
#include "model/fixtures/JXTestModels.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using ScriptStateModels = JXModelFileTest;

AttributeDescriptor declared(const std::string& name, const std::string& className, int connectionType = 0,
                             bool hasVariance = false)
{
    AttributeDescriptor descriptor;
    descriptor.name = name;
    descriptor.className = className;
    descriptor.connectionType = connectionType;
    descriptor.hasVariance = hasVariance;
    return descriptor;
}

// The input and output names of every pair, "-" for an empty slot.
std::vector<std::string> pairNames(const JXModelComponentState& state)
{
    std::vector<std::string> names;
    for (const JXModelComponentState::Pair& pair : state.getStates()) {
        names.push_back((pair.input ? pair.input->getName() : "-") + "/" + (pair.output ? pair.output->getName() : "-"));
    }
    return names;
}

std::vector<std::string> packedStates(const JXMessagePackMap& map)
{
    std::vector<std::string> names;
    EXPECT_TRUE(map.getStringList("states", names));
    return names;
}

}  // namespace

// The default text, the "script" key both ways, and the change report of setScript.
TEST_F(ScriptStateModels, ScriptTextDefaultsAndKeys)
{
    auto script = JXModelComponentScript::create();
    EXPECT_EQ(script->getName(), "Script");
    EXPECT_EQ(script->getScript().size(), 168u);
    EXPECT_EQ(script->getScript(),
              "function init(){\n\n}\n\nfunction start(){\n\n}\n\nfunction update(dt){\n\n}\n\n"
              "function signal(name, value, sender){\n\n}\n\n"
              "function requested(name, arg, sender){\n    return this;\n}\n");
    EXPECT_EQ(attributeNames(*script), (std::vector<std::string>{"Name", "Self"}));
    installKeys({script.get()});

    // Without "script" the text stays; an empty one empties it.
    JXMessagePackMap plain = packing();
    plain.putUInt("id", 7);
    script->unpack(roundTrip(plain));
    EXPECT_EQ(script->getScript(), JXModelComponentScript::kDefaultScript);
    JXMessagePackMap empty = packing();
    empty.putString("script", "");
    script->unpack(roundTrip(empty));
    EXPECT_EQ(script->getScript(), "");

    script->setScript("function init(){ log('x'); }");
    std::string text;
    ASSERT_TRUE(packed(*script).getString("script", text));
    EXPECT_EQ(text, "function init(){ log('x'); }");

    JXMessagePackMap mistyped = packing();
    mistyped.putInt("script", 3);
    EXPECT_THROW(script->unpack(roundTrip(mistyped)), msgpack::type_error);

    // Reported even when the text is the same.
    JXRecordingConsumer consumer;
    script->addConsumer(&consumer);
    script->setScript(script->getScript());
    script->removeConsumer(&consumer);
    EXPECT_EQ(consumer.events, (std::vector<std::string>{"changed"}));
}

// Declared attributes: made from "attributes" before the value pass, once per name, and packed as
// a descriptor of every attribute; the ports get their links back in the connections pass.
TEST_F(ScriptStateModels, ScriptDeclaredAttributesRoundTrip)
{
    auto* store = JXModelController::getInstance();
    auto script = JXModelComponentScript::create();
    auto delay = JXModelComponentDelay::create();
    store->addModel(script);
    store->addModel(delay);
    installKeys({script.get(), delay.get()}, {"Speed", "Hit", "Ghost"});

    // Without "attributes" only "Name" and "Self"; sub-maps of undeclared names are ignored.
    JXMessagePackMap speedValues = packing();
    speedValues.putFloat("value", 2.5f);
    speedValues.putFloat("variableValue", 0.5f);
    JXMessagePackMap undeclared = packing();
    undeclared.putUInt("id", static_cast<std::uint32_t>(script->getId()));
    undeclared.putMap("Speed", speedValues);
    undeclared.putMap("Ghost", speedValues);
    script->unpack(roundTrip(undeclared));
    EXPECT_EQ(attributeNames(*script), (std::vector<std::string>{"Name", "Self"}));

    // Two descriptors of one name make one attribute; a declared float with a variance takes
    // kind 1 and reads value and variance from its sub-map.
    JXMessagePackMap values = packing();
    values.putUInt("id", static_cast<std::uint32_t>(script->getId()));
    values.putObject("attributes", AttributeDescriptor::writeList({declared("Speed", "JXAttributeFloat", 0, true),
                                                                    declared("Hit", "JXAttributeBool", 2),
                                                                    declared("Speed", "JXAttributeBool", 1)},
                                                                   zone));
    values.putMap("Speed", speedValues);
    values.putMap("Ghost", speedValues);
    script->unpack(roundTrip(values));
    EXPECT_EQ(attributeNames(*script), (std::vector<std::string>{"Name", "Self", "Speed", "Hit"}));
    auto* speed = script->getAttribute<JXAttributeFloat>("Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->getKind(), 1);
    EXPECT_EQ(speed->getValue(), 2.5f);
    EXPECT_EQ(speed->getVariableValue(), 0.5f);
    EXPECT_TRUE(speed->isOverridable());
    JXBaseAttribute* hit = script->getAttribute("Hit");
    EXPECT_EQ(hit->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    hit->connect(delay->getIn());

    // Four descriptors: "Name", "Self", then the declared ones.
    const JXMessagePackMap written = packed(*script);
    const std::vector<AttributeDescriptor> descriptors = AttributeDescriptor::readList(*written.findObject("attributes"));
    std::vector<std::string> described;
    for (const AttributeDescriptor& descriptor : descriptors) {
        described.push_back(descriptor.name + ":" + descriptor.className + ":" + std::to_string(descriptor.connectionType));
    }
    EXPECT_EQ(described, (std::vector<std::string>{"Name:JXAttributeString:0", "Self:JXAttribute:2",
                                                   "Speed:JXAttributeFloat:0", "Hit:JXAttributeBool:2"}));
    EXPECT_TRUE(descriptors[2].hasVariance);

    // A new model loaded from both maps makes only the two declared ones, with values and links.
    const JXMessagePackMap links = packed(*script, true);
    store->removeModel(script);
    auto loaded = JXModelComponentScript::create();
    store->addModel(loaded);
    loaded->unpack(written);
    loaded->unpackConnections(links);
    EXPECT_EQ(attributeNames(*loaded), (std::vector<std::string>{"Name", "Self", "Speed", "Hit"}));
    EXPECT_EQ(loaded->getAttribute<JXAttributeFloat>("Speed")->getValue(), 2.5f);
    EXPECT_TRUE(loaded->getAttribute("Hit")->isLinkedWith(delay->getIn()));
    EXPECT_EQ(loaded->getScript(), script->getScript());

    // A clone copies the text and the declared attributes with their marks.
    loaded->setScript("copied");
    auto copy = modelCastExact<JXModelComponentScript>(loaded->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getScript(), "copied");
    EXPECT_EQ(attributeNames(*copy), attributeNames(*loaded));
    EXPECT_TRUE(copy->getAttribute("Speed")->isOverridable());
    EXPECT_EQ(copy->getAttribute("Speed")->getKind(), 1);
}

// Malformed declarations stop the load with the type error; an unknown class makes nothing and
// the rest of the list still loads.
TEST_F(ScriptStateModels, ScriptBadDeclarations)
{
    auto script = JXModelComponentScript::create();
    installKeys({script.get()});
    JXMessagePackMap unknown = packing();
    unknown.putObject("attributes", AttributeDescriptor::writeList({declared("Odd", "JXAttributeNothing"),
                                                                     declared("Count", "JXAttributeInt")},
                                                                    zone));
    script->unpack(roundTrip(unknown));
    EXPECT_EQ(attributeNames(*script), (std::vector<std::string>{"Name", "Self", "Count"}));

    JXMessagePackMap notArray = packing();
    notArray.putInt("attributes", 1);
    EXPECT_THROW(script->unpack(roundTrip(notArray)), msgpack::type_error);
    JXMessagePackMap notMap = packing();
    notMap.putStringArray("attributes", {"Speed"});
    EXPECT_THROW(script->unpack(roundTrip(notMap)), msgpack::type_error);
    // The bad second record is read before the first one makes anything.
    AttributeDescriptor mistyped = declared("Late", "JXAttributeBool");
    msgpack::object list = AttributeDescriptor::writeList({declared("Early", "JXAttributeBool"), mistyped}, zone);
    list.via.array.ptr[1].via.map.ptr[3].val = msgpack::object(std::string_view("yes"));  // "editable"
    JXMessagePackMap badField = packing();
    badField.putObject("attributes", list);
    EXPECT_THROW(script->unpack(roundTrip(badField)), msgpack::type_error);
    EXPECT_FALSE(script->hasAttribute("Early"));
}

TEST_F(ScriptStateModels, ScriptedGeneratorIsAScriptComponent)
{
    auto* store = JXModelController::getInstance();
    auto generator = JXModelComponentScriptedGenerator::create();
    EXPECT_EQ(generator->getName(), "Generator");
    EXPECT_EQ(generator->getScript().size(), 235u);
    EXPECT_EQ(generator->getScript(),
              "function init(){\n\n}\n\nfunction start(){\n\n}\n\n"
              "function attributeChanged(sender, name, value){\n\n}\n\nfunction onEditMode(mode){\n\n}\n\n"
              "function toolIn(){\n\n}\n\nfunction toolOut(){\n\n}\n\nfunction toolEvent(name, value){\n\n}\n"
              "function onDestroy(){\n\n}\n\n");
    EXPECT_TRUE(generator->isKindOf(JXModelComponentScript::staticTypeId()));
    EXPECT_TRUE(generator->isKindOf(JXModelComponent::staticTypeId()));
    EXPECT_FALSE(JXModelComponentScript::create()->isKindOf(JXModelComponentScriptedGenerator::staticTypeId()));

    installKeys({generator.get()});
    JXMessagePackMap plain = packing();
    plain.putUInt("id", 9);
    generator->unpack(roundTrip(plain));
    EXPECT_EQ(generator->getScript(), JXModelComponentScriptedGenerator::kDefaultScript);
    JXMessagePackMap withScript = packing();
    withScript.putString("script", "function toolIn(){}");
    generator->unpack(roundTrip(withScript));
    EXPECT_EQ(generator->getScript(), "function toolIn(){}");

    std::shared_ptr<JXModel> copy = generator->clone(false, false);
    EXPECT_STREQ(copy->className(), "JXModelComponentScriptedGenerator");
    EXPECT_EQ(modelCast<JXModelComponentScript>(copy)->getScript(), "function toolIn(){}");

    store->addModel(generator);
    EXPECT_TRUE(store->getModels<JXModelComponentScript>().empty());
    ASSERT_EQ(store->getModelsKindOf<JXModelComponentScript>().size(), 1u);
    EXPECT_EQ(store->getModelsKindOf<JXModelComponentScript>()[0], generator);
}

// States load as pairs after "Name" and "Self", pack as their input names, start as false
// whatever the data holds, and get their links back in the connections pass.
TEST_F(ScriptStateModels, StatesLoadAsPortPairs)
{
    auto* store = JXModelController::getInstance();
    auto source = JXModelComponentState::create();
    auto delay = JXModelComponentDelay::create();
    store->addModel(source);
    store->addModel(delay);
    installKeys({source.get(), delay.get()}, {"Idle", "O1", "State2", "O2", "Run", "O3"});

    JXMessagePackMap values = packing();
    values.putUInt("id", static_cast<std::uint32_t>(source->getId()));
    values.putStringArray("states", {"Idle", "", "Run"});
    JXMessagePackMap on = packing();
    on.putBool("value", true);
    values.putMap("Idle", on);
    source->unpack(roundTrip(values));
    EXPECT_EQ(attributeNames(*source),
              (std::vector<std::string>{"Name", "Self", "Idle", "O1", "State2", "O2", "Run", "O3"}));
    EXPECT_EQ(pairNames(*source), (std::vector<std::string>{"Idle/O1", "State2/O2", "Run/O3"}));
    auto* idle = source->getAttribute<JXAttributeBool>("Idle");
    EXPECT_FALSE(idle->getValue());
    EXPECT_EQ(idle->getConnectionType(), JXBaseAttribute::kConnectionInput);
    EXPECT_EQ(source->getAttribute("O3")->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_EQ(packedStates(packed(*source)), (std::vector<std::string>{"Idle", "State2", "Run"}));

    // Links of both kinds of port come back: the state's output writes its own, the delay's
    // output those reaching the state's input.
    source->getAttribute("O1")->connect(delay->getIn());
    delay->getOut()->connect(idle);
    const JXMessagePackMap written = packed(*source);
    const JXMessagePackMap links = packed(*source, true);
    const JXMessagePackMap delayLinks = packed(*delay, true);
    store->removeModel(source);
    auto loaded = JXModelComponentState::create();
    store->addModel(loaded);
    loaded->setId(source->getId());
    loaded->unpack(written);
    delay->getOut()->disconnectAll();
    loaded->unpackConnections(links);
    delay->unpackConnections(delayLinks);
    EXPECT_TRUE(loaded->getAttribute("O1")->isLinkedWith(delay->getIn()));
    EXPECT_TRUE(loaded->getAttribute("Idle")->isLinkedWith(delay->getOut()));

    // Removing an output drops its pair; the input stays an attribute.
    JXBaseAttribute* second = loaded->getAttribute("O2");
    loaded->removeAttribute(second);
    delete second;
    EXPECT_EQ(pairNames(*loaded), (std::vector<std::string>{"Idle/O1", "Run/O3"}));
    EXPECT_TRUE(loaded->hasAttribute("State2"));

    JXMessagePackMap mistyped = packing();
    mistyped.putObject("states", msgpack::object(std::vector<int>{1}, zone));
    EXPECT_THROW(loaded->unpack(roundTrip(mistyped)), msgpack::type_error);
}

// A state name taken by an earlier attribute, or taking the output name of its own or a later
// pair, adds nothing and logs one line; the load goes on.
TEST_F(ScriptStateModels, StateNameClashesAreSkipped)
{
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string> pairs;
        std::size_t skipped;
    };
    const Case cases[] = {
        {{"O1", "A"}, {"A/O1"}, 1},
        {{"Self", "Idle", "Idle"}, {"Idle/O1"}, 2},
        {{"", "State1", "Run"}, {"State1/O1", "Run/O2"}, 1},
        {{"O2", "A", "B"}, {"O2/O1"}, 2},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.names.front());
        logLines.clear();
        auto state = JXModelComponentState::create();
        for (const std::string& name : item.names) {
            EXPECT_NO_THROW(state->addState(name));
        }
        EXPECT_EQ(pairNames(*state), item.pairs);
        EXPECT_EQ(logLines.size(), item.skipped);
    }
    EXPECT_TRUE(logged("[JXModelComponentState] state \"A\" skipped"));
    EXPECT_EQ(JXModelComponentState::create()->addState("Self"), JXModelComponentState::Pair{});
}

// Ports that arrive by another road fill the pairs' empty slots or open pairs of their own; pack
// leaves out a pair without an input and a clone keeps only complete pairs, re-paired by name.
TEST_F(ScriptStateModels, StatePairsFollowAddedPortsAndCopies)
{
    auto state = JXModelComponentState::create();
    state->addState("Idle");
    state->addState("Run");
    auto addPort = [&state](const std::string& name, int type) {
        auto* port = new JXAttributeBool(name, nullptr);
        port->setConnectionType(type, true);
        state->addAttribute(port);
        return port;
    };
    addPort("Extra Out", JXBaseAttribute::kConnectionOutput);
    EXPECT_EQ(pairNames(*state), (std::vector<std::string>{"Idle/O1", "Run/O2", "-/Extra Out"}));
    addPort("Extra", JXBaseAttribute::kConnectionInput);
    EXPECT_EQ(pairNames(*state), (std::vector<std::string>{"Idle/O1", "Run/O2", "Extra/Extra Out"}));
    addPort("Lonely", JXBaseAttribute::kConnectionInput);
    new JXAttributeBool("Plain", state.get());  // not a port: no pair
    EXPECT_EQ(pairNames(*state), (std::vector<std::string>{"Idle/O1", "Run/O2", "Extra/Extra Out", "Lonely/-"}));

    // An input placed before every port opens a pair at the front; a removed output takes its
    // pair along, and a new output fills the first empty output slot.
    auto* first = new JXAttributeBool("First", nullptr);
    first->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    state->addAttribute(first, 2);
    EXPECT_EQ(pairNames(*state),
              (std::vector<std::string>{"First/-", "Idle/O1", "Run/O2", "Extra/Extra Out", "Lonely/-"}));
    JXBaseAttribute* orphan = state->getAttribute("O1");
    state->removeAttribute(orphan);
    delete orphan;
    EXPECT_EQ(pairNames(*state), (std::vector<std::string>{"First/-", "Run/O2", "Extra/Extra Out", "Lonely/-"}));
    EXPECT_TRUE(state->hasAttribute("Idle"));
    addPort("O1", JXBaseAttribute::kConnectionOutput);
    EXPECT_EQ(pairNames(*state), (std::vector<std::string>{"First/O1", "Run/O2", "Extra/Extra Out", "Lonely/-"}));
    state->addAttribute(first);  // already there: nothing changes
    EXPECT_EQ(state->getStates().size(), 4u);

    auto copy = modelCastExact<JXModelComponentState>(state->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(pairNames(*copy), (std::vector<std::string>{"First/O1", "Run/O2", "Extra/Extra Out"}));
    EXPECT_EQ(copy->getStates()[0].input, copy->getAttribute("First"));
    EXPECT_EQ(copy->getStates()[0].output, copy->getAttribute("O1"));

    auto partial = JXModelComponentState::create();
    partial->addState("Idle");
    auto* output = new JXAttributeBool("Out Only", nullptr);
    output->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    partial->addAttribute(output);
    EXPECT_EQ(pairNames(*partial), (std::vector<std::string>{"Idle/O1", "-/Out Only"}));
    installKeys({partial.get()});
    EXPECT_EQ(packedStates(packed(*partial)), (std::vector<std::string>{"Idle"}));
    EXPECT_EQ(pairNames(*modelCastExact<JXModelComponentState>(partial->clone(false, false))),
              (std::vector<std::string>{"Idle/O1"}));
}

TEST_F(ScriptStateModels, DelayAndRemoveDefaults)
{
    auto delay = JXModelComponentDelay::create();
    EXPECT_EQ(delay->getName(), "Delay");
    EXPECT_EQ(attributeNames(*delay), (std::vector<std::string>{"Name", "Self", "Delay", "In", "Reset", "Out"}));
    EXPECT_FLOAT_EQ(delay->getDelay(), 0.5f);
    std::vector<std::string> outputs;
    for (const JXBaseAttribute* attribute : delay->getAttributes()) {
        EXPECT_TRUE(attribute->getLinks().empty());
        EXPECT_EQ(attribute->getKind(), 0);
        if (attribute != delay->getSelfPort() && attribute->getConnectionType() == JXBaseAttribute::kConnectionOutput) {
            outputs.push_back(attribute->getName());
        }
    }
    EXPECT_EQ(outputs, (std::vector<std::string>{"Out"}));
    EXPECT_EQ(delay->getIn()->getConnectionType(), JXBaseAttribute::kConnectionInput);
    EXPECT_EQ(delay->getReset()->getConnectionType(), JXBaseAttribute::kConnectionInput);

    delay->getAttribute<JXAttributeFloat>("Delay")->setValue(2.0f);
    auto copy = modelCastExact<JXModelComponentDelay>(delay->clone(false, false));
    EXPECT_FLOAT_EQ(copy->getDelay(), 2.0f);
    EXPECT_EQ(copy->getOut(), copy->getAttribute("Out"));

    auto remove = JXModelComponentRemove::create();
    EXPECT_EQ(remove->getName(), "Remove");
    EXPECT_EQ(attributeNames(*remove), (std::vector<std::string>{"Name", "Self", "Enabled"}));
    EXPECT_EQ(remove->getEnabled()->getConnectionType(), JXBaseAttribute::kConnectionInput);
    EXPECT_FALSE(remove->getEnabled()->getValue());
}
