#pragma once
#include <string>
#include <string_view>
#include <vector>

// Splits text at every delimiter, reading it as lines ending in the delimiter: empty tokens
// between two delimiters are kept, a delimiter at the very end adds no trailing empty token,
// and an empty text gives no token.
std::vector<std::string> splitString(const std::string& text, char delimiter);

// The decimal integer at the start of the text, read as a text stream reads an int (leading
// white space and a sign allowed, digits up to the first other character); 0 when the text does
// not begin with a number or the number does not fit an int. Ids of other models stored as text
// in attributes are read this way.
int parseLeadingInt(const std::string& text);

// The text with its ASCII capitals made small (other bytes as they are): names compared as
// Windows compares file names, or hook names told apart from their case.
std::string asciiLowerCase(std::string_view text);
