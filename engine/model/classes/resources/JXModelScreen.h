#pragma once
// A UI screen (see JXBaseModelScreen), and the lookups of screens in the model store.
#include "JXBaseModelScreen.h"

#include <memory>
#include <string>

class JXModelScreen : public JXBaseModelScreen {
    JX_MODEL_IDENTITY(JXModelScreen, JXBaseModelScreen)
    JX_MODEL_CLONE(JXModelScreen)

public:
    static std::shared_ptr<JXModelScreen> create() { return makeModel<JXModelScreen>(""); }

    // The first screen of exactly this class, in store order, that has the model as a direct
    // child; empty when none (game screens and the start screen are not searched).
    static std::shared_ptr<JXModelScreen> findParentScreen(const std::shared_ptr<JXModel>& model);
    // The first screen of exactly this class in the store whose "Key" equals the text; when none
    // does, a new screen with that key, added to the store.
    static std::shared_ptr<JXModelScreen> findOrCreateByKey(const std::string& key);

protected:
    explicit JXModelScreen(const std::string& name) : JXBaseModelScreen(name) {}
    JXModelScreen(const JXModelScreen& source) : JXBaseModelScreen(source) {}
};
