/*
 * Checks how powerup refills and id-value pairs are written to and read from colon-separated save
 * text, including values edited by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "JXPPowerupRefill.h"
#include "JXPSaveText.h"

TEST(PowerupRefill, TextRoundTrip) {
    std::optional<JXPPowerupRefill> refill = JXPPowerupRefill::fromText("7:3:120:1000");
    ASSERT_TRUE(refill);
    EXPECT_EQ(refill->modelId, 7u);
    EXPECT_EQ(refill->maximum, 3);
    EXPECT_EQ(refill->interval, 120);
    EXPECT_EQ(refill->startTime, 1000);

    // The members are initialised as start, interval, id, maximum, while the text runs id,
    // maximum, interval, start.
    JXPPowerupRefill late{5000000000LL, 3600, 4294967295u, 10};  // start beyond 32 bits
    EXPECT_EQ(late.toText(), "4294967295:10:3600:5000000000");
    std::optional<JXPPowerupRefill> back = JXPPowerupRefill::fromText(late.toText());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->startTime, 5000000000LL);
    EXPECT_EQ(back->modelId, 4294967295u);
}

TEST(PowerupRefill, HandEditedEntries) {
    // Empty fields are skipped as strtok does; too few fields give nothing to store.
    std::optional<JXPPowerupRefill> gaps = JXPPowerupRefill::fromText("7::3:120:1000");
    ASSERT_TRUE(gaps);
    EXPECT_EQ(gaps->maximum, 3);
    EXPECT_FALSE(JXPPowerupRefill::fromText("7:3:120"));
    EXPECT_FALSE(JXPPowerupRefill::fromText(""));

    // A word reads as 0, "4x" as its leading 4, and 99999999999 is capped at the largest 32-bit
    // int; a negative start is kept.
    std::optional<JXPPowerupRefill> words = JXPPowerupRefill::fromText("abc:4x:99999999999:-5");
    ASSERT_TRUE(words);
    EXPECT_EQ(words->modelId, 0u);
    EXPECT_EQ(words->maximum, 4);
    EXPECT_EQ(words->interval, 2147483647);
    EXPECT_EQ(words->startTime, -5);
}

TEST(SaveText, IdValueEntries) {
    EXPECT_EQ(JXPSaveText::formatIdValue(12, -1), "12:-1");
    struct Case {
        const char* text;
        bool valid;
        std::uint32_t id;
        int value;
    };
    // The id and the colon are required but the value is lenient: "12:x" gives 0, "12" and ":5"
    // give nothing, and the third field of "3:1:9" is ignored.
    const Case cases[] = {
        {"12:5", true, 12, 5}, {"12:x", true, 12, 0}, {"12", false, 0, 0},
        {":5", false, 0, 0},   {"", false, 0, 0},     {"3:1:9", true, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = JXPSaveText::parseIdValue(c.text);
        ASSERT_EQ(parsed.has_value(), c.valid);
        if (!parsed) continue;
        EXPECT_EQ(parsed->first, c.id);
        EXPECT_EQ(parsed->second, c.value);
    }
}
