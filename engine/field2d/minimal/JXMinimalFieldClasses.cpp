#include "JXMinimalFieldClasses.h"

#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectGroup.h"

namespace {
constexpr int kPlatformObjectType = 1;
constexpr int kStateIdle = 0;
constexpr int kStateActive = 1;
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
