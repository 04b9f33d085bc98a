#pragma once
// What the screens and the input controller need of the UI screen stack: which UI screen and
// which 3D screen or 2D game field are current, and going back one screen. The stack implements it
// and installs itself while it lives. Main thread only.
class JXPScreen;
class JXPScreenScene;
class JXScreenScene3D;

class JXScreenStackAccess {
public:
    virtual ~JXScreenStackAccess() = default;
    // The UI screen shown now; null when there is none.
    virtual JXPScreen* getCurrentUiScreen() const = 0;
    // The 3D game screen running now; null when there is none.
    virtual JXScreenScene3D* getGameScreen3D() const { return nullptr; }
    // The 2D game field running now, when the stack handed over to it (and has shown no screen
    // since); null otherwise. The field shows its own UI screen over it, not the stack's.
    virtual JXPScreenScene* getGameField() const { return nullptr; }
    // Goes back to the previous screen model; nothing when there is none.
    virtual void popScreen() {}

    // Not owned: the installer installs null again before it dies.
    static void install(JXScreenStackAccess* stack);
    static JXScreenStackAccess* getInstalled();
    // The installed stack's current UI screen; null without a stack.
    static JXPScreen* currentUiScreen();
    // The installed stack's 3D screen; null without a stack.
    static JXScreenScene3D* currentGameScreen3D();
    // The installed stack's 2D game field; null without a stack.
    static JXPScreenScene* currentGameField();
};
