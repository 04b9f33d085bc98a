/*
 * Keeps the two directions of the key table, name to id and id to name, and builds a name table
 * from the stored bytes. readKeysPack only returns a table; replace installs it, rebuilds the id
 * side and last advances the generation, which makes cached ids be looked up again. Look-ups read
 * the same maps without a lock, so replace must not run beside them.
 */
#include "JXKeyTable.h"

#include <atomic>
#include <cassert>
#include <stdexcept>

#include "JXDebugLog.h"
#include "JXKeysPackScramble.h"

namespace {

struct Tables {
    JXKeyTable::NameTable names;
    std::unordered_map<int32_t, std::string> ids;
    bool collecting = false;
};

Tables& tables() {
    static Tables instance;
    return instance;
}

struct FallBack {
    std::string_view name;
    int32_t id;
};

// Lets the general-settings file be read before "Keys.pack" is installed.
constexpr FallBack kFallBacks[] = {{"id", 42}, {"Class Name", 33}, {"value", 10}, {"User ID", 50}};

}  // namespace

void JXKeyTable::replace(const NameTable& table) {
    Tables& t = tables();
    // The caller may pass the very table getNameTable returned; it is then already in place and
    // only the ids are rebuilt.
    if (&table != &t.names) {
        t.names = table;
    }
    t.ids.clear();
    for (const auto& [name, id] : t.names) {
        t.ids[id] = name;
    }
    s_generation.fetch_add(1, std::memory_order_release);
}

int32_t JXKeyTable::findKeyId(std::string_view name) {
    const Tables& t = tables();
    if (auto it = t.names.find(name); it != t.names.end()) {
        return it->second;
    }
    for (const FallBack& fallBack : kFallBacks) {
        if (fallBack.name == name) {
            // With "value" unlisted the answer is 10, unless a listed name holds id 10: then it is
            // -1, so that the other name's data are not read as "value".
            return t.ids.count(fallBack.id) != 0 ? -1 : fallBack.id;
        }
    }
    return -1;
}

int32_t JXKeyTable::getKeyId(std::string_view name) {
    const Tables& t = tables();
    if (auto it = t.names.find(name); it != t.names.end()) {
        return it->second;
    }
    // A string_view need not end in a null character, which %s requires.
    const std::string key(name);
    debugLog("A key is not present: %s", key.c_str());
    throw std::runtime_error("A key is not present");
}

const std::string& JXKeyTable::getKeyName(int32_t id) {
    return tables().ids.at(id);
}

const JXKeyTable::NameTable& JXKeyTable::getNameTable() {
    return tables().names;
}

bool JXKeyTable::isCollectingKeys() {
    return tables().collecting;
}

void JXKeyTable::setCollectingKeys(bool collecting) {
    tables().collecting = collecting;
}

JXKeyTable::NameTable readKeysPack(const uint8_t* data, size_t length, std::string_view userId) {
    assert(data != nullptr || length == 0);
    JXKeyTable::NameTable table;
    const std::array<uint8_t, 64> scramble = deriveKeysPackTable(userId);
    std::string text(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        text[i] = static_cast<char>(data[i] ^ scramble[i % scramble.size()]);
    }
    // Every line takes an index, empty ones too; a trailing line feed opens one more, empty
    // line. A carriage return stays part of the name.
    int32_t index = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        // The text "a\nb\na\n" gives a = 0, b = 1 and the empty name = 3: emplace keeps the first
        // index, but the repeated line still uses up 2.
        table.emplace(text.substr(start, stop - start), index);
        ++index;
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return table;
}
