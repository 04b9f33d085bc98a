#pragma once
// This platform's ad bridge. No ad network exists here; the answers are fixed.
#include <string>

class JXPAdBridge {
public:
    static JXPAdBridge& getInstance();

    // Arguments are discarded; only the flag changes.
    void initialise(const std::string& network) {
        (void)network;
        initialised_ = true;
    }
    bool isInitialised() const { return initialised_; }
    void revokeConsent(const std::string& network) { (void)network; }

    void showBanner() {}
    void hideBanner() {}
    bool isBannerShown() const { return false; }
    void loadInterstitial() {}
    void loadRewardedVideo() {}
    bool isRewardedVideoReady() const { return true; }
    // Report to the ad controller at once.
    void showInterstitial();
    void showRewardedVideo();

private:
    JXPAdBridge() = default;
    bool initialised_ = false;
};
