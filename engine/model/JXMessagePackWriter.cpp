/*
 * Walks an object tree depth first, sending floating-point values through writeBits and everything
 * else through the packer. Both append to the same buffer, so the order of calls is the byte order
 * of the output.
 */
#include "JXMessagePackWriter.h"

#include <msgpack.hpp>

#include <cstring>

void JXMessagePackWriter::write(const msgpack::object& object)
{
    // Recursion follows the nesting of the object; the objects written are the player's own
    // models, whose nesting the reader's depth cap also bounds.
    switch (object.type) {
    case msgpack::type::FLOAT32:
        // msgpack holds a float 32 widened to double in f64, so narrowing restores the original
        // value.
        writeFloat32(static_cast<float>(object.via.f64));
        return;
    case msgpack::type::FLOAT64:
        writeFloat64(object.via.f64);
        return;
    case msgpack::type::ARRAY:
        packer_.pack_array(object.via.array.size);
        for (std::uint32_t i = 0; i < object.via.array.size; ++i) {
            write(object.via.array.ptr[i]);
        }
        return;
    case msgpack::type::MAP:
        // The header counts pairs, not objects: exactly that many keys, each followed by its
        // value, must come next.
        packer_.pack_map(object.via.map.size);
        for (std::uint32_t i = 0; i < object.via.map.size; ++i) {
            write(object.via.map.ptr[i].key);
            write(object.via.map.ptr[i].val);
        }
        return;
    default:
        packer_.pack(object);
        return;
    }
}

void JXMessagePackWriter::writeFloat32(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    writeBits(0xca, bits, 4);
}

void JXMessagePackWriter::writeFloat64(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    writeBits(0xcb, bits, 8);
}

void JXMessagePackWriter::writeBits(unsigned char marker, std::uint64_t bits, int bytes)
{
    char out[9];
    out[0] = static_cast<char>(marker);
    for (int i = 0; i < bytes; ++i) {
        // Shifting makes the order independent of the host's: 1.0f has bits 0x3f800000, shifted by
        // 24, 16, 8 and 0, giving ca 3f 80 00 00.
        out[1 + i] = static_cast<char>((bits >> (8 * (bytes - 1 - i))) & 0xFF);
    }
    buffer_.write(out, static_cast<std::size_t>(1 + bytes));
}
