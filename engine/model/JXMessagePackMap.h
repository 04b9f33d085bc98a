#pragma once
// One MessagePack map of the data files: values under integer key ids (JXKeyTable), put and read
// by key name. A map made for packing copies texts, arrays and nested maps into the caller's zone;
// a map made for reading has no zone and holds objects that point into the unpacked buffer and
// its zone, which the caller keeps alive.
//
// Reads return false and leave the output untouched when the key name has no id or the map has
// no entry under it (a read's key is a name, or a JXKey that looks its id up once per key table); a stored object of the wrong MessagePack type, length or range raises
// msgpack::type_error (whose what() is only "std::bad_cast"). Puts raise std::logic_error
// "Zone not set" without a zone and the key table's runtime error for an unknown name.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// MessagePack's object and zone only: the packing and unpacking machinery and the type adaptors
// of <msgpack.hpp> are included by the files that pack, unpack or convert (most of the engine
// includes this header).
#include <msgpack/object.hpp>
#include <msgpack/zone.hpp>

#include "JXAnimationCurve.h"
#include "JXKey.h"

class JXMessagePackMap {
public:
    // Sorted by key id, one entry per id. Maps hold a handful of entries and a model's load
    // builds one per attribute, so a flat vector beats a hash table's node per entry.
    using Entries = std::vector<std::pair<int32_t, msgpack::object>>;
    using StringMap = std::unordered_map<std::string, std::string>;

    JXMessagePackMap() = default;
    explicit JXMessagePackMap(msgpack::zone& zone) : zone_(&zone) {}

    bool isEmpty() const { return entries_.empty(); }
    bool hasZone() const { return zone_ != nullptr; }
    msgpack::zone& getZone() const;
    const Entries& getEntries() const { return entries_; }

    void putInt(std::string_view key, int32_t value);
    void putUInt(std::string_view key, uint32_t value);
    void putFloat(std::string_view key, float value);
    void putDouble(std::string_view key, double value);
    void putBool(std::string_view key, bool value);
    void putString(std::string_view key, std::string_view value);
    void putStringMap(std::string_view key, const StringMap& value);
    // Array of float 32: points, vectors, colours, rectangles, sizes.
    void putFloatArray(std::string_view key, const float* values, size_t count);
    // Array of positive integers (child ids).
    void putUIntArray(std::string_view key, const std::vector<uint32_t>& values);
    void putStringArray(std::string_view key, const std::vector<std::string>& values);
    void putMap(std::string_view key, const JXMessagePackMap& value);
    // Array of maps, each converted with toObject (gradient stops).
    void putMapArray(std::string_view key, const std::vector<JXMessagePackMap>& values);
    // The "animations" array of {"state", "animation"}; nil when no entry holds a curve.
    void putAnimations(std::string_view key, const JXAnimationMap& curves);
    // Stores an object as it is; the caller makes sure it lives in this map's zone.
    void putObject(std::string_view key, const msgpack::object& value);

    // The reads by key name resolve the key id here, inline (a cached key's id is one load), and
    // pass only the id on: a model's load makes about seventy reads.
    bool getInt(JXKeyRef key, int32_t& out) const { return getIntById(key.findId(), out); }
    bool getUInt(JXKeyRef key, uint32_t& out) const { return getUIntById(key.findId(), out); }
    // Any integer or float, converted.
    bool getFloat(JXKeyRef key, float& out) const { return getFloatById(key.findId(), out); }
    bool getDouble(JXKeyRef key, double& out) const { return getDoubleById(key.findId(), out); }
    bool getBool(JXKeyRef key, bool& out) const { return getBoolById(key.findId(), out); }
    // A string or a byte array.
    bool getString(JXKeyRef key, std::string& out) const { return getStringById(key.findId(), out); }
    // The same where it lies: out views bytes that live as long as the map's objects.
    bool getText(JXKeyRef key, std::string_view& out) const { return getTextById(key.findId(), out); }
    bool getStringMap(JXKeyRef key, StringMap& out) const { return getStringMapById(key.findId(), out); }
    // An array of exactly count numbers (integers or floats); out is written only on success.
    bool getFloatArray(JXKeyRef key, float* out, size_t count) const { return getFloatArrayById(key.findId(), out, count); }
    bool getUIntArray(JXKeyRef key, std::vector<uint32_t>& out) const { return getUIntArrayById(key.findId(), out); }
    // An array of strings or byte arrays.
    bool getStringArray(JXKeyRef key, std::vector<std::string>& out) const { return getStringArrayById(key.findId(), out); }
    // The same array read into a list of texts: every element must be a string or a byte array;
    // out is written only when the whole array converts.
    bool getStringList(JXKeyRef key, std::vector<std::string>& out) const { return getStringListById(key.findId(), out); }
    // A map whose keys are positive integers below 2^32; out receives its entries as they are.
    bool getMap(JXKeyRef key, JXMessagePackMap& out) const { return getMapById(key.findId(), out); }
    bool getMapArray(JXKeyRef key, std::vector<JXMessagePackMap>& out) const { return getMapArrayById(key.findId(), out); }
    // Adds the curves of an "animations" array to the map (an entry's key replaces its curve).
    bool getAnimations(JXKeyRef key, JXAnimationMap& curves) const { return getAnimationsById(key.findId(), curves); }
    const msgpack::object* findObject(JXKeyRef key) const { return findObjectById(key.findId()); }

    // The same reads by key id (as JXKeyTable::findKeyId gives it; -1, an unknown name, finds
    // nothing).
    bool getIntById(int32_t id, int32_t& out) const;
    bool getUIntById(int32_t id, uint32_t& out) const;
    bool getFloatById(int32_t id, float& out) const;
    bool getDoubleById(int32_t id, double& out) const;
    bool getBoolById(int32_t id, bool& out) const;
    bool getStringById(int32_t id, std::string& out) const;
    bool getTextById(int32_t id, std::string_view& out) const;
    bool getStringMapById(int32_t id, StringMap& out) const;
    bool getFloatArrayById(int32_t id, float* out, size_t count) const;
    bool getUIntArrayById(int32_t id, std::vector<uint32_t>& out) const;
    bool getStringArrayById(int32_t id, std::vector<std::string>& out) const;
    bool getStringListById(int32_t id, std::vector<std::string>& out) const;
    bool getMapById(int32_t id, JXMessagePackMap& out) const;
    bool getMapArrayById(int32_t id, std::vector<JXMessagePackMap>& out) const;
    bool getAnimationsById(int32_t id, JXAnimationMap& curves) const;
    const msgpack::object* findObjectById(int32_t id) const
    {
        // A stored key 4294967295 becomes id -1: never let an unknown name reach it. A key the
        // map does not hold (a curve or an empty flag most attributes leave out) is usually
        // turned away by the presence bits alone.
        if (id == -1 || (present_ & presenceBit(id)) == 0) {
            return nullptr;
        }
        // Maps of one kind (the sub-maps of one attribute family, the maps of one class) hold the
        // same keys, so a key is usually where it was found the last time in a map of the same
        // size: checked first before the search. Inline: a model's load makes about seventy
        // reads.
        const uint8_t hint = s_lastPosition[hintSlot(id, entries_.size())];
        if (hint < entries_.size() && entries_[hint].first == id) {
            return &entries_[hint].second;
        }
        return searchById(id);
    }

    // A map object with one (positive integer key id, value copied into the zone) pair per entry,
    // in ascending key id order so that equal maps pack to equal bytes.
    static msgpack::object toObject(const JXMessagePackMap& map, msgpack::zone& zone);
    // A reading map over a map object; the type error unless every key is a positive integer
    // below 2^32 (taken as the 32-bit pattern of the key id).
    static JXMessagePackMap fromObject(const msgpack::object& object);
    // The same into an existing map, whose buffer is reused; out is left empty on a type error.
    static void readInto(const msgpack::object& object, JXMessagePackMap& out);

    // The process-wide, ordered set of key names filled by collectKeys (kept for tools).
    static std::set<std::string>& keyNameSet();
    static void collectKey(std::string_view key);

private:
    // The map object of a nested map. A map packed into the same zone needs no copy of its
    // values, which already live there: nested records (a skeleton's joints) would otherwise be
    // copied once per level above them.
    static msgpack::object nestedObject(const JXMessagePackMap& map, msgpack::zone& zone);
    static msgpack::object mapObject(const JXMessagePackMap& map, msgpack::zone& zone, bool copyValues);

    // Zone check, key-collecting switch and key id of every put.
    void store(std::string_view key, const msgpack::object& value);
    // Inserts or replaces the entry under id, keeping the order.
    void set(int32_t id, const msgpack::object& value);

    // findObjectById past the position hint; notes where the id was found.
    const msgpack::object* searchById(int32_t id) const;

    // Where each id was last found in a map of each size (by their low bits), per thread.
    static constexpr size_t kHintSlots = 1024;
    static size_t hintSlot(int32_t id, size_t size) { return (static_cast<size_t>(static_cast<uint32_t>(id)) * 16 + size) & (kHintSlots - 1); }
    static inline thread_local uint8_t s_lastPosition[kHintSlots] = {};

    // Bit (id mod 64) of every id held: a key whose bit is clear is not in the map.
    static uint64_t presenceBit(int32_t id) { return uint64_t{1} << (static_cast<uint32_t>(id) & 63u); }

    Entries entries_;
    uint64_t present_ = 0;
    msgpack::zone* zone_ = nullptr;
};
