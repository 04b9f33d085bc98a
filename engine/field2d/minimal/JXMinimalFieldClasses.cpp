#include "JXMinimalFieldClasses.h"

#include "JXModelObjectAssetPowerup.h"

namespace {
constexpr int kPlatformObjectType = 1;
constexpr int kStateIdle = 0;
constexpr int kStateActive = 1;
}  // namespace

// ---- factory kinds ------------------------------------------------------------------------------

JXPObjectAssetPowerup::JXPObjectAssetPowerup(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    setType(kKind);
    linearMovement = true;
    collisionType = kCharacterCollision;
}

bool JXPObjectAssetPowerup::isActive() const { return getState() == kStateActive; }

std::string JXPObjectAssetPowerup::getPowerupTypeName() const
{
    const auto placed = std::dynamic_pointer_cast<JXModelObjectAssetPowerup>(getModel());
    return placed ? placed->getPowerupType() : std::string();
}

bool JXPObjectAssetPowerup::isCollected() const { return getState() != kStateIdle; }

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
