/*
 * Exercises the static table of lock flags, its text form and the listeners told when text is
 * read. A flag is true while locked, but the text writes 1 for unlocked, so the two are opposite.
 * Listeners are registered under an owner's address; the fixture supplies two owners and removes
 * their listeners after a test, since the registrations would outlive it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "JXPLockStateTable.h"

namespace {

class LockStateTable : public ::testing::Test {
protected:
    void SetUp() override { JXPLockStateTable::clear(); }
    void TearDown() override {
        JXPLockStateTable::clear();
        removeLockStateListener(this);
        removeLockStateListener(&other);
    }
    // Copies into an ordered map, so comparisons do not depend on the order in which the table is
    // walked.
    std::map<std::string, bool> snapshot() {
        std::map<std::string, bool> out;
        JXPLockStateTable::forEach([&out](const std::string& name, bool locked) { out[name] = locked; });
        return out;
    }
    int other = 0;
};

}  // namespace

TEST_F(LockStateTable, UnknownNameIsLockedAndKeepsItsFlag) {
    bool& flag = JXPLockStateTable::getState("Buy Sword");
    EXPECT_TRUE(flag);
    flag = false;
    EXPECT_FALSE(JXPLockStateTable::getState("Buy Sword"));
    EXPECT_EQ(&JXPLockStateTable::getState("Buy Sword"), &flag);
    // Holders keep their reference: it survives the table growing (and rehashing) around it.
    for (int i = 0; i < 1000; ++i) JXPLockStateTable::getState("name " + std::to_string(i));
    EXPECT_EQ(&JXPLockStateTable::getState("Buy Sword"), &flag);
    // Inserting a name already present returns false and leaves its flag as it was.
    EXPECT_FALSE(JXPLockStateTable::insert("Buy Sword", true));
    EXPECT_FALSE(JXPLockStateTable::getState("Buy Sword"));
}

TEST_F(LockStateTable, TextWritesOneForUnlocked) {
    JXPLockStateTable::getState("open") = false;
    JXPLockStateTable::getState("shut");
    const std::string text = JXPLockStateTable::toText();
    EXPECT_TRUE(text == "open:1;shut:0" || text == "shut:0;open:1") << text;

    JXPLockStateTable::fromText("a:1;b:0");
    EXPECT_FALSE(JXPLockStateTable::getState("a"));
    EXPECT_TRUE(JXPLockStateTable::getState("b"));
}

TEST_F(LockStateTable, RoundTripWithEscapedAndOddNames) {
    JXPLockStateTable::getState("x:y;z") = false;
    // The empty name is a valid key and has to survive the round trip.
    JXPLockStateTable::getState("") = false;
    JXPLockStateTable::getState("locked one");
    const auto before = snapshot();
    const std::string text = JXPLockStateTable::toText();
    // Colon and semicolon separate fields and entries, so inside a name they are replaced.
    EXPECT_NE(text.find("x__jx_colon__y__jx_semicolon__z:1"), std::string::npos) << text;

    JXPLockStateTable::fromText(text);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(LockStateTable, MalformedEntries) {
    // The first entry of a name stays; a missing or odd flag leaves the name locked.
    JXPLockStateTable::fromText("d:1;d:0;;bare;odd:7;:1");
    // The empty entry between two semicolons adds nothing, while ":1" is an unlocked entry with an
    // empty name.
    const std::map<std::string, bool> expected = {{"d", false}, {"bare", true}, {"odd", true}, {"", false}};
    EXPECT_EQ(snapshot(), expected);
}

TEST_F(LockStateTable, ReadingNotifiesListenersInOrderEvenWhenEmpty) {
    std::vector<std::string> calls;
    addLockStateListener(this, [&calls] { calls.push_back("first"); });
    addLockStateListener(&other, [&calls] { calls.push_back("second"); });
    addLockStateListener(this, [&calls] { calls.push_back("third"); });
    JXPLockStateTable::getState("x");
    // Empty text still drops "x" and notifies; the calls follow registration order and are not
    // grouped by owner.
    JXPLockStateTable::fromText("");
    EXPECT_TRUE(snapshot().empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));

    calls.clear();
    // Removal takes both listeners of this owner, "first" and "third".
    removeLockStateListener(this);
    notifyLockStateListeners();
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

TEST_F(LockStateTable, ListenerRemovedDuringNotificationIsNotCalled) {
    std::vector<std::string> calls;
    // "late" joins under the same owner while the round is running and is not called in that round
    // either.
    addLockStateListener(this, [&] {
        calls.push_back("first");
        removeLockStateListener(&other);
        addLockStateListener(&other, [&calls] { calls.push_back("late"); });
    });
    addLockStateListener(&other, [&calls] { calls.push_back("removed"); });
    notifyLockStateListeners();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}
