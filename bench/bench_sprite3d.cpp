// 2,000 Sprite3D cubes on one program (each with its own program state, all on one vertex buffer),
// half of them outside the view, drawn offscreen through a perspective camera. Reports the frame
// time and the draw calls of the last frame; the second benchmark times the view test the cubes'
// draw runs, for all 2,000.
#include <benchmark/benchmark.h>

#include <vector>

#include "3d/Mesh.h"
#include "3d/MeshIndexData.h"
#include "3d/Sprite3D.h"
#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "gl/GLHeaders.h"
#include "gl/GLProgram.h"
#include "gl/GLViewEGL.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "scene/Scene.h"

#include "OffscreenBench.h"

namespace {

constexpr int kCubes = 2000;

struct CubeScene {
    fw::GLViewEGL* view = nullptr;
    fw::Scene* scene = nullptr;
    fw::Camera* camera = nullptr;
    std::vector<fw::Sprite3D*> cubes;

    bool open() {
        view = bench::openOffscreenView();
        if (!view) return false;
        fw::Director* director = fw::Director::getInstance();
        scene = fw::Scene::create();
        camera = fw::Camera::createPerspective(60.0f, 1136.0f / 640.0f, 1.0f, 1000.0f);
        camera->setCameraFlag(fw::CameraFlag::USER1);
        scene->addChild(camera);
        fw::Mesh* first = bench::positionCube();
        for (int i = 0; i < kCubes; ++i) {
            // Even cubes on a grid in front of the camera, odd ones behind it.
            const float x = static_cast<float>((i / 2) % 40) * 4.0f - 78.0f;
            const float y = static_cast<float>((i / 2) / 40) * 3.0f - 36.0f;
            const float z = i % 2 == 0 ? -120.0f : 120.0f;
            fw::Sprite3D* sprite = fw::Sprite3D::create();
            sprite->addMesh(i == 0 ? first : fw::Mesh::create("cube", first->getMeshIndexData()));
            sprite->setPosition3D(fw::Vec3(x, y, z));
            sprite->setRotation3D(fw::Vec3(static_cast<float>(i % 90), static_cast<float>(i % 45), 0));
            sprite->setColor(fw::Color3B(static_cast<uint8_t>(i), 128, 200));
            sprite->setCameraMask(static_cast<unsigned short>(fw::CameraFlag::USER1));
            scene->addChild(sprite);
            cubes.push_back(sprite);
        }
        director->runWithScene(scene);
        director->mainLoop(0.0f);
        return true;
    }

    void close() {
        bench::closeOffscreenView(view);
    }
};

void BM_TwoThousandCubesHalfInView(benchmark::State& state) {
    CubeScene cubes;
    if (!cubes.open()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    fw::Director* director = fw::Director::getInstance();
    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        glFinish();
    }
    fw::Renderer* renderer = director->getRenderer();
    state.counters["draw_calls"] = static_cast<double>(renderer->getDrawnBatches());
    state.counters["cubes"] = kCubes;
    cubes.close();
}

void BM_ViewTestOfTwoThousandCubes(benchmark::State& state) {
    CubeScene cubes;
    if (!cubes.open()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    // As during the camera's pass, where the draw runs the test.
    fw::Camera::setVisitingCamera(cubes.camera);
    int visible = 0;
    for (auto _ : state) {
        visible = 0;
        for (fw::Sprite3D* sprite : cubes.cubes) {
            fw::AABB box = sprite->getMesh()->getAABB();
            box.transform(sprite->getNodeToWorldTransform());
            visible += cubes.camera->isVisibleInFrustum(&box) ? 1 : 0;
        }
        benchmark::DoNotOptimize(visible);
    }
    fw::Camera::setVisitingCamera(nullptr);
    state.counters["visible"] = visible;
    cubes.close();
}

BENCHMARK(BM_TwoThousandCubesHalfInView)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewTestOfTwoThousandCubes)->Unit(benchmark::kMicrosecond);

}  // namespace
