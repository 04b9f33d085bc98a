#include "JXPAnalyticsController.h"

#include "JXServices.h"

JXPAnalyticsController& JXPAnalyticsController::getInstance() {
    static JXPAnalyticsController* instance = new JXPAnalyticsController();  // lives until exit
    return *instance;
}

void JXPAnalyticsController::init() {
    const std::string store = JXServices::getInstance().getStoreName();
    if (store != "Apple iOS App Store" && store != "Google Play Store") return;
    // The mobile stores' analytics services have no bridge on this platform: nothing to set up.
}
