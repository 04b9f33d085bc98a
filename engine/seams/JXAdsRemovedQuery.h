#pragma once
// Whether the player has bought the removal of ads; the screen models ask it before they count a
// banner visit. With nothing installed ads count as not removed. Main thread only.
//
// Implemented by the saved-settings controller (JXPSettingsController, services), which installs
// itself while it lives.
class JXAdsRemovedQuery {
public:
    virtual ~JXAdsRemovedQuery() = default;
    virtual bool isAdsRemoved() const = 0;

    // Not owned: the installer installs null again before it dies.
    static void install(JXAdsRemovedQuery* query);
    static JXAdsRemovedQuery* getInstalled();
    // The installed query's answer; false when none is installed.
    static bool adsRemoved();
};
