#pragma once
// Makes the storage of large textures on a thread of its own, in a GL context that shares the
// view's objects, so that a close does not wait for the driver.
//
// The driver fills a texture's storage with zeros inside the one call that makes it (Mesa's
// software renderer: 1 GiB for a 16,384 x 16,384 picture, seconds of page faults on a busy
// machine), and nothing interrupts that call: made on the main thread, a close that came meanwhile
// would be seen only when it returned. Made on the storage thread, the main thread waits in short
// slices and asks its give-up question between them; a texture given up leaves the call running on
// the storage thread, which deletes the texture when the call returns.
//
// While such a call runs, Mesa holds the lock of the textures the contexts share: on the main
// thread, a texture call (making, filling or deleting one) and a draw wait for it. After a texture
// was given up, the player therefore makes no texture call until the storage thread is done
// (driverBusy), and ends the process rather than tear GL down under it.
#include <cstddef>
#include <functional>

namespace fw {

class TextureStorage {
public:
    // Storage of this many bytes or more goes to the storage thread: 64 MiB, a 4,096 x 4,096
    // RGBA picture, whose fill takes a few tenths of a second when the machine is busy. Smaller
    // storage is made on the main thread, where it costs no thread switch and no second context.
    static constexpr size_t kThreadedBytes = size_t{64} << 20;

    enum class Outcome {
        // The storage exists, and the texture is bound in the view's context.
        kMade,
        // giveUp answered true before the storage thread was done: the texture's name belongs to
        // the storage thread from now on (the caller forgets it and must not delete it).
        kGivenUp,
        // Not for the storage thread (small, or no context sharing the view's could be made):
        // the caller makes the storage itself.
        kLeftToCaller,
    };

    // On the main thread, with the view's context current: the level-0 storage of the texture
    // `name` (generated, not yet bound in the view's context), width x height texels of the
    // internal format, described by `format` as unsigned bytes, without data. bytes is its size.
    // Waits in slices of about 10 ms and asks giveUp between them.
    static Outcome make(unsigned int name, int internalFormat, int width, int height, unsigned int format, size_t bytes,
                        const std::function<bool()>& giveUp);

    // Whether the storage thread has a call to make or still inside the driver. Any thread.
    static bool driverBusy();

    // On the main thread, before the view's context ends: waits for the storage thread, ends it
    // and destroys its context. The next make starts them again.
    static void shutDown();

    // Tests: storage of threadedBytes or more goes to the storage thread, which calls (on its own
    // thread) beforeMakeCurrent as it starts, before it makes its context current, and
    // beforeStorageCall before each storage call, so that a test may hold either. Defaults:
    // kThreadedBytes, nothing.
    static void setForTests(size_t threadedBytes, std::function<void()> beforeStorageCall,
                            std::function<void()> beforeMakeCurrent = nullptr);
};

}  // namespace fw
