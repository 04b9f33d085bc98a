#include "JXModelIdMap.h"
#include "model/fixtures/JXTestModels.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <set>

namespace {

// Ids in the array and in the hash map behave alike: one model per id, wherever it was put. An id
// first kept in the hash map (beyond the array's bound when it came) stays the one model of that id
// once the array has grown to cover it.
TEST(ModelIdMap, OneModelPerIdInTheArrayOrBeyondIt)
{
    JXModelIdMap map;
    std::map<std::int32_t, std::shared_ptr<JXModel>> expected;
    auto add = [&](std::int32_t id) {
        const std::shared_ptr<JXModel> model = JXTestModel::create();
        ASSERT_TRUE(map.emplace(id, model)) << id;
        EXPECT_FALSE(map.emplace(id, JXTestModel::create())) << id;
        expected[id] = model;
    };
    // Beyond the first bound, negative, the extremes, then enough ids counting up that the array
    // grows over the one that was beyond its first bound: that id keeps its model.
    for (const std::int32_t id : {9000, 100000, -1, INT_MIN, INT_MAX, 0, 1}) {
        add(id);
    }
    for (std::int32_t id = 2; id < 12000; ++id) {
        if (id != 9000) {
            add(id);
        }
    }
    EXPECT_FALSE(map.emplace(9000, JXTestModel::create()));
    ASSERT_EQ(map.size(), expected.size());
    for (const auto& [id, model] : expected) {
        const std::shared_ptr<JXModel>* found = map.find(id);
        ASSERT_TRUE(found) << id;
        EXPECT_EQ(*found, model) << id;
    }
    EXPECT_FALSE(map.find(12000));
    EXPECT_FALSE(map.find(-2));
    std::multiset<const JXModel*> visited;
    map.forEach([&](const std::shared_ptr<JXModel>& model) { visited.insert(model.get()); });
    std::multiset<const JXModel*> held;
    for (const auto& entry : expected) {
        held.insert(entry.second.get());
    }
    EXPECT_EQ(visited, held);

    for (const std::int32_t id : {9000, 100000, -1, INT_MAX, 5, 0}) {
        EXPECT_TRUE(map.erase(id)) << id;
        EXPECT_FALSE(map.erase(id)) << id;
        EXPECT_FALSE(map.find(id)) << id;
        expected.erase(id);
    }
    EXPECT_EQ(map.size(), expected.size());
    // An erased id takes a new model again.
    add(9000);
    add(100000);
    add(5);
    EXPECT_EQ(map.size(), expected.size());
}

}  // namespace
