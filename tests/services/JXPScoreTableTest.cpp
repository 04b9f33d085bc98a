/*
 * Tests the score table: its text format, the sums over worlds, resets, checkpoint copies and
 * paying with coins. The table is shared by the whole process, so the fixture empties it and
 * removes the world source around each test. The format tests turn records into text and parse
 * text back into records; the others set fields through the references getRecord returns and read
 * them again by name. The empty name is the global entry, which the text spells
 * <jxp_score_global>.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "JXPSaveText.h"
#include "JXPScoreTable.h"

namespace {

class ScoreTable : public ::testing::Test {
protected:
    void SetUp() override {
        JXPScoreTable::clear();
        JXPScoreTable::setCurrentWorldSource(nullptr);
    }
    void TearDown() override { SetUp(); }
};

}  // namespace

TEST_F(ScoreTable, GlobalEntryWritesTheExactText) {
    JXPScoreRecord& global = JXPScoreTable::getRecord("");
    global.distance.best = 12.5f;
    global.distance.total = 40.0f;
    global.points.best = 7;
    global.points.total = 9;
    JXPScoreValue<int>& copy = global.points.checkpointCopy();
    copy.value = 3;
    copy.best = 7;
    copy.total = 9;
    global.coins.best = 2;
    global.coins.total = 5;
    // Each of distance, points and coins is written as best, total and a flag, and a flag of 1 is
    // followed by the copy's value, best and total. So "12.5 40 0" is the distance, "7 9 1 3 7 9"
    // the points with their copy and "2 5 0" the coins.
    EXPECT_EQ(JXPScoreTable::toText(), "<jxp_score_global>:12.5 40 0 7 9 1 3 7 9 2 5 0");
}

TEST_F(ScoreTable, NewFormatRoundTripKeepsEveryField) {
    JXPScoreRecord& w = JXPScoreTable::getRecord("World 1");
    w.distance.best = 1234.5678f;
    w.distance.total = 0.1f;
    w.distance.checkpointCopy().value = 3.25f;
    w.distance.copy->best = 4.5f;
    w.distance.copy->total = 6.75f;
    w.coins.best = 3;
    w.coins.total = 2000000000;
    JXPScoreTable::getRecord("").points.best = 11;
    const std::string text = JXPScoreTable::toText();

    JXPScoreTable::clear();
    JXPScoreTable::fromText(text, "1.0");
    ASSERT_EQ(JXPScoreTable::getRecords().size(), 2u);
    const JXPScoreRecord& r = JXPScoreTable::getRecord("World 1");
    EXPECT_FLOAT_EQ(r.distance.best, 1234.5678f);
    EXPECT_FLOAT_EQ(r.distance.total, 0.1f);
    ASSERT_TRUE(r.distance.copy);
    EXPECT_FLOAT_EQ(r.distance.copy->value, 3.25f);
    EXPECT_FLOAT_EQ(r.distance.copy->best, 4.5f);
    EXPECT_FLOAT_EQ(r.distance.copy->total, 6.75f);
    EXPECT_FALSE(r.points.copy);
    EXPECT_EQ(r.coins.best, 3);
    EXPECT_EQ(r.coins.total, 2000000000);
    EXPECT_EQ(JXPScoreTable::getRecord("").points.best, 11);
    EXPECT_EQ(JXPScoreTable::toText(), text);
}

TEST_F(ScoreTable, NamesWithSeparatorsAreEscaped) {
    // Unescaped, this name would be cut at its own ":" and ";", which separate a name from its
    // numbers and one entry from the next.
    EXPECT_EQ(JXPSaveText::escapeSaveName("a:b;c"), "a__jx_colon__b__jx_semicolon__c");
    JXPScoreTable::getRecord("a:b;c").coins.best = 4;
    const std::string text = JXPScoreTable::toText();
    EXPECT_EQ(text.rfind("a__jx_colon__b__jx_semicolon__c:", 0), 0u) << text;

    JXPScoreTable::clear();
    JXPScoreTable::fromText(text, "1");
    ASSERT_EQ(JXPScoreTable::getRecords().count("a:b;c"), 1u);
    EXPECT_EQ(JXPScoreTable::getRecord("a:b;c").coins.best, 4);
}

TEST_F(ScoreTable, OldFormatReadsSixNumbers) {
    JXPScoreTable::fromText("w:1 2 3 4 5 6;<jxp_score_global>:7 8 9 10 11 12", "");
    const JXPScoreRecord& w = JXPScoreTable::getRecord("w");
    EXPECT_FLOAT_EQ(w.distance.best, 1);
    EXPECT_FLOAT_EQ(w.distance.total, 2);
    EXPECT_EQ(w.points.best, 3);
    EXPECT_EQ(w.points.total, 4);
    EXPECT_EQ(w.coins.best, 5);
    EXPECT_EQ(w.coins.total, 6);
    EXPECT_FALSE(w.distance.copy || w.points.copy || w.coins.copy);
    EXPECT_EQ(JXPScoreTable::getRecord("").coins.total, 12);
}

TEST_F(ScoreTable, NewFormatTextWithoutVersionStillReadsAsNewFormat) {
    // With an empty version the text itself must show its format. The twelve numbers of w split
    // into 1.5 2 1 3 4 5 for the distance with a copy, 6 7 0 for the points and 8 9 0 for the
    // coins. The short entry in front must not upset this.
    JXPScoreTable::fromText("x:1;w:1.5 2 1 3 4 5 6 7 0 8 9 0", "");
    const JXPScoreRecord& w = JXPScoreTable::getRecord("w");
    EXPECT_FLOAT_EQ(w.distance.best, 1.5f);
    ASSERT_TRUE(w.distance.copy);
    EXPECT_FLOAT_EQ(w.distance.copy->total, 5);
    EXPECT_EQ(w.points.best, 6);
    EXPECT_EQ(w.points.total, 7);
    EXPECT_FALSE(w.points.copy);
    EXPECT_EQ(w.coins.total, 9);
}

TEST_F(ScoreTable, ReloadKeepsCurrentValuesAndRaisesBestAndTotal) {
    JXPScoreTable::getRecord("w").points.value = 50;
    JXPScoreTable::getRecord("gone").coins.value = 9;
    // The text gives w a points best of 30 and a total of 40. Both lie below the current value of
    // 50, which survives the load, so both are raised to 50. "gone" is not in the text and loses
    // its record.
    JXPScoreTable::fromText("w:0 0 0 30 40 0 0 0 0", "v");
    const JXPScoreRecord& w = JXPScoreTable::getRecord("w");
    EXPECT_EQ(w.points.value, 50);
    EXPECT_EQ(w.points.best, 50);
    EXPECT_EQ(w.points.total, 50);
    EXPECT_EQ(JXPScoreTable::getRecords().count("gone"), 0u);
}

TEST_F(ScoreTable, MalformedEntriesNeverFail) {
    // Duplicate name (first wins), empty name, no ":", a non-numeric field stopping the entry,
    // a missing flag (no copy), empty entries.
    JXPScoreTable::fromText(";d:1 2 0 3 4 0;d:9 9 0 9 9 0;:5 5 0;bare;;s:1 2 0 x 4 0 5 6 0;m:1 2", "v");
    EXPECT_FLOAT_EQ(JXPScoreTable::getRecord("d").distance.best, 1);
    EXPECT_EQ(JXPScoreTable::getRecord("d").points.total, 4);
    // Asked through the map because getRecord("") would create the record it is looking for.
    EXPECT_EQ(JXPScoreTable::getRecords().count(""), 0u);
    const JXPScoreRecord& bare = JXPScoreTable::getRecord("bare");
    EXPECT_EQ(bare.distance.best, 0.0f);
    // The x stands where the points best belongs, so reading ends there: the distance is kept and
    // the 5 and 6 meant for the coins are not used.
    const JXPScoreRecord& s = JXPScoreTable::getRecord("s");
    EXPECT_FLOAT_EQ(s.distance.total, 2);
    EXPECT_EQ(s.points.best, 0);
    EXPECT_EQ(s.coins.best, 0);
    const JXPScoreRecord& m = JXPScoreTable::getRecord("m");
    EXPECT_FLOAT_EQ(m.distance.total, 2);
    EXPECT_FALSE(m.distance.copy);
    JXPScoreTable::fromText("", "v");
    EXPECT_TRUE(JXPScoreTable::getRecords().empty());
}

TEST_F(ScoreTable, SumsIgnoreTheGlobalEntryAndLoseNoPoints) {
    JXPScoreTable::getRecord("").coins.value = 1000;
    JXPScoreTable::getRecord("").points.value = 1000;
    JXPScoreTable::getRecord("").distance.value = 1000;
    JXPScoreTable::getRecord("a").coins.value = 16777216;  // 2^24: a float sum drops the 1
    JXPScoreTable::getRecord("b").coins.value = 1;
    JXPScoreTable::getRecord("a").points.value = 3;
    JXPScoreTable::getRecord("b").points.value = 4;
    JXPScoreTable::getRecord("a").distance.value = 1.25f;
    JXPScoreTable::getRecord("b").distance.value = 2.5f;
    EXPECT_EQ(JXPScoreTable::sumCoins(), 16777217);
    EXPECT_EQ(JXPScoreTable::sumPoints(), 7);
    EXPECT_FLOAT_EQ(JXPScoreTable::sumDistance(), 3.75f);

    JXPScoreTable::getRecord("a").coins.value = 2147483647;
    JXPScoreTable::getRecord("b").coins.value = 2147483647;
    // The exact sum is 4294967294, beyond the int range, so the result stays at the largest int
    // instead of wrapping round.
    EXPECT_EQ(JXPScoreTable::sumCoins(), 2147483647);
}

TEST_F(ScoreTable, ResetValuesTouchesOnlyChosenGroups) {
    for (const char* name : {"", "w"}) {
        JXPScoreRecord& r = JXPScoreTable::getRecord(name);
        r.distance.value = 5;
        r.points = JXPScoreValue<int>();
        r.points.value = 6;
        r.points.best = 7;
        r.points.total = 8;
        r.points.checkpointCopy().value = 9;
        r.coins.value = 10;
    }
    // The fourth flag alone resets no value: the points are still 6 here, and the distance of 5
    // and the coins of 10 are checked further down.
    JXPScoreTable::resetValues(false, false, false, true);
    EXPECT_EQ(JXPScoreTable::getRecord("w").points.value, 6);

    JXPScoreTable::resetValues(false, true, false, false);
    for (const char* name : {"", "w"}) {
        const JXPScoreRecord& r = JXPScoreTable::getRecord(name);
        EXPECT_EQ(r.points.value, 0);
        EXPECT_EQ(r.points.best, 7);
        EXPECT_EQ(r.points.copy->value, 0);
        EXPECT_FLOAT_EQ(r.distance.value, 5);
        EXPECT_EQ(r.coins.value, 10);
        EXPECT_FALSE(r.coins.copy);
    }
    JXPScoreTable::resetValues(true, false, true, true);
    const JXPScoreRecord& w = JXPScoreTable::getRecord("w");
    EXPECT_EQ(w.coins.value, 0);
    // The coins had no checkpoint copy before; resetting them with these flags creates one that
    // holds 0.
    ASSERT_TRUE(w.coins.copy);
    EXPECT_EQ(w.coins.copy->value, 0);
    EXPECT_EQ(w.points.best, 7);
}

TEST_F(ScoreTable, CurrentRecordFollowsTheRunningWorld) {
    JXPScoreTable::getCurrentRecord().coins.value = 1;
    EXPECT_EQ(JXPScoreTable::getRecord("").coins.value, 1);
    std::optional<std::string> running = "Level 2";
    // The lambda captures the local variable by reference, so the later reset() changes the
    // current world without installing a new source.
    JXPScoreTable::setCurrentWorldSource([&running] { return running; });
    JXPScoreTable::getCurrentRecord().coins.value = 2;
    EXPECT_EQ(JXPScoreTable::getRecord("Level 2").coins.value, 2);
    running.reset();
    EXPECT_EQ(&JXPScoreTable::getCurrentRecord(), &JXPScoreTable::getRecord(""));
}

TEST_F(ScoreTable, SaveCheckpointCopiesEachCurrentValue) {
    JXPScoreRecord r;
    r.distance.value = 2.5f;
    r.points.value = 3;
    r.coins.value = 4;
    r.saveCheckpoint();
    EXPECT_FLOAT_EQ(r.distance.savedValue(), 2.5f);
    EXPECT_EQ(r.points.savedValue(), 3);
    EXPECT_EQ(r.coins.savedValue(), 4);
    // Copying a record must copy its checkpoint too; if both records shared one, the 99 would show
    // up in r.
    JXPScoreRecord copy = r;
    copy.points.copy->value = 99;
    EXPECT_EQ(r.points.savedValue(), 3);
}

TEST_F(ScoreTable, PayingCoinsTakesTheTruncatedPriceFromTheGlobalTotalOnlyWhenItReachesIt) {
    struct Case {
        float price;
        bool paid;
        int total;  // afterwards, from 80 (current value 70)
    };
    // A price of 50.7 takes 50 and leaves 30. 80.5 would truncate to 80, which the total covers,
    // yet it is refused, so the comparison has to use the full price. NaN and 1e20 have no int
    // value and must be refused before a conversion.
    const Case cases[] = {{50.7f, true, 30}, {80.0f, true, 0}, {80.5f, false, 80},
                          {std::nanf(""), false, 80}, {1e20f, false, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        JXPScoreTable::clear();
        // This reference is read after another record is added and after the payment, so neither
        // may move the global record.
        JXPScoreValue<int>& coins = JXPScoreTable::getRecord("").coins;
        coins.total = 80;
        coins.value = 70;
        JXPScoreTable::getRecord("World").coins.total = 500;
        EXPECT_EQ(JXPScoreTable::payCoins(c.price), c.paid);
        EXPECT_EQ(coins.total, c.total);
        // The current value is held down to what is left: 30 after paying 50.7, but still 70 after
        // a refusal. Only a payment stores it as the checkpoint as well.
        EXPECT_EQ(coins.value, std::min(70, c.total));
        EXPECT_EQ(coins.savedValue(), c.paid ? std::min(70, c.total) : 0);
        EXPECT_EQ(JXPScoreTable::getRecord("World").coins.total, 500);
    }
}
