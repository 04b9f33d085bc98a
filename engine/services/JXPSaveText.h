#pragma once
// The shared shape of the progress texts kept in the saved settings (scores, lock states,
// checkpoints): entries separated by ";", each a name, ":" and its numbers separated by spaces.
#include <sstream>
#include <string>
#include <string_view>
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
