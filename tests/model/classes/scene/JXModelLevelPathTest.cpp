// The level-path model's children map "childrenPosMap": read from data, written back in ascending
// id order as float32, and the malformed maps that raise the MessagePack type error.
#include "JXMinimalModelClasses.h"
#include "model/classes/resources/JXModelFileFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

class LevelPathModel : public JXModelFileTest {
protected:
    void SetUp() override
    {
        JXModelFileTest::SetUp();
        installKeys({path.get()});
    }

    std::shared_ptr<JXModelLevelPath> path = JXModelLevelPath::create();
};

}  // namespace

TEST_F(LevelPathModel, ChildPositionsAreReadAndWrittenInAscendingIdOrder)
{
    path->unpack(readMapWith("childrenPosMap", std::map<std::uint32_t, float>{{9, 0.75f}, {5, 0.25f}}));
    float position = -1.0f;
    EXPECT_TRUE(path->getChildPosition(5, position));
    EXPECT_EQ(position, 0.25f);
    EXPECT_TRUE(path->getChildPosition(9, position));
    EXPECT_EQ(position, 0.75f);
    position = -1.0f;
    EXPECT_FALSE(path->getChildPosition(7, position));
    EXPECT_EQ(position, -1.0f);

    const JXMessagePackMap written = packed(*path);
    const msgpack::object* map = written.findObject("childrenPosMap");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->type, msgpack::type::MAP);
    ASSERT_EQ(map->via.map.size, 2u);
    EXPECT_EQ(map->via.map.ptr[0].key.via.u64, 5u);
    EXPECT_EQ(map->via.map.ptr[1].key.via.u64, 9u);
    EXPECT_EQ(map->via.map.ptr[0].val.type, msgpack::type::FLOAT32);
    EXPECT_EQ(map->via.map.ptr[1].val.via.f64, 0.75);

    // Without the key the map stays; an empty map empties it and is written as an empty map.
    JXMessagePackMap withoutKey = packing();
    path->unpack(roundTrip(withoutKey));
    EXPECT_TRUE(path->getChildPosition(5, position));
    path->unpack(readMapWith("childrenPosMap", std::map<std::uint32_t, float>{}));
    EXPECT_FALSE(path->getChildPosition(5, position));
    EXPECT_EQ(packed(*path).findObject("childrenPosMap")->via.map.size, 0u);
}

TEST_F(LevelPathModel, IntegerPositionsCountAndAMalformedMapRaisesTheTypeError)
{
    path->unpack(readMapWith("childrenPosMap", std::map<std::uint32_t, int>{{3, 2}, {4, -1}}));
    float position = 0.0f;
    ASSERT_TRUE(path->getChildPosition(4, position));
    EXPECT_EQ(position, -1.0f);

    EXPECT_THROW(path->unpack(readMapWith("childrenPosMap", std::vector<float>{0.5f})), msgpack::type_error);
    EXPECT_THROW(path->unpack(readMapWith("childrenPosMap", std::map<std::int64_t, float>{{-3, 0.5f}})),
                 msgpack::type_error);
    EXPECT_THROW(path->unpack(readMapWith("childrenPosMap", std::map<std::uint64_t, float>{{1ull << 32, 0.5f}})),
                 msgpack::type_error);
    EXPECT_THROW(path->unpack(readMapWith("childrenPosMap", std::map<std::string, float>{{"5", 0.5f}})),
                 msgpack::type_error);
    EXPECT_THROW(path->unpack(readMapWith("childrenPosMap", std::map<std::uint32_t, std::string>{{5, "far"}})),
                 msgpack::type_error);
    // A failed read leaves the map as it was.
    EXPECT_TRUE(path->getChildPosition(3, position));
    EXPECT_EQ(position, 2.0f);
}
