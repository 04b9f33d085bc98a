#pragma once
// What the screens, the purchase button and the screen navigator need of a 2D game field: making
// one (in a scene of its own), its UI layer, whether its game is over, resuming, restarting and
// ending its game, showing a UI screen over it and clearing its session scores. The field (JXPScreenScene) derives from it,
// its screen side (rewards, banner, objects) is its JXPScreen; the 2D field installs the scene
// maker at start-up. Main thread only.
#include <functional>
#include <memory>

class JXModelObjectButton;
class JXPScreenScene;
class JXPScreenUi;

namespace fw {
class Node;
class Scene;
}  // namespace fw

class JXGameFieldAccess {
public:
    // A new scene whose child of tag 0 is a new field; autoreleased.
    using SceneMaker = std::function<fw::Scene*()>;

    // The installed maker's scene; null, with the log line "[JXGameFieldAccess] no scene maker
    // installed", before one is installed.
    static fw::Scene* createScene();
    // An empty function uninstalls.
    static void installSceneMaker(SceneMaker maker);
    // The live field of that class; null for null or a field already being destroyed.
    static JXGameFieldAccess* of(const JXPScreenScene* field);

    JXGameFieldAccess(const JXGameFieldAccess&) = delete;
    JXGameFieldAccess& operator=(const JXGameFieldAccess&) = delete;

    JXPScreenScene* asScreenScene() const { return m_self; }

    virtual JXPScreenUi* getUiLayer() const = 0;
    // The last life is gone: the field is frozen until a restart.
    virtual bool isGameOver() const = 0;
    virtual void resumeGame() = 0;
    virtual void gameOver(bool over) = 0;
    virtual void restart(int options) = 0;
    virtual void resetSessionScores() = 0;
    virtual void popUi(const std::shared_ptr<JXModelObjectButton>& button) = 0;

protected:
    // self: the field this is part of; known to of() until this part is destroyed.
    explicit JXGameFieldAccess(JXPScreenScene* self);
    virtual ~JXGameFieldAccess();

private:
    JXPScreenScene* m_self;
};
