/*
 * Renumbers the drawing depth of a group's members on the game layer at each update. The update
 * first collects the members into a separate list, then takes their smallest z order as base,
 * sorts the list by position and writes base, base + 1 and so on back. The collected pointers are
 * borrowed from the layer and not kept after the update.
 */
#include "JXPObjectGroup.h"

#include "JXModelObjectGroup.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr int kGroupCharacterKind = 1;

// The children of the game layer that belong to the group, in the layer's order. The count is
// read again at each step.
std::vector<JXPObject*> collectMembers(const fw::Node& gameLayer, const JXModelObjectGroup& group)
{
    std::vector<JXPObject*> members;
    for (std::size_t i = 0; i < gameLayer.getChildrenCount(); ++i) {
        auto* object = dynamic_cast<JXPObject*>(gameLayer.getChildren()[i]);
        if (!object) {
            continue;
        }
        const bool child = object->getModel() && group.hasChild(object->getModel().get(), false);
        // A kind 1 object joins by kind alone, even when its own model is not in the group.
        if (child || (object->getType() == kGroupCharacterKind && group.getCharacterCount() != 0)) {
            members.push_back(object);
        }
    }
    return members;
}
}  // namespace

JXPObjectGroup* JXPObjectGroup::create(const std::shared_ptr<JXModelObjectGroup>& model)
{
    auto* group = new JXPObjectGroup(model);
    group->init();
    group->autorelease();
    return group;
}

JXPObjectGroup::JXPObjectGroup(const std::shared_ptr<JXModelObjectGroup>& model) : JXPObject(model) { setType(kKind); }

void JXPObjectGroup::update(float dt)
{
    (void)dt;
    const auto model = std::dynamic_pointer_cast<JXModelObjectGroup>(getModel());
    if (!model || !model->isAutoDepthSorting() || model->getChildren().empty() || !getGameLayer()) {
        return;
    }
    std::vector<JXPObject*> members = collectMembers(*getGameLayer(), *model);

    // Starting at the cap also bounds the result: members at 12000 and 12005 are renumbered from
    // 10000.
    int base = kMaxBaseZOrder;
    for (const JXPObject* member : members) {
        base = std::min(base, member->getLocalZOrder());
    }

    const bool byY = model->getSortDirection() == "gAxisX";
    const bool greaterFirst = model->getSortOrder() == "gSortAsc";
    std::sort(members.begin(), members.end(), [byY, greaterFirst](const JXPObject* a, const JXPObject* b) {
        const float keyA = byY ? a->getPositionY() : a->getPositionX();
        const float keyB = byY ? b->getPositionY() : b->getPositionX();
        // Strict comparisons, because std::sort needs equal keys to compare false both ways.
        return greaterFirst ? keyA > keyB : keyA < keyB;
    });
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Members at 3, 7 and 7 become 3, 4 and 5, so the next update finds base 3 again and the
        // numbers do not drift.
        members[i]->setLocalZOrder(base + static_cast<int>(i));
    }
}
