#pragma once
// Writes MessagePack objects (the maps of the data files) into a buffer in the wire form the data
// files use: float objects as float 32 (0xca) and double objects as float 64 (0xcb), with the
// big-endian bits of the value, also for whole numbers and -0.0. msgpack-cxx's own packer turns
// every whole-number float into an integer and loses the sign of zero; every other kind of object
// is written by it. Readers accept both forms.
#include <cstdint>

#include <msgpack.hpp>

class JXMessagePackWriter {
public:
    // The buffer is not owned and must outlive the writer.
    explicit JXMessagePackWriter(msgpack::sbuffer& buffer) : buffer_(buffer), packer_(buffer) {}

    // Appends the object with everything it contains.
    void write(const msgpack::object& object);
    void writeFloat32(float value);
    void writeFloat64(double value);

private:
    // The marker byte, then the bits most significant byte first.
    void writeBits(unsigned char marker, std::uint64_t bits, int bytes);

    msgpack::sbuffer& buffer_;
    msgpack::packer<msgpack::sbuffer> packer_;
};
