/*
 * Reads and writes the pieces of the save texts: semicolons separate entries, colons separate a
 * name from its numbers or one field from the next. Escaping a name before joining and unescaping
 * it after splitting keeps separators inside it from cutting an entry apart. splitEntries and
 * splitEntry return views into the caller's text, which must outlive them.
 */
#include "JXPSaveText.h"

#include <climits>
#include <cstdlib>
#include <locale>

namespace {

// The search resumes behind each hit in the input, so replaced text is not scanned again. from
// must not be empty: it would match at the same position forever.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = text.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

constexpr std::string_view kColonEscape = "__jx_colon__";
constexpr std::string_view kSemicolonEscape = "__jx_semicolon__";

}  // namespace

std::string JXPSaveText::escapeSaveName(std::string_view name) {
    // "a:b" becomes "a__jx_colon__b". Neither placeholder contains a separator, so the second pass
    // leaves the first one's output intact.
    return replaceAll(replaceAll(name, ":", kColonEscape), ";", kSemicolonEscape);
}

std::string JXPSaveText::unescapeSaveName(std::string_view name) {
    return replaceAll(replaceAll(name, kColonEscape, ":"), kSemicolonEscape, ";");
}

std::vector<std::string_view> JXPSaveText::splitEntries(std::string_view text) {
    std::vector<std::string_view> entries;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find(';', pos);
        if (end == std::string_view::npos) end = text.size();
        // Empty pieces are skipped, so doubled or trailing semicolons add no entry.
        if (end > pos) entries.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return entries;
}

JXPSaveText::Entry JXPSaveText::splitEntry(std::string_view entry) {
    std::size_t colon = entry.find(':');
    if (colon == std::string_view::npos) return {entry, {}};
    std::string_view rest = entry.substr(colon + 1);
    // Numbers end at a second colon: "a:1:2" gives the name a and the numbers "1". With no second
    // colon, find returns npos and substr keeps the whole rest.
    return {entry.substr(0, colon), rest.substr(0, rest.find(':'))};
}

std::vector<std::string> JXPSaveText::splitFields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find(':', pos);
        if (end == std::string_view::npos) end = text.size();
        if (end > pos) fields.emplace_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return fields;
}

int JXPSaveText::toInt(const std::string& field) {
    // Parsed wide and then clamped, so "3000000000" reads as 2147483647; text that does not start
    // with a number gives 0.
    long long value = std::strtoll(field.c_str(), nullptr, 10);
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

long long JXPSaveText::toInt64(const std::string& field) {
    return std::strtoll(field.c_str(), nullptr, 10);
}

std::uint32_t JXPSaveText::toModelId(const std::string& field) {
    // Parsing as long long keeps ids above INT_MAX intact; the cast then takes the low 32 bits, so
    // "-1" reads as 4294967295.
    return static_cast<std::uint32_t>(std::strtoll(field.c_str(), nullptr, 10));
}

std::string JXPSaveText::formatIdValue(std::uint32_t modelId, int number) {
    return std::to_string(modelId) + ':' + std::to_string(number);
}

std::optional<std::pair<std::uint32_t, int>> JXPSaveText::parseIdValue(const std::string& text) {
    std::vector<std::string> fields = splitFields(text);
    if (fields.size() < 2) return std::nullopt;
    return std::make_pair(toModelId(fields[0]), toInt(fields[1]));
}

void JXPSaveText::appendFloat(std::string& out, float value) {
    std::ostringstream stream;
    // The classic locale writes the decimal point as a period whatever the global locale is,
    // matching what NumberReader expects.
    stream.imbue(std::locale::classic());
    stream.precision(8);
    stream << value;
    out += stream.str();
}

void JXPSaveText::appendInt(std::string& out, int value) { out += std::to_string(value); }

JXPSaveText::NumberReader::NumberReader(std::string_view numbers) : stream_(std::string(numbers)) {
    stream_.imbue(std::locale::classic());
}

template <typename T>
bool JXPSaveText::NumberReader::readValue(T& value) {
    if (failed_) return false;
    // Extraction goes into a local because a failed one may store 0 in its target; the caller's
    // value stays untouched. failed_ then makes later reads fail too.
    T read{};
    if (!(stream_ >> read)) {
        failed_ = true;
        return false;
    }
    value = read;
    return true;
}

bool JXPSaveText::NumberReader::read(float& value) { return readValue(value); }

bool JXPSaveText::NumberReader::read(int& value) { return readValue(value); }

bool JXPSaveText::NumberReader::readFlag(bool& flag) {
    int number = 0;
    if (!readValue(number)) return false;
    // A number such as 2 counts as unreadable: the flag keeps its value and the reader is failed
    // from here on.
    if (number != 0 && number != 1) {
        failed_ = true;
        return false;
    }
    flag = number == 1;
    return true;
}
