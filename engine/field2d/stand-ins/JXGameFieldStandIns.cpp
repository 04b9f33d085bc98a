#include "JXGameFieldStandIns.h"

#include "JXModelObjectManipulator.h"
#include "JXPGameplaySettings.h"

#include <box2d/box2d.h>

// ---- JXPObjectAccelerometer -------------------------------------------------------------------

namespace {
JXPObjectAccelerometer* g_accelerometer = nullptr;
}  // namespace

JXPObjectAccelerometer* JXPObjectAccelerometer::getInstance()
{
    if (!g_accelerometer) {
        g_accelerometer = new JXPObjectAccelerometer();
    }
    return g_accelerometer;
}

void JXPObjectAccelerometer::destroyShared()
{
    delete g_accelerometer;
    g_accelerometer = nullptr;
}

// ---- JXPObjectManipulator ---------------------------------------------------------------------

JXPObjectManipulator::JXPObjectManipulator(std::shared_ptr<JXModelObjectManipulator> model) : m_model(std::move(model))
{
}

bool JXPObjectManipulator::isAbsolute() const
{
    return m_model && m_model->getControlStyle() == "kControlStyleAbsolute";
}

// ---- JXPObjectAssetCharacter ------------------------------------------------------------------

namespace {

constexpr int kCharacterKind = 1;
constexpr float kMetresPerPoint = 0.05f;
constexpr float kPointsPerMetre = 20.0f;

std::string pointText(const fw::Vec2& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

}  // namespace

JXPObjectAssetCharacter::JXPObjectAssetCharacter(std::shared_ptr<JXBaseModelObject> model)
    : JXPObjectAsset(std::move(model))
{
    setType(kCharacterKind);
    collisionType = kCharacterCollision;
    destroyType = kDestroyEnemyCollision;
    trigger();
}

void JXPObjectAssetCharacter::update(float dt)
{
    if (b2Body* body = getBody()) {
        setPosition(fw::Vec2(body->GetPosition().x, body->GetPosition().y) * kPointsPerMetre);
    }
    JXPObjectAsset::update(dt);
}

void JXPObjectAssetCharacter::setState(int state)
{
    if (state == kStateDead && hasActivePowerups()) {
        return;
    }
    JXPObjectAsset::setState(state);
}

void JXPObjectAssetCharacter::setMoveDirection(const fw::Vec2& direction)
{
    moveDirection = direction;
    steps.push_back("setMoveDirection " + pointText(direction));
}

void JXPObjectAssetCharacter::applyAnalogMove(float x, float y)
{
    steps.push_back("applyAnalogMove " + pointText(fw::Vec2(x, y)));
}

void JXPObjectAssetCharacter::jump() { steps.push_back("jump"); }

void JXPObjectAssetCharacter::endJump() { steps.push_back("endJump"); }

void JXPObjectAssetCharacter::startLeanLeft() { steps.push_back("startLeanLeft"); }

void JXPObjectAssetCharacter::stopLeanLeft() { steps.push_back("stopLeanLeft"); }

void JXPObjectAssetCharacter::startLeanRight() { steps.push_back("startLeanRight"); }

void JXPObjectAssetCharacter::stopLeanRight() { steps.push_back("stopLeanRight"); }

void JXPObjectAssetCharacter::setShooting(bool shooting)
{
    steps.push_back(shooting ? "setShooting true" : "setShooting false");
}

void JXPObjectAssetCharacter::setGrounded(bool grounded)
{
    steps.push_back(grounded ? "setGrounded true" : "setGrounded false");
}

bool JXPObjectAssetCharacter::usesDirectMovement() const
{
    return gameplaySettings && gameplaySettings->isDirectMovement();
}

void JXPObjectAssetCharacter::setBodyPosition(const fw::Vec2& p)
{
    steps.push_back("setBodyPosition " + pointText(p));
    if (b2Body* body = getBody()) {
        body->SetTransform(b2Vec2(p.x * kMetresPerPoint, p.y * kMetresPerPoint), body->GetAngle());
    }
}
