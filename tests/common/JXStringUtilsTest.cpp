/*
 * Checks that splitString yields a token for each delimiter plus one for any text after the last,
 * so "a,," gives "a" and an empty token, and empty text gives none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JXStringUtils.h"

TEST(SplitString, KeepsInnerEmptyTokensButNoTrailingOne) {
    using V = std::vector<std::string>;
    const struct {
        const char* text;
        char delimiter;
        V tokens;
    } cases[] = {
        {"a,,b,", ',', V{"a", "", "b"}},
        {"", ',', V{}},
        {",", ',', V{""}},
        {",a", ',', V{"", "a"}},
        {"abc", ',', V{"abc"}},
        {"x;y;;z", ';', V{"x", "y", "", "z"}},
        {"a,,", ',', V{"a", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitString(c.text, c.delimiter), c.tokens) << '"' << c.text << '"';
}
