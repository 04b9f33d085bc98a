/*
 * Builds a menu button whose tap only fetches the ad bridge and drops the result; activate leaves
 * out the base class's version, so its tap handling is skipped.
 */
#include "JXPObjectButtonRevokeConsent.h"

#include "JXPAdController.h"

JXPObjectButtonRevokeConsent* JXPObjectButtonRevokeConsent::create(fw::Node* normal, fw::Node* selected,
                                                                   fw::Node* disabled)
{
    auto* button = new JXPObjectButtonRevokeConsent();
    button->initWithNormalSprite(normal, selected, disabled, fw::ccMenuCallback());
    button->autorelease();
    return button;
}

void JXPObjectButtonRevokeConsent::activate() { (void)JXPAdController::getInstance().getBridge(); }
