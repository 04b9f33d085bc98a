/*
 * Small text helpers built on standard streams and character functions; they return a new value
 * and leave their input alone.
 */
#include "JXStringUtils.h"

#include <algorithm>
#include <cctype>
#include <sstream>

std::vector<std::string> splitString(const std::string& text, char delimiter) {
    std::vector<std::string> tokens;
    std::istringstream stream(text);
    std::string token;
    while (std::getline(stream, token, delimiter)) tokens.push_back(token);
    return tokens;
}

int parseLeadingInt(const std::string& text) {
    std::istringstream stream(text);
    int value = 0;
    stream >> value;
    // An overflow leaves the largest or smallest int in value, so the stream's fail state has to
    // decide.
    return stream.fail() ? 0 : value;
}

std::string asciiLowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}
