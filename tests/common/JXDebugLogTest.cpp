/*
 * Checks that debugLog gives one formatted line per call, cuts overlong text, and keeps lines from
 * two threads apart; each test sets up its own CapturedLog before logging.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "JXDebugLog.h"
#include "platform/fixtures/CapturedLog.h"

using fwtest::CapturedLog;

TEST(DebugLog, FormatsOneLinePerCall) {
    CapturedLog log;
    debugLog("[JXPAppDelegate] loading time: %f", 0.5);
    debugLog("A key is not present: %s", "Speed");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "[JXPAppDelegate] loading time: 0.500000");
    EXPECT_EQ(log.lines[1], "A key is not present: Speed");
}

TEST(DebugLog, LongTextIsCutAt254Characters) {
    CapturedLog log;
    std::string longText(600, 'x');
    debugLog("%s", longText.c_str());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].size(), 254u);
}

TEST(DebugLog, LinesFromTwoThreadsStayWhole) {
    CapturedLog log;
    auto writer = [](char c) {
        // A line holds one repeated letter, so characters mixed in from the other thread would
        // fail both comparisons below.
        std::string text(200, c);
        for (int i = 0; i < 200; ++i) debugLog("%s", text.c_str());
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    // Read only after both joins; 2 writers of 200 calls make 400 lines.
    ASSERT_EQ(log.lines.size(), 400u);
    for (const auto& line : log.lines) {
        EXPECT_TRUE(line == std::string(200, 'a') || line == std::string(200, 'b'));
    }
}
