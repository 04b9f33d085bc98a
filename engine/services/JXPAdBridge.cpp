/*
 * Answers a show request by reporting to the ad controller before the call returns; a rewarded
 * video counts as not rewarded.
 */
#include "JXPAdBridge.h"

#include "JXPAdController.h"

JXPAdBridge& JXPAdBridge::getInstance() {
    static JXPAdBridge* instance = new JXPAdBridge();  // lives until the process ends
    return *instance;
}

void JXPAdBridge::showInterstitial() { JXPAdController::getInstance().onInterstitialFinished(); }

void JXPAdBridge::showRewardedVideo() {
    JXPAdController::getInstance().onRewardedVideoFinished(false);
}
