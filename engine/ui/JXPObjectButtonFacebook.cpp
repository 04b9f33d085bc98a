/*
 * Sends a tap to the platform services instead of a menu callback. activate never calls the base
 * version, so the interval hide is skipped too, while selected and unselected stay those of the
 * base.
 */
#include "JXPObjectButtonFacebook.h"

#include "JXDebugLog.h"
#include "JXModelObjectButtonFacebook.h"
#include "JXServices.h"

JXPObjectButtonFacebook* JXPObjectButtonFacebook::create(fw::Node* normal, fw::Node* selected, fw::Node* disabled)
{
    auto* button = new JXPObjectButtonFacebook();
    button->initWithNormalSprite(normal, selected, disabled, fw::ccMenuCallback());
    button->autorelease();
    return button;
}

void JXPObjectButtonFacebook::activate()
{
    const auto model = modelCast<JXModelObjectButtonFacebook>(getModel());
    // The null test must come first, as the getters need a model.
    if (!model || model->getFacebookId().empty() || model->getUrl().empty()) {
        debugLog("Facebook button URL and ID is empty");
        return;
    }
    JXServices::getInstance().openFacebookPage(model->getUrl(), model->getFacebookId());
}
