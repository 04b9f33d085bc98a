#pragma once
// Reads the MessagePack objects stored back to back in one buffer (the maps of one data file)
// into one zone. The data is untrusted: every container and string may claim at most what the
// rest of the buffer can hold, and nesting is limited, so a damaged file cannot make the reader
// reserve more than a small multiple of its own size or recurse deeply. Errors are msgpack's:
// msgpack::insufficient_bytes for truncated data, msgpack::parse_error for a bad byte, and
// msgpack's size or depth overflow errors, all derived from msgpack::unpack_error.
#include <cstddef>

#include <msgpack.hpp>

class JXMessagePackReader {
public:
    // Far deeper than real data nest: a skeleton nests two levels per joint, so a chain of about
    // 2,000 joints fits. The cap bounds the parser's stack and the recursion of the readers of
    // nested records against hostile input; deeper input raises msgpack::depth_size_overflow.
    static constexpr size_t kMaxDepth = 4096;

    // Neither the buffer nor the zone is owned; both must outlive the objects read (long texts and
    // byte arrays point into the buffer, everything else lives in the zone).
    JXMessagePackReader(const char* data, size_t size, msgpack::zone& zone);

    bool atEnd() const { return offset_ >= size_; }
    size_t getOffset() const { return offset_; }
    // The next object; precondition: !atEnd().
    msgpack::object next();

private:
    const char* data_;
    size_t size_;
    size_t offset_ = 0;
    msgpack::zone& zone_;
};
