// The depth sorting of a group object: which objects of the game layer are its members, the base z
// order, the sort key and order chosen by the model's texts, and the cases that change nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "JXAttributeBool.h"
#include "JXAttributeStringList.h"
#include "JXModelObject.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectGroup.h"
#include "JXPObject.h"
#include "JXPObjectGroup.h"
#include "base/AutoreleasePool.h"
#include "scene/Node.h"

namespace {

// One object on the game layer. The kind is passed to setType, and z is the order it has before
// sorting. The cases fill this by position, so the order of the fields matters.
struct Placed {
    fw::Vec2 position;
    int z;
    int kind = 0;
    bool inGroup = true;  // its model is a child of the group model
};

// The expected z values match the objects by index. The name becomes part of the test name, so it
// must be unique and hold only letters, digits and underscores.
struct GroupCase {
    std::string name;
    std::string direction;
    std::string order;
    bool characterChild;  // the group model also holds a character object model
    std::vector<Placed> objects;
    std::vector<int> expectedZ;
};

// Serves the parameterized cases and the plain TEST_F tests alike. The plain ones have no
// parameter and must not call GetParam.
class GroupSorting : public ::testing::TestWithParam<GroupCase> {
protected:
    void TearDown() override
    {
        // Undoes the retain made in place(). The layer is null if a test never placed anything.
        if (layer) layer->release();
        fw::AutoreleasePool::getInstance().clear();
    }

    std::shared_ptr<JXModelObjectGroup> makeGroupModel(const std::string& direction, const std::string& order,
                                                       bool sorting = true)
    {
        auto model = JXModelObjectGroup::create();
        model->getAttribute<JXAttributeBool>("Auto Depth Sorting")->setValue(sorting, true);
        model->getAttribute<JXAttributeStringList>("Sort Direction")->setValue(direction, true);
        model->getAttribute<JXAttributeStringList>("Sort Order")->setValue(order, true);
        return model;
    }

    // The group on a new game layer, with one object per entry added before it.
    JXPObjectGroup* place(const std::shared_ptr<JXModelObjectGroup>& model, const std::vector<Placed>& objects)
    {
        layer = fw::Node::create();
        // The test's own reference keeps the layer and its children alive until it is released. A
        // second call overwrites the pointer without releasing it, so the caller must release the
        // old layer and clear the members first.
        layer->retain();
        for (const Placed& placed : objects) {
            auto objectModel = JXModelObject::create();
            // Membership goes through the models: the object belongs to the group because its
            // model is a child of the group's model, not because the nodes are related. All
            // objects and the group are siblings on the layer.
            if (placed.inGroup) model->addChild(objectModel);
            auto* object = new JXPObject(objectModel);
            object->init();
            object->autorelease();
            object->setType(placed.kind);
            object->setPosition(placed.position);
            layer->addChild(object, placed.z);
            members.push_back(object);
        }
        JXPObjectGroup* group = JXPObjectGroup::create(model);
        layer->addChild(group, 5);
        // The group sorts the children of this layer, so it has to be set before update is called.
        group->setGameLayer(layer);
        return group;
    }

    // Reads the orders in the sequence the objects were placed, not in drawing order, so they can
    // be compared with the expected list by index.
    std::vector<int> zOrders() const
    {
        std::vector<int> z;
        for (const fw::Node* member : members) z.push_back(member->getLocalZOrder());
        return z;
    }

    fw::Node* layer = nullptr;
    std::vector<fw::Node*> members;
};

}  // namespace

TEST_P(GroupSorting, GivesTheMembersConsecutiveZOrders)
{
    const GroupCase& c = GetParam();
    auto model = makeGroupModel(c.direction, c.order);
    // A character model in the group lets in objects of kind 1 that are not its children. In that
    // case the kind 1 object at x 20 joins, the one of kind 3 stays at 20, and the base is the
    // smaller of 8 and 9.
    if (c.characterChild) model->addChild(JXModelObjectAssetCharacter::create());
    JXPObjectGroup* group = place(model, c.objects);
    EXPECT_EQ(group->getType(), 1024);
    // Numbering starts at the smallest z among the members, capped at 10000. From 10005, 10010 and
    // 10020 the base is 10000, not 10005, while 7 and 3 give a base of 3.
    group->update(1.0f / 60.0f);
    EXPECT_EQ(zOrders(), c.expectedZ);
    EXPECT_EQ(group->getLocalZOrder(), 5) << "the group is never its own member";
}

// The two texts act independently. The exact text gAxisX makes y the key, and the other directions
// here use x. The exact text gSortAsc gives the larger key the lower z, and the other orders here
// give it to the smaller. With "gaxisx" and gSortAsc, x 90 gets 3 and x 40 gets 4. With gAxisX and
// a trailing space in the order, y 20 gets 3 and y 50 gets 4.
INSTANTIATE_TEST_SUITE_P(
    Groups, GroupSorting,
    ::testing::Values(
        GroupCase{"AboveTheCapRenumberedFrom10000ByX", "", "", false,
                  {{{30, 0}, 10005}, {{10, 0}, 10010}, {{20, 0}, 10020}},
                  {10002, 10000, 10001}},
        GroupCase{"AlongXAscendingDrawsTheLowerOneInFront", "gAxisX", "gSortAsc", false,
                  {{{0, 20}, 7}, {{0, 50}, 3}},
                  {4, 3}},
        GroupCase{"OtherTextsSortBySmallerXFirst", "gAxisY", "gSortDesc", false,
                  {{{90, 20}, 7}, {{40, 50}, 3}},
                  {4, 3}},
        GroupCase{"DirectionComparedWhole", "gaxisx", "gSortAsc", false,
                  {{{90, 20}, 7}, {{40, 50}, 3}},
                  {3, 4}},
        GroupCase{"OrderComparedWhole", "gAxisX", "gSortAsc ", false,
                  {{{90, 20}, 7}, {{40, 50}, 3}},
                  {3, 4}},
        GroupCase{"KindOneObjectsJoinAGroupHoldingACharacter", "", "", true,
                  {{{60, 0}, 8}, {{20, 0}, 9, 1, false}, {{10, 0}, 20, 3, false}},
                  {9, 8, 20}},
        GroupCase{"KindOneObjectsStayOutOfAGroupWithoutACharacter", "", "", false,
                  {{{60, 0}, 8}, {{20, 0}, 2, 1, false}},
                  {8, 2}}),
    [](const ::testing::TestParamInfo<GroupCase>& info) { return info.param.name; });

TEST_F(GroupSorting, NothingChangesWithoutSortingOrChildModels)
{
    auto off = makeGroupModel("", "", false);
    JXPObjectGroup* group = place(off, {{{30, 0}, 10005}, {{10, 0}, 10010}});
    group->update(0.0f);
    EXPECT_EQ(zOrders(), (std::vector<int>{10005, 10010})) << "sorting off";
    layer->release();
    // These pointers belong to the layer just released, and zOrders() would otherwise read them
    // along with the new objects.
    members.clear();

    // Sorting on but no child models: characters are left alone too.
    auto empty = makeGroupModel("", "");
    group = place(empty, {{{30, 0}, 10005, 1, false}, {{10, 0}, 10010, 1, false}});
    group->update(0.0f);
    EXPECT_EQ(zOrders(), (std::vector<int>{10005, 10010}));

    // A group without a model must accept an update and leave its siblings as they are.
    JXPObjectGroup* modelless = JXPObjectGroup::create(nullptr);
    layer->addChild(modelless);
    modelless->setGameLayer(layer);
    modelless->update(0.0f);
    EXPECT_EQ(zOrders(), (std::vector<int>{10005, 10010}));
}

TEST_F(GroupSorting, NodesThatAreNotObjectsAreNeverMembers)
{
    auto model = makeGroupModel("", "");
    JXPObjectGroup* group = place(model, {{{30, 0}, 40}, {{10, 0}, 50}});
    fw::Node* plain = fw::Node::create();
    plain->setPosition(fw::Vec2(0, 0));
    // At x 0 and z 1 the plain node would come first and set the base if it counted, and the
    // objects would get 3 and 2.
    layer->addChild(plain, 1);
    group->update(0.0f);
    EXPECT_EQ(zOrders(), (std::vector<int>{41, 40})) << "the base is the members' smallest z, not the plain node's";
    EXPECT_EQ(plain->getLocalZOrder(), 1);
}
