#pragma once
// Process-wide table between key names and the integer key ids that every MessagePack map of the
// data files uses as keys. Filled once per load from "Keys.pack" (id = line index). Written only
// by the loader before the loader thread starts; read by every pack and unpack without a lock.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

class JXKeyTable {
public:
    // Looked up by std::string_view without building a std::string on every get.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using NameTable = std::unordered_map<std::string, int32_t, NameHash, std::equal_to<>>;

    // Makes the table the process-wide name table and rebuilds the id table from it, and
    // advances the generation.
    static void replace(const NameTable& table);
    // Counts the replacements, from 1: ids cached under an older generation are stale (JXKey).
    // Inline: every cached key read checks it.
    static std::uint32_t getGeneration() { return s_generation.load(std::memory_order_acquire); }
    // Id for readers: -1 when the name is unknown, except for the four built-in names whose
    // fall-back ids stay usable while no listed name holds them.
    static int32_t findKeyId(std::string_view name);
    // Id for writers: an unknown name is logged and raised as std::runtime_error
    // "A key is not present". Writers have no fall-back ids.
    static int32_t getKeyId(std::string_view name);
    // Name of an id; std::out_of_range for an id the table does not hold.
    static const std::string& getKeyName(int32_t id);
    static const NameTable& getNameTable();

    // While set, the put operations of JXMessagePackMap record their key names in the
    // key-name set and write nothing. Off unless a tool switches it on.
    static bool isCollectingKeys();
    static void setCollectingKeys(bool collecting);

    JXKeyTable() = delete;

private:
    static inline constinit std::atomic<std::uint32_t> s_generation{1};
};

// Unscrambles the stored bytes of "Keys.pack" with the table derived from the general settings'
// "User ID" text and splits them into names, one per line feed; the id of a name is the index of
// the first line holding it. Never fails: a wrong "User ID" just yields meaningless names.
JXKeyTable::NameTable readKeysPack(const uint8_t* data, size_t length, std::string_view userId);
