#pragma once
// A second GL context that shares its objects (textures) with a view's own, for work done on
// another thread: it is made on the main thread, current on no thread, and the thread that uses
// it makes it current there. Objects it changes are seen by the view's context once that context
// binds them again after the change has completed (glFinish on this one).
//
// Destroyed on the main thread, current on no thread, before the view's context ends.
namespace fw {

class GLSharedContext {
public:
    virtual ~GLSharedContext() = default;
    // On the thread that uses it. False when the context cannot be made current there.
    virtual bool makeCurrent() = 0;
    // On that thread, when it is done with it.
    virtual void releaseCurrent() = 0;
};

}  // namespace fw
