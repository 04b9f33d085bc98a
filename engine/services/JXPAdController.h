#pragma once
// Banners, interstitials and rewarded videos. With no ad network on this platform every ad
// kind stays in the state none for the whole run, so nothing is ever shown. Tests that need a
// rewarded video ready set a RewardedVideoSource, which then answers for that kind.
#include <functional>

class JXPAdBridge;

class JXPAdController {
public:
    enum class AdKind { Banner, Interstitial, RewardedVideo };
    enum class AdState { None, Ready };  // a kind can show only when ready

    // A network that has rewarded videos: whether one is ready, and showing one (the completion
    // gets the two flags of showRewardedVideo).
    class RewardedVideoSource {
    public:
        virtual ~RewardedVideoSource() = default;
        virtual bool isRewardedVideoReady() const = 0;
        virtual void showRewardedVideo(std::function<void(bool, bool)> completion) = 0;
    };

    static JXPAdController& getInstance();

    // Sets up ad networks only for the mobile stores; this platform's store is "default".
    void init();

    bool showBanner();
    void hideBanner() {}
    bool isBannerShown() const { return false; }
    // The completion is dropped without being called: no interstitial is ever ready here.
    void showInterstitial(std::function<void()> completion);
    // Calls the completion at once, when given, with (false, false): no reward is granted.
    void showRewardedVideo(std::function<void(bool, bool)> completion);
    // False: no rewarded video is ever ready here.
    bool isRewardedVideoAvailable() const;
    // Not owned; null brings this platform's answers back.
    void setRewardedVideoSource(RewardedVideoSource* source) { rewardedVideoSource_ = source; }
    AdState getState(AdKind kind) const { return states_[static_cast<int>(kind)]; }
    JXPAdBridge& getBridge();

    // Reports of the bridge; nothing follows from them on this platform.
    void onInterstitialFinished() {}
    void onRewardedVideoFinished(bool rewarded) { (void)rewarded; }

private:
    JXPAdController() = default;
    bool adsRemoved() const;

    AdState states_[3] = {AdState::None, AdState::None, AdState::None};
    RewardedVideoSource* rewardedVideoSource_ = nullptr;
};
