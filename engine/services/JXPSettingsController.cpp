#include "JXPSettingsController.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "JXAllModelClasses.h"
#include "JXAttributeStringList.h"
#include "JXDebugLog.h"
#include "JXModelAssetCharacter.h"
#include "JXModelAssetPowerup.h"
#include "JXModelController.h"
#include "JXModelGeneralSettings.h"
#include "JXModelScreen.h"
#include "JXPCheckpointTable.h"
#include "JXPLockStateTable.h"
#include "JXPSaveText.h"
#include "JXPScoreTable.h"
#include "JXPSettingsScriptHooks.h"
#include "JXTruncate.h"
#include "app/Director.h"
#include "base/Clock.h"
#include "store/UserDefault.h"

namespace {

JXPSettingsController* s_instance = nullptr;
bool s_dataLoaded = false;

std::string numberedKey(const char* family, int index) {
    char key[64];
    std::snprintf(key, sizeof(key), "%s%d", family, index);
    return key;
}

std::string screenPlayedKey(std::string screenName) {
    for (char& c : screenName) {
        if (c == ' ') c = '_';
    }
    return "ScreenPlayed-" + screenName;
}

// The low 32 bits of both times, subtracted as signed 32-bit numbers: the saved start times and
// the intervals are compared the way the stored data has always been compared.
std::int32_t elapsedSeconds(std::int64_t now, std::int64_t start) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(start));
}

std::string purchaseMethodOf(const JXModel& character) {
    const JXAttributeStringList* method = character.getAttribute<JXAttributeStringList>("Purchase Method");
    return method ? method->getValue() : std::string();
}

std::uint32_t modelIdOf(const JXModel& model) { return static_cast<std::uint32_t>(model.getId()); }


void logSkippedEntry(const std::string& key, const std::string& value) {
    debugLog("[JXPSettingsController] - skipped %s = %s: too few fields", key.c_str(), value.c_str());
}

// The index of a numbered key as numberedKey writes it ("0", "17"; no sign, no leading zero),
// -1 for any other suffix.
int numberedKeyIndex(const std::string& key, std::size_t familyLength) {
    const std::string_view digits = std::string_view(key).substr(familyLength);
    if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits.front() == '0')) return -1;
    long long index = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return -1;
        index = index * 10 + (c - '0');
    }
    return index <= std::numeric_limits<int>::max() ? static_cast<int>(index) : -1;
}

// A saved count as the save writes it: a plain decimal number within the int range (digits only;
// no sign, space, hex or fraction). Nothing for any other text.
std::optional<int> plainCount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long long count = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        count = count * 10 + (c - '0');
        if (count > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(count);
}

// The entries of a numbered family that one load reads: their keys with their indices, in index
// order, and the count they stand for.
struct SavedEntries {
    int count = 0;
    std::vector<std::pair<int, std::string>> keys;
};

// The numbered keys "<family><index>" the store holds, as numberedKey writes them, in index order.
std::vector<std::pair<int, std::string>> heldNumberedKeys(const fw::UserDefault& store, const char* family) {
    const std::size_t familyLength = std::strlen(family);
    std::vector<std::pair<int, std::string>> held;
    for (std::string& key : store.getKeysWithPrefix(family)) {
        const int index = numberedKeyIndex(key, familyLength);
        if (index >= 0) held.emplace_back(index, std::move(key));
    }
    std::sort(held.begin(), held.end());
    return held;
}

// A readable count is only a claim: the entries the file holds below it are read, so the work
// follows the file, whatever the count says; a count that disagrees with them is logged once.
// Entries of a higher index (left by an earlier, longer save) are not the family's.
SavedEntries entriesBelowCount(std::vector<std::pair<int, std::string>> held, const char* countKey, int count) {
    held.erase(std::find_if(held.begin(), held.end(), [count](const auto& entry) { return entry.first >= count; }),
               held.end());
    if (static_cast<long long>(held.size()) != count) {
        debugLog("[JXPSettingsController] - %s is %d, the file holds %d of those entries: reading those", countKey,
                 count, static_cast<int>(held.size()));
    }
    return {count, std::move(held)};
}

// A count that cannot be read (hand-edited, damaged) says nothing about the entries, so the ones
// the file holds in a row from index 0 are read: none of them is lost. The count they make is put
// back into the store, so the next load reads it and the next write of the file holds it.
SavedEntries entriesInARow(std::vector<std::pair<int, std::string>> held, fw::UserDefault& store,
                           const char* countKey, const std::string& text) {
    std::size_t inARow = 0;
    while (inARow < held.size() && held[inARow].first == static_cast<int>(inARow)) ++inARow;
    held.resize(inARow);
    constexpr std::size_t kShown = 64;
    const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
    debugLog("[JXPSettingsController] - %s = \"%s\" is not a count: read the %d entries the file holds up to the "
             "first missing one",
             countKey, shown.c_str(), static_cast<int>(inARow));
    store.setIntegerForKey(countKey, static_cast<int>(inARow));
    return {static_cast<int>(inARow), std::move(held)};
}

// The one reading of a numbered family's count and entries. An absent count is 0, its default.
SavedEntries savedNumberedEntries(fw::UserDefault& store, const char* family, const char* countKey) {
    if (!store.hasKey(countKey)) return {};
    const std::string text = store.getStringForKey(countKey);
    if (const std::optional<int> count = plainCount(text)) {
        return entriesBelowCount(heldNumberedKeys(store, family), countKey, *count);
    }
    return entriesInARow(heldNumberedKeys(store, family), store, countKey, text);
}

}  // namespace

JXPSettingsController* JXPSettingsController::getInstance() {
    if (!s_instance) {
        // The constructor's reset may reach code that asks for the instance again.
        s_instance = new JXPSettingsController();
        s_instance->reset(false);
    }
    return s_instance;
}

void JXPSettingsController::destroyInstance() {
    if (!s_instance) return;
    JXPSettingsController* instance = s_instance;
    s_instance = nullptr;
    instance->release();
}

void JXPSettingsController::setDataLoaded(bool loaded) { s_dataLoaded = loaded; }

bool JXPSettingsController::isDataLoaded() { return s_dataLoaded; }

JXPSettingsController::JXPSettingsController() {
    fw::Director::getInstance()->getScheduler()->schedule(&JXPSettingsController::updateRefills, this, 1.0f, false);
    JXSoundMuteSettings::install(this);
    JXAdsRemovedQuery::install(this);
    JXModelGeneralSettings::setSelectedCharacterSource([this] { return selectedCharacter_; });
    debugLog("settings controller create");
}

JXPSettingsController::~JXPSettingsController() {
    if (fw::Director* director = fw::Director::peekInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
    JXSoundMuteSettings::install(nullptr);
    JXAdsRemovedQuery::install(nullptr);
    JXModelGeneralSettings::setSelectedCharacterSource(nullptr);
}

void JXPSettingsController::load() {
    loadInventoryMap();
    fw::UserDefault* store = fw::UserDefault::getInstance();
    debugLog("[JXPSettingsController] - load %s", fw::UserDefault::getXMLFilePath().c_str());

    JXPScoreTable::fromText(store->getStringForKey("JXP_Scores"), store->getStringForKey("QV_Version"));
    JXPLockStateTable::fromText(store->getStringForKey("JXP_LockStates"));
    JXPCheckpointTable::fromText(store->getStringForKey("PJX_Checkpoints"));

    loadRefills();
    loadInventory();
    loadCharacters();

    selectedCharacter_ = store->getIntegerForKey("JXP_selectedCharacter", 0);
    adsRemoved_ = store->getBoolForKey("JXP_removeAds", false);
    fullscreen_ = store->getBoolForKey("JXP_fullscreen", false);
    useModelFullscreen_ = store->getBoolForKey("JXP_useModelFullscreen", true);
    effectsMuted_ = store->getBoolForKey("JXP_muteEffectsSound", false);
    musicMuted_ = store->getBoolForKey("JXP_muteBackgroundSound", false);

    loadScriptSettings();
    debugLog("[JXPSettingsController] - load complete");
}

void JXPSettingsController::loadRefills() {
    fw::UserDefault* store = fw::UserDefault::getInstance();
    const SavedEntries saved = savedNumberedEntries(*store, "JXP_RefillPowerup_", "JXP_RefillPowerup_count");
    for (const auto& [index, key] : saved.keys) {
        const std::string value = store->getStringForKey(key.c_str());
        debugLog("REFILL value: %s", value.c_str());
        const std::optional<JXPPowerupRefill> refill = JXPPowerupRefill::fromText(value);
        if (!refill) {
            logSkippedEntry(key, value);
            continue;
        }
        refills_[refill->modelId] = *refill;
        debugLog("REFILL %d: %u:%d:%d:%lu", index, static_cast<unsigned>(refill->modelId), refill->maximum,
                 refill->interval, static_cast<unsigned long>(static_cast<std::uint32_t>(refill->startTime)));
    }
}

void JXPSettingsController::loadInventory() {
    fw::UserDefault* store = fw::UserDefault::getInstance();
    const SavedEntries saved = savedNumberedEntries(*store, "JXP_Inventory_", "JXP_Inventory_count");
    debugLog("invenotory count: %d", saved.count);
    for (const auto& [index, key] : saved.keys) {
        const std::string value = store->getStringForKey(key.c_str());
        debugLog("load invenotory: %s = %s", key.c_str(), value.c_str());
        const auto entry = JXPSaveText::parseIdValue(value);
        if (!entry) {
            logSkippedEntry(key, value);
            continue;
        }
        inventory_[entry->first] = entry->second;
    }
}

void JXPSettingsController::loadCharacters() {
    fw::UserDefault* store = fw::UserDefault::getInstance();
    const SavedEntries saved = savedNumberedEntries(*store, "JXP_Character_", "JXP_Characters_count");
    debugLog("characters count: %d", saved.count);
    for (const auto& [index, key] : saved.keys) {
        const std::string value = store->getStringForKey(key.c_str());
        debugLog("load character: %s = %s", key.c_str(), value.c_str());
        const auto entry = JXPSaveText::parseIdValue(value);
        if (!entry) {
            logSkippedEntry(key, value);
            continue;
        }
        characters_[entry->first] = entry->second == 1;
    }
}

void JXPSettingsController::loadScriptSettings() {
    scriptSettingsRestoreStopped_ = false;
    fw::UserDefault* store = fw::UserDefault::getInstance();
    // No key: the scripts have not saved anything yet (every first start), which is no error.
    if (!store->hasKey("SettingsJS")) return;
    const std::string json = store->getStringForKey("SettingsJS");
    if (json.empty()) {
        debugLog("error Loading JS");
        return;
    }
    debugLog("loading JS Settings: %s", json.c_str());
    scriptSettingsRestoreStopped_ = !JXPSettingsScriptHooks::get().jsonToSettings(json);
}

void JXPSettingsController::loadInventoryMap() {
    debugLog("[JXPSettingsController] - loadInventoryMap");
    JXModelController* models = JXModelController::getInstance();
    for (const std::shared_ptr<JXModelObjectButtonPowerup>& button : models->getModels<JXModelObjectButtonPowerup>()) {
        if (!JXModelScreen::findParentScreen(button) || !(button->getMaxRefill() > 0.0f)) continue;
        const std::shared_ptr<JXModelAssetPowerup> powerup =
            models->getModel<JXModelAssetPowerup>(button->getPowerupSelection());
        if (!powerup) continue;
        const int count = truncateTo<int>(button->getMaxRefill());
        inventory_[modelIdOf(*powerup)] = count;
        debugLog("[JXPSettingsController] - refill - %d", count);
    }
}

void JXPSettingsController::save() {
    if (!s_dataLoaded) {
        debugLog("[JXPSettingsController] - save while not loaded  = reset - issue prevented");
        return;
    }
    debugLog("[JXPSettingsController] - save");
    fw::UserDefault* store = fw::UserDefault::getInstance();
    store->setStringForKey("QV_Version", JXModelGeneralSettings::getInstance()->getQvVersion());
    store->setStringForKey("JXP_Scores", JXPScoreTable::toText());
    store->setStringForKey("JXP_LockStates", JXPLockStateTable::toText());
    store->setStringForKey("PJX_Checkpoints", JXPCheckpointTable::toText());

    saveNumberedEntries();

    store->setIntegerForKey("JXP_selectedCharacter", selectedCharacter_);
    store->setBoolForKey("JXP_removeAds", adsRemoved_);
    store->setBoolForKey("JXP_fullscreen", fullscreen_);
    store->setBoolForKey("JXP_useModelFullscreen", useModelFullscreen_);
    store->setBoolForKey("JXP_muteEffectsSound", effectsMuted_);
    store->setBoolForKey("JXP_muteBackgroundSound", musicMuted_);

    if (scriptSettingsRestoreStopped_) {
        // The saved text never reached the scripts whole: what they would write now is their
        // defaults, which would take the place of the game's own saved values.
        debugLog("save JS kept: \"JSONToSettings\" was stopped before the saved values were loaded, so they stay as "
                 "they were");
    } else if (std::optional<std::string> json = JXPSettingsScriptHooks::get().settingsToJson()) {
        // The line shows the text's start (a log line holds 254 characters); a large text is
        // neither read through for it nor copied into the store.
        debugLog("save: %.248s", json->c_str());
        store->setStringForKey("SettingsJS", std::move(*json));
    } else {
        debugLog("save JS error");
    }

    // A failed write is reported by the store itself and leaves the previous file in place.
    if (store->flush()) debugLog("[JXPSettingsController] - save complete");
}

void JXPSettingsController::saveNumberedEntries() {
    // Entries of a higher index left from an earlier save stay in the store; the counts hide them.
    fw::UserDefault* store = fw::UserDefault::getInstance();
    int index = 0;
    for (const auto& [id, refill] : refills_) {
        store->setStringForKey(numberedKey("JXP_RefillPowerup_", index++).c_str(), refill.toText());
    }
    store->setIntegerForKey("JXP_RefillPowerup_count", index);

    index = 0;
    for (const auto& [id, count] : inventory_) {
        store->setStringForKey(numberedKey("JXP_Inventory_", index++).c_str(), JXPSaveText::formatIdValue(id, count));
    }
    store->setIntegerForKey("JXP_Inventory_count", index);

    index = 0;
    for (const auto& [id, unlocked] : characters_) {
        store->setStringForKey(numberedKey("JXP_Character_", index++).c_str(),
                               JXPSaveText::formatIdValue(id, unlocked ? 1 : 0));
    }
    store->setIntegerForKey("JXP_Characters_count", index);
}

void JXPSettingsController::reset(bool deleteFile) {
    characters_[0] = true;
    for (const std::shared_ptr<JXModelAssetCharacter>& character :
         JXModelController::getInstance()->getModels<JXModelAssetCharacter>()) {
        characters_[modelIdOf(*character)] = purchaseMethodOf(*character) == "kFree";
    }
    selectedCharacter_ = 0;
    refills_.clear();
    inventory_.clear();
    loadInventoryMap();
    JXPSettingsScriptHooks::get().resetSettings();

    if (deleteFile) {
        fw::UserDefault::getInstance();
        std::remove(fw::UserDefault::getXMLFilePath().c_str());
        fw::UserDefault::purgeSharedUserDefault();
    }
}

bool JXPSettingsController::isCharacterUnlocked(std::uint32_t characterId) {
    const auto it = characters_.find(characterId);
    if (it != characters_.end()) return it->second;
    for (const std::shared_ptr<JXModelAssetCharacter>& character :
         JXModelController::getInstance()->getModels<JXModelAssetCharacter>()) {
        if (modelIdOf(*character) == characterId && purchaseMethodOf(*character) == "kFree") {
            characters_[characterId] = true;
            return true;
        }
    }
    characters_[characterId] = false;
    return false;
}

void JXPSettingsController::unlockCharacter(std::uint32_t characterId) { characters_[characterId] = true; }

int JXPSettingsController::getInventoryCount(const std::shared_ptr<JXModel>& model) {
    if (!model) return 0;
    return inventory_[modelIdOf(*model)];
}

void JXPSettingsController::setInventoryCount(const std::shared_ptr<JXModel>& model, int count) {
    if (!model) return;
    inventory_[modelIdOf(*model)] = count;
}

void JXPSettingsController::startRefill(std::uint32_t powerupId, int minutes, int maximum) {
    if (refills_.count(powerupId) != 0) return;
    if (inventory_[powerupId] >= maximum) return;
    JXPPowerupRefill refill;
    refill.startTime = fw::time64();
    // Minutes from the data may be as many as an int holds: the seconds saturate.
    refill.interval = truncateTo<int>(static_cast<double>(minutes) * 60.0);
    refill.modelId = powerupId;
    refill.maximum = maximum;
    refills_[powerupId] = refill;
}

int JXPSettingsController::getRefillSecondsLeft(std::uint32_t powerupId) const {
    const auto it = refills_.find(powerupId);
    if (it == refills_.end()) return 0;
    const JXPPowerupRefill& refill = it->second;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(refill.startTime) +
                                     static_cast<std::uint32_t>(refill.interval) -
                                     static_cast<std::uint32_t>(fw::time64()));
}

void JXPSettingsController::updateRefills(float dt) {
    (void)dt;
    const std::int64_t now = fw::time64();
    std::vector<std::uint32_t> completed;
    for (const auto& [id, refill] : refills_) {
        if (elapsedSeconds(now, refill.startTime) >= refill.interval) {
            ++inventory_[id];
            completed.push_back(id);
        }
    }
    for (const std::uint32_t id : completed) {
        const JXPPowerupRefill finished = refills_[id];
        refills_.erase(id);
        if (inventory_[id] < finished.maximum && refills_.count(id) == 0) {
            JXPPowerupRefill next = finished;
            next.startTime = now;
            next.interval = finished.interval / 60 * 60;
            refills_[id] = next;
        }
    }
}

int JXPSettingsController::getScreenPlayCount(const std::string& screenName) const {
    return fw::UserDefault::getInstance()->getIntegerForKey(screenPlayedKey(screenName).c_str(), 0);
}

void JXPSettingsController::addScreenPlay(const std::string& screenName) {
    fw::UserDefault* store = fw::UserDefault::getInstance();
    const std::string key = screenPlayedKey(screenName);
    store->setIntegerForKey(key.c_str(), store->getIntegerForKey(key.c_str(), 0) + 1);
    store->flush();
}
