#include "JXPackWarnings.h"

#include "JXAttributeKey.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXBaseAttributeAxes.h"
#include "JXBaseAttributeColor.h"
#include "JXBaseAttributeFundamental.h"
#include "JXControlDesignation.h"
#include "JXGamePacker.h"
#include "JXModelAsset.h"
#include "JXModelAssetActor.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetObstacle.h"
#include "JXModelAssetPowerup.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelAssetUnitActorUi.h"
#include "JXModelAtlas.h"
#include "JXModelComponent.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelComponentFollow.h"
#include "JXModelComponentScript.h"
#include "JXModelController.h"
#include "JXModelEntityAsset.h"
#include "JXModelGeneralSettings.h"
#include "JXModelLevelSection.h"
#include "JXModelMesh.h"
#include "JXModelNode.h"
#include "JXModelObjectAssetCharacter.h"
#include "JXModelObjectAssetPowerup.h"
#include "JXModelObjectAssetUnit.h"
#include "JXModelObjectButton.h"
#include "JXModelObjectButtonControl.h"
#include "JXModelObjectButtonSoundControl.h"
#include "JXModelObjectButtonSwitch.h"
#include "JXModelObjectLabel.h"
#include "JXModelObjectLockButton.h"
#include "JXModelObjectPath.h"
#include "JXModelObjectSwipeControl.h"
#include "JXModelObjectUnlocker.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXModelScreenScene.h"
#include "JXModelScreenStart.h"
#include "JXModelSprite.h"
#include "JXModelSound.h"
#include "JXModelSpriteContainer.h"
#include "JXNodeScene.h"
#include "JXNodeUI.h"
#include "JXPInputController.h"
#include "JXScriptCallReader.h"
#include "JXScriptContext.h"
#include "JXScriptConversion.h"
#include "JXScriptRuntime.h"
#include "JXScriptWrapperReader.h"
#include "JXScreenFlowLink.h"
#include "JXStringUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace {

// The shortest text that reads back as the same value of its type (0.1f is "0.1", not
// "0.100000001").
template <class T>
std::string numberText(T value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

template <class T>
JXPackWarnings::RangedNumber rangedNumber(std::string part, T value, T min, T max)
{
    return {std::move(part), static_cast<double>(value), value < min || max < value,
            numberText(value), numberText(min), numberText(max)};
}

// Each adder takes the attributes of one value type and leaves others alone.
template <class T>
void addFundamentalNumbers(const JXBaseAttribute& attribute, std::vector<JXPackWarnings::RangedNumber>& numbers)
{
    if (const auto* number = dynamic_cast<const JXBaseAttributeFundamental<T>*>(&attribute)) {
        numbers.push_back(rangedNumber("", number->getValue(), number->getMin(), number->getMax()));
        numbers.push_back(rangedNumber("variable value", number->getVariableValue(), number->getMin(), number->getMax()));
    }
}

template <class Vec>
void addAxisNumbers(const JXBaseAttribute& attribute, std::vector<JXPackWarnings::RangedNumber>& numbers)
{
    using Axes = JXVectorAxes<Vec>;
    static constexpr std::array<const char*, 3> kAxisNames = {"x", "y", "z"};
    const auto* axes = dynamic_cast<const JXBaseAttributeAxes<Vec>*>(&attribute);
    if (!axes) {
        return;
    }
    const auto min = Axes::split(axes->getMin());
    const auto max = Axes::split(axes->getMax());
    const auto value = Axes::split(axes->getValue());
    const auto variableValue = Axes::split(axes->getVariableValue());
    for (std::size_t axis = 0; axis < Axes::kCount; ++axis) {
        numbers.push_back(rangedNumber(kAxisNames[axis], value[axis], min[axis], max[axis]));
    }
    for (std::size_t axis = 0; axis < Axes::kCount; ++axis) {
        numbers.push_back(rangedNumber(std::string("variable value ") + kAxisNames[axis], variableValue[axis],
                                       min[axis], max[axis]));
    }
}

// Colours hold their components on the 0..255 scale.
void addColourNumbers(const JXBaseAttribute& attribute, std::vector<JXPackWarnings::RangedNumber>& numbers)
{
    const auto* colour = dynamic_cast<const JXBaseAttributeColor*>(&attribute);
    if (!colour) {
        return;
    }
    constexpr float kLeast = 0.0f;
    constexpr float kMost = 255.0f;
    const fw::Color4F value = colour->getValue();
    numbers.push_back(rangedNumber("red", value.r, kLeast, kMost));
    numbers.push_back(rangedNumber("green", value.g, kLeast, kMost));
    numbers.push_back(rangedNumber("blue", value.b, kLeast, kMost));
    numbers.push_back(rangedNumber("alpha", value.a, kLeast, kMost));
}

// A screen starts its music only when it has a "Key" (the start screen plays its own at the end
// of loading, whatever its key).
void warnOnMusicWithoutKey(const JXModel& model, std::vector<std::string>& warnings)
{
    const auto* screen = dynamic_cast<const JXModelScreen*>(&model);
    // A 2D level without a key never opens at all, which its own line says.
    const bool level = model.typeId() == JXModelScreenScene::staticTypeId();
    if (screen && !level && !model.isKindOf(JXModelScreenStart::staticTypeId()) && screen->getMusic() &&
        screen->getKey().empty()) {
        warnings.push_back(describeModel(model) +
                           ": its \"Music\" never plays, as a screen plays its music only when it has a \"Key\": "
                           "give the screen a \"Key\" (any text)");
    }
}

// Objects are placed on the design area by "Design Size", whose default is the portrait one:
// a landscape game left with a portrait one lays them out elsewhere than their positions say.
void warnOnPortraitDesignSize(const JXModelGeneralSettings& settings, std::vector<std::string>& warnings)
{
    const fw::Size size = settings.getDesignSize();
    if (settings.getOrientation() == JXBaseModelGeneralSettings::kLandscape && size.height > size.width) {
        warnings.push_back(describeModel(settings) + ": a landscape game with the portrait \"Design Size\" [" +
                           numberText(size.width) + ", " + numberText(size.height) +
                           "] places objects elsewhere than their positions say: give \"Design Size\": [1136, 640]");
    }
}

// The player opens the first start screen's "Load" link, and without one stops at start-up
// ("Error Loading. Start screen is not connected").
void warnOnUnlinkedStartScreen(std::vector<std::string>& warnings)
{
    const std::shared_ptr<JXModelScreenStart> start = JXModelController::getInstance()->getFirstModel<JXModelScreenStart>();
    if (!start) {
        return;
    }
    const std::shared_ptr<JXModel> target = followFirstLink(start->getLoad());
    if (!target) {
        warnings.push_back(describeModel(*start) +
                           ": \"Load\" links to no screen, and the player stops at start-up: link it to the first "
                           "screen's \"Load\" (\"links\": { \"Load\": [ { \"model\": id, \"attribute\": \"Load\" } ] })");
        return;
    }
    // What the player opens there: a screen, a 2D level or a 3D scene of exactly those classes,
    // or the choice of a random node. A screen-flow node (JXNodeScene, JXNodeUI) opens nothing.
    const bool opened = modelCastExact<JXModelScreen>(target) || modelCastExact<JXModelScreenScene>(target) ||
                        modelCastExact<JXModelScene>(target) || modelCast<JXModelNode>(target);
    if (!opened) {
        warnings.push_back(describeModel(*start) + ": \"Load\" links to " + describeModel(*target) +
                           ", which the player does not open at start-up, and it stops there: link it to the \"Load\" "
                           "of a screen (JXModelScreen), a 2D level (JXModelScreenScene) or a 3D scene (JXModelScene)");
    }
}

// The screens, 2D levels and 3D scenes that no link leads to, neither to themselves nor to a
// screen-flow node holding them: the player opens a screen only by following a link (a button's, an
// event's, the start screen's "Load"), so it never shows these. Said only once the start screen
// leads somewhere: before that, every screen is unreached and the start screen's line says why.
void warnOnScreensNoLinkOpens(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    const std::shared_ptr<JXModelScreenStart> start = JXModelController::getInstance()->getFirstModel<JXModelScreenStart>();
    if (!start || !followFirstLink(start->getLoad())) {
        return;
    }
    std::set<const JXModel*> linked;
    for (const auto& model : models) {
        for (const JXBaseAttribute* port : model->getAttributes()) {
            for (const JXBaseAttribute* target : port->getLinks()) {
                if (target && target->getModel()) {
                    linked.insert(target->getModel());
                }
            }
        }
    }
    for (const auto& model : models) {
        if (!modelCastExact<JXModelScreen>(model) && !modelCastExact<JXModelScreenScene>(model) &&
            !modelCastExact<JXModelScene>(model)) {
            continue;
        }
        bool reached = false;
        for (std::shared_ptr<JXModel> holder = model; holder && !reached; holder = holder->getParent()) {
            reached = linked.count(holder.get()) != 0;
        }
        if (!reached) {
            warnings.push_back(describeModel(*model) +
                               ": no link leads to it (nor to a screen-flow node holding it), and the player never "
                               "opens it: link a button's port, a screen-flow node's port or the start screen's "
                               "\"Load\" to its \"Load\"");
        }
    }
}

// A 2D gameplay component (a move, an iso-jump) starts on the control its "Event" names
// ("kButton-Run-0": the control button "Run"), matched by the control's exact "Name": a name that
// no control of the game bears leaves the component waiting for ever.
// A control button presses the 2D controls only with "Action" "kInputControllerActionButton": the
// HUD gives its press to the input controller by that action. One line when the control buttons of
// the name the component's "Event" gives all lack it.
void warnOnControlButtonPressingNothing(const std::vector<std::shared_ptr<JXModel>>& models, const JXModel& component,
                                        const JXAttributeStringList& event, const std::string& name,
                                        std::vector<std::string>& warnings)
{
    const JXModel* first = nullptr;
    for (const auto& model : models) {
        const auto button = modelCastExact<JXModelObjectButtonControl>(model);
        if (!button || button->getName() != name) {
            continue;
        }
        const auto* action = dynamic_cast<const JXAttributeStringList*>(button->getAttribute("Action"));
        if (action && action->getValue() == "kInputControllerActionButton") {
            return;
        }
        first = first ? first : button.get();
    }
    if (first) {
        warnings.push_back(describeModel(component) + ": attribute \"Event\": \"" + event.getValue() +
                           "\" names the control button \"" + name + "\", " + describeModel(*first) +
                           ", whose \"Action\" is not \"kInputControllerActionButton\", and pressing it starts "
                           "nothing: give the button that \"Action\"");
    }
}

void warnOnEventsNamingNoControl(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    std::vector<std::string> controlNames;
    for (const auto& model : models) {
        // Each name once: the HUDs of several levels bear the same controls.
        if ((modelCastExact<JXModelObjectButtonControl>(model) || modelCastExact<JXModelObjectButtonSwitch>(model) ||
             modelCastExact<JXModelObjectSwipeControl>(model)) &&
            std::find(controlNames.begin(), controlNames.end(), model->getName()) == controlNames.end()) {
            controlNames.push_back(model->getName());
        }
    }
    for (const auto& model : models) {
        const auto* event = dynamic_cast<const JXAttributeStringList*>(model->getAttribute("Event"));
        if (!event) {
            continue;
        }
        const JXControlDesignation control(event->getValue());
        const bool designatesControl =
            control.getKind() == "kButton" || control.getKind() == "kSwitch" || control.getKind() == "kSwipe";
        if (designatesControl && control.getKind() == "kButton") {
            warnOnControlButtonPressingNothing(models, *model, *event, control.getName(), warnings);
        }
        if (!designatesControl ||
            std::find(controlNames.begin(), controlNames.end(), control.getName()) != controlNames.end()) {
            continue;
        }
        std::string line = describeModel(*model) + ": attribute \"Event\": \"" + event->getValue() +
                           "\" names the control \"" + control.getName() +
                           "\", which no control button, switch or swipe control of the game is named, and nothing "
                           "starts the component: give \"" + control.getKind() + "-\" and a control's \"Name\"";
        if (!controlNames.empty()) {
            line += " (";
            for (std::size_t i = 0; i < controlNames.size(); ++i) {
                line += (i ? ", \"" : "\"") + controlNames[i] + "\"";
            }
            line += ")";
        }
        warnings.push_back(line + (control.getKind() == "kSwipe" ? " then \"-\" and a direction 0 to 3" : " then \"-0\""));
    }
}

// A sound button mutes and unmutes by its "Action": the music, the effects or both. Without one
// of those it shows its pictures and switches nothing.
void warnOnSoundButtonsMutingNothing(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    for (const auto& model : models) {
        const auto button = modelCastExact<JXModelObjectButtonSoundControl>(model);
        if (!button) {
            continue;
        }
        const std::string& action = button->getAction();
        if (action != "kMuteBackgroundMusic" && action != "kMuteSoundEffects" && action != "kMuteAllSound") {
            warnings.push_back(describeModel(*button) + ": its \"Action\" \"" + action + "\" mutes nothing, and the "
                               "button switches no sound: give \"kMuteBackgroundMusic\" (the music), "
                               "\"kMuteSoundEffects\" (the other sounds) or \"kMuteAllSound\" (both)");
        }
    }
}

// A label draws with the font model whose id its "Font" gives as a text ("4"): a font's name, or
// an id of no font model, draws nothing of the label (the player's log says so once).
void warnOnLabelsOfNoFont(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    for (const auto& model : models) {
        const auto label = modelCastExact<JXModelObjectLabel>(model);
        const auto* font = label ? dynamic_cast<const JXAttributeStringList*>(label->getAttribute("Font")) : nullptr;
        if (!font || font->getValue().empty() || JXModelController::getInstance()->getFont(label->getFontId())) {
            continue;
        }
        warnings.push_back(describeModel(*label) + ": its \"Font\" \"" + font->getValue() + "\" is the id of no font "
                           "model (JXModelFont), and the player draws nothing of the label: give the font model's id, "
                           "written as a text (\"4\")");
    }
}

// A 2D path with "Affected Asset" "kAssets" carries the units placed with the asset whose id its
// "Object Asset" gives as a text ("87"): without one (an empty text reads as id 0), or with the id
// of no asset, it carries nothing.
void warnOnPathsCarryingNothing(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    for (const auto& model : models) {
        const auto path = modelCastExact<JXModelObjectPath>(model);
        if (!path || path->getAffectedAsset() != "kAssets") {
            continue;
        }
        std::shared_ptr<JXModel> asset;
        for (const auto& other : models) {
            if (other->getId() == path->getObjectAssetId()) {
                asset = other;
            }
        }
        if (!modelCast<JXModelAsset>(asset)) {
            const auto* objectAsset = dynamic_cast<const JXAttributeStringList*>(path->getAttribute("Object Asset"));
            warnings.push_back(describeModel(*path) + ": its \"Affected Asset\" \"kAssets\" carries the units placed "
                               "with the asset whose id its \"Object Asset\" gives, and \"" +
                               (objectAsset ? objectAsset->getValue() : std::string()) +
                               "\" is the id of no asset: it carries nothing: give the asset's id, written as a text "
                               "(\"12\"), or \"Affected Asset\" \"kAll\"");
        }
    }
}

// A placed power-up appears as its level section is made only as its asset's "Appearance Chance"
// draws it: 100 always, 0 (the default) one time in a hundred, a negative chance never. A coin,
// checkpoint or goal left at the default is all but missing from the level.
void warnOnPowerupsThatRarelyAppear(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    std::set<const JXModel*> warned;
    for (const auto& model : models) {
        const auto placed = modelCastExact<JXModelObjectAssetPowerup>(model);
        const std::shared_ptr<JXModelAssetPowerup> asset = placed ? placed->getPowerupAsset() : nullptr;
        if (!asset || placed->getAppearanceChance() > 0 || !warned.insert(asset.get()).second) {
            continue;
        }
        warnings.push_back(describeModel(*asset) + ": its \"Appearance Chance\" is " +
                           std::to_string(placed->getAppearanceChance()) + ", and the player makes the power-ups placed "
                           "with it " + (placed->getAppearanceChance() == 0 ? "one time in a hundred" : "never") +
                           ": give 100 for power-ups that are always there");
    }
}

// A button's "Action" "kBackToButton" does nothing in this player (its "Back To" and "Back To
// World" are not read): the button neither goes back nor to the screen it names.
void warnOnBackToButtons(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    for (const auto& model : models) {
        const auto button = modelCast<JXModelObjectButton>(model);
        if (button && button->getAction() == "kBackToButton") {
            warnings.push_back(describeModel(*button) + ": its \"Action\" \"kBackToButton\" does nothing in this player "
                               "(its \"Back To\" is not read, and a link of the button is not followed): give \"kBackButton\" "
                               "to go back to the screen the player came from, or leave the \"Action\" empty and link "
                               "the button to the screen it opens");
        }
    }
}

// An unlocker opens something when the UI screen holding it opens: with "Unlock Type"
// "kButtonUnlock" the lock button whose "Name" its "Object" gives ("kUnlockCurrent" and
// "kUnlockNext" the lock buttons of a level section), with "kCharacterUnlock" the character asset
// of that name. An "Object" that names neither opens nothing, nor does an unlocker of another
// "Unlock Type", nor one placed on a level section, which the 2D level makes nothing of.
void warnOnUnlockersOpeningNothing(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    std::set<std::string> lockButtons;
    std::set<std::string> characters;
    for (const auto& model : models) {
        if (modelCast<JXModelObjectLockButton>(model)) {
            lockButtons.insert(model->getName());
        } else if (modelCastExact<JXModelAssetCharacter>(model)) {
            characters.insert(model->getName());
        }
    }
    for (const auto& model : models) {
        const auto unlocker = modelCastExact<JXModelObjectUnlocker>(model);
        if (!unlocker) {
            continue;
        }
        const std::string& type = unlocker->getUnlockType();
        const std::string& object = unlocker->getObject();
        if (modelCast<JXModelLevelSection>(unlocker->getParent())) {
            warnings.push_back(describeModel(*unlocker) + ": it is placed on a level section, and the 2D level makes "
                               "nothing of an unlocker: it opens nothing: place it on a UI screen (JXModelScreen), "
                               "such as the HUD or the win screen, which unlocks as it opens");
        } else if (type != "kButtonUnlock" && type != "kCharacterUnlock") {
            warnings.push_back(describeModel(*unlocker) + ": it has no \"Unlock Type\", and it opens nothing: give "
                               "\"kButtonUnlock\" (a lock button) or \"kCharacterUnlock\" (a character)");
        } else if (type == "kButtonUnlock" && object != "kUnlockCurrent" && object != "kUnlockNext" &&
                   !lockButtons.count(object)) {
            warnings.push_back(describeModel(*unlocker) + ": its \"Object\" \"" + object + "\" is the \"Name\" of no "
                               "lock button (JXModelObjectLockButton), and it opens nothing: give the \"Name\" of the "
                               "lock button it opens");
        } else if (type == "kCharacterUnlock" && !characters.count(object)) {
            warnings.push_back(describeModel(*unlocker) + ": its \"Object\" \"" + object + "\" is the \"Name\" of no "
                               "character asset (JXModelAssetCharacter), and it opens nothing: give the \"Name\" of "
                               "the character it opens");
        }
    }
}

// The player opens a 2D level as the world of its "Key", and keeps the level's checkpoint and
// scores under it: a level without a key never opens, and two levels of one key share them (a
// checkpoint reached in one restarts the other at it).
void warnOnLevelKeys(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    std::map<std::string, const JXModel*> firstOfKey;
    for (const auto& model : models) {
        const auto level = modelCastExact<JXModelScreenScene>(model);
        if (!level) {
            continue;
        }
        if (level->getKey().empty()) {
            warnings.push_back(describeModel(*level) + ": it has no \"Key\", and the player opens a 2D level only as "
                               "the world its \"Key\" names: it never opens: give the level a \"Key\" (any text)");
            continue;
        }
        const auto [first, added] = firstOfKey.emplace(level->getKey(), level.get());
        if (!added) {
            warnings.push_back(describeModel(*level) + ": its \"Key\" \"" + level->getKey() + "\" is model " +
                               std::to_string(first->second->getId()) +
                               "'s too, and the player keeps a level's checkpoint and scores under its \"Key\": the "
                               "two levels would share them (a checkpoint reached in one restarts the other there): "
                               "give each level a \"Key\" of its own");
        }
    }
}

// A 2D level shows over itself (and after it, through its nodes' other ports) the screen of the UI
// node that its node's port links to, and finds that screen by its "Key": a screen linked there
// itself, or such a UI node's screen without a "Key", is never shown that way, without a word (a
// button's link straight to the screen still opens it).
void warnOnLevelScreensNeverShown(const std::vector<std::shared_ptr<JXModel>>& models,
                                  std::vector<std::string>& warnings)
{
    // The UI nodes that a level's node or a UI node leads to (a button's link to a screen opens
    // that screen itself, whatever its "Key").
    std::set<const JXModel*> ledToByNodes;
    for (const auto& model : models) {
        if (!modelCast<JXNode>(model)) {
            continue;
        }
        for (const JXBaseAttribute* port : model->getAttributes()) {
            for (const JXBaseAttribute* target : port->getLinks()) {
                if (target && target->getModel()) {
                    ledToByNodes.insert(target->getModel());
                }
            }
        }
    }
    for (const auto& model : models) {
        if (const auto node = modelCastExact<JXNodeScene>(model)) {
            const JXBaseAttribute* ui = node->getAttribute("UI");
            const std::shared_ptr<JXModel> target = ui ? followFirstLink(ui) : nullptr;
            if (modelCastExact<JXModelScreenScene>(std::shared_ptr<JXModel>(node->getScreen())) && target &&
                !modelCast<JXNode>(target)) {
                warnings.push_back(describeModel(*node) + ": its \"UI\" links to " + describeModel(*target) +
                                   ", and the player shows over a 2D level only the screen of a UI node: link \"UI\" "
                                   "to the \"Load\" of a JXNodeUI that holds the screen");
            }
        }
        const auto uiNode = modelCastExact<JXNodeUI>(model);
        const auto screen = uiNode ? uiNode->getScreen() : nullptr;
        if (screen && screen->getKey().empty() && ledToByNodes.count(uiNode.get())) {
            warnings.push_back(describeModel(*screen) + ": it has no \"Key\", and the player shows the screen of a UI "
                               "node (" + describeModel(*uiNode) + ") over a 2D level or after it only by its "
                               "\"Key\": the nodes that lead to it never show it: give the screen a \"Key\" (any text)");
        }
    }
}

// The 2D level makes a unit only of an obstacle asset, and a character only of a character asset
// whose collision shape makes a Box2D body at the placed scale; it leaves any other out without a
// word. A placed character is played with the selected one of the game's character assets (in the
// store's order, the first until the player picks another), whatever asset it is placed with; only
// in a game without character assets would it be played with its own.
void warnOnObjectsLeftOutOfLevel(const std::shared_ptr<JXModel>& model, std::vector<std::string>& warnings)
{
    if (const auto unit = modelCastExact<JXModelObjectAssetUnit>(model)) {
        if (!modelCast<JXModelAssetObstacle>(std::shared_ptr<JXModel>(unit->getAsset()))) {
            warnings.push_back(describeModel(*unit) +
                               ": its \"Asset\" is not an obstacle (JXModelAssetObstacle), and the player leaves the "
                               "unit out of its level: place a power-up as a JXModelObjectAssetPowerup, and give a unit "
                               "an obstacle");
        }
        return;
    }
    const auto character = modelCastExact<JXModelObjectAssetCharacter>(model);
    if (!character) {
        return;
    }
    const std::vector<std::shared_ptr<JXModelAssetCharacter>> characters =
        JXModelController::getInstance()->getModels<JXModelAssetCharacter>();
    const std::shared_ptr<JXModelAssetCharacter> asset = character->getCharacterAsset();
    if (!characters.empty() && characters.front() != asset) {
        const fw::Vec2 scale = character->getScale(0.0f, 0);
        if (!characters.front()->hasValidCollisionShape(scale.x, scale.y)) {
            const std::string first = "model " + std::to_string(characters.front()->getId());
            warnings.push_back(describeModel(*character) + ": the player plays it with the game's first character "
                               "asset, " + first + " (the one selected until the player picks another), which has no "
                               "\"Collision Shape\" that makes a body at the character's \"Scale\", and the player "
                               "leaves the character out of its level: give " + first + " a \"Collision Shape\" polygon "
                               "(JXModelPolygon with its \"points\")");
        }
    } else if (!asset) {
        warnings.push_back(describeModel(*character) +
                           ": its \"Asset\" is not a character (JXModelAssetCharacter), and the player leaves the "
                           "character out of its level");
    } else if (!character->hasValidCollisionShape()) {
        warnings.push_back(describeModel(*character) + ": its asset, model " + std::to_string(asset->getId()) +
                           ", has no \"Collision Shape\" that makes a body at the character's \"Scale\", and the "
                           "player leaves the character out of its level: give the asset a \"Collision Shape\" "
                           "polygon (JXModelPolygon with its \"points\")");
    }
}

// The names that one kind of lookup is given: the texts of the calls that give one as a string
// literal, or any name once a call gives something else (a variable, a sum of texts).
struct NameLookup {
    bool anyName = false;
    std::set<std::string> names;

    bool finds(const std::string& name) const { return anyName || names.count(name) != 0; }
};

// The lookups by name that the game's scripts call (its script components' texts and its start-up
// scripts) or that its follow components make: a name two models share that none of them looks
// up plays as its author meant, as with assets and components left with their default names.
struct NameLookups {
    NameLookup create;      // scene.create, scene.createGlobal, ui.create
    NameLookup component;   // entity.component, a script component's animation(name), "Model To Copy"
    NameLookup setMesh;     // of a 3D model, a physics or a collision component
    NameLookup setTexture;  // of a 3D model, an entity
};

// The calls in a script of the lookups by name, read by the script engine's parser: a call in a
// comment or inside a string is none. A call given a string literal adds its text, one given
// anything else makes it any name, and one without an argument (an animation component's own
// animation()) adds nothing; Object.create is not a lookup. A script that does not parse adds
// nothing: the player runs none of it. A name bound to a lookup with its object
// (var make = scene.create.bind(scene)) and given a string is a call; the lookup taken off its
// object (var make = scene.create) looks nothing up in the player, and other ways are not seen.
void addScriptLookups(JXScriptCallReader& reader, std::string_view source, NameLookups& lookups)
{
    const std::optional<std::vector<JXScriptCallReader::Call>> calls = reader.read(source);
    if (!calls) {
        return;
    }
    for (const JXScriptCallReader::Call& call : *calls) {
        NameLookup& lookup = call.method == "create" || call.method == "createGlobal" ? lookups.create
                             : call.method == "setMesh"                               ? lookups.setMesh
                             : call.method == "setTexture"                            ? lookups.setTexture
                                                                                      : lookups.component;
        if (call.method == "create" && call.object == "Object") {
            continue;
        }
        if (call.argument == JXScriptCallReader::Call::Argument::kText) {
            lookup.names.insert(call.text);
        } else if (call.argument == JXScriptCallReader::Call::Argument::kOther) {
            lookup.anyName = true;
        }
    }
}

NameLookups nameLookups(const std::vector<std::shared_ptr<JXModel>>& models,
                        const std::vector<std::string>& startupScripts)
{
    NameLookups lookups;
    JXScriptCallReader reader({"create", "createGlobal", "component", "animation", "setMesh", "setTexture"});
    for (const std::string& text : startupScripts) {
        addScriptLookups(reader, text, lookups);
    }
    for (const auto& model : models) {
        if (const auto script = modelCastExact<JXModelComponentScript>(model)) {
            // Parsed as the player compiles it, inside the function that gives it "component".
            addScriptLookups(reader, JXScriptContext::componentScriptSource(script->getScript()), lookups);
        } else if (const auto follow = modelCastExact<JXModelComponentFollow>(model)) {
            lookups.component.names.insert(follow->getModelToCopy());
        }
    }
    return lookups;
}

// The hooks of a component script: the player calls the first five when the script defines them
// under these names (or sets them on component), the others only when the script sets them on
// component. A name that differs from one of them only in case, or one of the others defined as a
// function at the script's top and never set on component, is never called.
constexpr std::array<std::string_view, 5> kDefinedHooks = {"init", "start", "update", "signal", "onRemove"};
constexpr std::array<std::string_view, 5> kComponentHooks = {"screenResize", "requested", "touchBegan", "touchMove",
                                                             "touchEnded"};

// The hook whose name the text spells, in any case; empty when none.
std::string_view hookSpelled(std::string_view name)
{
    const std::string lower = asciiLowerCase(name);
    for (const auto& hooks : {kDefinedHooks, kComponentHooks}) {
        for (std::string_view hook : hooks) {
            if (asciiLowerCase(hook) == lower) {
                return hook;
            }
        }
    }
    return {};
}

// A hook the player calls only on component, worth a line when the script's top alone defines it.
// Not "requested": the tool's own template of a new script (JXModelComponentScript::kDefaultScript)
// defines it there, unused, in every script made from it.
bool isComponentHookWorthALine(std::string_view hook)
{
    return hook != "requested" && std::find(kComponentHooks.begin(), kComponentHooks.end(), hook) != kComponentHooks.end();
}

// A component script that does not compile: the player logs the error as the entity is made and
// runs none of the script, not one of its functions. The wrapper the player compiles it in
// continues the script's first line, so that the engine's lines are the script's; an error is
// named as the player names it (JXScriptContext::reportErrorOfTheWrapper): one the engine finds in
// the wrapper's text after the script by the script's own end, read without that text, and one
// after a brace that closes the wrapper's function as that brace, on its line.
void warnOnScriptThatDoesNotCompile(const JXModelComponentScript& script, JXScriptCallReader& reader,
                                    JXScriptWrapperReader& wrapper, std::optional<JXScriptCallReader::SyntaxError> error,
                                    std::vector<std::string>& warnings)
{
    if (!error) {
        return;
    }
    const std::string& text = script.getScript();
    const unsigned lastLine = scriptLastLine(text);
    std::string what;
    if (error->line >= 2) {
        const bool past = error->line > lastLine;
        const std::string openSource =
            JXScriptContext::componentScriptOpenSource(past ? text : std::string(scriptTextBeforeLine(text, error->line)));
        const std::optional<JXScriptCallReader::SyntaxError> openError = reader.syntaxError(openSource);
        if (!openError) {
            const unsigned line = wrapper.wrapperEndLine(openSource);
            what = (line != 0 ? "line " + std::to_string(line) + ": " : std::string()) +
                   "the script has a } that closes no { of its own";
            error.reset();
        } else if (past) {
            error = openError;
        }
    }
    if (error) {
        what = "line " + std::to_string(std::min(error->line, lastLine)) + ": " + error->message;
    }
    warnings.push_back(describeModel(script) + ": its \"script\" does not compile (" + what +
                       "), and the player runs none of it: mend the script");
}

void warnOnHooksNeverCalled(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    JXScriptCallReader reader({});
    JXScriptWrapperReader wrapper(JXScriptRuntime::getInstance()->getRuntime());
    for (const auto& model : models) {
        const auto script = modelCastExact<JXModelComponentScript>(model);
        if (!script) {
            continue;
        }
        // Read as the player compiles it: its functions are declared in the wrapper's body.
        const std::string source = JXScriptContext::componentScriptSource(script->getScript());
        unsigned wrapperEnd = 0;
        const auto definitions =
            reader.readDefinitions(source, JXScriptContext::kComponentScriptWrapperName, &wrapperEnd);
        if (!definitions) {
            warnOnScriptThatDoesNotCompile(*script, reader, wrapper, reader.syntaxError(source), warnings);
            continue;
        }
        // A brace of the script that closes the wrapper, before a function the script leaves open
        // that takes the player's text after it, compiles: the player runs the script up to it and
        // takes none of its hooks (JXScriptContext::reportEarlyReturn).
        if (wrapperEnd != 0 && wrapperEnd <= scriptLastLine(script->getScript())) {
            warnings.push_back(describeModel(*script) + ": line " + std::to_string(wrapperEnd) + " of its \"script\" has a } "
                               "that closes no { of its own, and the player runs the script up to it and none of its "
                               "hooks: mend the script");
            continue;
        }
        std::set<std::string> setOnComponent;
        for (const JXScriptCallReader::Definition& definition : *definitions) {
            if (definition.kind == JXScriptCallReader::Definition::Kind::kOnComponent) {
                setOnComponent.insert(definition.name);
            }
        }
        for (const JXScriptCallReader::Definition& definition : *definitions) {
            const std::string_view hook = hookSpelled(definition.name);
            if (hook.empty()) {
                continue;
            }
            const std::string where = describeModel(*model) + ": line " + std::to_string(definition.line) + " ";
            const bool declared = definition.kind == JXScriptCallReader::Definition::Kind::kDeclared;
            const std::string what = declared ? "defines the function \"" + definition.name + "\""
                                              : "sets component." + definition.name;
            if (definition.name != hook) {
                warnings.push_back(where + what + ", which the player never calls: its hook is \"" + std::string(hook) +
                                   "\", in that case");
            } else if (declared && isComponentHookWorthALine(hook) && setOnComponent.count(definition.name) == 0) {
                warnings.push_back(where + what + ", which the player never calls: it calls \"" + definition.name +
                                   "\" only when the script sets it on component (component." + definition.name +
                                   " = " + definition.name + ";)");
            }
        }
    }
}

// The player looks some models up by their "Name" and takes the first of that name, in the store's
// order (the description's, within a class): a second model of the name is never found that way.
// Unnamed models are left alone; nothing looks up the empty name.
struct ShadowedName {
    const JXModel* shadowed;
    const JXModel* first;
    std::vector<std::string> lookups;  // the calls that find the first instead
};

void findShadowedNames(const std::vector<std::shared_ptr<JXModel>>& lookupOrder, const std::string& lookup,
                       std::vector<ShadowedName>& found)
{
    std::map<std::string, const JXModel*> firstOfName;
    for (const auto& model : lookupOrder) {
        const std::string& name = model->getName();
        if (name.empty()) {
            continue;
        }
        const auto [first, added] = firstOfName.emplace(name, model.get());
        if (added) {
            continue;
        }
        const auto known = std::find_if(found.begin(), found.end(),
                                        [&](const ShadowedName& item) { return item.shadowed == model.get(); });
        if (known == found.end()) {
            found.push_back({model.get(), first->second, {lookup}});
        } else {
            known->lookups.push_back(lookup);
        }
    }
}

template <class T>
std::vector<std::shared_ptr<JXModel>> modelsOfClass()
{
    const std::vector<std::shared_ptr<T>> models = JXModelController::getInstance()->getModels<T>();
    return {models.begin(), models.end()};
}

template <class... T>
std::vector<std::shared_ptr<JXModel>> modelsOfClasses()
{
    std::vector<std::shared_ptr<JXModel>> models;
    (
        [&models] {
            const std::vector<std::shared_ptr<JXModel>> ofClass = modelsOfClass<T>();
            models.insert(models.end(), ofClass.begin(), ofClass.end());
        }(),
        ...);
    return models;
}

// "its "Name" "crate" is model 60's too": how each line on a shadowed name begins.
std::string sharedNameLine(const JXModel& shadowed, const JXModel& first)
{
    return describeModel(shadowed) + ": its \"Name\" \"" + shadowed.getName() + "\" is model " +
           std::to_string(first.getId()) + "'s too";
}

// The 3D assets a script (scene.create, createGlobal, ui.create) or a spawner makes entities of.
bool isAssetMadeByName(const std::shared_ptr<JXModel>& model)
{
    return modelCastExact<JXModelAssetUnitActor>(model) || modelCastExact<JXModelAssetActor>(model) ||
           modelCastExact<JXModelAssetUnitActorUi>(model);
}

// A script makes an entity of an asset by its name: scene.create (and createGlobal) looks through
// the unit actors, then the actors; ui.create through the unit actors, then the UI unit actors.
void warnOnAssetsOfOneName(const NameLookups& lookups, std::vector<std::string>& warnings)
{
    std::vector<ShadowedName> found;
    findShadowedNames(modelsOfClasses<JXModelAssetUnitActor, JXModelAssetActor>(), "scene.create", found);
    findShadowedNames(modelsOfClasses<JXModelAssetUnitActor, JXModelAssetUnitActorUi>(), "ui.create", found);
    for (const ShadowedName& item : found) {
        if (!lookups.create.finds(item.shadowed->getName())) {
            continue;
        }
        std::string calls;
        for (const std::string& lookup : item.lookups) {
            calls += (calls.empty() ? "" : " and ") + lookup + "(\"" + item.shadowed->getName() + "\")";
        }
        warnings.push_back(sharedNameLine(*item.shadowed, *item.first) + ", and a script's " + calls +
                           (item.lookups.size() > 1 ? " make" : " makes") + " the first asset of that name, model " +
                           std::to_string(item.first->getId()) +
                           ", never this one: give each asset a \"Name\" of its own");
    }
}

// The components of a model as an entity or a 3D scene holds them: each one followed by the
// components it holds itself.
void appendComponents(const JXModel& model, std::vector<std::shared_ptr<JXModel>>& components)
{
    for (const auto& component : model.getComponents()) {
        components.push_back(component);
        appendComponents(*component, components);
    }
}

// An entity and a 3D scene find a component by its "Name" as the first of that name among their
// components (a script's entity.component, a follow component's "Model To Copy"). An entity of an
// asset holds the asset's components, then its own; an asset that a script may create, or that an
// entity shows, is named as the place of the two.
void warnOnComponentsOfOneName(const std::vector<std::shared_ptr<JXModel>>& models, const NameLookups& lookups,
                               std::vector<std::string>& warnings)
{
    std::set<const JXModel*> assetsOfEntities;
    for (const auto& model : models) {
        if (const auto entity = modelCastExact<JXModelEntityAsset>(model)) {
            assetsOfEntities.insert(entity->getAsset().get());
        }
    }
    std::set<const JXModel*> reported;
    const auto warnWithin = [&](const std::vector<std::shared_ptr<JXModel>>& components, const std::string& place,
                                const std::string& fix) {
        std::vector<ShadowedName> found;
        findShadowedNames(components, "", found);
        for (const ShadowedName& item : found) {
            const std::string name = item.shadowed->getName();
            if (!lookups.component.finds(name)) {
                continue;
            }
            if (!reported.insert(item.shadowed).second) {
                continue;
            }
            warnings.push_back(sharedNameLine(*item.shadowed, *item.first) + ", both components of " + place +
                               ", and the player finds a component by its \"Name\" (a script's entity.component(\"" +
                               name + "\"), a follow component's \"Model To Copy\") as the first of that name, model " +
                               std::to_string(item.first->getId()) + ", never this one: give " + fix +
                               " a \"Name\" of its own");
        }
    };
    for (const auto& model : models) {
        if (isAssetMadeByName(model) || assetsOfEntities.count(model.get()) || modelCastExact<JXModelScene>(model)) {
            std::vector<std::shared_ptr<JXModel>> components;
            appendComponents(*model, components);
            warnWithin(components, describeModel(*model), "each component of model " + std::to_string(model->getId()));
        }
    }
    for (const auto& model : models) {
        const auto entity = modelCastExact<JXModelEntityAsset>(model);
        if (!entity || entity->getComponents().empty()) {
            continue;
        }
        std::vector<std::shared_ptr<JXModel>> components;
        const std::shared_ptr<JXModelAsset> asset = entity->getAsset();
        if (asset) {
            appendComponents(*asset, components);
        }
        appendComponents(*entity, components);
        const std::string id = std::to_string(entity->getId());
        warnWithin(components,
                   describeModel(*entity) + (asset ? " with its asset's (model " + std::to_string(asset->getId()) + ")" : ""),
                   "each component of model " + id + (asset ? " and of its asset" : ""));
    }
}

// The models whose components run in a 3D compound: an entity of an asset holds its asset's
// components and its own, a 3D scene its own, and an asset that an entity shows or that a script
// or a spawner may create holds those of each entity made of it.
struct ComponentHolders {
    std::set<const JXModel*> assets;

    bool holds(const JXModel& model) const
    {
        return assets.count(&model) || model.typeId() == JXModelEntityAsset::staticTypeId() ||
               model.typeId() == JXModelScene::staticTypeId();
    }
};

// The model that holds a component: the first of its owners that is not a component itself.
const JXModel* holderOfComponent(const JXModel& component)
{
    std::shared_ptr<JXModel> owner = component.getParent();
    while (owner && owner->isKindOf(JXModelComponent::staticTypeId())) {
        owner = owner->getParent();
    }
    return owner.get();
}

// Whether some entity or 3D scene holds both: one holder, or an entity and its own asset.
bool oneCompoundHolds(const JXModel& first, const JXModel& second)
{
    const auto assetOf = [](const JXModel& model) -> const JXModel* {
        const auto* entity = dynamic_cast<const JXModelEntityAsset*>(&model);
        return entity && model.typeId() == JXModelEntityAsset::staticTypeId() ? entity->getAsset().get() : nullptr;
    };
    return &first == &second || assetOf(first) == &second || assetOf(second) == &first;
}

// The player delivers a signal only among the components that one entity or one 3D scene holds:
// a link from a component to a component of another asset, another entity or a scene packs and
// never carries anything.
void warnOnLinksBetweenHolders(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    ComponentHolders holders;
    for (const auto& model : models) {
        if (const auto entity = modelCastExact<JXModelEntityAsset>(model)) {
            holders.assets.insert(entity->getAsset().get());
        } else if (isAssetMadeByName(model)) {
            holders.assets.insert(model.get());
        }
    }
    holders.assets.erase(nullptr);
    for (const auto& model : models) {
        if (!modelCast<JXModelComponent>(model)) {
            continue;
        }
        const JXModel* holder = holderOfComponent(*model);
        if (!holder || !holders.holds(*holder)) {
            continue;
        }
        for (const JXBaseAttribute* output : model->getAttributes()) {
            if (output->getConnectionType() != JXBaseAttribute::kConnectionOutput) {
                continue;
            }
            for (const JXBaseAttribute* input : output->getLinks()) {
                const JXModel* target = input ? input->getModel() : nullptr;
                if (!target || !target->isKindOf(JXModelComponent::staticTypeId())) {
                    continue;
                }
                const JXModel* targetHolder = holderOfComponent(*target);
                if (!targetHolder || !holders.holds(*targetHolder) || oneCompoundHolds(*holder, *targetHolder)) {
                    continue;
                }
                warnings.push_back(describeModel(*model) + ": its \"" + output->getName() + "\" links to \"" +
                                   input->getName() + "\" of " + describeModel(*target) + ", a component of " +
                                   describeModel(*targetHolder) + ", while it is one of " + describeModel(*holder) +
                                   ", and the player delivers a signal only among the components of one entity (its "
                                   "asset's and its own) or of one 3D scene: it never arrives: link components that "
                                   "one entity or scene holds (another entity is reached by starting one of its "
                                   "brain events)");
            }
        }
    }
}

// A script sets a mesh by its name (setMesh of a 3D model, a physics or a collision component),
// and a 3D model's texture by its sprite container's name (setTexture): the first of that name.
void warnOnMeshesAndTexturesOfOneName(const std::vector<std::shared_ptr<JXModel>>& models, const NameLookups& lookups,
                                      std::vector<std::string>& warnings)
{
    const auto warnOn = [&warnings](const std::vector<std::shared_ptr<JXModel>>& lookupOrder, const NameLookup& lookup,
                                    const char* call, const char* callers, const char* thing) {
        std::vector<ShadowedName> found;
        findShadowedNames(lookupOrder, call, found);
        for (const ShadowedName& item : found) {
            if (!lookup.finds(item.shadowed->getName())) {
                continue;
            }
            warnings.push_back(sharedNameLine(*item.shadowed, *item.first) + ", and a script's " + call + "(\"" +
                               item.shadowed->getName() + "\") (" + callers + ") takes the first " + thing +
                               " of that name, model " + std::to_string(item.first->getId()) +
                               ", never this one: give each " + thing + " a \"Name\" of its own");
        }
    };
    warnOn(modelsOfClass<JXModelMesh>(), lookups.setMesh, "setMesh", "of a 3D model, a physics or a collision component",
           "mesh");
    // Textures are looked up only for a 3D model: a 2D game's containers may share names freely.
    const bool shows3DModels = std::any_of(models.begin(), models.end(), [](const std::shared_ptr<JXModel>& model) {
        return modelCast<JXModelComponentAnimation3D>(model) != nullptr;
    });
    if (shows3DModels) {
        warnOn(modelsOfClass<JXModelSpriteContainer>(), lookups.setTexture, "setTexture", "of a 3D model, an entity",
               "sprite container");
    }
}

// The key codes of game data that some key gives: what the player turns the window's keys into.
// The window's key codes are small numbers; the search goes well past the last of them.
const std::set<int>& gameKeyCodes()
{
    static const std::set<int> codes = [] {
        std::set<int> found;
        for (int windowKey = 0; windowKey < 4096; ++windowKey) {
            if (const int code = JXPInputController::toQtKey(windowKey); code != -1) {
                found.insert(code);
            }
        }
        return found;
    }();
    return codes;
}

}  // namespace

void JXPackWarnings::warnOnSpritesWithoutPicture(const std::vector<std::shared_ptr<JXModel>>& models,
                                                 const std::vector<const JXModel*>& withPicture,
                                                 const std::vector<std::string>& atlasFrameNames,
                                                 std::vector<std::string>& warnings)
{
    std::set<const JXModel*> pictured(withPicture.begin(), withPicture.end());
    const std::set<std::string> listedFrames(atlasFrameNames.begin(), atlasFrameNames.end());
    for (const auto& model : models) {
        if (const auto atlas = modelCastExact<JXModelAtlas>(model)) {
            for (const auto& sprite : atlas->getSprites()) {
                pictured.insert(sprite.get());
            }
        }
    }
    for (const auto& model : models) {
        const auto sprite = modelCastExact<JXModelSprite>(model);
        if (sprite && !pictured.count(model.get()) && !listedFrames.count(sprite->getFrameName())) {
            warnings.push_back(describeModel(*model) +
                               ": it has no \"file\" and no atlas lists it, so the player has no picture for it (its "
                               "log says \"unknown frame name\"): give it a \"file\"");
        }
    }
}

void JXPackWarnings::warnOnPicturesKeptOutOfAtlases(const std::vector<std::shared_ptr<JXModel>>& models,
                                                    const std::set<std::pair<std::int32_t, std::string>>& textureAttributes,
                                                    const std::vector<std::string>& atlasFrameNames,
                                                    std::vector<std::string>& warnings)
{
    std::set<const JXModel*> listed;
    for (const auto& model : models) {
        if (const auto atlas = modelCastExact<JXModelAtlas>(model)) {
            for (const auto& sprite : atlas->getSprites()) {
                listed.insert(sprite.get());
            }
        }
    }
    const std::set<std::string> listedFrames(atlasFrameNames.begin(), atlasFrameNames.end());
    for (const auto& model : models) {
        for (const JXBaseAttribute* attribute : model->getAttributes()) {
            const auto* reference = dynamic_cast<const JXAttributeSprite*>(attribute);
            const auto container = reference ? reference->getValue() : nullptr;
            if (!container || !container->isExcludedFromAtlas() || container->getSprites().empty() ||
                textureAttributes.count({model->getId(), attribute->getName()})) {
                continue;
            }
            const auto& first = container->getSprites().front();
            if (listed.count(first.get()) || listedFrames.count(first->getFrameName())) {
                continue;
            }
            warnings.push_back(describeModel(*model) + ": its \"" + attribute->getName() + "\" is " +
                               describeModel(*container) +
                               ", which is kept out of the atlases (its \"Excluded From Atlas\", or a texture that "
                               "uses it), and a screen or a 2D level shows pictures from atlas sheets only: the player "
                               "draws nothing of it (its log says \"unknown frame name\"): leave \"Excluded From "
                               "Atlas\" false, and give a texture a sprite container of its own");
        }
    }
}

void JXPackWarnings::warnOnReferencedResourcesWithoutFile(const std::vector<std::shared_ptr<JXModel>>& models,
                                                          const std::vector<const JXModel*>& withFile,
                                                          std::vector<std::string>& warnings)
{
    const std::set<const JXModel*> filed(withFile.begin(), withFile.end());
    for (const auto& model : models) {
        const std::vector<JXBaseAttribute*>& naming = model->getReferencingAttributes();
        if (naming.empty()) {
            continue;
        }
        std::string lacks;
        std::string fix;
        if (modelCastExact<JXModelMesh>(model) && !filed.count(model.get())) {
            lacks = "it has no \"file\"";
            fix = "the player has no mesh to draw (its log says \"cannot read mesh\"): give it the mesh's \"file\"";
        } else if (modelCastExact<JXModelSound>(model) && !filed.count(model.get())) {
            lacks = "it has no \"file\"";
            fix = "the player has no sound to play: give it the sound's \"file\"";
        } else if (const auto container = modelCastExact<JXModelSpriteContainer>(model)) {
            if (!container->getSprites().empty()) {
                continue;
            }
            lacks = "it holds no sprite";
            fix = "the player has no picture for it (a mesh so textured is drawn black, an image not at all): give it "
                  "a sprite (JXModelSprite) with a \"file\" as its child";
        } else {
            continue;
        }
        const JXBaseAttribute& first = *naming.front();
        warnings.push_back(describeModel(*model) + ": " + lacks + ", and " + describeModel(*first.getModel()) + "'s \"" +
                           first.getName() + "\" names it" +
                           (naming.size() > 1 ? " (and " + std::to_string(naming.size() - 1) + " more)" : "") + ": " + fix);
    }
}

void JXPackWarnings::warnOnFontPagesMissing(const std::vector<std::pair<const JXModel*, std::filesystem::path>>& fonts,
                                            const std::vector<std::string>& dataFileNames, std::vector<std::string>& warnings)
{
    for (const auto& [font, source] : fonts) {
        std::ifstream in(source, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            // A text .fnt's page line: page id=0 file="name.png", the name quoted or not.
            if (line.rfind("page ", 0) != 0) {
                continue;
            }
            const std::size_t key = line.find(" file=");
            if (key == std::string::npos) {
                continue;
            }
            std::size_t start = key + 6;
            std::size_t end = std::string::npos;
            if (start < line.size() && line[start] == '"') {
                ++start;
                end = line.find('"', start);
            } else {
                end = line.find_first_of(" \t\r", start);
            }
            const std::string page = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const std::string dataName = "fonts/" + page;
            // The player finds the picture whatever the case of its name.
            const auto samePicture = [&dataName](const std::string& name) {
                return asciiLowerCase(name) == asciiLowerCase(dataName);
            };
            if (!page.empty() && std::none_of(dataFileNames.begin(), dataFileNames.end(), samePicture)) {
                warnings.push_back(describeModel(*font) + ": its .fnt names the page picture \"" + page +
                                   "\", which the export does not hold beside it, and the player draws none of the "
                                   "font's labels: give \"files\" a \"" + dataName + "\" (the picture beside the .fnt)");
            }
        }
    }
}

void JXPackWarnings::warnOnUnknownKeyCode(const JXModel& model, const JXBaseAttribute& attribute,
                                         std::vector<std::string>& warnings)
{
    const auto* key = dynamic_cast<const JXAttributeKey*>(&attribute);
    // -1 is the "no key" of the tool's export, 0 the default.
    if (!key || key->getValue() == -1 || key->getValue() == 0 || gameKeyCodes().count(key->getValue())) {
        return;
    }
    warnings.push_back(describeModel(model) + ": attribute \"" + attribute.getName() + "\": " +
                       std::to_string(key->getValue()) +
                       " is not a key code of game data, and no key presses it: give a code of docs/keys.md (Escape "
                       "16777216, the Right arrow 16777236, a letter its capital's code), or -1 for none");
}

std::vector<std::string> JXPackWarnings::collect(const std::vector<std::shared_ptr<JXModel>>& models,
                                                 const std::vector<std::string>& startupScripts)
{
    std::vector<std::string> warnings;
    for (const auto& model : models) {
        if (const auto settings = modelCastExact<JXModelGeneralSettings>(model)) {
            warnOnPortraitDesignSize(*settings, warnings);
        }
        warnOnMusicWithoutKey(*model, warnings);
        warnOnObjectsLeftOutOfLevel(model, warnings);
    }
    warnOnUnlinkedStartScreen(warnings);
    warnOnScreensNoLinkOpens(models, warnings);
    warnOnEventsNamingNoControl(models, warnings);
    warnOnLevelKeys(models, warnings);
    warnOnLevelScreensNeverShown(models, warnings);
    warnOnUnlockersOpeningNothing(models, warnings);
    warnOnBackToButtons(models, warnings);
    warnOnSoundButtonsMutingNothing(models, warnings);
    warnOnLabelsOfNoFont(models, warnings);
    warnOnPathsCarryingNothing(models, warnings);
    warnOnPowerupsThatRarelyAppear(models, warnings);
    warnOnLinksBetweenHolders(models, warnings);
    warnOnHooksNeverCalled(models, warnings);
    const NameLookups lookups = nameLookups(models, startupScripts);
    warnOnAssetsOfOneName(lookups, warnings);
    warnOnComponentsOfOneName(models, lookups, warnings);
    warnOnMeshesAndTexturesOfOneName(models, lookups, warnings);
    return warnings;
}

void JXPackWarnings::warnOnScriptsWithoutInitScript(const std::vector<std::shared_ptr<JXModel>>& models,
                                                    const std::vector<std::string>& dataFileNames,
                                                    std::vector<std::string>& warnings)
{
    // The player finds it whatever the case of its name.
    const auto initScript = [](const std::string& name) { return asciiLowerCase(name) == kInitScriptName; };
    if (std::any_of(dataFileNames.begin(), dataFileNames.end(), initScript)) {
        return;
    }
    const auto script = std::find_if(models.begin(), models.end(), [](const std::shared_ptr<JXModel>& model) {
        return modelCast<JXModelComponentScript>(model) != nullptr;
    });
    if (script != models.end()) {
        warnings.push_back(describeModel(**script) + ": the game has no \"" + kInitScriptName +
                           "\", so every vector, box and ray the player hands a script is null (entity.position() "
                           "among them): give \"files\" a \"" + kInitScriptName +
                           "\" that defines JSVec3, JSVec2, JSAABB, JSOBB, JSRay and JSRect (the demo's "
                           "demo/scripts/init.js)");
    }
}

std::vector<JXPackWarnings::RangedNumber> JXPackWarnings::rangedNumbers(const JXBaseAttribute& attribute)
{
    std::vector<RangedNumber> numbers;
    // A bool's range is false to true: nothing lies outside it.
    addFundamentalNumbers<std::int32_t>(attribute, numbers);
    addFundamentalNumbers<std::uint32_t>(attribute, numbers);
    addFundamentalNumbers<float>(attribute, numbers);
    addFundamentalNumbers<double>(attribute, numbers);
    addAxisNumbers<fw::Vec2>(attribute, numbers);
    addAxisNumbers<fw::Vec3>(attribute, numbers);
    addColourNumbers(attribute, numbers);
    return numbers;
}

void JXPackWarnings::warnOnNumbersOutOfRange(const JXModel& model, const JXBaseAttribute& attribute,
                                             const std::vector<RangedNumber>& before, std::vector<std::string>& warnings)
{
    const std::vector<RangedNumber> after = rangedNumbers(attribute);
    std::vector<std::string> outside;
    for (std::size_t i = 0; i < after.size(); ++i) {
        const RangedNumber& number = after[i];
        const bool given = i >= before.size() || before[i].value != number.value;
        if (given && number.outside) {
            const std::string range = "[" + number.minText + ", " + number.maxText + "]";
            const std::string part = number.part.empty() ? "" : number.part + " ";
            outside.push_back(part + number.text + (outside.empty() ? " lies outside its range " : " outside ") + range);
        }
    }
    if (outside.empty()) {
        return;
    }
    std::string line = describeModel(model) + ": attribute \"" + attribute.getName() + "\": ";
    for (const std::string& text : outside) {
        line += text + ", ";
    }
    line += outside.size() == 1 ? "and the player plays it unclamped: give a value within the range"
                                : "and the player plays them unclamped: give values within the ranges";
    warnings.push_back(line);
}
