#pragma once
// The screen the game begins with: the loading screen is built from it, and the first link of its
// "Load" port, here an output keeping a single link, leads to the first screen of the game.
#include "JXModelScreen.h"

#include <memory>
#include <string>

class JXModelScreenStart : public JXModelScreen {
    JX_MODEL_IDENTITY(JXModelScreenStart, JXModelScreen)
    JX_MODEL_CLONE(JXModelScreenStart)

public:
    static std::shared_ptr<JXModelScreenStart> create() { return makeModel<JXModelScreenStart>("Start"); }

protected:
    explicit JXModelScreenStart(const std::string& name);
    JXModelScreenStart(const JXModelScreenStart& source) : JXModelScreen(source) {}
};
