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

// ---- factory kinds ------------------------------------------------------------------------------

// ---- JXPObjectAssetMirror -----------------------------------------------------------------------

JXPObjectAssetMirror::JXPObjectAssetMirror(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kNoCollision;
    linearMovement = true;
}

void JXPObjectAssetMirror::beginCapture() {}

void JXPObjectAssetMirror::endCapture() {}
