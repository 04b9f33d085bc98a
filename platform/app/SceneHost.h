#pragma once
// How the Director handles scenes without knowing their class: the scene graph (graphics)
// implements this for its Scene and installs it with Director::setSceneHost. Without a host the
// Director keeps scenes as opaque pointers and calls nothing on them.
namespace fw {

class Scene;

class SceneHost {
public:
    virtual ~SceneHost() = default;
    virtual void retainScene(Scene* scene) = 0;
    virtual void releaseScene(Scene* scene) = 0;
    // The scene becomes the running one.
    virtual void enterScene(Scene* scene) = 0;
    // The scene stops running: onExit, then cleanup (its actions and timers).
    virtual void exitScene(Scene* scene) = 0;
};

}  // namespace fw
