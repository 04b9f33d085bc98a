#include "renderer/TextureStorage.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/Director.h"
#include "gl/DisplayLoss.h"
#include "gl/GLHeaders.h"
#include "gl/GLSharedContext.h"
#include "gl/GLStateCache.h"
#include "gl/GLView.h"

namespace fw {

namespace {

struct StorageCall {
    uint64_t id = 0;
    GLuint name = 0;
    GLint internalFormat = 0;
    int width = 0;
    int height = 0;
    GLenum format = 0;
    // The main thread gave the texture up: the storage thread deletes it.
    bool givenUp = false;
};

// The storage thread and its calls. Calls are made in order, one at a time; the front of the
// queue is the call under way.
class StorageThread {
public:
    // On the main thread: whether the thread runs with its context current, starting it when it
    // does not. A view that could not share its context is not asked again until stop.
    bool ensureRunning() {
        if (_running) return true;
        Director* director = Director::peekInstance();
        GLView* view = director ? director->getOpenGLView() : nullptr;
        if (_unavailable || !view) return false;
        _context = view->createSharedContext();
        if (!_context) {
            _unavailable = true;
            return false;
        }
        _thread = std::thread([this] { run(); });
        if (!waitUntilCurrent()) {
            _thread.join();
            _context.reset();
            _unavailable = true;
            return false;
        }
        _running = true;
        return true;
    }

    uint64_t queue(StorageCall call) {
        std::lock_guard<std::mutex> lock(_mutex);
        call.id = ++_lastQueued;
        _calls.push_back(call);
        _changed.notify_all();
        return call.id;
    }

    // Waits up to `slice` for call id; true when it is done.
    bool waitFor(uint64_t id, std::chrono::milliseconds slice) {
        std::unique_lock<std::mutex> lock(_mutex);
        return _changed.wait_for(lock, slice, [&] { return _lastDone >= id; });
    }

    // False when the call was done after all (its texture is the caller's).
    bool giveUp(uint64_t id) {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_lastDone >= id) return false;
        for (StorageCall& call : _calls) {
            if (call.id == id) call.givenUp = true;
        }
        return true;
    }

    bool busy() {
        std::lock_guard<std::mutex> lock(_mutex);
        return !_calls.empty();
    }

    void stop() {
        if (_running) {
            {
                std::lock_guard<std::mutex> lock(_mutex);
                _stopping = true;
                _changed.notify_all();
            }
            _thread.join();
            _context.reset();
            _running = false;
            _stopping = false;
        }
        _unavailable = false;
    }

    void setForTests(size_t threadedBytes, std::function<void()> beforeStorageCall,
                     std::function<void()> beforeMakeCurrent) {
        std::lock_guard<std::mutex> lock(_mutex);
        _threadedBytes = threadedBytes;
        _beforeStorageCall = std::move(beforeStorageCall);
        _beforeMakeCurrent = std::move(beforeMakeCurrent);
    }

    size_t threadedBytes() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _threadedBytes;
    }

private:
    // Whether the thread's context became current there; the thread ends at once when not. Making
    // it current is an X call in a window's view: a thread that meets the loss of the X server
    // there never answers, and waits for this one to meet the loss too. The wait notices it between
    // its slices and ends the process as this thread's own X call would have.
    bool waitUntilCurrent() {
        std::unique_lock<std::mutex> lock(_mutex);
        while (!_changed.wait_for(lock, std::chrono::milliseconds(10), [&] { return _start != Start::kStarting; })) {
            lock.unlock();
            endIfDisplayLost();
            lock.lock();
        }
        const bool current = _start == Start::kCurrent;
        _start = Start::kStarting;
        return current;
    }

    void run() {
        std::function<void()> beforeMakeCurrent;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            beforeMakeCurrent = _beforeMakeCurrent;
        }
        if (beforeMakeCurrent) beforeMakeCurrent();
        const bool isCurrent = _context->makeCurrent();
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _start = isCurrent ? Start::kCurrent : Start::kFailed;
            _changed.notify_all();
        }
        if (!isCurrent) return;
        while (const std::optional<StorageCall> call = next()) {
            if (!call->givenUp) makeStorage(*call);
            finish(call->id);
        }
        _context->releaseCurrent();
    }

    // The front call, once there is one; none when the thread is to end.
    std::optional<StorageCall> next() {
        std::unique_lock<std::mutex> lock(_mutex);
        _changed.wait(lock, [&] { return !_calls.empty() || _stopping; });
        if (_calls.empty()) return std::nullopt;
        return _calls.front();
    }

    void makeStorage(const StorageCall& call) {
        std::function<void()> before;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            before = _beforeStorageCall;
        }
        if (before) before();
        glBindTexture(GL_TEXTURE_2D, call.name);
        glTexImage2D(GL_TEXTURE_2D, 0, call.internalFormat, call.width, call.height, 0, call.format, GL_UNSIGNED_BYTE,
                     nullptr);
        // Left bound here, a texture the view's context deletes would live on in this one. Once
        // finished, the storage is complete for the view's context when it binds the texture next.
        glBindTexture(GL_TEXTURE_2D, 0);
        glFinish();
    }

    // The call leaves the queue; a texture given up meanwhile is deleted first.
    void finish(uint64_t id) {
        bool givenUp = false;
        GLuint name = 0;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            givenUp = _calls.front().givenUp;
            name = _calls.front().name;
        }
        if (givenUp) {
            glDeleteTextures(1, &name);
            glFinish();
        }
        std::lock_guard<std::mutex> lock(_mutex);
        _calls.pop_front();
        _lastDone = id;
        _changed.notify_all();
    }

    // The main thread's, except the context, which the thread uses while it runs (made before it
    // starts, destroyed after it ended).
    std::unique_ptr<GLSharedContext> _context;
    std::thread _thread;
    bool _running = false;
    bool _unavailable = false;

    std::mutex _mutex;
    std::condition_variable _changed;
    enum class Start { kStarting, kCurrent, kFailed };
    Start _start = Start::kStarting;
    std::deque<StorageCall> _calls;
    uint64_t _lastQueued = 0;
    uint64_t _lastDone = 0;
    bool _stopping = false;
    size_t _threadedBytes = TextureStorage::kThreadedBytes;
    std::function<void()> _beforeStorageCall;
    std::function<void()> _beforeMakeCurrent;
};

StorageThread& storageThread() {
    static StorageThread* thread = new StorageThread();
    return *thread;
}

}  // namespace

TextureStorage::Outcome TextureStorage::make(unsigned int name, int internalFormat, int width, int height,
                                             unsigned int format, size_t bytes, const std::function<bool()>& giveUp) {
    StorageThread& thread = storageThread();
    if (bytes < thread.threadedBytes() || !thread.ensureRunning()) return Outcome::kLeftToCaller;
    const uint64_t id = thread.queue(StorageCall{0, name, internalFormat, width, height, format, false});
    while (!thread.waitFor(id, std::chrono::milliseconds(10))) {
        if (giveUp() && thread.giveUp(id)) return Outcome::kGivenUp;
    }
    GL::bindTexture2D(name);
    return Outcome::kMade;
}

bool TextureStorage::driverBusy() { return storageThread().busy(); }

void TextureStorage::shutDown() { storageThread().stop(); }

void TextureStorage::setForTests(size_t threadedBytes, std::function<void()> beforeStorageCall,
                                 std::function<void()> beforeMakeCurrent) {
    storageThread().setForTests(threadedBytes, std::move(beforeStorageCall), std::move(beforeMakeCurrent));
}

}  // namespace fw
