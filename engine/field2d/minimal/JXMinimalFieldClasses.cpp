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

JXPObjectAssetLogic::JXPObjectAssetLogic(std::shared_ptr<JXBaseModelObject> model) : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    destroyType = kDestroyNo;
    collisionType = kCharacterCollision;
    linearMovement = false;
    objectType = kPlatformObjectType;
    sleepType = kNoSleep;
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
