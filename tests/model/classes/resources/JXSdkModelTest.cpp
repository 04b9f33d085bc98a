/*
 * Tests how an SDK model lists, packs, unpacks and copies its attributes. Each test builds a
 * model, fills in or hand-writes a MessagePack map, unpacks it and compares attribute values. Keys
 * must be installed before a model is packed or a map is read, so installKeys runs ahead of both.
 */
#include "JXModelFileFixture.h"

#include <msgpack.hpp>

#include "JXAttributeString.h"
#include "JXAttributeStringMap.h"
#include "JXModelSdk.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

class SdkModel : public JXModelFileTest {
protected:
    static JXAttributeStringMap& fieldMap(const std::shared_ptr<JXModelSdk>& sdk)
    {
        return *sdk->getAttribute<JXAttributeStringMap>("FieldMap");
    }
};

}  // namespace

TEST_F(SdkModel, AttributesInOrder)
{
    auto sdk = JXModelSdk::create();
    std::vector<std::string> names;
    for (const JXBaseAttribute* attribute : sdk->getAttributes()) {
        names.push_back(attribute->getName());
    }
    // Comparing the whole vector pins order as well as content: an added, dropped or moved
    // attribute fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "GroupId", "SdkId", "Platform", "SupportedFormats",
                                               "ResourceStrings", "PrivacyPolicyUrl", "FieldMap", "IntegratorArgMap"}));
    EXPECT_NE(sdk->getAttribute<JXAttributeStringMap>("IntegratorArgMap"), nullptr);
    EXPECT_NE(sdk->getAttribute<JXAttributeString>("PrivacyPolicyUrl"), nullptr);
}

TEST_F(SdkModel, StringMapsRoundTripAndCopy)
{
    auto sdk = JXModelSdk::create();
    sdk->getAttribute<JXAttributeString>("GroupId")->setValue("ads");
    // Three entries, one with a space in its value; the size checks of 3 further down rely on this
    // count.
    fieldMap(sdk).setValue({{"appKey", "k-123"}, {"zone", "banner main"}, {"", "empty key"}});
    installKeys({sdk.get()});
    JXMessagePackMap map = packed(*sdk);

    // A fresh model is used, so the values compared below can only have come from the map.
    auto loaded = JXModelSdk::create();
    loaded->unpack(map);
    EXPECT_EQ(fieldMap(loaded).getValue(), fieldMap(sdk).getValue());
    EXPECT_EQ(loaded->getAttribute<JXAttributeString>("GroupId")->getValue(), "ads");

    // An empty map is written as an empty MessagePack map.
    JXMessagePackMap integrator;
    ASSERT_TRUE(map.getMap("IntegratorArgMap", integrator));
    const msgpack::object* empty = integrator.findObject("value");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->type, msgpack::type::MAP);
    EXPECT_EQ(empty->via.map.size, 0u);

    // A sub-map without "value" keeps the entries.
    JXMessagePackMap withoutValue = packing();
    JXMessagePackMap base = packing();
    // Only the override flag is written, so the unpack must set it while leaving the three loaded
    // entries in place.
    base.putBool("overridden", true);
    withoutValue.putUInt("id", 1);
    withoutValue.putMap("FieldMap", base);
    loaded->unpack(roundTrip(withoutValue));
    EXPECT_EQ(fieldMap(loaded).getValue().size(), 3u);
    EXPECT_TRUE(fieldMap(loaded).isOverridden());

    // Copies take the entries over, entry by entry.
    auto copy = modelCastExact<JXModelSdk>(sdk->clone(false, false));
    EXPECT_EQ(fieldMap(copy).getValue(), fieldMap(sdk).getValue());
    // Emptying the source shows that the copy holds its own entries: it still has 3.
    fieldMap(sdk).setValue({});
    EXPECT_EQ(fieldMap(copy).getValue().size(), 3u);
}

TEST_F(SdkModel, MistypedFieldMapRaisesTheTypeError)
{
    auto sdk = JXModelSdk::create();
    installKeys({sdk.get()});
    JXMessagePackMap map = packing();
    JXMessagePackMap field = packing();
    // The value is a map as expected, but its entry holds the integer 7 where text is required.
    // The conversion must throw and not turn it into "7".
    field.putObject("value", msgpack::object(std::map<std::string, int>{{"appKey", 7}}, zone));
    map.putUInt("id", 1);
    map.putMap("FieldMap", field);
    EXPECT_THROW(sdk->unpack(roundTrip(map)), msgpack::type_error);
}
