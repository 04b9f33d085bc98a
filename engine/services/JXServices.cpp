/*
 * Stands between the game code and the platform: scene and screen notices go to the debug log,
 * exits and global events are forwarded to callbacks registered at run time, and score requests
 * become one number chosen by the "Score Type" text. shareScore and submitScore both take that
 * text from the general settings and pass it to getScoreValue, which reads JXPScoreTable.
 */
#include "JXServices.h"

#include <cmath>

#include "JXDebugLog.h"
#include "JXModelGeneralSettings.h"
#include "JXPScoreTable.h"
#include "os/DebugOutput.h"

JXServices& JXServices::getInstance() {
    // Never deleted, so code that runs during static destruction at exit can still reach it.
    static JXServices* instance = new JXServices();  // lives until the process ends
    return *instance;
}

void JXServices::exitGame() {
    debugLog("Exit");
    // Standard output may be a pipe its reader has stopped reading: the exit goes on regardless.
    fw::writeStandardOutputNow("Doing exit...");
    // Calling an empty std::function throws, so the test lets exitGame run before a shell has
    // registered its handler.
    if (exitHandler_) exitHandler_();
}

void JXServices::setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }

void JXServices::sceneOnEnter(const std::string& sceneName) {
    debugLog("[JXServices] Scene On Enter: %s", sceneName.c_str());
}

void JXServices::sceneOnExit(const std::string& sceneName) {
    debugLog("[JXServices] Scene On Exit: %s", sceneName.c_str());
}

void JXServices::screenOnEnter(const std::string& screenName) {
    debugLog("[JXServices] Screen On Enter: %s", screenName.c_str());
}

void JXServices::screenOnExit(const std::string& screenName) {
    debugLog("[JXServices] Screen On Exit: %s", screenName.c_str());
}

void JXServices::addGlobalEventListener(GlobalEventListener listener) {
    globalEventListeners_.push_back(std::move(listener));
}

void JXServices::sendGlobalEvent(std::string key, std::string value) {
    // By index, with a copy of each listener: a listener may register another one while it runs.
    for (std::size_t i = 0; i < globalEventListeners_.size(); ++i) {
        // Registering may move the vector's storage, which would destroy a listener called in
        // place while it runs. As size() is reread on each pass, a listener added during the event
        // receives this event too.
        GlobalEventListener listener = globalEventListeners_[i];
        if (listener) listener(key, value);
    }
}

void JXServices::sendFullscreenEvent(bool fullscreen) {
    sendGlobalEvent("JX_Fullscreen", fullscreen ? "true" : "false");
}

void JXServices::performHapticFeedback(float level) {
    (void)level;
    debugLog("Perform haptic feedback");
}

std::optional<std::int64_t> JXServices::getScoreValue(const std::string& scoreType) {
    // std::llround rounds halves away from zero, so a sum of 12.5 gives 13. Names must match
    // exactly: "distance" falls through to nullopt.
    if (scoreType == "Distance") return std::llround(JXPScoreTable::sumDistance());
    if (scoreType == "Coins Collected") return JXPScoreTable::sumCoins();
    if (scoreType == "Points Collected") return JXPScoreTable::sumPoints();
    if (scoreType == "Global Distance") return std::llround(JXPScoreTable::getRecord("").distance.best);
    if (scoreType == "Global Coins") return JXPScoreTable::getRecord("").coins.best;
    if (scoreType == "Global Points") return JXPScoreTable::getRecord("").points.best;
    return std::nullopt;
}

void JXServices::shareScore(const std::string& message) {
    (void)message;
    if (std::optional<std::int64_t> value = getScoreValue(scoreTypeSetting())) {
        platformShareScore(*value, std::string());
    }
}

void JXServices::submitScore() {
    // Computed for its side effect only: the "Global ..." types create the global entry.
    (void)getScoreValue(scoreTypeSetting());
}

std::string JXServices::scoreTypeSetting() const {
    return JXModelGeneralSettings::getInstance()->getScoreType();
}

void JXServices::platformShareScore(std::int64_t value, const std::string& text) const {
    // This desktop platform has nowhere to share a score.
    (void)value;
    (void)text;
}

void JXServices::showMessage(const std::string& message, void* target,
                             std::function<void(int)> callback) {
    (void)message;
    messageTarget_ = target;
    messageCallback_ = std::move(callback);
    // The target only gates the call and is not passed on; the callback must carry its own object,
    // as the template overload does by capturing it.
    if (messageTarget_ && messageCallback_) messageCallback_(1);
}
