#pragma once
// The root of a scene graph. init() adds a default orthographic 2D camera (flag DEFAULT) that maps
// the window's points 1:1. render() draws one pass per visible running camera of the subtree in
// ascending depth.
#include <vector>

#include "scene/Node.h"

namespace fw {

class Camera;

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    ~Scene() override;

    // Running cameras of the subtree, stably sorted by depth.
    const std::vector<Camera*>& getCameras();
    Camera* getDefaultCamera() const { return _defaultCamera; }
    // For each camera: PROJECTION := its view-projection (times the eye projection and transform
    // when given), default viewport, depth cleared, visit from identity, renderer->render().
    virtual void render(Renderer* renderer, const Mat4* eyeTransforms, const Mat4* eyeProjections, unsigned int count);
    void render(Renderer* renderer) { render(renderer, nullptr, nullptr, 1); }

    void addCamera(Camera* camera);
    void removeCamera(Camera* camera);
    void setCameraOrderDirty() { _cameraOrderDirty = true; }

protected:
    Scene() = default;

    Camera* _defaultCamera = nullptr;  // a child
    std::vector<Camera*> _cameras;      // not retained: cameras leave on exit
    std::vector<Camera*> _renderCameras;  // render()'s copy of _cameras, kept for its storage
    bool _cameraOrderDirty = true;
};

}  // namespace fw
