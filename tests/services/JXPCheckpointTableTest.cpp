/*
 * Exercises the static checkpoint table: its text form, its handling of malformed entries and the
 * lookup of the current world's checkpoint. Asking for a name creates its entry when absent, which
 * matters wherever entries are counted. The table and its world source outlive a test, so the
 * fixture resets both before and after.
 */
#include <gtest/gtest.h>

#include <string>

#include "JXPCheckpointTable.h"

namespace {

class CheckpointTable : public ::testing::Test {
protected:
    void SetUp() override {
        JXPCheckpointTable::clear();
        JXPCheckpointTable::setCurrentWorldSource(nullptr);
    }
    void TearDown() override { SetUp(); }
};

}  // namespace

TEST_F(CheckpointTable, RoundTrip) {
    JXPCheckpoint& c = JXPCheckpointTable::getCheckpoint("World 1");
    c = {120.5f, -33.25f, 1000.125f, 2.0f, 640.0f, 42};
    JXPCheckpointTable::getCheckpoint("W2");
    const std::string text = JXPCheckpointTable::toText();
    // W2 was added second but is written first, since '2' sorts before 'o'; untouched, it holds
    // zeros and section -1.
    EXPECT_EQ(text, "W2:0 0 0 0 0 -1;World 1:120.5 -33.25 1000.125 2 640 42");

    JXPCheckpointTable::clear();
    JXPCheckpointTable::fromText(text);
    const JXPCheckpoint& r = JXPCheckpointTable::getCheckpoint("World 1");
    EXPECT_FLOAT_EQ(r.positionX, 120.5f);
    EXPECT_FLOAT_EQ(r.positionY, -33.25f);
    EXPECT_FLOAT_EQ(r.secondPointX, 1000.125f);
    EXPECT_FLOAT_EQ(r.secondPointY, 2.0f);
    EXPECT_FLOAT_EQ(r.sectionOffset, 640.0f);
    EXPECT_EQ(r.sectionId, 42);
    EXPECT_EQ(JXPCheckpointTable::getCheckpoint("W2").sectionId, -1);
}

TEST_F(CheckpointTable, WrongNumberOfFields) {
    struct Case {
        const char* text;
        float offset;
        int sectionId;
    };
    const Case cases[] = {
        {"w:1 2 3 4 5", 5.0f, -1},      // five numbers: no section
        {"w:1 2 3 4 5 6 7", 5.0f, 6},   // extra numbers are ignored
        {"w:1 2", 0.0f, -1},            // the rest stays cleared
        {"w", 0.0f, -1},                // no numbers at all
        {"w:1 2 3 4 x 6", 0.0f, -1},    // a non-number stops the entry
        {"w:1 2 3 4 5 6;w:9 9 9 9 9 9", 5.0f, 6},  // the first entry of a name stays
    };
    for (const Case& c : cases) {
        JXPCheckpointTable::fromText(c.text);
        SCOPED_TRACE(c.text);
        // Counted before the lookup, which would itself create a missing "w" and hide a failed
        // read.
        ASSERT_EQ(JXPCheckpointTable::getCheckpoints().size(), 1u);
        const JXPCheckpoint& r = JXPCheckpointTable::getCheckpoint("w");
        EXPECT_FLOAT_EQ(r.sectionOffset, c.offset);
        EXPECT_EQ(r.sectionId, c.sectionId);
    }
    // An entry with an empty name is dropped, and the "w" left by the loop goes too because
    // reading replaces the table.
    JXPCheckpointTable::fromText(";:1 2 3 4 5 6;");
    EXPECT_TRUE(JXPCheckpointTable::getCheckpoints().empty());
}

TEST_F(CheckpointTable, CurrentNeedsAWorld) {
    EXPECT_EQ(JXPCheckpointTable::getCurrent(), nullptr);
    std::string world;
    JXPCheckpointTable::setCurrentWorldSource([&world] { return world; });
    // An empty world name counts as no world.
    EXPECT_EQ(JXPCheckpointTable::getCurrent(), nullptr);
    world = "Forest";
    JXPCheckpoint* current = JXPCheckpointTable::getCurrent();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->sectionId, -1);
    // The pointer leads to the table's own entry, so a write through it changes the table.
    EXPECT_EQ(current, &JXPCheckpointTable::getCheckpoint("Forest"));
}
