// The level-path model: its attributes, its children map "childrenPosMap" (read from data, written
// back in ascending id order as float32, the malformed maps that raise the MessagePack type error)
// and the map's entries in deep and shallow copies.
#include "JXAttributeBool.h"

#include <msgpack.hpp>
#include "JXAttributeFloat.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXModelEntityAsset.h"
#include "JXModelLevelPath.h"
#include "model/classes/resources/JXModelFileFixture.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// Googletest builds this fixture anew for each TEST_F, so no test sees the map or attribute values
// another one left. The path is made in the member initializer, before SetUp runs.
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
    // Put back to -1 because position still holds 0.75. The value after the lookup of the unknown
    // id 7 then shows that a miss leaves the output argument untouched.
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
    // msgpack-c keeps a float of either width as a double in via.f64, so only the object's type
    // tells that float32 was written.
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
    // 2 and -1 are packed as MessagePack's positive and negative integer types, so the read has to
    // turn both into floats.
    path->unpack(readMapWith("childrenPosMap", std::map<std::uint32_t, int>{{3, 2}, {4, -1}}));
    float position = 0.0f;
    ASSERT_TRUE(path->getChildPosition(4, position));
    EXPECT_EQ(position, -1.0f);

    // An array in place of a map. The four cases after it are maps with one bad entry each, so a
    // single bad key or value is enough to reject the read.
    EXPECT_THROW(path->unpack(readMapWith("childrenPosMap", std::vector<float>{0.5f})), msgpack::type_error);
    EXPECT_THROW(path->unpack(readMapWith("childrenPosMap", std::map<std::int64_t, float>{{-3, 0.5f}})),
                 msgpack::type_error);
    // 1ull << 32 is 4294967296, one past the largest 32-bit id. Cut down to 32 bits it would
    // become id 0, so the throw shows that the range is checked.
    EXPECT_THROW(path->unpack(readMapWith("childrenPosMap", std::map<std::uint64_t, float>{{1ull << 32, 0.5f}})),
                 msgpack::type_error);
    EXPECT_THROW(path->unpack(readMapWith("childrenPosMap", std::map<std::string, float>{{"5", 0.5f}})),
                 msgpack::type_error);
    EXPECT_THROW(path->unpack(readMapWith("childrenPosMap", std::map<std::uint32_t, std::string>{{5, "far"}})),
                 msgpack::type_error);
    // A failed read leaves the map as it was.
    EXPECT_TRUE(path->getChildPosition(3, position));
    // position came in as -1 from the lookup of id 4, so the 2 was written by the lookup just
    // above: entry 3 of the first map has outlived five failed reads.
    EXPECT_EQ(position, 2.0f);
}

TEST_F(LevelPathModel, NewPathAndItsShapeKinds)
{
    // The vectors are compared element by element, so the order of the attributes counts as well
    // as their names.
    const std::vector<std::string> expected = {"Name",     "Position", "Rotation", "Scale",   "Hidden",
                                               "Locked",   "Duration", "Looped",   "Global Z", "Texture",
                                               "Shape",    "Physics",  "Material", "Incandescence",
                                               "Specular Intensity", "Specular Hardness"};
    EXPECT_EQ(attributeNames(*path), expected);
    EXPECT_TRUE(path->getAttribute<JXAttributeSprite>("Texture")->getExcludedFromAtlasState());
    EXPECT_FALSE(path->hasPhysics());
    EXPECT_EQ(path->getMaterial(), "");
    EXPECT_EQ(path->getTexture(), nullptr);
    EXPECT_EQ(path->getSpecularHardness(), 0.0f);

    // 4 is the kind for text that matches none of the four names. The empty string gets it, and so
    // does "kcylinder", which differs from "kCylinder" only in case, so the match is
    // case-sensitive.
    const std::pair<const char*, int> shapes[] = {{"", 4},           {"kStrip", 0},      {"kCylinder", 1},
                                                  {"kCubeInside", 2}, {"kCubeOutside", 3}, {"kcylinder", 4}};
    auto* shape = path->getAttribute<JXAttributeStringList>("Shape");
    for (const auto& [text, kind] : shapes) {
        shape->setValue(text);
        EXPECT_EQ(path->getShapeKind(), kind) << text;
    }

    // A copy binds every member again.
    shape->setValue("kCylinder");
    path->getAttribute<JXAttributeBool>("Physics")->setValue(true);
    path->getAttribute<JXAttributeStringList>("Material")->setValue("kDefault");
    path->getAttribute<JXAttributeFloat>("Incandescence")->setValue(0.5f);
    path->getAttribute<JXAttributeFloat>("Specular Intensity")->setValue(2.0f);
    // The negative value returns unchanged from the copy below, so neither setting nor cloning
    // clamps it at 0.
    path->getAttribute<JXAttributeFloat>("Specular Hardness")->setValue(-3.0f);
    auto copy = modelCastExact<JXModelLevelPath>(path->clone(false, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getShapeKind(), 1);
    EXPECT_TRUE(copy->hasPhysics());
    EXPECT_EQ(copy->getMaterial(), "kDefault");
    EXPECT_EQ(copy->getIncandescence(), 0.5f);
    EXPECT_EQ(copy->getSpecularIntensity(), 2.0f);
    EXPECT_EQ(copy->getSpecularHardness(), -3.0f);
}

// A deep clone gives each cloned child the path parameter of the child it was made from; a shallow
// copy shares the children and keeps their ids and entries.
TEST_F(LevelPathModel, CopiesCarryTheChildPositions)
{
    auto* store = JXModelController::getInstance();
    auto first = JXModelEntityAsset::create();
    auto second = JXModelEntityAsset::create();
    auto loose = JXModelEntityAsset::create();  // a child without an entry
    path->setId(1);
    first->setId(5);
    second->setId(9);
    loose->setId(11);
    // The conversions give the braced list one element type, which the range-for needs to deduce
    // it: path and the assets are pointers to different classes.
    for (const std::shared_ptr<JXModel>& model : {std::shared_ptr<JXModel>(path), std::shared_ptr<JXModel>(first),
                                                  std::shared_ptr<JXModel>(second), std::shared_ptr<JXModel>(loose)}) {
        store->addModel(model);
    }
    // The order matters below: the clones come back in it, so clones[0] stems from first,
    // clones[1] from loose and clones[2] from second.
    path->addChild(first);
    path->addChild(loose);
    path->addChild(second);
    // Id 400 belongs to no child. A deep clone drops such an entry, a shallow copy keeps it.
    path->unpack(readMapWith("childrenPosMap", std::map<std::uint32_t, float>{{5, 0.25f}, {9, 0.75f}, {400, 0.5f}}));

    store->setNextId(1000);  // as after a load: new ids lie past the data's
    auto deep = modelCastExact<JXModelLevelPath>(path->clone(true, true));
    ASSERT_TRUE(deep);
    ASSERT_EQ(deep->getChildren().size(), 3u);
    const std::vector<std::shared_ptr<JXModel>>& clones = deep->getChildren();
    for (const auto& clone : clones) {
        EXPECT_NE(clone, first);
        EXPECT_NE(clone, second);
        EXPECT_EQ(store->getModel(clone->getId()), clone);
    }
    float position = -1.0f;
    ASSERT_TRUE(deep->getChildPosition(static_cast<std::uint32_t>(clones[0]->getId()), position));
    EXPECT_EQ(position, 0.25f);
    ASSERT_TRUE(deep->getChildPosition(static_cast<std::uint32_t>(clones[2]->getId()), position));
    EXPECT_EQ(position, 0.75f);
    // One reset serves the four misses that follow, the child without an entry and the ids 5, 9
    // and 400. The check after the loop sees a write by any of them.
    position = -1.0f;
    EXPECT_FALSE(deep->getChildPosition(static_cast<std::uint32_t>(clones[1]->getId()), position));
    // Only the entries of cloned children are carried over.
    for (std::uint32_t id : {5u, 9u, 400u}) {
        EXPECT_FALSE(deep->getChildPosition(id, position)) << id;
    }
    EXPECT_EQ(position, -1.0f);

    auto shallow = modelCastExact<JXModelLevelPath>(path->clone(false, false));
    ASSERT_TRUE(shallow);
    // Comparing vectors of shared_ptr compares addresses, so this holds only if both paths point
    // to the very same child objects in the same order.
    EXPECT_EQ(shallow->getChildren(), path->getChildren());
    for (const auto& [id, expected] : {std::pair{5u, 0.25f}, std::pair{9u, 0.75f}, std::pair{400u, 0.5f}}) {
        ASSERT_TRUE(shallow->getChildPosition(id, position)) << id;
        EXPECT_EQ(position, expected);
    }
}
