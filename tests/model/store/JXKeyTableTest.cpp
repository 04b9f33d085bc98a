/*
 * Checks how scrambled text becomes a table of names and line indices, and how the process-wide
 * key table answers lookups in both directions. The test helper scrambles text with a table
 * derived from a user ID, and readKeysPack reverses that with the same ID and splits the result.
 * The later tests install small tables through replace and query them. The installed table and the
 * debug sink outlive a single test, so the fixture resets both.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "JXKeyTable.h"
#include "JXKeysPackScramble.h"
#include "os/DebugOutput.h"

namespace {

// XOR is its own inverse, so bytes made here turn back into the text when the reader applies the
// same table. With 64 entries, byte 64 uses entry 0 again.
std::vector<uint8_t> scramble(const std::string& text, const std::string& userId) {
    const auto table = deriveKeysPackTable(userId);
    std::vector<uint8_t> bytes(text.begin(), text.end());
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] ^= table[i % table.size()];
    }
    return bytes;
}

class KeyTable : public ::testing::Test {
protected:
    void TearDown() override {
        JXKeyTable::replace({});
        fw::setDebugOutputSink(nullptr);
    }
};

struct SplitCase {
    const char* label;
    std::string text;
    std::map<std::string, int32_t> expected;
};

}  // namespace

TEST_F(KeyTable, KeysPackSplitsIntoLineIndices) {
    // Longer than 64 bytes so that the table wraps around.
    std::string longText;
    std::map<std::string, int32_t> longExpected;
    // The 40 names take 230 characters and the 39 line feeds bring the text to 269 bytes, so the
    // table is run through more than four times. The last name gets no line feed, which would add
    // an empty name at index 40.
    for (int i = 0; i < 40; ++i) {
        longText += "Key " + std::to_string(i) + (i < 39 ? "\n" : "");
        longExpected["Key " + std::to_string(i)] = i;
    }
    // Indices count lines, not stored names: in "A\nB\nA\nC" the second A is not stored but still
    // uses up index 2, so C gets 3.
    const SplitCase cases[] = {
        {"trailing line feed", "A\nB\n", {{"A", 0}, {"B", 1}, {"", 2}}},
        {"empty line", "A\n\nB", {{"A", 0}, {"", 1}, {"B", 2}}},
        {"duplicate keeps first", "A\nB\nA\nC", {{"A", 0}, {"B", 1}, {"C", 3}}},
        {"carriage return kept", "A\r\nB", {{"A\r", 0}, {"B", 1}}},
        {"empty text", "", {{"", 0}}},
        {"long text", longText, longExpected},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<uint8_t> bytes = scramble(c.text, "user-1234");
        const JXKeyTable::NameTable table = readKeysPack(bytes.data(), bytes.size(), "user-1234");
        EXPECT_EQ((std::map<std::string, int32_t>(table.begin(), table.end())), c.expected);
    }
}

TEST_F(KeyTable, ScrambleTableDependsOnlyOnUserId) {
    EXPECT_EQ(deriveKeysPackTable("abc"), deriveKeysPackTable("abc"));
    EXPECT_NE(deriveKeysPackTable("abc"), deriveKeysPackTable("abd"));
    EXPECT_NE(deriveKeysPackTable(""), (std::array<uint8_t, 64>{}));

    // Read with another "User ID", the names are garbage but reading does not fail.
    const std::vector<uint8_t> bytes = scramble("Name\nPosition\n", "right");
    const JXKeyTable::NameTable table = readKeysPack(bytes.data(), bytes.size(), "wrong");
    EXPECT_EQ(table.count("Name"), 0u);
}

TEST_F(KeyTable, FallBackIdsOnlyWhileTheirIdIsFree) {
    EXPECT_EQ(JXKeyTable::findKeyId("id"), 42);
    EXPECT_EQ(JXKeyTable::findKeyId("Class Name"), 33);
    EXPECT_EQ(JXKeyTable::findKeyId("value"), 10);
    EXPECT_EQ(JXKeyTable::findKeyId("User ID"), 50);
    EXPECT_EQ(JXKeyTable::findKeyId("Name"), -1);

    // Speed takes 42, so "id" loses its fallback and gives -1. A listed name wins over its own
    // fallback: "value" gives 7, not 10.
    JXKeyTable::replace({{"Speed", 42}, {"value", 7}});
    EXPECT_EQ(JXKeyTable::findKeyId("id"), -1);
    EXPECT_EQ(JXKeyTable::findKeyId("value"), 7);
    EXPECT_EQ(JXKeyTable::findKeyId("Class Name"), 33);
    EXPECT_EQ(JXKeyTable::findKeyId("Speed"), 42);
}

TEST_F(KeyTable, GetKeyIdFailsForEveryUnlistedName) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so it must be removed once the test ends;
    // TearDown does that.
    fw::setDebugOutputSink([&lines](const std::string& line) { lines.push_back(line); });
    JXKeyTable::replace({{"Speed", 0}});
    EXPECT_EQ(JXKeyTable::getKeyId("Speed"), 0);
    // Unlike findKeyId, getKeyId ignores the fallbacks: "id" fails although 42 is free here.
    for (const char* name : {"Unknown", "id", "Class Name", "value", "User ID"}) {
        SCOPED_TRACE(name);
        try {
            JXKeyTable::getKeyId(name);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "A key is not present");
        }
        // Stops the test before back() would read an empty vector.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), std::string("A key is not present: ") + name);
    }
}

TEST_F(KeyTable, ReplaceRebuildsIdTable) {
    JXKeyTable::replace({{"A", 0}, {"B", 1}});
    EXPECT_EQ(JXKeyTable::getKeyName(1), "B");
    EXPECT_THROW(JXKeyTable::getKeyName(2), std::out_of_range);

    // Ids may leave gaps: 2 is in use, yet 0 has no name and throws.
    JXKeyTable::replace({{"C", 2}});
    EXPECT_THROW(JXKeyTable::getKeyName(0), std::out_of_range);
    EXPECT_EQ(JXKeyTable::findKeyId("A"), -1);

    // Replacing with the installed table itself keeps its names.
    JXKeyTable::replace(JXKeyTable::getNameTable());
    EXPECT_EQ(JXKeyTable::getKeyName(2), "C");
    EXPECT_EQ(JXKeyTable::getKeyId("C"), 2);
}
