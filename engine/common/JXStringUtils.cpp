#include "JXStringUtils.h"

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
    return stream.fail() ? 0 : value;
}
