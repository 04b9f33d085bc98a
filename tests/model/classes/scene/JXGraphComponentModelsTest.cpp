// Logic-graph, input and presentation component models: attribute lists and ports, defaults,
// the texts read as numbers, the particle script, the older event key and the group copy.
#include "model/classes/resources/JXModelFileFixture.h"

#include "JXAllModelClasses.h"
#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeInt.h"
#include "JXAttributeKey.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeString.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXModelAsset.h"
#include "JXModelFont.h"
#include "model/fixtures/JXTestModels.h"

#include "base/Crt.h"

#include <msgpack.hpp>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// Adds one helper to the model file fixture, for entries whose msgpack type the test chooses
// itself. ParticleScriptAndEffectPath uses it to offer "script" once as a byte array and once as
// an integer.
class GraphComponentModels : public JXModelFileTest {
protected:
    // A read map holding one key with a value as msgpack-c builds it.
    template <class Value>
    JXMessagePackMap readMapWith(const char* key, const Value& value)
    {
        // The value becomes a msgpack object first, with any storage it needs taken from the zone,
        // so the zone has to outlive the map being written. The round trip then turns the written
        // map into a readable one, the form in which the tests hand maps to unpack().
        JXMessagePackMap map = packing();
        map.putObject(key, msgpack::object(value, zone));
        return roundTrip(map);
    }
};

std::shared_ptr<JXModel> make(const char* className)
{
    // An unregistered name gives an empty factory and so a null model, which lets the caller
    // report the class instead of crashing on an empty function call.
    auto factory = JXModelController::getInstance()->getFactory(className);
    return factory ? factory() : nullptr;
}

// One character per attribute: '-' no port, 'i' input, 'o' output.
std::string ports(const JXModel& model)
{
    std::string result;
    for (const JXBaseAttribute* attribute : model.getAttributes()) {
        // The connection type is used directly as an index, so this holds only while no port,
        // input and output are 0, 1 and 2. The timer gives "-oo-o": "Name" has no port, "Self" and
        // "Timeout" are outputs, "Timer" has none and "Time" is an output.
        result += "-io"[attribute->getConnectionType()];
    }
    return result;
}

// Looks an attribute up by name and class. If there is none, the test is marked as failed but
// carries on with a value-initialised result; decltype does not evaluate its operand, so the null
// pointer is not followed there.
template <class Attribute>
auto graphValueOf(const JXModel& model, const char* name)
{
    auto* attribute = model.getAttribute<Attribute>(name);
    EXPECT_NE(attribute, nullptr) << name;
    return attribute ? attribute->getValue() : decltype(attribute->getValue()){};
}

}  // namespace

// Every class: its class-name text, the factory's default name, its attributes in table order
// after "Name" and "Self", their ports, and the copy's identity.
TEST_F(GraphComponentModels, ClassesAttributesAndPorts)
{
    // The ports text also covers "Name" and "Self", which the attribute list leaves out, so it is
    // two characters longer than the list: the converter has eight names and ten port characters.
    struct Case {
        const char* className;
        const char* defaultName;
        std::vector<std::string> attributes;
        const char* ports;
    };
    // The names are also the keys of the packed sub-maps, so odd spellings such as "Offest" and
    // the single space of the math model have to stay exactly as they are. Order matters too,
    // because the lists are compared element by element.
    const Case cases[] = {
        {"JXModelComponentConverter", "Converter",
         {"inPoint", "inXFloat", "inYFloat", "inZFloat", "outXFloat", "outYFloat", "out3D", "Conversion"}, "-oiiiiooo-"},
        {"JXModelComponentJoystick", "Touch Move", {"X", "Y", "Scale", "Offest", "Control Style"}, "-ooo---"},
        {"JXModelComponentTimer", "Timer", {"Timeout", "Timer", "Time"}, "-oo-o"},
        {"JXModelComponentAnimationCurve", "Animation Curve", {"Out", "3D", "Duration", "Play", "Looped", "Output"},
         "-ooo-i-o"},
        {"JXModelComponentMath", "Math", {"Operators", "A", "B", " "}, "-o-iio"},
        {"JXModelComponentTouch", "Touch", {"Enabled", "Pressed", "Released"}, "-oioo"},
        {"JXModelComponentKeyButton", "Keyboard Button", {"Pressed", "Released", "Button"}, "-ooo-"},
        {"JXModelComponentKeyMove", "Keyboard Move", {"X", "Y", "Key Type"}, "-ooo-"},
        {"JXModelComponentUIButton", "UI Button", {"UI Buttons", "Enabled", "Pressed", "Released"}, "-o-ioo"},
        {"JXModelComponentMouseButton", "Mouse Button", {"Mouse Buttons", "Pressed", "Released"}, "-o-oo"},
        {"JXModelComponentMouseMove", "Mouse Move", {"Position"}, "-oo"},
        {"JXModelComponentMouseScroll", "Mouse Scroll", {"Scroll"}, "-oo"},
        {"JXModelComponentLabel", "Label",
         {"Enabled", "Position", "Rotation", "Scale", "Color", "Horizontal Alignment", "Vertical Alignment", "Text",
          "Font", "3D Mode", "Billboard Mode", "2 Sided", "Depth Order"},
         "-oi------------"},
        {"JXModelComponentSound", "Sound", {"Enable", "Sound", "Volume", "Looped", "Overlapping"}, "-oi----"},
        {"JXModelComponentBillboardIcon", "Billboard Icon", {"Texture", "Position", "Scale"}, "-o---"},
        {"JXModelComponentParticles", "Particles", {"Enabled", "Position", "Scale", "Preset"}, "-oi---"},
        {"JXModelComponentEvent", "Event", {"Game Over", "Menu Jump", "Pause Current World"}, "-oii-"},
        {"JXModelComponentLinker", "Linker", {"Object"}, "-oi"},
        {"JXModelComponentGroup", "", {}, "-o"},
        {"JXModelComponentTriggerBrainEvent", "Trigger Brainevent",
         {"Asset", "Global", "Event", "Ignore Rules", "Enabled"}, "-o----i"},
        {"JXModelComponentGotoEvent", "Goto Event", {"Asset", "Global", "Event", "Ignore Rules", "Enabled"},
         "-o----i"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        std::shared_ptr<JXModel> model = make(c.className);
        // A fatal check, since everything below follows the pointer. It ends the whole test, so
        // the classes after a failing one are not looked at.
        ASSERT_TRUE(model);
        EXPECT_STREQ(model->className(), c.className);
        EXPECT_EQ(model->getName(), c.defaultName);
        std::vector<std::string> expected{"Name", "Self"};
        expected.insert(expected.end(), c.attributes.begin(), c.attributes.end());
        EXPECT_EQ(attributeNames(*model), expected);
        EXPECT_EQ(ports(*model), c.ports);
        EXPECT_TRUE(model->isKindOf(JXModelComponent::staticTypeId()));
        // The type id is compared for equality, not with isKindOf(), so a copy that came out as a
        // base class would fail. The attribute names are compared again because a copy must keep
        // both their number and their order.
        std::shared_ptr<JXModel> copy = model->clone(false, false);
        EXPECT_EQ(copy->typeId(), model->typeId());
        EXPECT_EQ(attributeNames(*copy), expected);
    }
    // The generated halves: the particles' has an identity, the UI button's and group's do not.
    EXPECT_TRUE(JXModelComponentParticles::create()->isKindOf(JXBaseModelComponentParticles::staticTypeId()));
    EXPECT_STREQ(JXBaseModelComponentParticles::staticClassName(), "JXBaseModelComponentParticles");
    // The goto event derives from the trigger event, not the other way round. A check with
    // isKindOf() for the trigger class therefore accepts goto events as well; telling the two
    // apart takes the goto class or the exact type id.
    EXPECT_TRUE(JXModelComponentGotoEvent::create()->isKindOf(JXModelComponentTriggerBrainEvent::staticTypeId()));
    EXPECT_FALSE(JXModelComponentTriggerBrainEvent::create()->isKindOf(JXModelComponentGotoEvent::staticTypeId()));
}

TEST_F(GraphComponentModels, Defaults)
{
    // Timer: exactly "Timer" without variance; within value +- variance otherwise.
    auto timer = JXModelComponentTimer::create();
    // This attribute is of kind 1 and carries a variance beside its value, which is what
    // getRandomizedTimer() draws from.
    auto* time = timer->getAttribute<JXAttributeFloat>("Timer");
    EXPECT_EQ(time->getKind(), 1);
    time->setValue(2.5f);
    // Repeated because a single draw could hit 2.5 by chance. The comparison is exact: with no
    // variance the value must come back without any rounding.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(timer->getRandomizedTimer(), 2.5f);
    }
    time->setValue(2.0f);
    time->setVariableValue(1.0f);
    // With value 2 and variance 1 the draws must lie between 2 - 1 = 1 and 2 + 1 = 3, both ends
    // allowed. The fatal checks stop at the first draw outside instead of reporting hundreds.
    for (int i = 0; i < 500; ++i) {
        const float value = timer->getRandomizedTimer();
        ASSERT_GE(value, 1.0f);
        ASSERT_LE(value, 3.0f);
    }

    auto curve = JXModelComponentAnimationCurve::create();
    EXPECT_EQ(graphValueOf<JXAttributeInt>(*curve, "Duration"), 100);
    // 100 units make 3.3333333 seconds, that is 30 units to the second. The comparison is exact,
    // so the conversion has to round to the float nearest to 10/3.
    EXPECT_EQ(curve->getDurationSeconds(), 3.3333333f);
    const JXBaseAttribute* output = curve->getAttribute("Output");
    ASSERT_NE(output, nullptr);
    // typeid compares the exact dynamic class, where a cast would also accept a subclass. The null
    // check before it is needed, as typeid on a null polymorphic pointer throws.
    EXPECT_EQ(typeid(*output), typeid(JXAttribute));

    // Every bool of the input models is false but the UI button's "Enabled".
    for (const char* className : {"JXModelComponentTouch", "JXModelComponentKeyButton", "JXModelComponentUIButton",
                                  "JXModelComponentMouseButton"}) {
        std::shared_ptr<JXModel> model = make(className);
        for (const JXBaseAttribute* attribute : model->getAttributes()) {
            // The cast picks out the bool attributes, so one added to these classes later is
            // checked too and has to default to false or be named in the exception below.
            if (auto* flag = dynamic_cast<const JXAttributeBool*>(attribute)) {
                const bool on = std::string(className) == "JXModelComponentUIButton" && flag->getName() == "Enabled";
                EXPECT_EQ(flag->getValue(), on) << className << " " << flag->getName();
            }
        }
    }

    auto label = JXModelComponentLabel::create();
    EXPECT_TRUE(graphValueOf<JXAttributeBool>(*label, "3D Mode"));
    EXPECT_FALSE(graphValueOf<JXAttributeBool>(*label, "2 Sided"));
    EXPECT_EQ(label->getScale(), fw::Vec3(1.0f, 1.0f, 1.0f));
    // Colour channels run to 255 although they are floats; opaque white is four times 255, not
    // four times 1.
    EXPECT_EQ(label->getColor(), fw::Color4F(255.0f, 255.0f, 255.0f, 255.0f));
    EXPECT_EQ(graphValueOf<JXAttributeStringList>(*label, "Font"), "");

    auto sound = JXModelComponentSound::create();
    EXPECT_EQ(sound->getVolume(), 1.0f);
    EXPECT_TRUE(sound->isOverlapping());
    sound->getAttribute<JXAttributeFloat>("Volume")->setValue(1.5f);
    // Volume is held between 0 and 1: 1.5 reads back as 1 and -1 as 0. Both are read through
    // getVolume(), the value that callers get.
    EXPECT_EQ(sound->getVolume(), 1.0f);
    sound->getAttribute<JXAttributeFloat>("Volume")->setValue(-1.0f);
    EXPECT_EQ(sound->getVolume(), 0.0f);

    auto icon = JXModelComponentBillboardIcon::create();
    EXPECT_TRUE(icon->getAttribute<JXAttributeSprite>("Texture")->getExcludedFromAtlasState());
    EXPECT_EQ(graphValueOf<JXAttributePoint>(*icon, "Scale"), fw::Vec2(1.0f, 1.0f));

    auto joystick = JXModelComponentJoystick::create();
    EXPECT_EQ(joystick->getScale(), fw::Vec2(1.0f, 1.0f));
    EXPECT_EQ(joystick->getOffset(), fw::Vec2(0.0f, 0.0f));

    auto event = JXModelComponentEvent::create();
    // This default shows up again in EventPauseMigrationAndNavigationKey, where an event loaded
    // without either pause key must still be true.
    EXPECT_TRUE(graphValueOf<JXAttributeBool>(*event, "Pause Current World"));
    EXPECT_EQ(JXModelComponentParticles::create()->getAttribute<JXAttributeFloat>("Scale")->getValue(), 1.0f);
}

// The joystick's offset travels under "Offest" only; the math model's result port is " ".
TEST_F(GraphComponentModels, KeysAsTheDataSpellsThem)
{
    auto joystick = JXModelComponentJoystick::create();
    joystick->getAttribute<JXAttributePoint>("Offest")->setValue(fw::Vec2(3.0f, 4.0f));
    // "Offset" is installed as an extra key because no attribute of the joystick has that name.
    // Its absence from the saved map then says something about the map, not about an unknown key.
    installKeys({joystick.get()}, {"Offset"});
    JXMessagePackMap saved = packed(*joystick);
    JXMessagePackMap offset;
    EXPECT_TRUE(saved.getMap("Offest", offset));
    EXPECT_FALSE(saved.getMap("Offset", offset));
    auto loaded = JXModelComponentJoystick::create();
    // The target is a new joystick whose offset starts at (0, 0), so (3, 4) can only have come out
    // of the map.
    loaded->unpack(saved);
    EXPECT_EQ(loaded->getOffset(), fw::Vec2(3.0f, 4.0f));

    // A sub-map under the correct spelling is not the offset.
    JXMessagePackMap wrong = packing();
    const float point[] = {5.0f, 6.0f};
    // The sub-map holds a "value" of two floats, as a point would, so the outer key is the one
    // thing that keeps it from being taken as the offset.
    JXMessagePackMap value = packing();
    value.putFloatArray("value", point, 2);
    wrong.putMap("Offset", value);
    auto misspelt = JXModelComponentJoystick::create();
    misspelt->unpack(roundTrip(wrong));
    EXPECT_EQ(misspelt->getOffset(), fw::Vec2(0.0f, 0.0f));

    auto math = JXModelComponentMath::create();
    // Lookup compares whole names without trimming: one space finds the port, while the empty name
    // and two spaces find nothing. The fatal check protects the next line, which follows the
    // pointer.
    ASSERT_NE(math->getAttribute(" "), nullptr);
    EXPECT_EQ(math->getAttribute(" ")->getConnectionType(), JXBaseAttribute::kConnectionOutput);
    EXPECT_EQ(math->getAttribute(""), nullptr);
    EXPECT_EQ(math->getAttribute("Result"), nullptr);
    EXPECT_EQ(math->getAttribute("  "), nullptr);
}

// Texts that hold numbers: mouse button, label font and billboard mode, trigger asset.
TEST_F(GraphComponentModels, TextsReadAsNumbers)
{
    auto mouse = JXModelComponentMouseButton::create();
    auto* buttons = mouse->getAttribute<JXAttributeStringList>("Mouse Buttons");
    // Leading blanks are skipped, digits are read up to the first other character, and a text
    // without digits gives 0. Too large a number stops at the largest int; cutting 99999999999 to
    // 32 bits would give 1215752191 instead.
    for (const auto& [text, button] : std::vector<std::pair<std::string, int>>{
             {"1", 1}, {"", 0}, {"left", 0}, {"2x", 2}, {" 3", 3}, {"99999999999", 2147483647}}) {
        buttons->setValue(text);
        EXPECT_EQ(mouse->getMouseButton(), button) << '"' << text << '"';
    }

    auto label = JXModelComponentLabel::create();
    auto* mode = label->getAttribute<JXAttributeStringList>("Billboard Mode");
    // These texts are compared whole, with case and blanks counting, and anything unknown means 0.
    // The trailing blank in "kPlane " is enough to lose the match.
    for (const auto& [text, result] : std::vector<std::pair<std::string, int>>{
             {"", 0}, {"kpoint", 0}, {"kPoint", 1}, {"kPlane", 2}, {"kPlane ", 0}}) {
        mode->setValue(text);
        EXPECT_EQ(label->getBillboardMode(), result) << '"' << text << '"';
    }

    auto* store = JXModelController::getInstance();
    auto font0 = JXModelFont::create();
    font0->setId(0);
    store->addModel(font0);
    auto font12 = JXModelFont::create();
    font12->setId(12);
    store->addModel(font12);
    auto notAFont = JXModelAsset::create();
    notAFont->setId(13);
    store->addModel(notAFont);
    auto* font = label->getAttribute<JXAttributeStringList>("Font");
    // "12abc" reads as 12 and finds that font. "abc" and the empty text read as 0, so they yield
    // the font with id 0, which is why one is stored above. Id 13 exists but belongs to a model
    // that is not a font, and 14 is not stored at all; both give null.
    const std::pair<std::string, std::shared_ptr<JXModelFont>> fonts[] = {
        {"12abc", font12}, {"abc", font0}, {"", font0}, {"13", nullptr}, {"14", nullptr}};
    for (const auto& [text, expected] : fonts) {
        font->setValue(text);
        EXPECT_EQ(label->getFont(), expected) << '"' << text << '"';
    }

    auto trigger = JXModelComponentTriggerBrainEvent::create();
    auto asset = JXModelAsset::create();
    asset->setId(42);
    store->addModel(asset);
    auto* assetText = trigger->getAttribute<JXAttributeStringList>("Asset");
    // Unlike the label's font, a text that reads as 0 or less gives no asset, though a model with
    // id 0 is stored. 4294967338 is 2^32 + 42: cut to 32 bits it would be 42 and wrongly find the
    // asset, so the range has to be checked before narrowing. The twenty-digit text does not fit
    // 64 bits either. Id 12 belongs to the font and is not returned.
    const std::pair<std::string, std::shared_ptr<JXModelAsset>> assets[] = {
        {" 42", asset}, {"+42x", asset}, {"0", nullptr},        {"-3", nullptr},  {"", nullptr},
        {"abc", nullptr}, {"12", nullptr}, {"99999999999999999999", nullptr}, {"4294967338", nullptr}};
    for (const auto& [text, expected] : assets) {
        assetText->setValue(text);
        EXPECT_EQ(trigger->getAsset(), expected) << '"' << text << '"';
    }
    // The asset text still holds the last, unusable entry here, so there is no asset in which an
    // event could be looked up.
    EXPECT_EQ(trigger->getEvent(), nullptr);
}

// A copy binds members by name and exact class; a key code is stored and read back unchanged.
TEST_F(GraphComponentModels, CopiesAndKeyCodes)
{
    auto keyMove = JXModelComponentKeyMove::create();
    keyMove->getAttribute<JXAttributeStringList>("Key Type")->setValue("kArrow");
    EXPECT_EQ(modelCastExact<JXModelComponentKeyMove>(keyMove->clone(false, false))->getKeyType(), "kArrow");

    JXBaseAttribute* keyType = keyMove->getAttribute("Key Type");
    // Removing only detaches the attribute, so the test frees it itself. Its replacement registers
    // with the model through the constructor and has the same name but another class.
    keyMove->removeAttribute(keyType);
    delete keyType;
    (new JXAttributeString("Key Type", keyMove.get()))->setValue("kAll");
    auto copy = modelCastExact<JXModelComponentKeyMove>(keyMove->clone(false, false));
    ASSERT_TRUE(copy);
    // The copy's member finds no attribute of its exact class under "Key Type" and the getter
    // returns an empty text, although "kAll" was copied. The checks after it show that the
    // attribute itself is still there.
    EXPECT_EQ(copy->getKeyType(), "");
    EXPECT_EQ(attributeNames(*copy), attributeNames(*keyMove));
    EXPECT_NE(copy->getAttribute<JXAttributeString>("Key Type"), nullptr);

    // The editor's key codes: the space bar and a code beyond 16 bits (left arrow).
    for (std::int32_t code : {0x20, 0x01000012}) {
        auto keyButton = JXModelComponentKeyButton::create();
        keyButton->getAttribute<JXAttributeKey>("Button")->setValue(code);
        installKeys({keyButton.get()});
        auto loaded = JXModelComponentKeyButton::create();
        loaded->unpack(packed(*keyButton));
        EXPECT_EQ(loaded->getButton(), code);
        EXPECT_EQ(modelCastExact<JXModelComponentKeyButton>(loaded->clone(false, false))->getButton(), code);
    }
}

TEST_F(GraphComponentModels, ParticleScriptAndEffectPath)
{
    auto particles = JXModelComponentParticles::create();
    particles->setId(7);
    EXPECT_EQ(particles->getEffectFilePath(), "data/effects/JXModelComponentParticles_ID7.pu");
    EXPECT_EQ(particles->getScript(), "");

    // Written also when empty, and read back.
    installKeys({particles.get()});
    JXMessagePackMap empty = packed(*particles);
    // Filled beforehand, so that a read which reports success without writing the text would be
    // noticed.
    std::string script = "unchanged";
    EXPECT_TRUE(empty.getString("script", script));
    EXPECT_EQ(script, "");

    particles->setScript("system fire { technique { } }");
    particles->getAttribute<JXAttributeFloat>("Scale")->setValue(2.0f);
    auto loaded = JXModelComponentParticles::create();
    loaded->unpack(packed(*particles));
    EXPECT_EQ(loaded->getScript(), "system fire { technique { } }");
    EXPECT_EQ(loaded->getAttribute<JXAttributeFloat>("Scale")->getValue(), 2.0f);
    // The loaded model was never given an id by hand. It has 7 because the id travels in the
    // packed map, and the path is built from the class name and that id.
    EXPECT_EQ(loaded->getEffectFilePath(), "data/effects/JXModelComponentParticles_ID7.pu");

    // A map without "script" keeps the text; a byte array is read as text; another type throws.
    loaded->unpack(roundTrip(packing()));
    EXPECT_EQ(loaded->getScript(), "system fire { technique { } }");
    // raw_ref stands for msgpack's binary type, not its string type, and takes the length
    // explicitly.
    loaded->unpack(readMapWith("script", msgpack::type::raw_ref("bin", 3)));
    EXPECT_EQ(loaded->getScript(), "bin");
    EXPECT_THROW(loaded->unpack(readMapWith("script", 5)), msgpack::type_error);

    // A clone has its own id, so its own effect file, and starts without a script.
    JXModelController::getInstance()->addModel(particles);
    // The second argument asks for the new id. That id is not fixed, so the expected path is put
    // together from whatever the clone received.
    auto clone = modelCastExact<JXModelComponentParticles>(particles->clone(false, true));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->getScript(), "");
    EXPECT_NE(clone->getId(), 7);
    EXPECT_EQ(clone->getEffectFilePath(),
              "data/effects/JXModelComponentParticles_ID" + std::to_string(clone->getId()) + ".pu");
}

// The older key "Puase Current World" wins over the current one; "jx-nav_" + name is collected
// while "Menu Jump" is linked.
TEST_F(GraphComponentModels, EventPauseMigrationAndNavigationKey)
{
    auto source = JXModelComponentEvent::create();
    installKeys({source.get()}, {"Puase Current World"});
    // Builds the sub-map of a bool attribute. It serves both keys, so the two differ in name and
    // value alone.
    auto older = [this](bool value) {
        JXMessagePackMap sub = packing();
        sub.putBool("value", value);
        return sub;
    };
    struct Case {
        int current;  // -1: absent
        int previous; // -1: absent, 2: a sub-map without "value"
        bool loaded;
    };
    // In {1, 0} and {0, 1} the older key decides against the current one. In {0, 2} the older
    // sub-map has no value, so the current false stands, and in {-1, 2} the default true stands.
    const Case cases[] = {{1, 0, false}, {-1, 0, false}, {-1, -1, true}, {0, 1, true}, {0, 2, false}, {-1, 2, true}};
    for (const Case& c : cases) {
        JXMessagePackMap map = packing();
        if (c.current >= 0) {
            map.putMap("Pause Current World", older(c.current == 1));
        }
        if (c.previous == 2) {
            map.putMap("Puase Current World", packing());
        } else if (c.previous >= 0) {
            map.putMap("Puase Current World", older(c.previous == 1));
        }
        // A new event for each case, so that the default is the starting point and no earlier case
        // shows through.
        auto event = JXModelComponentEvent::create();
        event->unpack(roundTrip(map));
        EXPECT_EQ(event->getAttribute<JXAttributeBool>("Pause Current World")->getValue(), c.loaded)
            << c.current << " " << c.previous;
    }

    auto collect = [](const JXModel& model) {
        // The key set is shared by the whole process. It is emptied first, so that the result
        // holds this model's keys alone, and again afterwards, so that nothing leaks into later
        // collecting; the result is a copy taken in between.
        std::set<std::string>& keys = JXMessagePackMap::keyNameSet();
        keys.clear();
        model.collectKeys();
        std::set<std::string> result = keys;
        keys.clear();
        return result;
    };
    auto event = JXModelComponentEvent::create();
    event->setName("pause menu");
    EXPECT_EQ(collect(*event).count("jx-nav_pause menu"), 0u);
    auto timer = JXModelComponentTimer::create();
    timer->getAttribute("Timeout")->connect(event->getAttribute("Menu Jump"));
    EXPECT_EQ(collect(*event).count("jx-nav_pause menu"), 1u);
    // "Game Over" is linked before "Menu Jump" is released, so the event still has a linked input
    // when the key disappears. It is the link on "Menu Jump" that counts, not just any link.
    timer->getAttribute("Timeout")->connect(event->getAttribute("Game Over"));
    timer->getAttribute("Timeout")->disconnect(event->getAttribute("Menu Jump"));
    EXPECT_EQ(collect(*event).count("jx-nav_pause menu"), 0u);
}

// A deep group copy wires the copies among themselves as the sources were, keeps links to
// components outside the group, and leaves no link between a copy and a source child.
TEST_F(GraphComponentModels, GroupCopies)
{
    auto group = JXModelComponentGroup::create();
    auto first = JXModelComponentTimer::create();
    auto second = JXModelComponentTouch::create();
    auto outside = JXModelComponentTouch::create();
    group->addChild(first);
    group->addChild(second);
    JXBaseAttribute* timeout = first->getAttribute("Timeout");
    // One output with a link inside the group and one leaving it: the copy must redirect the first
    // to the copied touch component and keep the second as it is.
    timeout->connect(second->getAttribute("Enabled"));
    timeout->connect(outside->getAttribute("Enabled"));
    // A link into the group from outside: the copy's input keeps it.
    outside->getAttribute("Pressed")->connect(second->getAttribute("Enabled"));

    auto copy = group->clone(true, false);
    ASSERT_EQ(copy->getChildren().size(), 2u);
    auto firstCopy = copy->getChildren()[0];
    auto secondCopy = copy->getChildren()[1];
    EXPECT_NE(firstCopy, first);
    EXPECT_NE(secondCopy, second);
    JXBaseAttribute* copiedTimeout = firstCopy->getAttribute("Timeout");
    JXBaseAttribute* copiedEnabled = secondCopy->getAttribute("Enabled");
    EXPECT_TRUE(copiedTimeout->isLinkedWith(copiedEnabled));
    EXPECT_FALSE(copiedTimeout->isLinkedWith(second->getAttribute("Enabled")));
    EXPECT_TRUE(copiedTimeout->isLinkedWith(outside->getAttribute("Enabled")));
    // Seen from the input's side. A link left to the source timer would let it drive the copied
    // component as well.
    EXPECT_FALSE(copiedEnabled->isLinkedWith(timeout));
    EXPECT_TRUE(copiedEnabled->isLinkedWith(outside->getAttribute("Pressed")));
    // The source group's wiring is as it was.
    EXPECT_TRUE(timeout->isLinkedWith(second->getAttribute("Enabled")));
    EXPECT_FALSE(second->getAttribute("Enabled")->isLinkedWith(copiedTimeout));
    // Still the two links made above; copying must not add the copied input to the source's
    // output.
    EXPECT_EQ(timeout->getLinks().size(), 2u);

    auto shallow = group->clone(false, false);
    // Without the deep flag the copy holds the very same child objects, not duplicates, so a
    // change to a child shows in both groups.
    EXPECT_EQ(shallow->getChildren(), group->getChildren());
}
