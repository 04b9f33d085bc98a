#include "JXMinimalFieldClasses.h"

#include "JXModelObjectGroup.h"

namespace {
constexpr int kPlatformObjectType = 1;
}  // namespace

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

// ---- factory kinds ------------------------------------------------------------------------------

JXPObjectAssetLight::JXPObjectAssetLight(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kNoCollision;
    linearMovement = true;
}

JXPObjectAssetTrail::JXPObjectAssetTrail(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kNoCollision;
    linearMovement = true;
}

JXPObjectAssetFlag::JXPObjectAssetFlag(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kNoCollision;
    linearMovement = true;
}
