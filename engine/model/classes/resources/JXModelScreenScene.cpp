/*
 * Looks up game screens by key in the model store, making one on a miss, and lists a screen's
 * background children.
 */
#include "JXModelScreenScene.h"

#include "JXAttributeString.h"
#include "JXModelController.h"
#include "JXModelObjectBackground.h"

std::shared_ptr<JXModelScreenScene> JXModelScreenScene::findOrCreateByKey(const std::string& key)
{
    JXModelController* store = JXModelController::getInstance();
    for (const auto& screen : store->getModels<JXModelScreenScene>()) {
        if (screen->getKey() == key) {
            return screen;
        }
    }
    // Created, keyed, then added: the store receives the screen with its key already in place.
    std::shared_ptr<JXModelScreenScene> screen = create();
    if (auto* keyAttribute = screen->getAttribute<JXAttributeString>("Key")) {
        keyAttribute->setValue(key, true);
    }
    store->addModel(screen);
    return screen;
}

std::vector<std::shared_ptr<JXModelObjectBackground>> JXModelScreenScene::getBackgroundObjects() const
{
    return getChildren<JXModelObjectBackground>();
}
