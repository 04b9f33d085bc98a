#include "JXPGameplaySettings.h"

#include "JXModelGeneralSettings.h"

JXPGameplaySettings* JXPGameplaySettings::getInstance()
{
    static JXPGameplaySettings* const instance = new JXPGameplaySettings();
    return instance;
}

JXPGameplaySettings::JXPGameplaySettings()
{
    const auto settings = JXModelGeneralSettings::getInstance();
    static_cast<JXGameplayDefaults&>(*this) = settings->getGameplayDefaults();
    gameplayAngleDirection = settings->getGameAngleDirection();
}

void JXPGameplaySettings::saveValues()
{
    if (m_saveDepth++ != 0) {
        return;
    }
    m_savedValues = {
        {"gravity", gravity},
        {"moveSpeed", moveSpeed},
        {"bounceForce", bounceForce},
        {"upForce", upForce},
        {"characterFriction", characterFriction},
        {"upForceDuration", upForceDuration},
        {"upForceCounter", upForceCounter},
        {"leftLeanForce", leftLeanForce},
        {"rightLeanForce", rightLeanForce},
        {"simulationTimeScale", simulationTimeScale},
        {"friction", friction},
        {"velocityScale", velocityScale},
        {"rotationScale", rotationScale},
        {"restitution", restitution},
        {"platformFriction", platformFriction},
        {"scoreMultiplier", scoreMultiplier},
        {"gameSpeedMin", gameSpeedMin},
        {"gameSpeedMax", gameSpeedMax},
        {"gameSpeedIncrease", gameSpeedIncrease},
        {"upForceFromGround", upForceFromGround},
        {"fixedRotation", fixedRotation},
        {"gameplayAngleDirection", gameplayAngleDirection},
    };
}
