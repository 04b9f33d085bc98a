/*
 * Checks that key/value maps survive the trip to MessagePack bytes and back, and that reads of
 * absent, mistyped or oddly ordered data behave predictably. Most tests build a map in a zone, or
 * a msgpack object by hand, and send it through the fixture's roundTrip, which writes it, reads it
 * and rebuilds a map. Names become integer ids through the shared key table, so the fixture fills
 * that table before each test and empties it afterwards. The last tests skip names and work on the
 * ids, including a map that is refilled several times.
 */
#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "JXKeyTable.h"
#include "JXMessagePackMap.h"
#include "JXMessagePackReader.h"
#include "JXMessagePackWriter.h"

namespace {

// The position in this list becomes the key id: "value" is 0 and "stops" is 15. The last test uses
// those two numbers directly, so new names belong at the end.
const char* const kKeys[] = {"value", "variableValue", "isEmpty", "animations", "state", "animation",
                             "points", "preset", "id", "Class Name", "children", "text", "names",
                             "color", "nested", "stops"};

// Holds the zones and the byte buffer as members so that maps returned by the helpers can still be
// read in the test body. GoogleTest builds a new fixture for each test, so none of this carries
// over.
class MessagePackMap : public ::testing::Test {
protected:
    void SetUp() override {
        JXKeyTable::NameTable table;
        int32_t id = 0;
        for (const char* key : kKeys) {
            table.emplace(key, id++);
        }
        JXKeyTable::replace(table);
    }
    // Runs after a failed ASSERT too, so neither the table nor the collecting flag leaks into the
    // next test.
    void TearDown() override {
        JXKeyTable::replace({});
        JXKeyTable::setCollectingKeys(false);
    }

    // A reading map over {key id of name: object}, as the loader gets it from a file.
    JXMessagePackMap readMap(const char* name, const msgpack::object& value) {
        // The returned map comes from the bytes, not from value, so arrays that value points to
        // need to live just until this call returns.
        JXMessagePackMap map(zone);
        map.putObject(name, value);
        return roundTrip(map);
    }

    // Packs the map to bytes and reads it back, as a data file would deliver it.
    JXMessagePackMap roundTrip(const JXMessagePackMap& map) {
        msgpack::sbuffer buffer;
        JXMessagePackWriter(buffer).write(JXMessagePackMap::toObject(map, zone));
        // Kept in a member because objects in the returned map may point into these bytes. The
        // next roundTrip overwrites them, so finish with text or binary data from one map before
        // reading another.
        bytes.assign(buffer.data(), buffer.data() + buffer.size());
        JXMessagePackReader reader(bytes.data(), bytes.size(), readZone);
        JXMessagePackMap result = JXMessagePackMap::fromObject(reader.next());
        // The map must have used up the whole buffer; leftover bytes would mean that writer and
        // reader disagree about its length.
        EXPECT_TRUE(reader.atEnd());
        return result;
    }

    msgpack::zone zone;
    msgpack::zone readZone;
    std::vector<char> bytes;
};

}  // namespace

TEST_F(MessagePackMap, PutWithoutZoneIsALogicError) {
    // A map built without a zone has nowhere to store values. Puts and getZone throw, while
    // isEmpty still works and shows that the failed puts left no entry.
    JXMessagePackMap map;
    try {
        map.putInt("value", 1);
        FAIL() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Zone not set");
    }
    EXPECT_THROW(map.putString("text", "x"), std::logic_error);
    EXPECT_THROW(map.getZone(), std::logic_error);
    EXPECT_TRUE(map.isEmpty());
}

TEST_F(MessagePackMap, PutOfUnknownKeyRaisesTheKeyTableError) {
    JXMessagePackMap map(zone);
    // The name is looked up before anything is stored, so the map stays empty. Reads differ: a get
    // with an unknown name returns false instead of throwing.
    EXPECT_THROW(map.putInt("Unknown", 1), std::runtime_error);
    EXPECT_TRUE(map.isEmpty());
}

TEST_F(MessagePackMap, PutsWriteTheDataFileTypes) {
    JXMessagePackMap map(zone);
    map.putInt("value", -1);
    map.putInt("variableValue", 5);
    map.putFloat("isEmpty", 1.5f);
    map.putDouble("points", 2.5);
    map.putUInt("id", 4294967295u);
    // Looks at the stored object directly, without a trip through bytes. The result of findObject
    // is dereferenced unchecked, so ask just for keys that were put above.
    const auto type = [&map](const char* key) { return map.findObject(key)->type; };
    EXPECT_EQ(type("value"), msgpack::type::NEGATIVE_INTEGER);
    EXPECT_EQ(type("variableValue"), msgpack::type::POSITIVE_INTEGER);
    EXPECT_EQ(type("isEmpty"), msgpack::type::FLOAT32);
    EXPECT_EQ(type("points"), msgpack::type::FLOAT64);
    EXPECT_EQ(type("id"), msgpack::type::POSITIVE_INTEGER);
}

TEST_F(MessagePackMap, EveryValueKindSurvivesBytes) {
    JXMessagePackMap nested(zone);
    nested.putBool("value", true);
    JXMessagePackMap stop(zone);
    stop.putFloat("value", 0.25f);
    const float color[4] = {255.0f, 128.0f, 0.0f, 255.0f};

    JXMessagePackMap map(zone);
    {
        // Values put from temporaries must be copied into the zone.
        std::string text = "Hello, world";
        map.putString("text", text);
        text.assign(text.size(), '?');
    }
    // Smallest int32. It is spelled as a subtraction because 2147483648 does not fit an int, so
    // negating that literal would not have type int.
    map.putInt("value", -2147483647 - 1);
    map.putUInt("id", 4294967295u);
    map.putFloat("variableValue", 0.1f);
    // Compared exactly below. 0.1 passed through a float would come back as a different double, so
    // this shows that the value keeps its double precision.
    map.putDouble("preset", 0.1);
    map.putBool("isEmpty", true);
    map.putStringMap("names", {{"en", "Play"}, {"de", "Spielen"}});
    map.putFloatArray("color", color, 4);
    map.putUIntArray("children", {7, 4294967295u, 0});
    map.putMap("nested", nested);
    map.putMapArray("stops", {stop, stop});

    const JXMessagePackMap read = roundTrip(map);
    // One entry for each of the eleven puts above; the keys are all different, so none replaces
    // another.
    EXPECT_EQ(read.getEntries().size(), 11u);
    std::string text;
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    JXMessagePackMap::StringMap names;
    float readColor[4] = {};
    std::vector<uint32_t> children;
    JXMessagePackMap readNested;
    std::vector<JXMessagePackMap> stops;
    // ASSERT stops the test at the first missing value, so the comparisons below never run on the
    // start values.
    ASSERT_TRUE(read.getString("text", text));
    ASSERT_TRUE(read.getInt("value", i));
    ASSERT_TRUE(read.getUInt("id", u));
    ASSERT_TRUE(read.getFloat("variableValue", f));
    ASSERT_TRUE(read.getDouble("preset", d));
    ASSERT_TRUE(read.getBool("isEmpty", b));
    ASSERT_TRUE(read.getStringMap("names", names));
    ASSERT_TRUE(read.getFloatArray("color", readColor, 4));
    ASSERT_TRUE(read.getUIntArray("children", children));
    ASSERT_TRUE(read.getMap("nested", readNested));
    ASSERT_TRUE(read.getMapArray("stops", stops));
    EXPECT_EQ(text, "Hello, world");
    EXPECT_EQ(i, -2147483647 - 1);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(f, 0.1f);
    EXPECT_EQ(d, 0.1);
    EXPECT_TRUE(b);
    EXPECT_EQ(names, (JXMessagePackMap::StringMap{{"en", "Play"}, {"de", "Spielen"}}));
    EXPECT_EQ(std::vector<float>(readColor, readColor + 4), std::vector<float>(color, color + 4));
    EXPECT_EQ(children, (std::vector<uint32_t>{7, 4294967295u, 0}));
    bool nestedValue = false;
    EXPECT_TRUE(readNested.getBool("value", nestedValue));
    EXPECT_TRUE(nestedValue);
    ASSERT_EQ(stops.size(), 2u);
    // f still holds 0.1f from the read above, so 0.25 can only have come from the second stop.
    EXPECT_TRUE(stops[1].getFloat("value", f));
    EXPECT_EQ(f, 0.25f);
}

TEST_F(MessagePackMap, NumbersConvertWhereTheFormAllows) {
    float f = 0;
    double d = 0;
    int32_t i = 0;
    uint32_t u = 0;
    float pair[2] = {};
    EXPECT_TRUE(readMap("value", msgpack::object(-3)).getFloat("value", f));
    EXPECT_EQ(f, -3.0f);
    EXPECT_TRUE(readMap("value", msgpack::object(1.5f)).getDouble("value", d));
    EXPECT_EQ(d, 1.5);
    // 2147483647 is the largest int32 and still fits, although it was stored from an unsigned
    // value. One more, 2147483648, is read as unsigned below and is refused as an int in the next
    // test.
    EXPECT_TRUE(readMap("value", msgpack::object(2147483647u)).getInt("value", i));
    EXPECT_EQ(i, 2147483647);
    EXPECT_TRUE(readMap("value", msgpack::object(2147483648u)).getUInt("value", u));
    EXPECT_EQ(u, 2147483648u);

    // An integer and a double in one array: each element is converted to float separately, so the
    // elements need not share a type.
    msgpack::object items[2] = {msgpack::object(3), msgpack::object(4.5)};
    msgpack::object array;
    array.type = msgpack::type::ARRAY;
    array.via.array = {2, items};
    EXPECT_TRUE(readMap("value", array).getFloatArray("value", pair, 2));
    EXPECT_EQ(pair[0], 3.0f);
    EXPECT_EQ(pair[1], 4.5f);
}

TEST_F(MessagePackMap, WrongTypeLengthOrRangeRaisesTheTypeError) {
    msgpack::object three[3] = {msgpack::object(1), msgpack::object(2), msgpack::object(3)};
    msgpack::object array3;
    array3.type = msgpack::type::ARRAY;
    array3.via.array = {3, three};
    msgpack::object text(std::string_view("x"), zone);
    // A good number before a bad one: nothing may be written.
    msgpack::object numberThenText[2] = {msgpack::object(1), text};
    msgpack::object lateBadPair;
    lateBadPair.type = msgpack::type::ARRAY;
    lateBadPair.via.array = {2, numberThenText};
    msgpack::object badMapKey;
    // An ordinary pair except that its key is a text, where these maps need an integer id.
    msgpack::object_kv pair{text, msgpack::object(1)};
    badMapKey.type = msgpack::type::MAP;
    badMapKey.via.map = {1, &pair};

    // One stored value and the getter that must refuse it. The getters write to the variables
    // below through references, so one set of outputs serves all cases.
    struct Case {
        const char* label;
        msgpack::object stored;
        std::function<void(const JXMessagePackMap&)> get;
    };
    // Start values that no successful read in the table would leave behind, so that a partial
    // write shows up in the checks after the loop.
    int32_t i = 7;
    uint32_t u = 7;
    bool b = false;
    float f = 7;
    std::string s = "untouched";
    float pair2[2] = {7, 7};
    std::vector<uint32_t> ids{7};
    JXMessagePackMap nested;
    const Case cases[] = {
        {"int above int32", msgpack::object(2147483648u), [&](auto& m) { m.getInt("value", i); }},
        {"int below int32", msgpack::object(int64_t{-2147483649LL}), [&](auto& m) { m.getInt("value", i); }},
        {"uint negative", msgpack::object(-1), [&](auto& m) { m.getUInt("value", u); }},
        {"uint above 2^32", msgpack::object(uint64_t{4294967296ULL}), [&](auto& m) { m.getUInt("value", u); }},
        {"bool from int", msgpack::object(1), [&](auto& m) { m.getBool("value", b); }},
        {"int from float", msgpack::object(1.5f), [&](auto& m) { m.getInt("value", i); }},
        {"float from text", text, [&](auto& m) { m.getFloat("value", f); }},
        {"text from int", msgpack::object(1), [&](auto& m) { m.getString("value", s); }},
        {"array of 3 for 2", array3, [&](auto& m) { m.getFloatArray("value", pair2, 2); }},
        {"array from int", msgpack::object(1), [&](auto& m) { m.getFloatArray("value", pair2, 2); }},
        {"array with a text second", lateBadPair, [&](auto& m) { m.getFloatArray("value", pair2, 2); }},
        {"ids from int", msgpack::object(1), [&](auto& m) { m.getUIntArray("value", ids); }},
        {"map from nil", msgpack::object(), [&](auto& m) { m.getMap("value", nested); }},
        {"map with text key", badMapKey, [&](auto& m) { m.getMap("value", nested); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Stands outside EXPECT_THROW, so reading the outer map has to succeed. In the text key
        // case the error must come from getMap, when the nested map is looked at.
        const JXMessagePackMap map = readMap("value", c.stored);
        EXPECT_THROW(c.get(map), msgpack::type_error);
    }
    EXPECT_EQ(i, 7);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(s, "untouched");
    // Guards against writing while checking: in the case with a text second, the valid first
    // element 1 would have replaced this 7 if elements were stored one by one.
    EXPECT_EQ(pair2[0], 7.0f);
    EXPECT_EQ(ids, std::vector<uint32_t>{7});
}

TEST_F(MessagePackMap, AbsentKeyLeavesTheOutputUntouched) {
    JXMessagePackMap map(zone);
    map.putInt("value", 1);
    // "preset" is a known name without an entry, "Unknown" has no key id at all.
    for (const char* key : {"preset", "Unknown"}) {
        // Both kinds of absence must give the same result: false, no exception and an unchanged
        // output, so callers can preset defaults and ignore the return value.
        SCOPED_TRACE(key);
        int32_t i = 9;
        float f = 9;
        std::string s = "keep";
        float color[4] = {9, 9, 9, 9};
        JXAnimationMap curves;
        EXPECT_FALSE(map.getInt(key, i));
        EXPECT_FALSE(map.getFloat(key, f));
        EXPECT_FALSE(map.getString(key, s));
        EXPECT_FALSE(map.getFloatArray(key, color, 4));
        EXPECT_FALSE(map.getAnimations(key, curves));
        EXPECT_EQ(i, 9);
        EXPECT_EQ(f, 9.0f);
        EXPECT_EQ(s, "keep");
        EXPECT_EQ(color[3], 9.0f);
        EXPECT_TRUE(curves.empty());
    }
}

TEST_F(MessagePackMap, StoredKeyMinusOneIsNotReachedByUnknownNames) {
    // 4294967295 is the pattern of id -1, which findKeyId gives every unknown name.
    msgpack::object_kv pair{msgpack::object(4294967295u), msgpack::object(5)};
    msgpack::object object;
    object.type = msgpack::type::MAP;
    object.via.map = {1, &pair};
    const JXMessagePackMap map = JXMessagePackMap::fromObject(object);
    // The entry itself is kept. The false below therefore comes from the name lookup, not from a
    // dropped pair.
    EXPECT_FALSE(map.isEmpty());
    int32_t i = 0;
    EXPECT_FALSE(map.getInt("Unknown", i));
    EXPECT_EQ(i, 0);
}

TEST_F(MessagePackMap, EmptyMapConvertsToAnEmptyMapObject) {
    const msgpack::object object = JXMessagePackMap::toObject(JXMessagePackMap(zone), zone);
    // An empty map has to stay a map of size 0. Nil would not do, as getMap raises a type error
    // for it.
    EXPECT_EQ(object.type, msgpack::type::MAP);
    EXPECT_EQ(object.via.map.size, 0u);
}

// Lists of texts (the output names of random nodes): strings and byte arrays are taken, anything
// else raises the type error and leaves the list as it was.
TEST_F(MessagePackMap, StringListReadsTextsAndByteArrays) {
    std::vector<std::string> list{"kept"};
    EXPECT_FALSE(JXMessagePackMap(zone).getStringList("names", list));
    // Here the map does hold an entry, but the name has no id, so the entry is not found and the
    // list stays as it was.
    EXPECT_FALSE(readMap("names", msgpack::object(1, zone)).getStringList("Not In The Table", list));
    EXPECT_EQ(list, std::vector<std::string>{"kept"});

    msgpack::object array;
    array.type = msgpack::type::ARRAY;
    msgpack::object elements[2];
    elements[0] = msgpack::object(std::string_view("Out 4"), zone);
    // There is no terminating zero, so the reader has to take the length, 5, from the object.
    const char bytesOfText[] = {'E', 'x', 't', 'r', 'a'};
    elements[1].type = msgpack::type::BIN;
    elements[1].via.bin.ptr = bytesOfText;
    elements[1].via.bin.size = sizeof bytesOfText;
    array.via.array.ptr = elements;
    array.via.array.size = 2;
    ASSERT_TRUE(readMap("names", array).getStringList("names", list));
    // "kept" is gone: a successful read replaces the list instead of adding to it.
    EXPECT_EQ(list, (std::vector<std::string>{"Out 4", "Extra"}));

    // An empty array counts as found. It returns true and clears the list, unlike an absent key,
    // which returns false and leaves it alone.
    ASSERT_TRUE(readMap("names", msgpack::object(std::vector<std::string>{}, zone)).getStringList("names", list));
    EXPECT_TRUE(list.empty());

    list = {"kept"};
    EXPECT_THROW(readMap("names", msgpack::object(std::vector<int>{1, 2}, zone)).getStringList("names", list),
                 msgpack::type_error);
    // A single text is not taken as a list of one.
    EXPECT_THROW(readMap("names", msgpack::object(std::string_view("Out 4"), zone)).getStringList("names", list),
                 msgpack::type_error);
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
}

TEST_F(MessagePackMap, CollectingKeysRecordsNamesAndWritesNothing) {
    // The name set is shared by all maps, so it is cleared before the test, and again at the end,
    // to keep the comparison exact.
    JXMessagePackMap::keyNameSet().clear();
    JXKeyTable::setCollectingKeys(true);
    JXMessagePackMap map(zone);
    map.putInt("value", 1);
    // While names are being collected, a name outside the table is recorded instead of raising the
    // key table error.
    map.putString("Not In The Table", "x");
    JXKeyTable::setCollectingKeys(false);
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(JXMessagePackMap::keyNameSet(), (std::set<std::string>{"Not In The Table", "value"}));
    JXMessagePackMap::keyNameSet().clear();
}

TEST(MessagePackReader, ReadsBackToBackObjectsAndRejectsBadData) {
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, std::map<int, int>{{1, 2}});
    msgpack::pack(buffer, std::map<int, int>{{3, 4}, {5, 6}});
    msgpack::zone zone;
    {
        JXMessagePackReader reader(buffer.data(), buffer.size(), zone);
        EXPECT_EQ(reader.next().via.map.size, 1u);
        EXPECT_EQ(reader.next().via.map.size, 2u);
        EXPECT_TRUE(reader.atEnd());
    }
    {
        // The two maps take 3 and 5 bytes. With 7 of the 8 bytes the first still reads and the
        // second lacks its last value.
        JXMessagePackReader reader(buffer.data(), buffer.size() - 1, zone);
        reader.next();
        EXPECT_THROW(reader.next(), msgpack::insufficient_bytes);
    }
    // Input that must be refused although its headers promise more than follows. In the last one
    // each 0x91 opens an array of one element, and the innermost has no element.
    const std::vector<std::string> bad = {
        std::string("\xc1", 1),                      // never-used byte
        std::string("\xdd\xff\xff\xff\xff", 5),      // array claiming 2^32-1 elements
        std::string("\xdf\xff\xff\xff\xff\x01", 6),  // map claiming 2^32-1 pairs
        std::string("\xdb\x7f\xff\xff\xff", 5),      // string claiming 2 GiB
        std::string(64, '\x91'),                     // arrays nested 64 deep
    };
    for (const std::string& data : bad) {
        JXMessagePackReader reader(data.data(), data.size(), zone);
        EXPECT_THROW(reader.next(), msgpack::unpack_error) << testing::PrintToString(data);
    }
}

// Stored maps have ascending key ids; a map whose ids come in another order, or repeat, reads
// the same, a repeated id keeping its last value. Read fresh and into a map that already holds
// entries (the loader refills one map for every record).
TEST_F(MessagePackMap, KeyIdsInAnyOrderReadAsAscendingWithTheLastValueOfARepeat) {
    struct Case {
        const char* what;
        // Keys as they are stored, unsigned; expected holds the same keys as signed ids in
        // ascending order. 4294967294 thus becomes -2 and moves in front of 1.
        std::vector<std::pair<uint32_t, int>> pairs;
        std::vector<std::pair<int32_t, int>> expected;
    };
    const Case cases[] = {
        {"ascending", {{1, 10}, {2, 20}, {5, 50}}, {{1, 10}, {2, 20}, {5, 50}}},
        {"descending", {{5, 50}, {2, 20}, {1, 10}}, {{1, 10}, {2, 20}, {5, 50}}},
        {"adjacent repeat", {{1, 10}, {2, 20}, {2, 21}, {5, 50}}, {{1, 10}, {2, 21}, {5, 50}}},
        {"scattered repeat", {{2, 20}, {5, 50}, {1, 10}, {2, 22}}, {{1, 10}, {2, 22}, {5, 50}}},
        {"id above 2^31 sorts as negative", {{1, 10}, {4294967294u, 7}}, {{-2, 7}, {1, 10}}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<msgpack::object_kv> kv;
        for (const auto& [key, value] : c.pairs) {
            kv.push_back({msgpack::object(key), msgpack::object(value)});
        }
        msgpack::object object;
        object.type = msgpack::type::MAP;
        object.via.map = {static_cast<uint32_t>(kv.size()), kv.data()};

        // Starts with id 0 holding 99. No case uses id 0, so an entry left over from before the
        // refill would show up as an extra pair, in the empty case too.
        JXMessagePackMap refilled = readMap("value", msgpack::object(99));
        JXMessagePackMap::readInto(object, refilled);
        for (const JXMessagePackMap& map : {JXMessagePackMap::fromObject(object), refilled}) {
            std::vector<std::pair<int32_t, int>> read;
            for (const auto& [id, value] : map.getEntries()) {
                read.emplace_back(id, value.as<int>());
            }
            EXPECT_EQ(read, c.expected);
        }
    }
}

// A read finds exactly the ids a map holds, whatever ids the same map held before it was refilled:
// ids that share their low bits, ids past 63 and ids of keys above 2^31 included.
TEST_F(MessagePackMap, ReadsFindExactlyTheIdsARefilledMapHolds) {
    // The returned object points into kv, so kv must stay alive and unchanged while the object is
    // in use. Each call clears kv, which ends the use of the object from the call before.
    const auto mapObject = [](std::vector<msgpack::object_kv>& kv, const std::vector<uint32_t>& keys) {
        kv.clear();
        for (uint32_t key : keys) {
            // The value is derived from the key so that a hit on the wrong entry is noticed: key
            // 133 holds 133 and key 4294967294 holds 294.
            kv.push_back({msgpack::object(key), msgpack::object(static_cast<int>(key % 1000))});
        }
        msgpack::object object;
        object.type = msgpack::type::MAP;
        object.via.map = {static_cast<uint32_t>(kv.size()), kv.data()};
        return object;
    };
    // Each row replaces the one before. 5, 69 and 133 are 64 apart and so share their low six
    // bits; the next row keeps 133 but drops 5 and 69, which must then no longer be found. 63
    // repeats in the fourth row with the same value.
    const std::vector<std::vector<uint32_t>> contents = {
        {1, 2, 3, 4, 5, 6, 7, 8},
        {5, 69, 133},
        {133, 70, 4294967294u, 64},
        {63, 127, 191, 63},
        {200},
        {},
    };
    std::vector<int32_t> probes;
    // The range covers the ids in the rows above and their neighbours, from -3 below the held -2
    // up to 259.
    for (int32_t id = -3; id < 260; ++id) {
        probes.push_back(id);
    }
    JXMessagePackMap refilled;
    std::vector<msgpack::object_kv> kv;
    for (const auto& keys : contents) {
        SCOPED_TRACE(::testing::PrintToString(keys));
        JXMessagePackMap::readInto(mapObject(kv, keys), refilled);
        for (int32_t id : probes) {
            // Converts the id back to its stored form, so that -2 is looked up as 4294967294.
            const bool held = std::find(keys.begin(), keys.end(), static_cast<uint32_t>(id)) != keys.end();
            int32_t value = -1;
            EXPECT_EQ(refilled.getIntById(id, value), held) << id;
            if (held) {
                EXPECT_EQ(value, static_cast<int32_t>(static_cast<uint32_t>(id) % 1000)) << id;
            }
        }
    }

    // A bad key leaves the map holding nothing.
    JXMessagePackMap::readInto(mapObject(kv, {5, 69}), refilled);
    // The bad key follows two good pairs, so the error comes after valid entries were seen. The
    // push may move the storage of kv, which is why the object is built again below instead of
    // reusing the earlier one.
    kv.push_back({msgpack::object(true), msgpack::object(1)});
    msgpack::object bad;
    bad.type = msgpack::type::MAP;
    bad.via.map = {static_cast<uint32_t>(kv.size()), kv.data()};
    EXPECT_THROW(JXMessagePackMap::readInto(bad, refilled), msgpack::type_error);
    EXPECT_TRUE(refilled.isEmpty());
    int32_t value = 0;
    // Id 5 was held before the failed refill and is also in the bad map, yet neither entry may be
    // found.
    EXPECT_FALSE(refilled.getIntById(5, value));

    // Puts make their ids found as well ("stops" is id 15, "value" id 0).
    JXMessagePackMap packed(zone);
    // The higher id is put first, so finding both does not depend on putting them in ascending
    // order.
    packed.putInt("stops", 15);
    packed.putInt("value", 1);
    EXPECT_TRUE(packed.getIntById(15, value));
    EXPECT_TRUE(packed.getIntById(0, value));
    // 79 is 64 + 15 and 64 is 64 + 0: they share their low six bits with the two ids held, but
    // must not be taken for them.
    EXPECT_FALSE(packed.getIntById(79, value));
    EXPECT_FALSE(packed.getIntById(64, value));
}
