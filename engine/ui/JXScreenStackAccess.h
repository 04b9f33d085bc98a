#pragma once
// What the screens and the input controller need of the UI screen stack: which UI screen is the
// current one. The stack implements it and installs itself while it lives. Main thread only.
class JXPScreen;

class JXScreenStackAccess {
public:
    virtual ~JXScreenStackAccess() = default;
    // The UI screen shown now; null when there is none.
    virtual JXPScreen* getCurrentUiScreen() const = 0;

    // Not owned: the installer installs null again before it dies.
    static void install(JXScreenStackAccess* stack);
    static JXScreenStackAccess* getInstalled();
    // The installed stack's current UI screen; null without a stack.
    static JXPScreen* currentUiScreen();
};
