#pragma once
// The threads on which the script engine runs its background work (garbage-collection sweeping
// and freeing, off-thread compilation). Left to itself the engine starts one thread per
// processor when its first context is made, which is before the window exists; on a busy machine
// starting them delays the first frame. This pool starts a thread only when the engine hands
// over work and no started thread is free, up to the engine's usual number, so a process that
// has not yet run a script has none. Each hand-over is one call of JS::RunHelperThreadTask on a
// free thread.
class JXScriptHelperThreads {
public:
    // Hands the engine's background work to this pool. Once, after JS_Init and before the first
    // engine context is made.
    static void install();
    // Joins every thread; later hand-overs are ignored. After the engine has shut down: its
    // shutdown waits until every hand-over it made has run, so none is left behind.
    static void stop();
    // Threads started so far.
    static int startedThreadCount();
};
