#pragma once
// Connects the scene graph to the Director: scenes are retained, entered and exited as Nodes; each
// frame the render hook clears the view's default framebuffer and renders the running scene; the
// action manager steps first in every frame. install() is called once the Director exists (again
// after Director::end) by whoever sets up the application, tests included.
#include "app/SceneHost.h"

namespace fw {

class SceneGraphHost : public SceneHost {
public:
    static void install();

    void retainScene(Scene* scene) override;
    void releaseScene(Scene* scene) override;
    void enterScene(Scene* scene) override;
    void exitScene(Scene* scene) override;

    // Clears the default framebuffer of the Director's view and renders the scene's camera passes.
    static void drawScene(Scene* scene);
};

}  // namespace fw
