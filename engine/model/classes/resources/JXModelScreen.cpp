/*
 * Finds UI screens by walking the model controller's list and stopping at the first match. Only
 * the lookup by key can change the store, which it does when no screen matches.
 */
#include "JXModelScreen.h"

#include "JXAttributeString.h"
#include "JXModelController.h"

std::shared_ptr<JXModelScreen> JXModelScreen::findParentScreen(const std::shared_ptr<JXModel>& model)
{
    if (!model) {
        return {};
    }
    for (const auto& screen : JXModelController::getInstance()->getModels<JXModelScreen>()) {
        if (screen->hasChild(model.get())) {
            return screen;
        }
    }
    return {};
}

std::shared_ptr<JXModelScreen> JXModelScreen::findOrCreateByKey(const std::string& key)
{
    JXModelController* store = JXModelController::getInstance();
    for (const auto& screen : store->getModels<JXModelScreen>()) {
        if (screen->getKey() == key) {
            return screen;
        }
    }
    // The key is set before the screen enters the store, so a later call with the same key finds
    // this one.
    std::shared_ptr<JXModelScreen> screen = create();
    if (auto* keyAttribute = screen->getAttribute<JXAttributeString>("Key")) {
        keyAttribute->setValue(key, true);
    }
    store->addModel(screen);
    return screen;
}
