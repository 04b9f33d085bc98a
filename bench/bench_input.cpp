// One touch (began + ended) dispatched through a UI screen's worth of buttons: 300 menus of one
// item each (300 scene-graph listeners) plus four fixed-priority listeners. No GL is needed: the
// menus hit-test through the scene's default camera.
//  - BM_TouchThrough300Menus: the scene graph is unchanged between touches (the usual case);
//  - BM_TouchThrough300MenusAfterAChange: a node is reordered before every touch, so the
//    scene-graph listeners are ranked and sorted again each time.
#include <benchmark/benchmark.h>

#include "app/Director.h"
#include "base/AutoreleasePool.h"
#include "input/EventDispatcher.h"
#include "input/EventListenerTouchOneByOne.h"
#include "input/EventTouch.h"
#include "menu/Menu.h"
#include "menu/MenuItem.h"
#include "scene/Scene.h"
#include "scene/SceneGraphHost.h"

namespace {

constexpr int kMenus = 300;

struct Screen {
    fw::Scene* scene = nullptr;
    fw::Node* objectLayer = nullptr;
};

int g_activations = 0;

// 300 buttons of 40 x 30 points in rows over the window, each alone in a swallowing menu.
Screen buildScreen() {
    fw::SceneGraphHost::install();
    Screen screen;
    screen.scene = fw::Scene::create();
    screen.objectLayer = fw::Node::create();
    screen.scene->addChild(screen.objectLayer);
    for (int i = 0; i < kMenus; ++i) {
        fw::MenuItem* item = fw::MenuItem::create([](fw::Ref*) { ++g_activations; });
        item->setContentSize(fw::Size(40, 30));
        item->setPosition(fw::Vec2(30.0f + static_cast<float>(i % 20) * 50.0f, 30.0f + static_cast<float>(i / 20) * 36.0f));
        fw::Menu* menu = fw::Menu::create(true);
        menu->setAnchorPoint(fw::Vec2(0, 0));
        menu->addChild(item);
        screen.objectLayer->addChild(menu, i % 7);
    }
    fw::Director* director = fw::Director::getInstance();
    if (director->getRunningScene()) {
        director->replaceScene(screen.scene);
    } else {
        director->runWithScene(screen.scene);
    }
    director->mainLoop(0.0f);
    for (int priority : {-1, 1, 1, 2}) {
        auto* listener = fw::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [](fw::Touch*, fw::Event*) { return true; };
        listener->onTouchEnded = [](fw::Touch*, fw::Event*) {};
        director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, priority);
    }
    return screen;
}

void tap(fw::EventDispatcher* dispatcher, float x, float y) {
    fw::Touch touch;
    touch.setTouchInfo(0, x, y);
    fw::EventTouch event;
    event.setTouches({&touch});
    event.setEventCode(fw::EventTouch::EventCode::BEGAN);
    dispatcher->dispatchEvent(&event);
    event.setEventCode(fw::EventTouch::EventCode::ENDED);
    dispatcher->dispatchEvent(&event);
}

void teardown() {
    fw::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    fw::Director::getInstance()->replaceScene(fw::Scene::create());
    fw::Director::getInstance()->mainLoop(0.0f);
    fw::AutoreleasePool::getInstance().clear();
}

// A touch in the empty top right of the window: every menu hit-tests and misses.
void BM_TouchThrough300Menus(benchmark::State& state) {
    buildScreen();
    fw::EventDispatcher* dispatcher = fw::Director::getInstance()->getEventDispatcher();
    for (auto _ : state) tap(dispatcher, 1100, 620);
    teardown();
}
BENCHMARK(BM_TouchThrough300Menus)->Unit(benchmark::kMicrosecond);

void BM_TouchThrough300MenusAfterAChange(benchmark::State& state) {
    Screen screen = buildScreen();
    fw::EventDispatcher* dispatcher = fw::Director::getInstance()->getEventDispatcher();
    fw::Node* moved = screen.objectLayer->getChildren().front();
    int z = 0;
    for (auto _ : state) {
        moved->setLocalZOrder(z++ % 7);
        tap(dispatcher, 1100, 620);
    }
    teardown();
}
BENCHMARK(BM_TouchThrough300MenusAfterAChange)->Unit(benchmark::kMicrosecond);

}  // namespace
