#include "JXMinimalFieldClasses.h"

#include "JXModelObjectGroup.h"

// ---- JXPObjectGroup ------------------------------------------------------------------------------

JXPObjectGroup* JXPObjectGroup::create(const std::shared_ptr<JXModelObjectGroup>& model)
{
    auto* group = new JXPObjectGroup(model);
    group->init();
    group->autorelease();
    return group;
}

JXPObjectGroup::JXPObjectGroup(const std::shared_ptr<JXModelObjectGroup>& model) : JXPObject(model) { setType(kKind); }

void JXPObjectGroup::update(float dt) { (void)dt; }
