/*
 * Holds the window-mode and mute choices between reading them from fw::UserDefault and writing
 * them back. load replaces the members with stored values or defaults; save stores and flushes
 * them, but only while the data-loaded mark is set. That mark belongs to the process, not to the
 * instance.
 */
#include "JXPSettingsController.h"

#include "JXDebugLog.h"
#include "JXModelGeneralSettings.h"
#include "store/UserDefault.h"

namespace {

JXPSettingsController* g_instance = nullptr;
bool g_dataLoaded = false;

}  // namespace

JXPSettingsController* JXPSettingsController::getInstance()
{
    if (!g_instance) {
        g_instance = new JXPSettingsController();
    }
    return g_instance;
}

// The next getInstance makes a new object with default members, so load must run again; the
// data-loaded mark keeps its value.
void JXPSettingsController::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

JXPSettingsController::JXPSettingsController()
{
    debugLog("settings controller create");
}

void JXPSettingsController::setDataLoaded(bool loaded) { g_dataLoaded = loaded; }

bool JXPSettingsController::isDataLoaded() { return g_dataLoaded; }

void JXPSettingsController::load()
{
    fw::UserDefault* store = fw::UserDefault::getInstance();
    debugLog("[JXPSettingsController] - load %s", fw::UserDefault::getXMLFilePath().c_str());
    m_fullscreen = store->getBoolForKey("JXP_fullscreen", false);
    // With no stored key this is true, so the first run takes the game's own full-screen choice
    // whatever m_fullscreen holds.
    m_useModelFullscreen = store->getBoolForKey("JXP_useModelFullscreen", true);
    m_effectsMuted = store->getBoolForKey("JXP_muteEffectsSound", false);
    m_musicMuted = store->getBoolForKey("JXP_muteBackgroundSound", false);
    debugLog("[JXPSettingsController] - load complete");
}

void JXPSettingsController::save()
{
    if (!g_dataLoaded) {
        debugLog("[JXPSettingsController] - save while not loaded  = reset - issue prevented");
        return;
    }
    debugLog("[JXPSettingsController] - save");
    fw::UserDefault* store = fw::UserDefault::getInstance();
    // These calls are followed by one flush, so the version and the four choices go out together.
    store->setStringForKey("QV_Version", JXModelGeneralSettings::getInstance()->getQvVersion());
    store->setBoolForKey("JXP_fullscreen", m_fullscreen);
    store->setBoolForKey("JXP_useModelFullscreen", m_useModelFullscreen);
    store->setBoolForKey("JXP_muteEffectsSound", m_effectsMuted);
    store->setBoolForKey("JXP_muteBackgroundSound", m_musicMuted);
    store->flush();
    debugLog("[JXPSettingsController] - save complete");
}
