#pragma once
// What the screens, the input controller and the scripts need of the UI screen stack: which UI
// screen and which 3D game screen are the current ones. The stack implements it and installs
// itself while it lives. Main thread only.
class JXPScreen;
class JXScreenScene3D;

class JXScreenStackAccess {
public:
    virtual ~JXScreenStackAccess() = default;
    // The UI screen shown now; null when there is none.
    virtual JXPScreen* getCurrentUiScreen() const = 0;
    // The 3D game screen shown now; null when there is none (and for a stack that shows none).
    virtual JXScreenScene3D* getCurrentScene3D() const { return nullptr; }

    // Not owned: the installer installs null again before it dies.
    static void install(JXScreenStackAccess* stack);
    static JXScreenStackAccess* getInstalled();
    // The installed stack's current UI screen; null without a stack.
    static JXPScreen* currentUiScreen();
    // The installed stack's current 3D game screen; null without a stack.
    static JXScreenScene3D* currentScene3D();
};
