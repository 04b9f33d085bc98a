#pragma once
// What the offscreen 3D benchmarks share: the 1136 x 640 EGL view the Director draws into, and
// the float vertex attributes of their meshes.
#include "3d/Bundle3DData.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "gl/GLViewEGL.h"
#include "scene/Scene.h"

namespace bench {

inline fw::MeshVertexAttrib floatAttrib(int location, int size) {
    fw::MeshVertexAttrib attrib;
    attrib.size = size;
    attrib.vertexAttrib = location;
    attrib.attribSizeBytes = size * 4;
    return attrib;
}

// A retained offscreen view made the Director's, or null without an EGL context.
inline fw::GLViewEGL* openOffscreenView() {
    fw::GLViewEGL* view = fw::GLViewEGL::create(1136, 640);
    if (!view) return nullptr;
    view->retain();
    fw::Director::getInstance()->setOpenGLView(view);
    view->setDesignResolutionSize(1136, 640, fw::ResolutionPolicy::SHOW_ALL);
    return view;
}

// Replaces the benchmark's scene by an empty one, so its nodes go, then ends and releases the view.
inline void closeOffscreenView(fw::GLViewEGL* view) {
    fw::Director* director = fw::Director::getInstance();
    director->replaceScene(fw::Scene::create());
    director->mainLoop(0.0f);
    director->setOpenGLView(nullptr);
    view->end();
    view->release();
    fw::AutoreleasePool::getInstance().clear();
}

}  // namespace bench
