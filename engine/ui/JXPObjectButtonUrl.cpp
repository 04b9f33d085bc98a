/*
 * Builds an autoreleased image button whose tap reads the address from its model at that moment
 * and hands it to the platform services.
 */
#include "JXPObjectButtonUrl.h"

#include "JXDebugLog.h"
#include "JXModelObjectButtonUrl.h"
#include "JXServices.h"

JXPObjectButtonUrl* JXPObjectButtonUrl::create(fw::Node* normal, fw::Node* selected, fw::Node* disabled)
{
    auto* button = new JXPObjectButtonUrl();
    button->initWithNormalSprite(normal, selected, disabled, fw::ccMenuCallback());
    button->autorelease();
    return button;
}

void JXPObjectButtonUrl::activate()
{
    const auto model = modelCast<JXModelObjectButtonUrl>(getModel());
    // A null model counts as an empty address and ends at the log line.
    const std::string url = model ? model->getUrl() : std::string();
    if (url.empty()) {
        debugLog("Button URL is empty");
        return;
    }
    JXServices::getInstance().openUrl(url);
}
