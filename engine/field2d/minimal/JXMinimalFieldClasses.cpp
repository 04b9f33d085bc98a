#include "JXMinimalFieldClasses.h"

namespace {
constexpr int kPlatformObjectType = 1;
}  // namespace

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

// ---- JXPObjectAssetMirror -----------------------------------------------------------------------

JXPObjectAssetMirror::JXPObjectAssetMirror(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    collisionType = kNoCollision;
    linearMovement = true;
}

void JXPObjectAssetMirror::beginCapture() {}

void JXPObjectAssetMirror::endCapture() {}
