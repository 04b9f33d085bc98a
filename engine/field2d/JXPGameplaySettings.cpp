/*
 * Keeps one mutable set of gameplay numbers and flags that several sources overwrite in turn. The
 * constructor fills it from the built-in defaults, the scene and character steps lay their values
 * over it, and setters change single members. Numbers and vectors from those later sources pass
 * through assign, which filters them. Saving and restoring share one member list and differ in the
 * visitor they pass to it, with a dictionary of texts in between. A nesting count decides which
 * save writes and which restore reads.
 */
#include "JXPGameplaySettings.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributePoint.h"
#include "JXDebugLog.h"
#include "JXModelComponentCharacterGameplaySettings.h"
#include "JXModelComponentDeletionThreshold.h"
#include "JXModelComponentForcedMovement.h"
#include "JXModelGeneralSettings.h"
#include "JXModelScreenScene.h"
#include "base/__Dictionary.h"
#include "base/__String.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Radians per degree, as the field uses it everywhere.
constexpr float kGameplaySettingsDegreesToRadians = 0.017453292f;

// Formats one or two numbers; with a one-number format the second argument is simply ignored. The
// buffer holds the longest text a pair of floats can give: a value near the float maximum takes 39
// digits, a sign and four characters for the decimals, so two of them with braces and comma need
// 91 characters.
std::string formatted(const char* format, double first, double second = 0.0)
{
    char text[128];
    std::snprintf(text, sizeof text, format, first, second);
    return text;
}

}  // namespace

// The saved members in the order the dictionary receives them, with the text form of each.
template <class Visit>
void JXPGameplaySettings::forEachSavedMember(Visit visit)
{
    // The key is the dictionary key for both directions, and the member's type picks the visitor's
    // overload. A member added here is therefore saved and restored together; one left out keeps
    // whatever a power-up or character wrote to it.
    visit("moveSpeed", moveSpeed);
    visit("gravity", gravity);
    visit("upForce", upForce);
    visit("upForceCounter", upForceCounter);
    visit("upForceDuration", upForceDuration);
    visit("upForceFromGround", upForceFromGround);
    visit("rightLeanForce", rightLeanForce);
    visit("leftLeanForce", leftLeanForce);
    visit("gameSpeedMin", gameSpeedMin);
    visit("gameSpeedMax", gameSpeedMax);
    visit("gameSpeedIncrease", gameSpeedIncrease);
    visit("friction", friction);
    visit("simulationTimeScale", simulationTimeScale);
    visit("velocityScale", velocityScale);
    visit("rotationScale", rotationScale);
    visit("bounceForce", bounceForce);
    visit("restitution", restitution);
    visit("scoreMultiplier", scoreMultiplier);
    visit("characterFriction", characterFriction);
    visit("platformFriction", platformFriction);
    visit("gameplayAngleDirection", gameplayAngleDirection);
    visit("fixedRotation", fixedRotation);
}

JXPGameplaySettings* JXPGameplaySettings::getInstance()
{
    // Later changes to the general settings do not reach this instance by themselves, because the
    // defaults are read in the constructor and nowhere else.
    static JXPGameplaySettings* const instance = new JXPGameplaySettings();
    return instance;
}

void JXPGameplaySettings::installAccess()
{
    JXPowerupTuningAccess::installLookup([]() -> JXPowerupTuningAccess* { return getInstance(); });
}

JXPGameplaySettings::JXPGameplaySettings() : generalSettings(JXModelGeneralSettings::getInstance())
{
    // The defaults are copied directly, without the finite check of assign, since there is no
    // earlier value to fall back on.
    const JXGameplayDefaults& defaults = generalSettings->getGameplayDefaults();
    gravity = defaults.gravity;
    moveSpeed = defaults.moveSpeed;
    bounceForce = defaults.bounceForce;
    upForce = defaults.upForce;
    upForceDuration = defaults.upForceDuration;
    upForceCounter = defaults.upForceCounter;
    groundThreshold = defaults.groundThreshold;
    leftLeanForce = defaults.leftLeanForce;
    rightLeanForce = defaults.rightLeanForce;
    simulationTimeScale = defaults.simulationTimeScale;
    friction = defaults.friction;
    characterFriction = defaults.characterFriction;
    // Stored as the part of the velocity that remains: a drag of 0.1 would give a scale of 0.9.
    velocityScale = 1.0f - JXGameplayDefaults::kVelocityDrag;
    rotationScale = defaults.rotationScale;
    restitution = defaults.restitution;
    platformFriction = defaults.platformFriction;
    scoreMultiplier = defaults.scoreMultiplier;
    upForceFromGround = defaults.upForceFromGround;
    directMovement = defaults.directMovement;
    forcedMovement = defaults.forcedMovement;
    fixedRotation = defaults.fixedRotation;
    imageDirection = defaults.imageDirection;
    gameSpeedMin = defaults.gameSpeedMin;
    gameSpeedMax = defaults.gameSpeedMax;
    gameSpeed = defaults.gameSpeed;
    gameSpeedIncrease = defaults.gameSpeedIncrease;
    // The direction comes from the general settings themselves and not from the block of gameplay
    // defaults.
    gameplayAngleDirection = generalSettings->getGameAngleDirection();
    deletionThresholdSides = defaults.sidesDeletionThreshold;
    deletionThresholdBack = defaults.backDeletionThreshold;
    savedValues = new fw::__Dictionary();
}

// Gives back the reference taken by the constructor's new; the strings inside belong to the
// dictionary.
JXPGameplaySettings::~JXPGameplaySettings() { savedValues->release(); }

// Rejects NaN and both infinities but checks no range, so zero, negative and very large values are
// stored as given. On rejection the member keeps its last value, and the caller gets no result
// telling it so.
void JXPGameplaySettings::assign(float& member, float value, const char* key)
{
    if (!std::isfinite(value)) {
        debugLog("[JXPGameplaySettings] %s is not a finite number; the value stays", key);
        return;
    }
    member = value;
}

void JXPGameplaySettings::assign(fw::Vec2& member, fw::Vec2 value, const char* key)
{
    // One bad coordinate drops the whole vector: (NaN, 5) leaves both x and y as they were, so a
    // member never mixes an old coordinate with a new one.
    if (!std::isfinite(value.x) || !std::isfinite(value.y)) {
        debugLog("[JXPGameplaySettings] %s is not a finite number; the value stays", key);
        return;
    }
    member = value;
}

// These setters add nothing but the key that the debug line prints. They leave the saved texts
// alone, so a value set between a save and its restore is lost at the restore if its member is on
// the saved list.
void JXPGameplaySettings::setGravity(fw::Vec2 value) { assign(gravity, value, "gravity"); }
void JXPGameplaySettings::setMoveSpeed(fw::Vec2 value) { assign(moveSpeed, value, "moveSpeed"); }
void JXPGameplaySettings::setBounceForce(fw::Vec2 value) { assign(bounceForce, value, "bounceForce"); }
void JXPGameplaySettings::setUpForce(fw::Vec2 value) { assign(upForce, value, "upForce"); }
void JXPGameplaySettings::setUpForceDuration(float value) { assign(upForceDuration, value, "upForceDuration"); }
void JXPGameplaySettings::setUpForceCounter(float value) { assign(upForceCounter, value, "upForceCounter"); }
void JXPGameplaySettings::setGroundThreshold(float value) { assign(groundThreshold, value, "groundThreshold"); }
void JXPGameplaySettings::setLeftLeanForce(float value) { assign(leftLeanForce, value, "leftLeanForce"); }
void JXPGameplaySettings::setRightLeanForce(float value) { assign(rightLeanForce, value, "rightLeanForce"); }
void JXPGameplaySettings::setSimulationTimeScale(float value)
{
    assign(simulationTimeScale, value, "simulationTimeScale");
}
void JXPGameplaySettings::setFriction(float value) { assign(friction, value, "friction"); }
void JXPGameplaySettings::setCharacterFriction(fw::Vec2 value)
{
    assign(characterFriction, value, "characterFriction");
}
void JXPGameplaySettings::setVelocityScale(float value) { assign(velocityScale, value, "velocityScale"); }
void JXPGameplaySettings::setRotationScale(float value) { assign(rotationScale, value, "rotationScale"); }
void JXPGameplaySettings::setRestitution(float value) { assign(restitution, value, "restitution"); }
void JXPGameplaySettings::setPlatformFriction(float value) { assign(platformFriction, value, "platformFriction"); }
void JXPGameplaySettings::setScoreMultiplier(float value) { assign(scoreMultiplier, value, "scoreMultiplier"); }
void JXPGameplaySettings::setGameSpeedMin(float value) { assign(gameSpeedMin, value, "gameSpeedMin"); }
void JXPGameplaySettings::setGameSpeedMax(float value) { assign(gameSpeedMax, value, "gameSpeedMax"); }
void JXPGameplaySettings::setGameSpeed(float value) { assign(gameSpeed, value, "gameSpeed"); }
void JXPGameplaySettings::setGameSpeedIncrease(float value) { assign(gameSpeedIncrease, value, "gameSpeedIncrease"); }
// The angle is kept as given and not wrapped: 450 stays 450, though it yields the same direction
// as 90.
void JXPGameplaySettings::setGameplayAngle(float degrees)
{
    assign(gameplayAngleDirection, degrees, "gameplayAngleDirection");
}

fw::Vec2 JXPGameplaySettings::getGameplayDirection() const
{
    // The minus sign makes positive angles turn clockwise, as forAngle counts anticlockwise. With
    // 30 degrees the angle passed is about -0.524 radians and the result about (0.87, -0.5).
    return fw::Vec2::forAngle(-gameplayAngleDirection * kGameplaySettingsDegreesToRadians);
}

void JXPGameplaySettings::applySceneSettings(const std::shared_ptr<JXModelScreenScene>& scene)
{
    if (!scene) {
        return;
    }
    // The texts passed along here name the value in the debug line and are not used to look
    // anything up.
    assign(gravity, scene->getGravity(), "Gravity");
    assign(simulationTimeScale, scene->getTimeWarp(), "Time Warp");
    assign(friction, scene->getFriction(), "Friction");
    assign(velocityScale, scene->getVelocityDrag(), "Velocity Drag");
    assign(restitution, scene->getBounce(), "Bounce");
    assign(scoreMultiplier, scene->getScoreMultiplier(), "Score Multiplier");
    assign(gameplayAngleDirection, scene->getGameDirection(), "Game Direction");
    if (const auto& forced = scene->getForcedMovement()) {
        assign(gameSpeedMin, forced->getForceMin(), "Froce Min");
        assign(gameSpeedMax, forced->getForceMax(), "Force Max");
        assign(gameSpeedIncrease, forced->getForceIncrease(), "Force Increase");
    }
    if (const auto& deletion = scene->getDeletionThreshold()) {
        assign(deletionThresholdSides, deletion->getSidesDeletionThreshold(), "Sides Deletion Threshold");
        assign(deletionThresholdBack, deletion->getBackDeletionThreshold(), "Back Deletion Threshold");
    }
}

void JXPGameplaySettings::applyCharacterSettings(
    const std::shared_ptr<JXModelComponentCharacterGameplaySettings>& component)
{
    if (!component) {
        return;
    }
    // The attributes by name; a missing attribute leaves the member as it is.
    const JXModel& model = *component;
    // The three helpers look up an attribute by name and write it into the member passed by
    // reference. A missing attribute is skipped without a debug line, so a misspelt name would go
    // unnoticed.
    const auto vector = [&model](const char* name, fw::Vec2& member) {
        if (const auto* attribute = model.getAttribute<JXAttributePoint>(name)) {
            assign(member, attribute->getValue(), name);
        }
    };
    const auto number = [&model](const char* name, float& member) {
        if (const auto* attribute = model.getAttribute<JXAttributeFloat>(name)) {
            assign(member, attribute->getValue(), name);
        }
    };
    // A flag has no non-finite form, so it is stored without assign.
    const auto flag = [&model](const char* name, bool& member) {
        if (const auto* attribute = model.getAttribute<JXAttributeBool>(name)) {
            member = attribute->getValue();
        }
    };
    // The names on the left must match the component's attributes exactly. The ground threshold
    // and the direct, forced and image flags are not on the saved list, so a later restore leaves
    // what is written here in place.
    vector("Max Speed", moveSpeed);
    vector("Bounce Force", bounceForce);
    vector("Jump Force", upForce);
    number("Jump Timeout", upForceDuration);
    number("Jump Counter", upForceCounter);
    number("Ground Threshold", groundThreshold);
    flag("Jump From Ground", upForceFromGround);
    number("Right Lean Force", rightLeanForce);
    number("Left Lean Force", leftLeanForce);
    number("Platform Friction", platformFriction);
    number("Rotation Drag", rotationScale);
    vector("Air Drag", characterFriction);
    flag("Direct Movement", directMovement);
    flag("Forced Movement", forcedMovement);
    flag("Fixed Rotation", fixedRotation);
    flag("Image Direction", imageDirection);
}

namespace {

// Turns a member into text and stores it under its key. The separate bool overload matters:
// without it a flag would convert to float and be stored as "1.000000".
struct SaveVisitor {
    fw::__Dictionary* dictionary;

    void put(const char* key, const std::string& text) const
    {
        auto* value = new fw::__String(text);
        dictionary->setObject(value, key);
        // The dictionary holds its own reference after setObject, so the one from new is given up
        // here to avoid a leak.
        value->release();
    }
    void operator()(const char* key, const fw::Vec2& member) const
    {
        put(key, formatted("{%.3f,%.3f}", member.x, member.y));
    }
    void operator()(const char* key, const float& member) const { put(key, formatted("%f", member)); }
    void operator()(const char* key, const bool& member) const { put(key, member ? "1" : "0"); }
};

// Reads a text back into the member, bypassing assign. It expects every key to be present, which
// holds because a restore gets this far only after a save has filled the dictionary.
struct RestoreVisitor {
    const fw::__Dictionary* dictionary;

    void operator()(const char* key, fw::Vec2& member) const
    {
        member = fw::PointFromString(dictionary->valueForKey(key)->getCString());
    }
    void operator()(const char* key, float& member) const { member = dictionary->valueForKey(key)->floatValue(); }
    void operator()(const char* key, bool& member) const { member = dictionary->valueForKey(key)->boolValue(); }
};

}  // namespace

void JXPGameplaySettings::saveValues()
{
    // The count is tested before it is raised. With two overlapping power-ups the first save sees
    // 0 and writes, the second sees 1 and only raises the count to 2, so the texts still describe
    // the state before both.
    if (saveNesting++ > 0) {
        return;
    }
    forEachSavedMember(SaveVisitor{savedValues});
}

void JXPGameplaySettings::restoreValues()
{
    if (saveNesting == 0) {
        return;
    }
    // Continuing that case, the first restore lowers 2 to 1 and leaves the members alone; the
    // second reaches 0 and reads the texts back.
    if (--saveNesting > 0) {
        return;
    }
    forEachSavedMember(RestoreVisitor{savedValues});
}
