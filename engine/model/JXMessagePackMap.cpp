/*
 * Converts between C++ values and a vector of MessagePack objects kept sorted by integer key id. A
 * put builds an object, using the map's zone where it needs memory, and passes it to store, which
 * checks the zone, turns the name into an id and inserts in order. A read finds the object by id,
 * converts it, and returns false when there is none. Nested maps leave through mapObject and come
 * back through readInto, which restores the order that the binary search relies on. The presence
 * bits must cover every stored id or lookups would miss it, while a position hint may be stale.
 */
#include "JXMessagePackMap.h"

#include <msgpack.hpp>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "JXKeyTable.h"

namespace {

// The elements are left uninitialised, so the caller has to fill all of them before the array is
// packed or read. Their memory belongs to the zone and goes away with it.
msgpack::object makeArray(msgpack::zone& zone, size_t count) {
    msgpack::object array;
    array.type = msgpack::type::ARRAY;
    array.via.array.size = static_cast<uint32_t>(count);
    array.via.array.ptr = count == 0 ? nullptr
        : static_cast<msgpack::object*>(zone.allocate_align(sizeof(msgpack::object) * count,
                                                            alignof(msgpack::object)));
    return array;
}

const msgpack::object_array& asArray(const msgpack::object& object) {
    if (object.type != msgpack::type::ARRAY) {
        throw msgpack::type_error();
    }
    return object.via.array;
}

}  // namespace

msgpack::zone& JXMessagePackMap::getZone() const {
    if (zone_ == nullptr) {
        throw std::logic_error("Zone not set");
    }
    return *zone_;
}

void JXMessagePackMap::store(std::string_view key, const msgpack::object& value) {
    // Called only for its check: a map without a zone must throw even when keys are merely being
    // collected.
    getZone();
    // In collecting mode the put records the name and leaves the map unchanged, so the name needs
    // no id yet.
    if (JXKeyTable::isCollectingKeys()) {
        collectKey(key);
        return;
    }
    set(JXKeyTable::getKeyId(key), value);
}

// Keeps the entries ascending with one entry per id. With ids 3 and 9 stored, setting 5 inserts
// between them, and setting 9 again overwrites its value.
void JXMessagePackMap::set(int32_t id, const msgpack::object& value) {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const auto& entry, int32_t key) { return entry.first < key; });
    if (it != entries_.end() && it->first == id) {
        it->second = value;
    } else {
        entries_.emplace(it, id, value);
        // Several ids can share a bit (5 and 69 both use bit 5), so a set bit means "perhaps here"
        // and a clear one "not here". A replaced entry already has its bit.
        present_ |= presenceBit(id);
    }
}

// Numbers and booleans sit inside the object itself, so these puts take no zone memory, though
// store still demands a zone.
void JXMessagePackMap::putInt(std::string_view key, int32_t value) {
    store(key, msgpack::object(value));
}

void JXMessagePackMap::putUInt(std::string_view key, uint32_t value) {
    store(key, msgpack::object(value));
}

void JXMessagePackMap::putFloat(std::string_view key, float value) {
    store(key, msgpack::object(value));
}

void JXMessagePackMap::putDouble(std::string_view key, double value) {
    store(key, msgpack::object(value));
}

void JXMessagePackMap::putBool(std::string_view key, bool value) {
    store(key, msgpack::object(value));
}

void JXMessagePackMap::putString(std::string_view key, std::string_view value) {
    // msgpack's string_view conversion only points at the text: copy it into the zone.
    msgpack::zone& zone = getZone();
    char* copy = static_cast<char*>(zone.allocate_no_align(value.size()));
    std::copy(value.begin(), value.end(), copy);
    store(key, msgpack::object(std::string_view(copy, value.size())));
}

// Passing the zone makes msgpack copy the texts into it, so the caller's map may change or go away
// afterwards.
void JXMessagePackMap::putStringMap(std::string_view key, const StringMap& value) {
    store(key, msgpack::object(value, getZone()));
}

void JXMessagePackMap::putFloatArray(std::string_view key, const float* values, size_t count) {
    msgpack::object array = makeArray(getZone(), count);
    for (size_t i = 0; i < count; ++i) {
        array.via.array.ptr[i] = msgpack::object(values[i]);
    }
    store(key, array);
}

void JXMessagePackMap::putUIntArray(std::string_view key, const std::vector<uint32_t>& values) {
    msgpack::object array = makeArray(getZone(), values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        array.via.array.ptr[i] = msgpack::object(values[i]);
    }
    store(key, array);
}

void JXMessagePackMap::putStringArray(std::string_view key, const std::vector<std::string>& values) {
    store(key, msgpack::object(values, getZone()));
}

// The entries are captured at this moment: puts made to the nested map afterwards do not reach the
// stored object, so fill it first.
void JXMessagePackMap::putMap(std::string_view key, const JXMessagePackMap& value) {
    store(key, nestedObject(value, getZone()));
}

void JXMessagePackMap::putMapArray(std::string_view key, const std::vector<JXMessagePackMap>& values) {
    msgpack::zone& zone = getZone();
    msgpack::object array = makeArray(zone, values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        array.via.array.ptr[i] = nestedObject(values[i], zone);
    }
    store(key, array);
}

void JXMessagePackMap::putAnimations(std::string_view key, const JXAnimationMap& curves) {
    store(key, writeAnimations(curves, getZone()));
}

void JXMessagePackMap::putObject(std::string_view key, const msgpack::object& value) {
    store(key, value);
}

// Depends on ascending ids. Looking for 9 among 2, 5, 9, 12: half is 2 and 5 is below 9, so first
// moves to 9; then half is 1 and 9 is not below 9, so it stays and the loop ends on 9.
const msgpack::object* JXMessagePackMap::searchById(int32_t id) const {
    const Entries::value_type* const entries = entries_.data();
    const size_t size = entries_.size();
    if (size == 0) {
        return nullptr;
    }
    // A lower bound whose steps select without branching: which half holds the id changes from
    // one read to the next, and mispredicted branches would cost more than the comparisons.
    const Entries::value_type* first = entries;
    size_t count = size;
    while (count > 1) {
        const size_t half = count / 2;
        // Written as arithmetic: with a conditional the compiler emits a branch.
        first += static_cast<size_t>(first[half - 1].first < id) * half;
        count -= half;
    }
    // When every id is smaller than the wanted one, first ends on the last entry rather than past
    // it, so the match has to be checked.
    if (first->first != id) {
        return nullptr;
    }
    const size_t position = static_cast<size_t>(first - entries);
    // A hint is one byte, so positions above 255 are not noted and such ids are searched for
    // again. Different pairs can share a slot (id 5 in 20 entries and id 6 in 4 both give 100),
    // which is why findObjectById compares the id before using a hint.
    if (position <= 255u) {
        s_lastPosition[hintSlot(id, size)] = static_cast<uint8_t>(position);
    }
    return &first->second;
}

namespace {

// The conversion finishes before the assignment, so a type error leaves out as it was. A stored
// 3000000000 read as a signed 32-bit integer throws instead of wrapping.
template <typename T>
bool getConverted(const JXMessagePackMap& map, int32_t id, T& out) {
    const msgpack::object* object = map.findObjectById(id);
    if (object == nullptr) {
        return false;
    }
    // msgpack's integer conversions check type and range; its float conversions accept any
    // integer or float.
    out = object->as<T>();
    return true;
}

}  // namespace

bool JXMessagePackMap::getIntById(int32_t id, int32_t& out) const {
    return getConverted(*this, id, out);
}

bool JXMessagePackMap::getUIntById(int32_t id, uint32_t& out) const {
    return getConverted(*this, id, out);
}

bool JXMessagePackMap::getFloatById(int32_t id, float& out) const {
    return getConverted(*this, id, out);
}

bool JXMessagePackMap::getDoubleById(int32_t id, double& out) const {
    return getConverted(*this, id, out);
}

bool JXMessagePackMap::getBoolById(int32_t id, bool& out) const {
    return getConverted(*this, id, out);
}

bool JXMessagePackMap::getStringById(int32_t id, std::string& out) const {
    return getConverted(*this, id, out);
}

// The view is not null-terminated and copies nothing, so it must not outlive the buffer or zone
// that holds the bytes.
bool JXMessagePackMap::getTextById(int32_t id, std::string_view& out) const {
    const msgpack::object* object = findObjectById(id);
    if (object == nullptr) {
        return false;
    }
    if (object->type == msgpack::type::STR) {
        out = std::string_view(object->via.str.ptr, object->via.str.size);
    } else if (object->type == msgpack::type::BIN) {
        out = std::string_view(object->via.bin.ptr, object->via.bin.size);
    } else {
        throw msgpack::type_error();
    }
    return true;
}

bool JXMessagePackMap::getStringMapById(int32_t id, StringMap& out) const {
    return getConverted(*this, id, out);
}

bool JXMessagePackMap::getFloatArrayById(int32_t id, float* out, size_t count) const {
    const msgpack::object* object = findObjectById(id);
    if (object == nullptr) {
        return false;
    }
    const msgpack::object_array& array = asArray(*object);
    // The length must match exactly: three stored numbers read as a four-number rectangle throw
    // instead of filling part of it.
    if (array.size != count) {
        throw msgpack::type_error();
    }
    // Convert everything before writing so that a bad element leaves the output untouched. Points,
    // vectors, colours and rectangles (at most four numbers) convert on the stack: a model's load
    // reads several of them.
    constexpr size_t kOnStack = 4;
    float stackValues[kOnStack];
    std::vector<float> heapValues;
    float* values = stackValues;
    if (count > kOnStack) {
        heapValues.resize(count);
        values = heapValues.data();
    }
    for (size_t i = 0; i < count; ++i) {
        values[i] = array.ptr[i].as<float>();
    }
    std::copy(values, values + count, out);
    return true;
}

bool JXMessagePackMap::getUIntArrayById(int32_t id, std::vector<uint32_t>& out) const {
    const msgpack::object* object = findObjectById(id);
    if (object == nullptr) {
        return false;
    }
    const msgpack::object_array& array = asArray(*object);
    // Filled separately and moved into out at the end, so a bad element leaves the caller's vector
    // untouched.
    std::vector<uint32_t> values(array.size);
    for (uint32_t i = 0; i < array.size; ++i) {
        values[i] = array.ptr[i].as<uint32_t>();
    }
    out = std::move(values);
    return true;
}

bool JXMessagePackMap::getStringArrayById(int32_t id, std::vector<std::string>& out) const {
    return getConverted(*this, id, out);
}

bool JXMessagePackMap::getStringListById(int32_t id, std::vector<std::string>& out) const {
    const msgpack::object* object = findObjectById(id);
    if (object == nullptr) {
        return false;
    }
    const msgpack::object_array& array = asArray(*object);
    std::vector<std::string> texts(array.size);
    for (uint32_t i = 0; i < array.size; ++i) {
        const msgpack::object& element = array.ptr[i];
        if (element.type == msgpack::type::STR) {
            texts[i].assign(element.via.str.ptr, element.via.str.size);
        } else if (element.type == msgpack::type::BIN) {
            texts[i].assign(element.via.bin.ptr, element.via.bin.size);
        } else {
            // The texts gathered so far are dropped and out keeps its old contents, because it is
            // replaced only after the loop.
            throw msgpack::type_error();
        }
    }
    out = std::move(texts);
    return true;
}

bool JXMessagePackMap::getMapById(int32_t id, JXMessagePackMap& out) const {
    const msgpack::object* object = findObjectById(id);
    if (object == nullptr) {
        return false;
    }
    if (&out == this) {
        // The object lives in out's own entries: read it before they are replaced.
        out = fromObject(*object);
    } else {
        // A bad key empties out on this path. The branch above keeps the old entries in that case,
        // because fromObject throws before the assignment.
        readInto(*object, out);
    }
    return true;
}

bool JXMessagePackMap::getMapArrayById(int32_t id, std::vector<JXMessagePackMap>& out) const {
    const msgpack::object* object = findObjectById(id);
    if (object == nullptr) {
        return false;
    }
    const msgpack::object_array& array = asArray(*object);
    std::vector<JXMessagePackMap> maps;
    maps.reserve(array.size);
    for (uint32_t i = 0; i < array.size; ++i) {
        // Each map gets its own entries, but their texts, arrays and nested maps still point into
        // the source buffer or zone. One bad element throws before out is replaced.
        maps.push_back(fromObject(array.ptr[i]));
    }
    out = std::move(maps);
    return true;
}

bool JXMessagePackMap::getAnimationsById(int32_t id, JXAnimationMap& curves) const {
    const msgpack::object* object = findObjectById(id);
    if (object == nullptr) {
        return false;
    }
    readAnimations(*object, curves);
    return true;
}

// Values may be shared only when both maps use the same zone. A map made for reading has a null
// zone and therefore gets the full copy, since its objects point into memory that may be released
// before this zone.
msgpack::object JXMessagePackMap::nestedObject(const JXMessagePackMap& map, msgpack::zone& zone) {
    if (map.zone_ != &zone) {
        return toObject(map, zone);
    }
    return mapObject(map, zone, false);
}

msgpack::object JXMessagePackMap::toObject(const JXMessagePackMap& map, msgpack::zone& zone) {
    return mapObject(map, zone, true);
}

// The pairs are written in entry order, which is already ascending by id. An empty map becomes a
// map object of size 0 without allocating.
msgpack::object JXMessagePackMap::mapObject(const JXMessagePackMap& map, msgpack::zone& zone, bool copyValues) {
    const Entries& entries = map.entries_;
    msgpack::object object;
    object.type = msgpack::type::MAP;
    object.via.map.size = static_cast<uint32_t>(entries.size());
    object.via.map.ptr = entries.empty() ? nullptr
        : static_cast<msgpack::object_kv*>(zone.allocate_align(sizeof(msgpack::object_kv) * entries.size(),
                                                               alignof(msgpack::object_kv)));
    for (size_t i = 0; i < entries.size(); ++i) {
        msgpack::object_kv& pair = object.via.map.ptr[i];
        // The cast keeps the key a positive integer, as readInto requires: id -1 is written as
        // 4294967295 and read back as -1.
        pair.key = msgpack::object(static_cast<uint32_t>(entries[i].first));
        // Without the copy only the outer object is duplicated; its text, array or map pointer
        // still refers to the shared zone memory.
        pair.val = copyValues ? msgpack::object(entries[i].second, zone) : entries[i].second;
    }
    return object;
}

JXMessagePackMap JXMessagePackMap::fromObject(const msgpack::object& object) {
    JXMessagePackMap map;
    readInto(object, map);
    return map;
}

void JXMessagePackMap::readInto(const msgpack::object& object, JXMessagePackMap& out) {
    if (object.type != msgpack::type::MAP) {
        throw msgpack::type_error();
    }
    // Refilled in place: a reader that reads one sub-map after another into the same map keeps
    // one buffer instead of allocating one per sub-map. One pass checks every key, copies the
    // entries and notes whether the ids ascend without repeats, as stored maps have them.
    const msgpack::object_kv* const pairs = object.via.map.ptr;
    const uint32_t size = object.via.map.size;
    // The result is a reading map even if out was made for packing, so later puts into it throw.
    out.zone_ = nullptr;
    Entries& entries = out.entries_;
    entries.resize(size);
    Entries::value_type* const filled = entries.data();
    bool keysValid = true;
    bool ascending = true;
    uint64_t present = 0;
    // Below every id but INT32_MIN, which then merely takes the sorting path.
    int32_t previous = std::numeric_limits<int32_t>::min();
    for (uint32_t i = 0; i < size; ++i) {
        const msgpack::object& key = pairs[i].key;
        // A wrong key is only noted here and the loop runs on; the ids computed from such keys are
        // thrown away with the other entries below.
        keysValid &= key.type == msgpack::type::POSITIVE_INTEGER && key.via.u64 <= UINT32_MAX;
        const int32_t id = static_cast<int32_t>(static_cast<uint32_t>(key.via.u64));
        // Strictly greater, so a repeated id counts as out of order and takes the sorting path
        // that removes duplicates.
        ascending &= id > previous;
        previous = id;
        present |= presenceBit(id);
        filled[i].first = id;
        filled[i].second = pairs[i].val;
    }
    if (!keysValid) {
        entries.clear();
        out.present_ = 0;
        throw msgpack::type_error();
    }
    // The bits do not depend on order or repeats, so they stay right for the sorting path as well.
    out.present_ = present;
    if (ascending) {
        return;
    }
    // Otherwise sorted here; a repeated key keeps its last value, as a put would.
    const auto byId = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Stable, so equal ids keep their stored order, and the reverse unique then keeps the last of
    // each. Keys 7:a, 3:b, 7:c sort to 3:b, 7:a, 7:c; the survivors 3:b, 7:c gather at the back,
    // and the erase removes the one leftover in front.
    std::stable_sort(entries.begin(), entries.end(), byId);
    const auto last = std::unique(entries.rbegin(), entries.rend(),
                                  [](const auto& a, const auto& b) { return a.first == b.first; });
    entries.erase(entries.begin(), last.base());
}

std::set<std::string>& JXMessagePackMap::keyNameSet() {
    static std::set<std::string> names;
    return names;
}

// The set copies the name, so the view may point at temporary text, and a name collected
// repeatedly is held once.
void JXMessagePackMap::collectKey(std::string_view key) {
    keyNameSet().emplace(key);
}
