#pragma once
// A 2D game screen (see JXBaseModelScreenScene).
#include "JXBaseModelScreenScene.h"

#include <memory>
#include <string>
#include <vector>

class JXModelObjectBackground;

class JXModelScreenScene : public JXBaseModelScreenScene {
    JX_MODEL_IDENTITY(JXModelScreenScene, JXBaseModelScreenScene)
    JX_MODEL_CLONE(JXModelScreenScene)

public:
    static std::shared_ptr<JXModelScreenScene> create() { return makeModel<JXModelScreenScene>(""); }

    // The first game screen in the store whose "Key" equals the text; when none does, a new game
    // screen with that key, added to the store.
    static std::shared_ptr<JXModelScreenScene> findOrCreateByKey(const std::string& key);

    // The screen's own children of exactly the background class, in child order (the layers the
    // game field scrolls behind the level).
    std::vector<std::shared_ptr<JXModelObjectBackground>> getBackgroundObjects() const;

protected:
    explicit JXModelScreenScene(const std::string& name) : JXBaseModelScreenScene(name) {}
    JXModelScreenScene(const JXModelScreenScene& source) : JXBaseModelScreenScene(source) {}
};
