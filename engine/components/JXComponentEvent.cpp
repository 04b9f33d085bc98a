/*
 * Turns a true signal into either the end of the game or a change of screen. The game-over path
 * works on the entity's own screen, while the menu path works on whatever screens the stack access
 * reports as current. For a jump, findNavigationPort gives the port, followFirstLink gives the
 * target model, and menuJump picks the way to open it.
 */
#include "JXComponentEvent.h"

#include "JXAttributeBool.h"
#include "JXAttributeTable.h"
#include "JXBaseModelScreen.h"
#include "JXEntityAssetCc.h"
#include "JXModelScene.h"
#include "JXPScreenUi.h"
#include "JXScreenFlowLink.h"
#include "JXScreenOpener.h"
#include "JXScreenScene3D.h"
#include "JXScreenStackAccess.h"

namespace {

// The run modes of JXPScreenUi::openAfterClose the pause choice maps to.
constexpr int kRunModePause = 0;
constexpr int kRunModeResume = 1;

}  // namespace

void JXComponentEvent::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    // A false value is treated like a missing entity, so the falling edge of a signal does
    // nothing.
    JXEntityAssetCc* entity = value ? getEntity() : nullptr;
    if (!entity) {
        return;
    }
    if (isAttributeNamed(port, "Game Over")) {
        gameOver(entity);
    } else if (isAttributeNamed(port, "Menu Jump")) {
        menuJump();
    }
}

void JXComponentEvent::gameOver(JXEntityAssetCc* entity)
{
    JXScreenScene3D* screen = entity->getScreen();
    if (screen && !screen->isGameOver()) {
        screen->gameOver(true);
    }
}

JXBaseAttribute* JXComponentEvent::findNavigationPort() const
{
    JXScreenScene3D* scene = JXScreenStackAccess::currentGameScreen3D();
    // The UI screen is asked not only when there is no 3D screen, but also when the 3D screen's
    // model has no port for this component.
    if (scene && scene->getModel()) {
        if (JXBaseAttribute* port = scene->getModel()->findNavigationPort(getModel().get())) {
            return port;
        }
    }
    JXPScreen* screen = JXScreenStackAccess::currentUiScreen();
    if (screen && screen->getModel()) {
        return screen->getModel()->findNavigationPort(getModel().get());
    }
    return nullptr;
}

void JXComponentEvent::menuJump()
{
    const std::shared_ptr<JXModel> target = followFirstLink(findNavigationPort());
    if (!target) {
        return;
    }
    const bool pause = attributeValue(getAttributeAs<JXAttributeBool>("Pause Current World"));
    // The pause choice is handed over with the target here, so this branch must return before the
    // code below opens the target a second time.
    if (auto* uiScreen = dynamic_cast<JXPScreenUi*>(JXScreenStackAccess::currentUiScreen())) {
        uiScreen->openAfterClose(target, pause ? kRunModePause : kRunModeResume);
        return;
    }
    JXScreenOpener* opener = JXScreenOpener::getInstalled();
    if (!opener) {
        return;
    }
    // Read before the opening, because openScreen may change which screen is current; the pause
    // choice goes only to a scene that is still current afterwards.
    JXScreenScene3D* scene = JXScreenStackAccess::currentGameScreen3D();
    opener->openScreen(target);
    if (scene && JXScreenStackAccess::currentGameScreen3D() == scene) {
        scene->setPause(pause);
    }
}
