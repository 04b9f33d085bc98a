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
    const JXGameplayDefaults& defaults = settings->getGameplayDefaults();
    gravity = defaults.gravity;
    moveSpeed = defaults.moveSpeed;
    bounceForce = defaults.bounceForce;
    upForce = defaults.upForce;
    characterFriction = defaults.characterFriction;
    upForceDuration = defaults.upForceDuration;
    upForceCounter = defaults.upForceCounter;
    groundThreshold = defaults.groundThreshold;
    leftLeanForce = defaults.leftLeanForce;
    rightLeanForce = defaults.rightLeanForce;
    simulationTimeScale = defaults.simulationTimeScale;
    friction = defaults.friction;
    velocityScale = 1.0f - defaults.velocityDrag;
    rotationScale = defaults.rotationScale;
    restitution = defaults.restitution;
    platformFriction = defaults.platformFriction;
    scoreMultiplier = defaults.scoreMultiplier;
    backDeletionThreshold = defaults.backDeletionThreshold;
    sidesDeletionThreshold = defaults.sidesDeletionThreshold;
    gameSpeedMin = defaults.gameSpeedMin;
    gameSpeedMax = defaults.gameSpeedMax;
    gameSpeedIncrease = defaults.gameSpeedIncrease;
    unnamedValue = defaults.unnamedValue;
    upForceFromGround = defaults.upForceFromGround;
    fixedRotation = defaults.fixedRotation;
    unnamedFlag1 = defaults.unnamedFlag1;
    unnamedFlag2 = defaults.unnamedFlag2;
    unnamedFlag3 = defaults.unnamedFlag3;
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
