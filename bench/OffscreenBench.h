#pragma once
// What the offscreen 3D benchmarks share: the 1136 x 640 EGL view the Director draws into, the
// float vertex attributes of their meshes and a cube mesh.
#include "3d/Bundle3DData.h"
#include "3d/Mesh.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "gl/GLProgram.h"
#include "gl/GLViewEGL.h"
#include "renderer/Texture2D.h"
#include "scene/Scene.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"

#include <string>
#include <vector>

#include <vector>

namespace bench {

inline fw::MeshVertexAttrib floatAttrib(int location, int size) {
    fw::MeshVertexAttrib attrib;
    attrib.size = size;
    attrib.vertexAttrib = location;
    attrib.attribSizeBytes = size * 4;
    return attrib;
}

// A cube of half size 1 on 8 corners, positions only.
inline fw::Mesh* positionCube() {
    const std::vector<float> corners = {-1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1, -1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1};
    const std::vector<unsigned short> indices = {0, 1, 2, 0, 2, 3, 1, 5, 6, 1, 6, 2, 5, 4, 7, 5, 7, 6,
                                                 4, 0, 3, 4, 3, 7, 3, 2, 6, 3, 6, 7, 4, 5, 1, 4, 1, 0};
    return fw::Mesh::create(corners, 3, indices, {floatAttrib(fw::GLProgram::VERTEX_ATTRIB_POSITION, 3)});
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

// A 256 x 256 atlas of 16 frames of 64 x 64, each its own shade, registered in the sprite frame
// cache under frameName(0) .. frameName(15). The caller releases the texture.
template <class FrameName>
fw::Texture2D* registerShadedAtlas(FrameName&& frameName) {
    std::vector<unsigned char> pixels(256 * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            unsigned char* p = &pixels[static_cast<size_t>((y * 256 + x) * 4)];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = static_cast<unsigned char>((x / 64 + y / 64) * 16);
            p[3] = 255;
        }
    }
    auto* atlas = new fw::Texture2D();
    atlas->initWithData(pixels.data(), pixels.size(), fw::Texture2D::PixelFormat::RGBA8888, 256, 256,
                        fw::Size(256, 256));
    for (int i = 0; i < 16; ++i) {
        fw::SpriteFrameCache::getInstance()->addSpriteFrame(
            fw::SpriteFrame::createWithTexture(atlas, fw::Rect(64.0f * (i % 4), 64.0f * (i / 4), 64, 64)),
            frameName(i));
    }
    return atlas;
}

// Replaces the benchmark's scene by an empty one, so its nodes go, then ends and releases the view.
inline void closeOffscreenView(fw::GLView* view) {
    fw::Director* director = fw::Director::getInstance();
    director->replaceScene(fw::Scene::create());
    director->mainLoop(0.0f);
    director->setOpenGLView(nullptr);
    view->end();
    view->release();
    fw::AutoreleasePool::getInstance().clear();
}

}  // namespace bench
