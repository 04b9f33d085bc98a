/*
 * Applies an unlocker's effect to stored state: characters through the settings, buttons through
 * the lock-state table. Each step tests the unlock type itself and does nothing for another type
 * or an empty object, so a caller can run both on the same unlocker. The button step turns the
 * current or next section into text before matching it against the lock buttons.
 */
#include "JXModelObjectUnlocker.h"

#include "JXModelAssetCharacter.h"
#include "JXModelController.h"
#include "JXModelObjectLockButton.h"
#include "JXPLockStateTable.h"
#include "JXPSettingsController.h"
#include "JXStartSceneSource.h"

#include <sstream>
#include <vector>

namespace {

// The section id whose lock buttons "kUnlockCurrent" / "kUnlockNext" open, as decimal text.
std::string unlockedSceneText(const std::string& object)
{
    std::int32_t sceneId = JXStartSceneSource::startSceneId();
    if (object == "kUnlockNext") {
        JXStartSceneSource* source = JXStartSceneSource::getInstalled();
        // With no source installed the next id falls back to 0, and the text becomes "0".
        sceneId = source ? source->getNextSceneId(sceneId) : 0;
    }
    std::ostringstream text;
    text << sceneId;
    return text.str();
}

}  // namespace

void JXModelObjectUnlocker::applyCharacterUnlock() const
{
    if (getUnlockType() != "kCharacterUnlock" || getObject().empty()) {
        return;
    }
    const std::vector<std::shared_ptr<JXModelAssetCharacter>> characters = getCharacterList();
    for (std::size_t position = 0; position < characters.size(); ++position) {
        // The scan goes on after a match, so characters sharing a name are all unlocked.
        if (characters[position]->getName() != getObject()) {
            continue;
        }
        JXPSettingsController* settings = JXPSettingsController::getInstance();
        settings->unlockCharacter(static_cast<std::uint32_t>(characters[position]->getId()));
        settings->save();
    }
}

void JXModelObjectUnlocker::applyButtonUnlock() const
{
    const std::string& object = getObject();
    if (getUnlockType() != "kButtonUnlock" || object.empty()) {
        return;
    }
    if (object != "kUnlockNext" && object != "kUnlockCurrent") {
        // getState returns a reference, so this assignment writes into the table; false means
        // unlocked.
        JXPLockStateTable::getState(object) = false;
        return;
    }
    const std::string sceneText = unlockedSceneText(object);
    for (const auto& button : JXModelController::getInstance()->getModels<JXModelObjectLockButton>()) {
        // Scenes are compared as text: for section 12, "12" matches but "012" does not.
        if (button->getDestination() == "kSceneDestination" && button->getSceneText() == sceneText) {
            JXPLockStateTable::getState(button->getName()) = false;
        }
    }
}
