#pragma once
// The process-wide platform services: platform queries, exit, scene and screen logs, global
// events, and the requests only a platform could fulfil (sharing, reviews, messages, links,
// haptics, custom actions), most of which do nothing on this desktop platform.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class JXServices {
public:
    using GlobalEventListener = std::function<void(std::string key, std::string value)>;

    static JXServices& getInstance();

    std::string getPlatformName() const { return "Windows"; }  // stored data and scripts compare it
    std::string getLanguage() const { return "EN"; }
    std::string getStoreName() const { return "default"; }
    bool isGameServicesEnabled() const { return gameServicesEnabled_; }

    // Logs "Exit", prints "Doing exit..." and asks the application shell to close the window.
    void exitGame();
    // The shell's way to close its window; without one, exitGame only logs.
    void setExitHandler(std::function<void()> handler);

    void sceneOnEnter(const std::string& sceneName);
    void sceneOnExit(const std::string& sceneName);
    void screenOnEnter(const std::string& screenName);
    void screenOnExit(const std::string& screenName);

    // Listeners are kept for the life of the process; there is no removal.
    void addGlobalEventListener(GlobalEventListener listener);
    // Calls every listener in registration order, each with its own copies of key and value.
    void sendGlobalEvent(std::string key, std::string value);
    // ("JX_Fullscreen", "true" / "false").
    void sendFullscreenEvent(bool fullscreen);

    void performHapticFeedback(float level);

    // Compute the score value that "Score Type" names and hand it to the platform, which does
    // nothing with it here.
    void shareScore(const std::string& message);
    void submitScore();
    // The score value for a "Score Type" text: sums of the named worlds' current values
    // ("Distance" rounded), or the global entry's best for the "Global ..." types (the global
    // entry is created when missing); nothing for any other text.
    static std::optional<std::int64_t> getScoreValue(const std::string& scoreType);

    // The message is not shown: with both a target and a callback, the callback runs at once
    // with the player's confirmation, 1. The completion is kept until the next call.
    template <typename Target>
    void showMessage(const std::string& message, Target* target, void (Target::*callback)(int)) {
        std::function<void(int)> completion;
        if (target && callback) {
            completion = [target, callback](int answer) { (target->*callback)(answer); };
        }
        showMessage(message, target, std::move(completion));
    }
    void showMessage(const std::string& message, void* target, std::function<void(int)> callback);

    // Opening addresses is not offered on this platform. The addresses come from the game's data:
    // a platform that opens them hands them to a browser without a shell, and only for http and
    // https.
    void openUrl(const std::string& url) { (void)url; }
    // Opens the game's page on the social network (its address, or the page id for the app).
    void openFacebookPage(const std::string& url, const std::string& pageId)
    {
        (void)url;
        (void)pageId;
    }
    void requestReview() {}
    // Shows the platform's game services (leaderboards, achievements): none on this platform.
    void showGameServices() {}
    bool isCustomActionAvailable(const std::string& actionName) const {
        (void)actionName;
        return true;
    }
    void performCustomAction(const std::string& actionName) { (void)actionName; }
    bool shouldHighlightDefaultButton() const { return false; }

private:
    JXServices() = default;
    // The general settings' "Score Type".
    std::string scoreTypeSetting() const;
    void platformShareScore(std::int64_t value, const std::string& text) const;

    bool gameServicesEnabled_ = false;  // no operation sets it on this platform
    void* messageTarget_ = nullptr;
    std::function<void(int)> messageCallback_;
    std::vector<GlobalEventListener> globalEventListeners_;
    std::function<void()> exitHandler_;
};
