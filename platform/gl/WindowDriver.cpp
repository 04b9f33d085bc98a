/*
 * Passes event polling, buffer swaps and close requests on to a GLView it retains, and offers a
 * clock and a sleep. While it lives, minimising the view sends the Application to the background
 * and restoring it brings the Application back. Without a view the forwarded calls do nothing and
 * shouldClose answers true.
 */
#include "gl/WindowDriver.h"

#include <chrono>
#include <thread>

#include "app/Application.h"
#include "gl/GLView.h"

namespace fw {

WindowDriver::WindowDriver(GLView* view) : _view(view) {
    safeRetain(_view);
    if (_view) {
        _view->setMinimizeCallback([](bool minimized) {
            Application* app = Application::getInstance();
            if (!app) return;
            if (minimized) {
                app->applicationDidEnterBackground();
            } else {
                app->applicationWillEnterForeground();
            }
        });
    }
}

WindowDriver::~WindowDriver() {
    // Other holders may keep the view alive after this driver, so the callback is removed before
    // the reference is given up.
    if (_view) _view->setMinimizeCallback(nullptr);
    safeRelease(_view);
}

int64_t WindowDriver::nowNs() {
    // The steady clock never runs backwards, but its starting point is arbitrary: only differences
    // between two readings mean anything.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void WindowDriver::sleepNs(int64_t ns) {
    if (ns > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(ns));
}

void WindowDriver::pollEvents() {
    if (_view) _view->pollEvents();
}

void WindowDriver::pollCloseOnly() {
    if (_view) _view->pollCloseOnly();
}

void WindowDriver::swapBuffers() {
    if (_view) _view->swapBuffers();
}

bool WindowDriver::shouldClose() { return !_view || _view->windowShouldClose(); }

void WindowDriver::requestClose() {
    if (_view) _view->requestClose();
}

}  // namespace fw
