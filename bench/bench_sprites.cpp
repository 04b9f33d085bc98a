// 10,000 sprites from one atlas drawn per frame into the offscreen view. Reports the frame time and
// the GL draw calls of the last frame (sprites sharing texture, program and blending batch). Also
// the frame in which a scene of many nodes leaves and is released.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "gl/GLHeaders.h"
#include "gl/GLViewEGL.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "scene/SpriteFrame.h"
#include "scene/SpriteFrameCache.h"
#include "OffscreenBench.h"

namespace {

constexpr int kSprites = 10000;

void BM_TenThousandAtlasSprites(benchmark::State& state) {
    fw::GLViewEGL* view = fw::GLViewEGL::create(1136, 640);
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    view->retain();
    fw::Director* director = fw::Director::getInstance();
    director->setOpenGLView(view);
    view->setDesignResolutionSize(1136, 640, fw::ResolutionPolicy::SHOW_ALL);

    fw::Texture2D* atlas = bench::registerShadedAtlas([](int i) { return "frame" + std::to_string(i); });
    fw::Scene* scene = fw::Scene::create();
    for (int i = 0; i < kSprites; ++i) {
        fw::Sprite* sprite = fw::Sprite::createWithSpriteFrameName("frame" + std::to_string(i % 16));
        sprite->setPosition(static_cast<float>((i * 37) % 1136), static_cast<float>((i * 53) % 640));
        sprite->setRotation(static_cast<float>(i % 360));
        sprite->setScale(0.25f + static_cast<float>(i % 4) * 0.1f);
        scene->addChild(sprite);
    }
    director->runWithScene(scene);
    director->mainLoop(0.0f);

    for (auto _ : state) {
        director->mainLoop(1.0f / 60.0f);
        glFinish();
    }
    fw::Renderer* renderer = director->getRenderer();
    state.counters["draw_calls"] = static_cast<double>(renderer->getDrawnBatches());
    state.counters["vertices"] = static_cast<double>(renderer->getDrawnVertices());
    state.counters["sprites"] = kSprites;

    director->replaceScene(fw::Scene::create());
    director->mainLoop(0.0f);
    fw::SpriteFrameCache::getInstance()->removeSpriteFrames();
    atlas->release();
    director->setOpenGLView(nullptr);
    view->end();
    view->release();
    fw::AutoreleasePool::getInstance().clear();
}

BENCHMARK(BM_TenThousandAtlasSprites)->Unit(benchmark::kMillisecond);

// A scene of state.range(0) plain nodes replaced by an empty one: the frame in which every node
// leaves the scene (each pauses itself with the scheduler) and is released (each unschedules
// everything it had), as a close or a screen switch does with a large level or a long label.
void BM_SceneOfNodesReplaced(benchmark::State& state) {
    fw::GLViewEGL* view = bench::openOffscreenView();
    if (!view) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    fw::Director* director = fw::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        fw::Scene* scene = fw::Scene::create();
        for (int64_t i = 0; i < state.range(0); ++i) scene->addChild(fw::Node::create());
        director->replaceScene(scene);
        director->mainLoop(0.0f);
        state.ResumeTiming();
        director->replaceScene(fw::Scene::create());
        director->mainLoop(0.0f);
    }
    fw::AutoreleasePool::getInstance().clear();
    bench::closeOffscreenView(view);
}

BENCHMARK(BM_SceneOfNodesReplaced)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
