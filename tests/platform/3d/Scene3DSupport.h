#pragma once
// Helpers of the 3D tests: a scene with a perspective USER1 camera at (0, 0, 5) looking down -z
// into the offscreen view, cube and quad meshes built in code, and programs read from
// tests/data/shaders (written against the shader interface of platform/README.md).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "3d/Bundle3DData.h"
#include "3d/Mesh.h"
#include "3d/Sprite3D.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "fs/FileUtils.h"
#include "gl/GLProgram.h"
#include "gl/GLProgramState.h"
#include "platform/fixtures/GLTestSupport.h"
#include "renderer/CustomCommand.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

namespace fwtest {

// Queues one custom command when drawn: opaque 3D, or 2D at the node's global Z.
class CommandNode : public fw::Node {
public:
    // keepsUniforms: the command says that it sets no uniform with raw GL (CustomCommand).
    static CommandNode* create(std::function<void()> function, bool opaque3D, bool keepsUniforms = false) {
        auto* node = new CommandNode();
        node->init();
        node->_function = std::move(function);
        node->_opaque3D = opaque3D;
        node->_command.setKeepsUniforms(keepsUniforms);
        node->autorelease();
        return node;
    }
    void draw(fw::Renderer* renderer, const fw::Mat4&, uint32_t) override {
        _command.init(_globalZOrder);
        _command.set3D(_opaque3D);
        _command.setTransparent(!_opaque3D);
        _command.func = _function;
        renderer->addCommand(&_command);
    }

private:
    std::function<void()> _function;
    bool _opaque3D = false;
    fw::CustomCommand _command;
};

inline fw::MeshVertexAttrib floatAttrib(int location, int size) {
    fw::MeshVertexAttrib attrib;
    attrib.size = size;
    attrib.vertexAttrib = location;
    attrib.attribSizeBytes = size * 4;
    return attrib;
}

// Positions and normals of a cube of half size h around the origin, faces wound counter-clockwise
// seen from outside.
inline fw::Mesh* cubeMesh(float h = 1.0f) {
    struct Face {
        fw::Vec3 n, u, v;  // u x v = n
    };
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    std::vector<float> vertices;
    std::vector<unsigned short> indices;
    for (const Face& f : faces) {
        const auto base = static_cast<unsigned short>(vertices.size() / 6);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& c : corners) {
            const fw::Vec3 p = (f.n + f.u * c[0] + f.v * c[1]) * h;
            vertices.insert(vertices.end(), {p.x, p.y, p.z, f.n.x, f.n.y, f.n.z});
        }
        indices.insert(indices.end(), {base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2),
                                       base, static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 3)});
    }
    return fw::Mesh::create(vertices, 6, indices,
                            {floatAttrib(fw::GLProgram::VERTEX_ATTRIB_POSITION, 3),
                             floatAttrib(fw::GLProgram::VERTEX_ATTRIB_NORMAL, 3)});
}

// A square of half size h in the z = 0 plane facing +z.
inline fw::Mesh* quadMesh(float h = 1.0f) {
    const std::vector<float> vertices = {-h, -h, 0, h, -h, 0, h, h, 0, -h, h, 0};
    return fw::Mesh::create(vertices, 3, {0, 1, 2, 0, 2, 3}, {floatAttrib(fw::GLProgram::VERTEX_ATTRIB_POSITION, 3)});
}

inline fw::Sprite3D* spriteWith(fw::Mesh* mesh, const fw::Vec3& position = fw::Vec3()) {
    fw::Sprite3D* sprite = fw::Sprite3D::create();
    sprite->addMesh(mesh);
    sprite->setPosition3D(position);
    return sprite;
}

// An autoreleased texture of size x size pixels of one colour.
inline fw::Texture2D* solidTexture(const fw::Color4B& color, int size = 4) {
    std::vector<fw::Color4B> pixels(static_cast<size_t>(size * size), color);
    auto* texture = new fw::Texture2D();
    texture->initWithData(pixels.data(), pixels.size() * 4, fw::Texture2D::PixelFormat::RGBA8888, size, size,
                          fw::Size(static_cast<float>(size), static_cast<float>(size)), true);
    texture->autorelease();
    return texture;
}

inline std::string shaderText(const std::string& name) {
    return fw::FileUtils::getInstance()->getStringFromFile(std::string(JX_TEST_SOURCE_DIR) + "/data/shaders/" + name);
}

inline fw::GLProgram* programFromFiles(const std::string& vertex, const std::string& fragment) {
    const std::string vsh = shaderText(vertex);
    const std::string fsh = shaderText(fragment);
    return fw::GLProgram::createWithByteArrays(vsh.c_str(), fsh.c_str());
}

class Scene3DTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        view = offscreenView(kWidth, kHeight);
        if (!view) GTEST_SKIP() << "no EGL offscreen context";
        fw::Renderer::getInstance()->setClearColor(fw::Color4F(0, 0, 0, 1));
        scene = fw::Scene::create();
        camera = fw::Camera::createPerspective(60.0f, static_cast<float>(kWidth) / kHeight, 1.0f, 100.0f);
        camera->setCameraFlag(fw::CameraFlag::USER1);
        camera->setDepth(1);
        camera->setPosition3D(fw::Vec3(0, 0, 5));
        scene->addChild(camera);
        runScene(scene);
    }
    void TearDown() override {
        if (view) {
            fw::Renderer::getInstance()->setClearColor(fw::Color4F(0, 0, 0, 1));
            fw::Director::getInstance()->replaceScene(fw::Scene::create());
            fw::Director::getInstance()->mainLoop(0.0f);
        }
        fw::AutoreleasePool::getInstance().clear();
    }

    // Adds the node to the scene, seen by the USER1 camera.
    template <typename T>
    T* add(T* node) {
        node->setCameraMask(static_cast<unsigned short>(fw::CameraFlag::USER1));
        scene->addChild(node);
        return node;
    }

    void frame() { fw::Director::getInstance()->mainLoop(1.0f / 60.0f); }
    fw::Color4B centre() const { return pixelAt(view, kWidth / 2, kHeight / 2); }
    size_t drawCalls() const { return fw::Renderer::getInstance()->getDrawnBatches(); }

    fw::GLView* view = nullptr;
    fw::Scene* scene = nullptr;
    fw::Camera* camera = nullptr;
};

}  // namespace fwtest
