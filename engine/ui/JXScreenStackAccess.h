#pragma once
// What the screens and the input controller need of the UI screen stack: which UI screen is the
// current one, and which 3D game screen runs. The stack implements it and installs itself while it
// lives. Main thread only.
class JXPScreen;
class JXScreenScene3D;

class JXScreenStackAccess {
public:
    virtual ~JXScreenStackAccess() = default;
    // The UI screen shown now; null when there is none.
    virtual JXPScreen* getCurrentUiScreen() const = 0;
    // The 3D game screen that runs now; null when there is none.
    virtual JXScreenScene3D* getCurrent3DScreen() const { return nullptr; }

    // Not owned: the installer installs null again before it dies.
    static void install(JXScreenStackAccess* stack);
    static JXScreenStackAccess* getInstalled();
    // The installed stack's current UI screen; null without a stack.
    static JXPScreen* currentUiScreen();
    // The installed stack's current 3D screen; null without a stack.
    static JXScreenScene3D* current3DScreen();
};
