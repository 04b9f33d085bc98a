#pragma once
// What the screens, their buttons, the 3D screen and the 2D field's objects and input controller
// need of the screen navigator (the 2D game field's road by world names and screen keys): its
// current screen key, its game field and UI screen, and the start of a world. The navigator sits
// with the screens (ui) but hands out the 2D game field (field2d), which it knows by name only.
// Main thread only.
//
// Implemented by the screen navigator (JXPScreenNavigator, ui), which installs itself while it
// lives.
#include <string>

class JXPScreenScene;

namespace fw {
class Node;
}  // namespace fw

class JXScreenNavigatorAccess {
public:
    virtual ~JXScreenNavigatorAccess() = default;
    // The key of the screen entry the navigator shows now; empty when it has none.
    virtual std::string getCurrentScreenKey() const = 0;
    // The running 2D game field; null when there is none.
    virtual JXPScreenScene* getGameScreenNode() const = 0;
    // The UI screen shown now on the navigator's road; null when there is none.
    virtual fw::Node* getUiScreen() const { return nullptr; }
    // A 3D scene of that world name has started.
    virtual void startWorld(const std::string& worldName) = 0;

    // Not owned: the installer installs null again before it dies.
    static void install(JXScreenNavigatorAccess* navigator);
    static JXScreenNavigatorAccess* getInstalled();
    // The installed navigator's game field and UI screen; null without a navigator.
    static JXPScreenScene* currentGameField();
    static fw::Node* currentUiScreen();
};
