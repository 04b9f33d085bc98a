#pragma once
// The shared shape of the progress texts kept in the saved settings (scores, lock states,
// checkpoints): entries separated by ";", each a name, ":" and its numbers separated by spaces.
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class JXPSaveText {
public:
    // ":" -> "__jx_colon__", then ";" -> "__jx_semicolon__", so a name cannot split an entry.
    static std::string escapeSaveName(std::string_view name);
    static std::string unescapeSaveName(std::string_view name);

    // The non-empty entries of a text, in order.
    static std::vector<std::string_view> splitEntries(std::string_view text);

    struct Entry {
        std::string_view name;     // up to the first ":" (the whole entry when it has none)
        std::string_view numbers;  // after it, up to the next ":" or the end
    };
    static Entry splitEntry(std::string_view entry);

    // The numbered settings entries ("%u:%d" and the like): the fields between ":" with empty
    // fields skipped, as strtok splits them.
    static std::vector<std::string> splitFields(std::string_view text);
    // Decimal conversions that read a leading number and give 0 for text that is not one, as
    // atoi and atoll do, but saturate instead of overflowing.
    static int toInt(const std::string& field);
    static long long toInt64(const std::string& field);
    // A model id as "%u" writes it; other values wrap to 32 bits as an unsigned conversion does.
    static std::uint32_t toModelId(const std::string& field);

    // An inventory or character entry: "%u:%d" of model id and number. Nothing when the text
    // has fewer than two fields; the caller logs and skips such an entry.
    static std::string formatIdValue(std::uint32_t modelId, int number);
    static std::optional<std::pair<std::uint32_t, int>> parseIdValue(const std::string& text);

    // Floats with 8 significant digits in the general notation, as "%.8g" writes them.
    static void appendFloat(std::string& out, float value);
    static void appendInt(std::string& out, int value);

    // Reads whitespace-separated numbers. The first number that is missing or not a number
    // stops the reading: it and every later one leave their targets as they were.
    class NumberReader {
    public:
        explicit NumberReader(std::string_view numbers);
        bool read(float& value);
        bool read(int& value);
        // A flag is written "1" or "0"; anything else stops the reading.
        bool readFlag(bool& flag);

    private:
        template <typename T>
        bool readValue(T& value);

        std::istringstream stream_;
        bool failed_ = false;
    };
};
