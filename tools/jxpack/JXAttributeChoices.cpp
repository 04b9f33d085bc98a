/*
 * Tells which values an attribute of a model can take, and puts such a list into words. of() first
 * looks up the attribute's class among the numbered enumerations, then, for string-list attributes
 * only, walks textEntries() for a row with the attribute's name and a class the model is a kind
 * of. typeIdOf() turns the class names of that table into type ids by way of the model factories,
 * so the model classes have to be registered before of() is used. describe() takes a list of
 * either sort.
 */
#include "JXAttributeChoices.h"

#include "JXAttributeStringList.h"
#include "JXBaseModelGeneralSettings.h"
#include "JXBaseModelMesh.h"
#include "JXModel.h"
#include "JXModelController.h"

#include <map>

namespace {

// These values are chosen by text, so there are no numbers. The last field is false here and true
// in openList(), which serves attributes where another text can stand too, such as "Score Type",
// where any other text shows the coins.
JXAttributeChoices::List closedList(std::vector<std::string> names) { return {std::move(names), {}, false}; }
JXAttributeChoices::List openList(std::vector<std::string> names) { return {std::move(names), {}, true}; }

// Shared by the "Blending" rows of two components, so a change here reaches both.
const std::vector<std::string> kBlending = {"kAlphaPremultiplied", "kAlphaNonPremultiplied", "kDisabled"};
const std::vector<std::string> kAffectedAsset3D = {"kNone", "kPath", "kCharacter", "kEnemy", "kPlatform", "kCoin", "kAll"};
// Only the level path uses this list; the border's "Draw Shape" has its own, because it also
// offers kInherited and kNone.
const std::vector<std::string> kPathShape = {"kStrip", "kCubeInside", "kCubeOutside", "kCylinder"};
// The shapes of a 3D body or sensor; the last two are made of its "Collision Mesh".
const std::vector<std::string> kShape3D = {"kCubeShape", "kSphereShape", "kCylinderShape", "kCapsuleShape", "kMeshShape",
                                           "kHullShape"};

// The enumerations by attribute class, with the numbers of the player's own constants.
using Enums = JXBaseModelGeneralSettings;
// Keyed by attribute class, so an entry applies whatever model holds the attribute and whatever
// its name is. Names and numbers are matched by position: a name added to one brace needs its
// number at the same place in the other.
const std::map<std::string, JXAttributeChoices::List> kEnumerations = {
    {"JXAttributeOrientation", {{"kPortrait", "kLandscape"}, {Enums::kPortrait, Enums::kLandscape}, false}},
    {"JXAttributeScreenAdjustment",
     {{"kNoBorder", "kFixedHeight", "kFixedWidth", "kFromAspectRatio"},
      {Enums::kNoBorder, Enums::kFixedHeight, Enums::kFixedWidth, Enums::kFromAspectRatio},
      false}},
    {"JXAttributeUVActionType", {{"kNone", "kScale"}, {JXBaseModelMesh::kNone, JXBaseModelMesh::kScale}, false}},
};

// The type identity of a registered class, from a model its factory makes (once per class).
std::uint32_t typeIdOf(const std::string& className)
{
    // Kept for the whole run, so a class name makes at most one model. A name without a factory is
    // remembered as 0, and registering the class afterwards does not change that.
    static std::map<std::string, std::uint32_t> known;
    const auto found = known.find(className);
    if (found != known.end()) {
        return found->second;
    }
    const JXModelController::Factory factory = JXModelController::getInstance()->getFactory(className);
    const std::uint32_t id = factory ? factory()->typeId() : 0;
    known.emplace(className, id);
    return id;
}

}  // namespace

const std::vector<JXAttributeChoices::TextEntry>& JXAttributeChoices::textEntries()
{
    // Built at the first call and then shared. The first matching row wins in of(), so a row for a
    // derived class must stand before the row of its base when both name the same attribute.
    static const std::vector<TextEntry> entries = {
        {"JXModelCamera", "Projection", closedList({"kPerspective", "kOrthogonal"})},
        {"JXModelComponentAnimation3D", "Blending", closedList(kBlending)},
        {"JXModelComponentAnimation3D", "Material", openList({"kDefault"})},
        {"JXModelComponentTrail", "Blending", closedList(kBlending)},
        {"JXModelComponentPhysics3D", "Object Type", closedList({"kNone", "kStatic", "kDynamic", "kKinematic"})},
        {"JXModelComponentPhysics3D", "Affected Asset", closedList(kAffectedAsset3D)},
        {"JXModelComponentPhysics3D", "Collision Shape", closedList(kShape3D)},
        {"JXModelComponentCollision", "Affected Asset", closedList(kAffectedAsset3D)},
        {"JXModelComponentCollision", "Collision Shape", closedList(kShape3D)},
        {"JXModelComponentMath", "Operators", closedList({"kAdd", "kSubtract"})},
        {"JXModelComponentKeyMove", "Key Type", closedList({"kAll", "kWASD", "kArrow"})},
        {"JXModelComponentLabel", "Billboard Mode", openList({"kPoint", "kPlane"})},
        {"JXModelEntityGround", "Ground Type", openList({"kNoGround", "kNoTexture"})},
        {"JXModelEntityLinker", "Type", closedList({"kPoint", "kHinge", "kFixed"})},
        {"JXModelEntityLinker", "Hinge Axis", closedList({"kX", "kY", "kZ"})},
        {"JXModelLevelPath", "Shape", closedList(kPathShape)},
        {"JXModelLevelPath", "Material", openList({"kDefault"})},
        {"JXModelLevelBorder", "Draw Shape", closedList({"kInherited", "kStrip", "kNone", "kCubeInside", "kCubeOutside", "kCylinder"})},
        // A sound button mutes and unmutes by its action; it is a button, so it comes before the
        // buttons' own list, which it would match as well.
        {"JXModelObjectButtonSoundControl", "Action",
         closedList({"kMuteAllSound", "kMuteSoundEffects", "kMuteBackgroundMusic", "kPauseButton", "kRestartButton",
                 "kRestartCheckpointButton", "kBackButton", "kBackToButton", "kResetButton", "kReviewButton", "kShareButton",
                 "kExitButton", "kCustom", "kInputControllerActionButton", "kFullscreen", "kWindowed", "kGameServices",
                 "kUnlockCharacter"})},
        {"JXModelObjectButton", "Action",
         closedList({"kPauseButton", "kRestartButton", "kRestartCheckpointButton", "kBackButton", "kBackToButton", "kResetButton",
                 "kReviewButton", "kShareButton", "kExitButton", "kCustom", "kInputControllerActionButton", "kFullscreen",
                 "kWindowed", "kGameServices", "kUnlockCharacter"})},
        {"JXModelObjectButtonPurchase", "Purchase Method", closedList({"kInAppPurchase", "kRewardedVideos", "kInGameCurrency"})},
        {"JXModelObjectLabel", "Action", closedList({"kCustomVector", "kStartSceneName", "kScoreVector", "kLoadingCounter"})},
        {"JXModelObjectLabel", "World", openList({"kCurrentWorld", "kGlobal"})},
        // Any other text shows the coins.
        {"JXModelObjectLabel", "Score Type", openList({"kScoreDistance", "kScorePoints", "kScoreCoins"})},
        {"JXModelObjectLabel", "Amount", openList({"kScoreBest", "kScoreTotal"})},
        {"JXModelObjectLabel", "Alignment", openList({"kCCTextAlignmentLeft", "kCCTextAlignmentRight"})},
        {"JXModelObjectAssetUnit", "Object Type",
         closedList({"kDecorationObjectType", "kPlatformObjectType", "kPhysicsObjectType", "kEnemyObjectType", "kBulletObjectType",
                 "kBulletCharacterObjectType", "kWheelObjectType"})},
        {"JXModelObjectAssetUnit", "Movement Type", closedList({"kMovementLinear", "kMovementPhysics"})},
        {"JXModelObjectAssetUnit", "Collision Type", closedList({"kNoCollision", "kCharacterCollision"})},
        {"JXModelObjectAssetUnit", "Destroy Type",
         closedList({"kDestroyNo", "kDestroyCollision", "kDestroyEnemyCollision", "kDestroyAllCollision"})},
        // The kinds a collected power-up has an effect of; its rewards come with any kind.
        {"JXModelAssetPowerup", "Powerup Type",
         closedList({"kPowerupNone", "kPowerupCoin", "kPowerupMagnet", "kPowerupStrike", "kPowerupInvincibility",
                 "kPowerupKillAllEnemies", "kPowerupCheckpoint", "kPowerupRestartCheckpoint", "kPowerupNextCheckpoint",
                 "kPowerupGameplay", "kPowerupEndGame"})},
        {"JXModelAssetPowerup", "Animation Behaviour", closedList({"kReplaceBehaviour", "kOverlayBehaviour"})},
        {"JXModelObjectEventObserver", "Event Type",
         closedList({"kRequestReview", "kGameOver", "kSecondPlay", "kLastScene", "kScoreSessionDistance", "kScoreSessionPoints",
                 "kScoreSessionCoins", "kScoreTotalDistance", "kScoreTotalPoints", "kScoreTotalCoins", "kScoreBestDistance",
                 "kScoreBestPoints", "kScoreBestCoins", "kTimeout"})},
        {"JXModelObjectLogic", "Affect operation", closedList({"kAdd", "kMultiply", "kReplace"})},
        {"JXModelObjectPath", "Play Mode", closedList({"kPlayModeSingle", "kPlayModeLoop", "kPlayModePingPong"})},
        {"JXModelObjectPath", "Affected Asset", closedList({"kAll", "kCharacter", "kAssets"})},
        {"JXModelObjectUnlocker", "Unlock Type", closedList({"kButtonUnlock", "kCharacterUnlock"})},
        // How a locked lock button is bought; pressed while locked under another text, it does nothing.
        {"JXModelObjectLockButton", "Unlock", openList({"kInGameCurrency", "kInAppPurchase"})},
        {"JXModelObjectLockButton", "Destination", openList({"kSceneDestination", "kNextSceneDestination"})},
    };
    return entries;
}

std::optional<JXAttributeChoices::List> JXAttributeChoices::of(const JXModel& model, const JXBaseAttribute& attribute)
{
    // An enumeration wins over the table, and its list is returned as a copy, so the caller cannot
    // alter the shared one.
    const auto enumeration = kEnumerations.find(attribute.className());
    if (enumeration != kEnumerations.end()) {
        return enumeration->second;
    }
    // The table is meant for string lists alone: an attribute of another class gets no list, even
    // if its name and model would match a row.
    if (!dynamic_cast<const JXAttributeStringList*>(&attribute)) {
        return std::nullopt;
    }
    for (const TextEntry& entry : textEntries()) {
        // The cheap name test comes first, so typeIdOf() makes models only for rows whose
        // attribute name fits. For "Action" on a plain JXModelObjectButton, the sound button's row
        // fails the kind test and the next row matches; on a JXModelObjectButtonSoundControl the
        // first one already does.
        if (attribute.getName() == entry.attribute && model.isKindOf(typeIdOf(entry.className))) {
            return entry.list;
        }
    }
    return std::nullopt;
}

std::string JXAttributeChoices::describe(const List& list)
{
    std::string text;
    for (std::size_t i = 0; i < list.names.size(); ++i) {
        // From the second name on, a comma goes in front: the names kX and kY give "kX", "kY".
        text += (i ? ", \"" : "\"") + list.names[i] + "\"";
        // Text lists have no numbers, so this test keeps the index in range and leaves the
        // brackets out; with a number n an entry reads "kPortrait" (n).
        if (i < list.numbers.size()) {
            text += " (" + std::to_string(list.numbers[i]) + ")";
        }
    }
    return text;
}
