#include "app/Application.h"

#include <atomic>
#include <cassert>

#include "app/Director.h"
#include "input/EventAcceleration.h"
#include "os/DebugOutput.h"
#include "os/WindowsStandIns.h"

namespace fw {
namespace {

Application* g_application = nullptr;
// Frames the loop has run, for threads that watch whether the main thread moves on.
std::atomic<uint64_t> g_framesRun{0};

}  // namespace

Application::Application() {
    assert(!g_application && "only one Application may exist");
    g_application = this;
}

Application::~Application() {
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

void Application::setAnimationInterval(float interval) { Director::getInstance()->setAnimationInterval(interval); }

bool Application::openURL(const std::string& /*url*/) { return false; }

int Application::run() {
    Director* director = Director::getInstance();
    FrameDriver* driver = director->getFrameDriver();
    if (!driver) {
        outputDebugLine("[Application] no frame driver set: nothing to run");
        return 1;
    }
    if (!applicationDidFinishLaunching()) return 1;

    // The first frame is drawn at once; the pacing starts from it.
    bool firstFrame = true;
    int64_t lastFrame = 0;
    _looping = true;
    _lastEventPollNs = driver->nowNs();
    while (!driver->shouldClose() && !win::isCloseRequested()) {
        const int64_t interval = static_cast<int64_t>(static_cast<double>(director->getAnimationInterval()) * 1e9 + 0.5);
        const int64_t now = driver->nowNs();
        if (firstFrame || now - lastFrame >= interval) {
            firstFrame = false;
            lastFrame = now;
            director->mainLoop();
            g_framesRun.fetch_add(1, std::memory_order_relaxed);
            driver->pollEvents();
            _lastEventPollNs = driver->nowNs();
            dispatchQueuedAccelerations();
        } else {
            driver->sleepNs(interval - (now - lastFrame));
        }
    }
    _looping = false;
    // Whatever ended the loop, what runs from here on (the scenes' exit, the caller's exit save and
    // teardown) runs while the application is closing.
    win::markClosing();
    director->end();
    director->mainLoop();
    return 0;
}

uint64_t Application::framesRun() { return g_framesRun.load(std::memory_order_relaxed); }

bool Application::pollStalledFrameForClose() {
    Application* app = g_application;
    Director* director = Director::peekInstance();
    FrameDriver* driver = director ? director->getFrameDriver() : nullptr;
    if (app && app->_looping && driver) {
        const int64_t now = driver->nowNs();
        if (now - app->_lastEventPollNs >= kStalledFrameNs) {
            driver->pollCloseOnly();
            app->_lastEventPollNs = now;
            if (driver->shouldClose()) win::requestClose(nullptr);
        }
    }
    return win::closingSinceNs() != 0;
}

}  // namespace fw
