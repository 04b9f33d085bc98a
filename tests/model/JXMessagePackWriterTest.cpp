#include <gtest/gtest.h>
#include <msgpack.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "JXMessagePackReader.h"
#include "JXMessagePackWriter.h"

namespace {

std::string bytesOf(const msgpack::object& object) {
    msgpack::sbuffer buffer;
    JXMessagePackWriter(buffer).write(object);
    return std::string(buffer.data(), buffer.size());
}

std::string msgpackBytesOf(const msgpack::object& object) {
    msgpack::sbuffer buffer;
    msgpack::pack(buffer, object);
    return std::string(buffer.data(), buffer.size());
}

// The object read back from bytes; zone keeps it alive.
msgpack::object readBack(const std::string& bytes, msgpack::zone& zone) {
    JXMessagePackReader reader(bytes.data(), bytes.size(), zone);
    msgpack::object object = reader.next();
    EXPECT_TRUE(reader.atEnd());
    return object;
}

// One value written alone: the marker, the bits, and the same bits and type read back.
template <class T>
void expectWireForm(T value, unsigned char marker, msgpack::type::object_type type) {
    const std::string bytes = bytesOf(msgpack::object(value));
    ASSERT_EQ(bytes.size(), 1 + sizeof(T)) << value;
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), marker) << value;
    msgpack::zone zone;
    const msgpack::object read = readBack(bytes, zone);
    EXPECT_EQ(read.type, type) << value;
    const T readValue = read.as<T>();
    EXPECT_EQ(std::memcmp(&readValue, &value, sizeof value), 0) << value;
}

}  // namespace

// Floats keep the float 32 form and their exact bits, whole numbers and the sign of zero
// included; doubles likewise as float 64.
TEST(MessagePackWriter, FloatsAndDoublesKeepTheirWireFormAndBits) {
    const float floats[] = {5.0f, -0.0f, 0.0f, 1.5f, -3.0f, 16777216.0f, 1e30f,
                            std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (float value : floats) {
        expectWireForm(value, 0xca, msgpack::type::FLOAT32);
    }
    // 5.0f is 0x40a00000, most significant byte first.
    EXPECT_EQ(bytesOf(msgpack::object(5.0f)), std::string("\xca\x40\xa0\x00\x00", 5));

    for (double value : {5.0, -0.0, 0.1, -1e300, 4294967296.0}) {
        expectWireForm(value, 0xcb, msgpack::type::FLOAT64);
    }
    EXPECT_EQ(bytesOf(msgpack::object(-0.0)), std::string("\xcb\x80\0\0\0\0\0\0\0", 9));
}

// Containers are walked down to their floats; every other kind is written as msgpack writes it.
TEST(MessagePackWriter, NestedObjectsMatchMsgpackExceptForFloats) {
    msgpack::zone zone;
    msgpack::object inner[4] = {msgpack::object(-7), msgpack::object(std::string("text"), zone),
                                msgpack::object(true), msgpack::object()};
    msgpack::object_kv pairs[2];
    pairs[0].key = msgpack::object(1u);
    pairs[0].val.type = msgpack::type::ARRAY;
    pairs[0].val.via.array = {4, inner};
    pairs[1].key = msgpack::object(4294967295u);
    pairs[1].val = msgpack::object(std::int64_t{-5000000000});
    msgpack::object map;
    map.type = msgpack::type::MAP;
    map.via.map = {2, pairs};
    EXPECT_EQ(bytesOf(map), msgpackBytesOf(map));

    // The same map with whole-number floats in place of its last values.
    inner[3] = msgpack::object(2.0f);
    pairs[1].val = msgpack::object(-0.0);
    msgpack::zone readZone;
    const msgpack::object read = readBack(bytesOf(map), readZone);
    ASSERT_EQ(read.type, msgpack::type::MAP);
    ASSERT_EQ(read.via.map.size, 2u);
    const msgpack::object& array = read.via.map.ptr[0].val;
    ASSERT_EQ(array.type, msgpack::type::ARRAY);
    EXPECT_EQ(array.via.array.ptr[0].as<int>(), -7);
    EXPECT_EQ(array.via.array.ptr[1].as<std::string>(), "text");
    EXPECT_EQ(array.via.array.ptr[3].type, msgpack::type::FLOAT32);
    EXPECT_EQ(array.via.array.ptr[3].as<float>(), 2.0f);
    EXPECT_EQ(read.via.map.ptr[1].val.type, msgpack::type::FLOAT64);
    EXPECT_TRUE(std::signbit(read.via.map.ptr[1].val.as<double>()));
}
