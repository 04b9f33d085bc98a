#include "JXMessagePackReader.h"

#include <msgpack.hpp>

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>

JXMessagePackReader::JXMessagePackReader(const char* data, size_t size, msgpack::zone& zone)
    : data_(data), size_(size), zone_(zone) {
    assert(data != nullptr || size == 0);
}

namespace {

// Long texts and byte arrays point into the buffer instead of being copied into the zone: the
// buffer outlives the objects read (see the header), and a data file's long texts (names, hashes,
// scripts) are most of its bytes. Short ones are copied: that costs little and keeps them beside
// the other objects of their record.
constexpr std::size_t kReferencedFrom = 64;

bool referenceLongBytes(msgpack::type::object_type type, std::size_t size, void*) {
    return size >= kReferencedFrom && (type == msgpack::type::STR || type == msgpack::type::BIN);
}

}  // namespace

msgpack::object JXMessagePackReader::next() {
    assert(!atEnd());
    // Each array element and each string byte takes at least one byte of input, each map pair
    // two: a length beyond that is a lie that would only reserve memory before failing.
    const size_t rest = std::min<size_t>(size_ - offset_, UINT32_MAX);
    const msgpack::unpack_limit limit(rest, rest / 2, rest, rest, rest, kMaxDepth);
    bool referenced = false;
    return msgpack::unpack(zone_, data_, size_, offset_, referenced, referenceLongBytes, nullptr, limit);
}
