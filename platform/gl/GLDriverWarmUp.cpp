#include "gl/GLDriverWarmUp.h"

#include <mutex>
#include <thread>

#include "gl/GLView.h"
#include "gl/GLViewEGL.h"

namespace fw {

namespace {

std::mutex g_mutex;
std::thread g_thread;

}  // namespace

GLDriverWarmUp::GLDriverWarmUp() {
    if (GLView::windowDriverSelected()) return;
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_thread.joinable()) return;
    g_thread = std::thread([] { GLViewEGL::initialiseDisplay(); });
    started_ = true;
}

GLDriverWarmUp::~GLDriverWarmUp() {
    if (started_) waitForDriver();
}

void GLDriverWarmUp::waitForDriver() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    if (g_thread.joinable()) g_thread.join();
}

}  // namespace fw
