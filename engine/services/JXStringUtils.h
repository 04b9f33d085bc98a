#pragma once
#include <string>
#include <vector>

// Splits text at every delimiter, reading it as lines ending in the delimiter: empty tokens
// between two delimiters are kept, a delimiter at the very end adds no trailing empty token,
// and an empty text gives no token.
std::vector<std::string> splitString(const std::string& text, char delimiter);
