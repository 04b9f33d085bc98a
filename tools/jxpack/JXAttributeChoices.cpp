#include "JXAttributeChoices.h"

#include "JXAttributeStringList.h"
#include "JXBaseModelGeneralSettings.h"
#include "JXBaseModelMesh.h"
#include "JXModel.h"
#include "JXModelController.h"

#include <map>

namespace {

JXAttributeChoices::List closed(std::vector<std::string> names) { return {std::move(names), {}, false}; }
JXAttributeChoices::List open(std::vector<std::string> names) { return {std::move(names), {}, true}; }

const std::vector<std::string> kBlending = {"kAlphaPremultiplied", "kAlphaNonPremultiplied", "kDisabled"};
const std::vector<std::string> kAffectedAsset3D = {"kNone", "kPath", "kCharacter", "kEnemy", "kPlatform", "kCoin", "kAll"};
const std::vector<std::string> kPathShape = {"kStrip", "kCubeInside", "kCubeOutside", "kCylinder"};

// The enumerations by attribute class, with the numbers of the player's own constants.
using Enums = JXBaseModelGeneralSettings;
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
    static const std::vector<TextEntry> entries = {
        {"JXModelCamera", "Projection", closed({"kPerspective", "kOrthogonal"})},
        {"JXModelComponentAnimation3D", "Blending", closed(kBlending)},
        {"JXModelComponentAnimation3D", "Material", open({"kDefault"})},
        {"JXModelComponentTrail", "Blending", closed(kBlending)},
        {"JXModelComponentPhysics3D", "Object Type", closed({"kNone", "kStatic", "kDynamic", "kKinematic"})},
        {"JXModelComponentPhysics3D", "Affected Asset", closed(kAffectedAsset3D)},
        {"JXModelComponentCollision", "Affected Asset", closed(kAffectedAsset3D)},
        {"JXModelComponentMath", "Operators", closed({"kAdd", "kSubtract"})},
        {"JXModelComponentKeyMove", "Key Type", closed({"kAll", "kWASD", "kArrow"})},
        {"JXModelComponentLabel", "Billboard Mode", open({"kPoint", "kPlane"})},
        {"JXModelEntityGround", "Ground Type", open({"kNoGround", "kNoTexture"})},
        {"JXModelEntityLinker", "Type", closed({"kPoint", "kHinge", "kFixed"})},
        {"JXModelEntityLinker", "Hinge Axis", closed({"kX", "kY", "kZ"})},
        {"JXModelLevelPath", "Shape", closed(kPathShape)},
        {"JXModelLevelPath", "Material", open({"kDefault"})},
        {"JXModelLevelBorder", "Draw Shape", closed({"kInherited", "kStrip", "kNone", "kCubeInside", "kCubeOutside", "kCylinder"})},
        {"JXModelObjectButton", "Action",
         closed({"kPauseButton", "kRestartButton", "kRestartCheckpointButton", "kBackButton", "kBackToButton", "kResetButton",
                 "kReviewButton", "kShareButton", "kExitButton", "kCustom", "kInputControllerActionButton", "kFullscreen",
                 "kWindowed", "kGameServices", "kUnlockCharacter"})},
        {"JXModelObjectButtonPurchase", "Purchase Method", closed({"kInAppPurchase", "kRewardedVideos", "kInGameCurrency"})},
        {"JXModelObjectLabel", "Action", closed({"kCustomVector", "kStartSceneName", "kScoreVector", "kLoadingCounter"})},
        {"JXModelObjectLabel", "World", open({"kCurrentWorld", "kGlobal"})},
        {"JXModelObjectLabel", "Score Type", open({"kScoreDistance", "kScorePoints"})},
        {"JXModelObjectLabel", "Amount", open({"kScoreBest", "kScoreTotal"})},
        {"JXModelObjectLabel", "Alignment", open({"kCCTextAlignmentLeft", "kCCTextAlignmentRight"})},
        {"JXModelObjectAssetUnit", "Object Type",
         closed({"kDecorationObjectType", "kPlatformObjectType", "kPhysicsObjectType", "kEnemyObjectType", "kBulletObjectType",
                 "kBulletCharacterObjectType", "kWheelObjectType"})},
        {"JXModelObjectAssetUnit", "Movement Type", closed({"kMovementLinear", "kMovementPhysics"})},
        {"JXModelObjectAssetUnit", "Collision Type", closed({"kNoCollision", "kCharacterCollision"})},
        {"JXModelObjectAssetUnit", "Destroy Type",
         closed({"kDestroyNo", "kDestroyCollision", "kDestroyEnemyCollision", "kDestroyAllCollision"})},
        {"JXModelAssetPowerup", "Animation Behaviour", closed({"kReplaceBehaviour", "kOverlayBehaviour"})},
        {"JXModelObjectLogic", "Affect operation", closed({"kAdd", "kMultiply", "kReplace"})},
        {"JXModelObjectPath", "Play Mode", closed({"kPlayModeSingle", "kPlayModeLoop", "kPlayModePingPong"})},
        {"JXModelObjectPath", "Affected Asset", closed({"kAll", "kCharacter", "kAssets"})},
        {"JXModelObjectUnlocker", "Unlock Type", closed({"kButtonUnlock", "kCharacterUnlock"})},
    };
    return entries;
}

std::optional<JXAttributeChoices::List> JXAttributeChoices::of(const JXModel& model, const JXBaseAttribute& attribute)
{
    const auto enumeration = kEnumerations.find(attribute.className());
    if (enumeration != kEnumerations.end()) {
        return enumeration->second;
    }
    if (!dynamic_cast<const JXAttributeStringList*>(&attribute)) {
        return std::nullopt;
    }
    for (const TextEntry& entry : textEntries()) {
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
        text += (i ? ", \"" : "\"") + list.names[i] + "\"";
        if (i < list.numbers.size()) {
            text += " (" + std::to_string(list.numbers[i]) + ")";
        }
    }
    return text;
}
