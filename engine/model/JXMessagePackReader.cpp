#include "JXMessagePackReader.h"

#include <msgpack.hpp>

#include <algorithm>
#include <cassert>
#include <cstdint>

JXMessagePackReader::JXMessagePackReader(const char* data, size_t size, msgpack::zone& zone)
    : data_(data), size_(size), zone_(zone) {
    assert(data != nullptr || size == 0);
}

msgpack::object JXMessagePackReader::next() {
    assert(!atEnd());
    // Each array element and each string byte takes at least one byte of input, each map pair
    // two: a length beyond that is a lie that would only reserve memory before failing.
    const size_t rest = std::min<size_t>(size_ - offset_, UINT32_MAX);
    const msgpack::unpack_limit limit(rest, rest / 2, rest, rest, rest, kMaxDepth);
    bool referenced = false;
    return msgpack::unpack(zone_, data_, size_, offset_, referenced, nullptr, nullptr, limit);
}
